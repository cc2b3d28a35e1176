#include "convert/formats/vlrc.h"

#include "convert/formats/lrctags.h"

using namespace WordTiming;

namespace Vlrc {

namespace {

StampRun stamps(QStringView line) {
    return LrcTags::stampsIn(line, u'[', u']');
}

}  // namespace

bool looksLike(const QStringList& lines) {
    for (const QString& line : lines) {
        // A verbatim line has its own tag and at least one more after its text: a plain lyric's
        // lines, with one tag or none, are passed over without parsing them.
        if (line.count(u'[') < 2) continue;
        const LrcTags::Timed t = LrcTags::leadingTimes(line);
        if (t.times.isEmpty()) continue;
        const StampRun run = stamps(QStringView(line).mid(t.bodyStart));
        // Text, then a time tag after it.
        if (!run.lead.isEmpty() && !run.stamps.isEmpty()) return true;
    }
    return false;
}

bool read(const QStringList& lines, Lyric& out) {
    for (const QString& line : lines) {
        if (readHeaderTag(line, out)) continue;
        if (LrcTags::leadingTimes(line).times.isEmpty()) continue;
        const StampRun run = stamps(line);
        Line l;
        l.startMs = run.stamps.first();
        if (run.stamps.size() == 1) {
            l.text = run.pieces.first();  // a line of its own time only: a translation, or plain text
        } else {
            timeLineByStamps(l, run);
        }
        out.lines.append(std::move(l));
    }
    sortLines(out.lines);
    pairTranslations(out.lines);
    return !out.lines.isEmpty();
}

QStringList write(const Lyric& lyric, const WriteOptions& options) {
    return LrcTags::lrcFile(lyric, options, formatMinutesMs, 1, [](const Line& l) {
        if (l.pieces.isEmpty()) return u'[' + formatMinutesMs(l.startMs) + u']' + lrcSafeText(l.text);
        QString body;
        for (const StampToken& t : stampsFromPieces(l.pieces, formatMinutesMs)) {
            body += u'[';
            body += t.stamp;
            body += u']';
            body += lrcSafeText(t.text);
        }
        return body;
    });
}

}  // namespace Vlrc
