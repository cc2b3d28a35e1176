/*
 * Reads and writes LRC text whose words carry absolute stamps in angle brackets after the
 * square-bracketed line tags. Reading turns each line tag into a timed line of its own, shifts the
 * words to it, and hands the collected lines to LrcTags::storeLrcLines, whose result is the result
 * of the read. Writing gives LrcTags::lrcFile a function that prints one line, with or without
 * word stamps.
 */
#include "convert/formats/elrc.h"

#include "convert/formats/lrctags.h"
#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace Elrc {

namespace {

StampRun wordTags(QStringView body) {
    return LrcTags::stampsIn(body, u'<', u'>');
}

}  // namespace

bool lineLooksLike(QStringView line) {
    const qsizetype body = LrcTags::timedBodyStart(line);
    return body >= 0 && LrcTags::firstStamp(line.mid(body), u'<', u'>') >= 0;
}

bool read(const QStringList& lines, SubtitleDocument& doc) {
    Lines out;
    for (const QString& line : lines) {
        if (readHeaderTag(line, doc)) continue;
        const LrcTags::Timed t = LrcTags::leadingTimes(line);
        if (t.times.isEmpty()) continue;
        const StampRun run = wordTags(QStringView(line).mid(t.bodyStart));
        // The words were timed for the line tag they follow in time; the others repeat them.
        qint64 timedFor = t.times.first();
        // Picks the latest line tag that is not after the first word stamp, or the first tag when
        // all of them come later. With [00:10.00][00:50.00]<00:50.20> that is 50 s, so the copy at
        // 10 s moves by -40 s and its word starts at 10.2 s.
        for (qint64 start : t.times)
            if (!run.stamps.isEmpty() && start <= run.stamps.first() &&
                (start > timedFor || timedFor > run.stamps.first()))
                timedFor = start;
        for (qint64 start : t.times) {
            TimedLine l = lineAt(start);
            if (run.stamps.isEmpty()) {
                l.text = run.lead.toString();
            } else {
                // Word tags are absolute; a line tag repeated elsewhere repeats the words there.
                StampRun moved = run;
                const qint64 shift = start - timedFor;
                for (qint64& s : moved.stamps)
                    s += shift;
                timeLineByStamps(l, moved);
            }
            out.append(std::move(l));
        }
    }
    return LrcTags::storeLrcLines(out, lines, doc);
}

QStringList write(const SubtitleDocument& doc, const WriteOptions& options) {
    return LrcTags::lrcFile(doc, options, formatMinutesCs, 10, [](const TimedLine& l) {
        QString body;
        body.reserve(16 + l.text.size() + 11 * l.syllables.size());
        body += u'[';
        appendClock(body, startMs(l), false, 2);
        body += u']';
        if (l.syllables.isEmpty()) return body + lrcSafeText(l.text);
        appendStamped(body, l.syllables, {u'<', u'>', false, 2, appendLrcSafe});
        return body;
    });
}

}  // namespace Elrc
