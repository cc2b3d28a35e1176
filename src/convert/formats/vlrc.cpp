#include "convert/formats/vlrc.h"

#include "convert/formats/lrctags.h"
#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace Vlrc {

namespace {

StampRun stamps(QStringView line) {
    return LrcTags::stampsIn(line, u'[', u']');
}

}  // namespace

namespace {

// The stamp that closes a line of verbatim shape, or -1 for any other line. Text, then a time tag
// after it, and the line closed by a tag. A plain lyric may put tags apart by a blank
// ("[00:12.00] [01:30.50]Chorus") or a second line's tag in the middle ("Let it be[02:01.40]ADLIB"):
// both are ordinary lines, not character ends.
qint64 closingStamp(QStringView line) {
    const qsizetype body = LrcTags::timedBodyStart(line);
    if (body < 0) return -1;
    const StampRun run = stamps(line.mid(body));
    const bool shape =
        !run.stamps.isEmpty() && !run.lead.trimmed().isEmpty() && run.pieces.last().trimmed().isEmpty();
    return shape ? run.stamps.last() : -1;
}

// The first time of the next timed line after lines[i], or -1.
qint64 nextLineStart(const QStringList& lines, qsizetype i) {
    for (++i; i < lines.size(); ++i) {
        const LrcTags::Timed t = LrcTags::leadingTimes(lines[i]);
        if (!t.times.isEmpty()) return t.times.first();
    }
    return -1;
}

}  // namespace

bool lineLooksLike(const QStringList& lines, qsizetype i) {
    const qint64 closing = closingStamp(lines[i]);
    if (closing < 0) return false;
    // A line's end after the next line has begun is a plain line's second tag ("see you at
    // [02:00]" before a line at 0:10), not the end of its last character.
    const qint64 next = nextLineStart(lines, i);
    return next < 0 || closing <= next;
}

bool read(const QStringList& lines, SubtitleDocument& doc) {
    Lines out;
    for (const QString& line : lines) {
        if (readHeaderTag(line, doc)) continue;
        if (LrcTags::timedBodyStart(line) < 0) continue;
        const StampRun run = stamps(line);
        TimedLine l = lineAt(run.stamps.first());
        if (run.stamps.size() == 1) {
            l.text =
                run.pieces.first().toString();  // a line of its own time only: a translation, or plain text
        } else {
            timeLineByStamps(l, run);
        }
        out.append(std::move(l));
    }
    return LrcTags::storeLrcLines(out, lines, doc);
}

QStringList write(const SubtitleDocument& doc, const WriteOptions& options) {
    return LrcTags::lrcFile(doc, options, formatMinutesMs, 1, [](const TimedLine& l) {
        if (l.syllables.isEmpty()) return u'[' + formatMinutesMs(startMs(l)) + u']' + lrcSafeText(l.text);
        QString body;
        body.reserve(l.text.size() + 12 * (l.syllables.size() + 1));
        appendStamped(body, l.syllables, {u'[', u']', false, 3, appendLrcSafe});
        return body;
    });
}

}  // namespace Vlrc
