#include "convert/formats/elrc.h"

#include "convert/formats/lrctags.h"

using namespace WordTiming;

namespace Elrc {

namespace {

StampRun wordTags(QStringView body) {
    return LrcTags::stampsIn(body, u'<', u'>');
}

}  // namespace

bool looksLike(const QStringList& lines) {
    for (const QString& line : lines) {
        // A word tag opens with '<': a plain lyric's lines are passed over without parsing them.
        if (!line.contains(u'<')) continue;
        const LrcTags::Timed t = LrcTags::leadingTimes(line);
        if (t.times.isEmpty()) continue;
        if (!wordTags(QStringView(line).mid(t.bodyStart)).stamps.isEmpty()) return true;
    }
    return false;
}

bool read(const QStringList& lines, Lyric& out) {
    for (const QString& line : lines) {
        if (readHeaderTag(line, out)) continue;
        const LrcTags::Timed t = LrcTags::leadingTimes(line);
        if (t.times.isEmpty()) continue;
        const StampRun run = wordTags(QStringView(line).mid(t.bodyStart));
        // The words were timed for the line tag they follow in time; the others repeat them.
        qint64 timedFor = t.times.first();
        for (qint64 start : t.times)
            if (!run.stamps.isEmpty() && start <= run.stamps.first() &&
                (start > timedFor || timedFor > run.stamps.first()))
                timedFor = start;
        for (qint64 start : t.times) {
            Line l;
            l.startMs = start;
            if (run.stamps.isEmpty()) {
                l.text = run.lead;
            } else {
                // Word tags are absolute; a line tag repeated elsewhere repeats the words there.
                StampRun moved = run;
                const qint64 shift = start - timedFor;
                for (qint64& s : moved.stamps)
                    s += shift;
                timeLineByStamps(l, moved);
            }
            out.lines.append(std::move(l));
        }
    }
    sortLines(out.lines);
    pairTranslations(out.lines);
    return !out.lines.isEmpty();
}

QStringList write(const Lyric& lyric, const WriteOptions& options) {
    return LrcTags::lrcFile(lyric, options, formatMinutesCs, 10, [](const Line& l) {
        QString body = u'[' + formatMinutesCs(l.startMs) + u']';
        if (l.pieces.isEmpty()) return body + lrcSafeText(l.text);
        for (const StampToken& t : stampsFromPieces(l.pieces, formatMinutesCs)) {
            body += u'<';
            body += t.stamp;
            body += u'>';
            body += lrcSafeText(t.text);
        }
        return body;
    });
}

}  // namespace Elrc
