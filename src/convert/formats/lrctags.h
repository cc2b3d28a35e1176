#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

#include "convert/formats/wordtiming.h"
#include "convert/subtitledocument.h"

// The time tags that open a line of an LRC-style file ("[00:12.00][01:30.50]text").
namespace LrcTags {

struct Timed {
    QList<qint64> times;      // empty: not a timed line
    qsizetype bodyStart = 0;  // where the text after the tags begins
};

// "[mm:ss.xx]" tags read from the start of the line, as many as there are; a tag that holds no
// time ends them (so does text).
// onTime(ms) for each; returns where the text after them begins, -1 when there is no tag.
template <class OnTime>
qsizetype readLeadingTimes(QStringView line, OnTime onTime) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == u'[') {
        const qsizetype close = WordTiming::findChar(line, u']', i + 1);
        if (close < 0) break;
        const qint64 at = WordTiming::parseClock(line.mid(i + 1, close - i - 1));
        if (at < 0) break;
        onTime(at);
        i = close + 1;
    }
    return i == 0 ? -1 : i;
}

inline Timed leadingTimes(QStringView line) {
    Timed t;
    const qsizetype body = readLeadingTimes(line, [&](qint64 at) { t.times.append(at); });
    t.bodyStart = body < 0 ? 0 : body;
    return t;
}

// Where the text after a timed line's tags begins; -1 for a line that is not timed.
inline qsizetype timedBodyStart(QStringView line) {
    return readLeadingTimes(line, [](qint64) {});
}

// A time tag inside a line's text always has minutes and seconds ("01:02.50"): a bare number in
// brackets ("Part [2]", "Track <2>") is text.
inline qint64 wordStamp(QStringView t) {
    return WordTiming::findChar(t, u':') >= 0 ? WordTiming::parseClock(t) : -1;
}

// Where the first time tag between open and close stands in a line's text; -1 when there is
// none. For telling a file's kind, which needs no more than one.
inline qsizetype firstStamp(QStringView text, QChar open, QChar close) {
    for (qsizetype o = WordTiming::findChar(text, open); o >= 0;
         o = WordTiming::findChar(text, open, o + 1)) {
        const qsizetype c = WordTiming::tagCloseAt(text, o + 1, close);
        if (c >= 0 && wordStamp(text.mid(o + 1, c - o - 1)) >= 0) return o;
    }
    return -1;
}

// Every time tag between open and close in a line's text ("<00:01.00>" for enhanced LRC,
// "[00:01.000]" for verbatim LRC) and the text between them. A bracket that opens no time is text.
inline WordTiming::StampRun stampsIn(QStringView text, QChar open, QChar close) {
    WordTiming::StampRun run;
    run.stamps.reserve(16);
    run.pieces.reserve(16);
    // A bracket that opens no time stays in the text, so each piece is one stretch of the line:
    // from just after its stamp to the next stamp.
    qsizetype from = 0;  // where the text after the last stamp begins
    qsizetype i = 0;
    auto endText = [&](qsizetype to) {
        if (run.stamps.isEmpty())
            run.lead = text.mid(from, to - from);
        else
            run.pieces.append(text.mid(from, to - from));
    };
    while (i < text.size()) {
        const qsizetype o = WordTiming::findChar(text, open, i);
        if (o < 0) break;
        const qsizetype c = WordTiming::tagCloseAt(text, o + 1, close);
        const qint64 at = c < 0 ? -1 : wordStamp(text.mid(o + 1, c - o - 1));
        if (at < 0) {
            i = o + 1;
            continue;
        }
        endText(o);
        run.stamps.append(at);
        from = i = c + 1;
    }
    endText(text.size());
    return run;
}

// The lines read from an LRC-style file into the document, sorted, each translation under its
// line; the read fails when there is none.
inline bool storeLrcLines(WordTiming::Lines& out, const QStringList& lines, SubtitleDocument& doc) {
    WordTiming::sortLines(out);
    WordTiming::pairTranslations(out);
    if (out.isEmpty())
        return WordTiming::failAt(doc, QStringLiteral("LRC"), lines, -1, WordTiming::noTimedLines());
    return WordTiming::storeLines(out, doc);
}

// An LRC-style file: the header tags (when kept), then each line as body(line) prints it, with
// its translation placed as the options say. tag prints a time as the file's tags do, unitMs
// is the step they print.
template <class Body>
QStringList lrcFile(const SubtitleDocument& doc, const WordTiming::WriteOptions& options,
                    WordTiming::TimeText tag, qint64 unitMs, Body body) {
    QStringList out;
    if (options.keepHeader) out = WordTiming::headerTags(doc);
    const int count = doc.lineCount();
    for (int n = 1; n <= count; ++n) {
        const qint64 next = n < count ? WordTiming::startMs(doc.line(n + 1)) : -1;
        WordTiming::appendLrcLine(out, body(doc.line(n)), doc.line(n), next, tag, unitMs, options);
    }
    return out;
}

}  // namespace LrcTags
