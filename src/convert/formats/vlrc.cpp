#include "convert/formats/vlrc.h"

#include <algorithm>

#include "convert/formats/lrctags.h"
#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace Vlrc {

namespace {

StampRun stamps(QStringView line) {
    return LrcTags::stampsIn(line, u'[', u']');
}

}  // namespace

bool lineLooksLike(QStringView line) {
    const qsizetype body = LrcTags::timedBodyStart(line);
    // Text, then a time tag after it.
    return body >= 0 && LrcTags::firstStamp(line.mid(body), u'[', u']') > 0;
}

bool looksLike(const QStringList& lines) {
    // A verbatim line has its own tag and at least one more after its text: a plain lyric's
    // lines, with one tag or none, are passed over without parsing them.
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        const qsizetype first = line.indexOf(u'[');
        return first >= 0 && line.indexOf(u'[', first + 1) >= 0 && lineLooksLike(line);
    });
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
