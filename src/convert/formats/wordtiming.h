#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>

#include "convert/formats/wordoptions.h"
#include "convert/timedline.h"

class SubtitleDocument;

// What the word-timed lyric formats (enhanced and verbatim LRC, KuGou's KRC text, QRC, YRC,
// LYS, TTML, ASS karaoke, WebVTT) have in common: a line is a run of pieces of text, each with
// its own start and length in media time; a translation and a romanisation may ride along.
namespace WordTiming {

// The lines a reader collects before they go into the document. Times are as the source gives
// them; a line whose source gives no end has an end before its start (see hasOpenEnd), and a
// piece the source leaves open (text after the last stamp) has a negative length: storeLines
// closes both.
using Lines = QList<TimedLine>;

inline qint64 startMs(const TimedLine& l) {
    return l.start.totalMs();
}
// The end as the writers print it: never before the start.
inline qint64 endMs(const TimedLine& l) {
    return std::max(l.end.totalMs(), l.start.totalMs());
}
inline bool hasOpenEnd(const TimedLine& l) {
    return l.end.totalMs() < l.start.totalMs();
}
inline void setStart(TimedLine& l, qint64 ms) {
    l.start = TimeCode::fromTotalMs(ms);
}
// -1 (or anything before the start): no end in the source.
inline void setEnd(TimedLine& l, qint64 ms) {
    l.end = TimeCode::fromTotalMs(ms);
}
// A line starting at startMs whose end is not known yet.
inline TimedLine lineAt(qint64 startMs) {
    TimedLine l;
    setStart(l, startMs);
    setEnd(l, -1);
    return l;
}

// The collected lines into the document, in their order: a line without an end ends where the
// next one starts (the last lasts the document's last-line length), an open piece lasts to its
// line's end, and the syllables are kept inside their line. False when the document is full (the
// read has then failed).
bool storeLines(Lines& lines, SubtitleDocument& doc);

// The document's read failed at lines[index] (0-based; -1 for the file as a whole) of a
// format's source, for reason: "<format>源文件格式错误！…/\第 N 行：reason". Returns false.
// "文件中没有带时间的歌词行": what a file without one timed line fails with.
QString noTimedLines();
bool failAt(SubtitleDocument& doc, const QString& formatName, const QStringList& lines, qsizetype index,
            const QString& reason);

using TimeText = QString (*)(qint64 ms);

struct WriteOptions {
    bool keepHeader = true;
    TranslationLayout layout = TranslationLayout::SameTag;
    QString separator = QStringLiteral(" / ");
    KaraokeTag karaokeTag = KaraokeTag::K;
};

// Lines in order of their start; lines that start together keep the order of the file.
void sortLines(Lines& lines);
// LRC-style files put a translation on a line of its own under the word-timed line: a line
// without word times that follows a word-timed one, before the next line starts, becomes its
// translation. Lines must be sorted.
void pairTranslations(Lines& lines);

// A line of an LRC-style file and its translation in the chosen layout. body is the line as
// printed without the translation (its time tag included); tag prints a "[...]" time tag;
// nextStart is the next line's start (-1 for the last line); unitMs the smallest time step the
// tag can print.
void appendLrcLine(QStringList& out, const QString& body, const TimedLine& line, qint64 nextStart,
                   TimeText tag, qint64 unitMs, const WriteOptions& options);
// Text as an LRC line may hold it: brackets would start a tag, so they become parentheses; a
// stored line break (the two characters "\n") becomes a space.
QString lrcSafeText(const QString& text);
void appendLrcSafe(QString& to, const QString& text);

// Where c closes a time tag opened just before from: within the few characters a time can take,
// else -1. Looking no further keeps a line of a million unclosed brackets from costing a million
// searches to its end.
inline qsizetype tagCloseAt(QStringView s, qsizetype from, QChar c) {
    const qsizetype to = std::min(s.size(), from + 40);
    for (qsizetype i = from; i < to; ++i)
        if (s[i] == c) return i;
    return -1;
}

// s.indexOf(c, from) by hand: the tags of a word-timed line stand a few characters apart, and
// QStringView::indexOf costs more to call than such a search does.
inline qsizetype findChar(QStringView s, QChar c, qsizetype from = 0) {
    for (qsizetype i = from; i < s.size(); ++i)
        if (s[i] == c) return i;
    return -1;
}

// A time given as a clock: [[h:]m:]s[.f], the fraction read as tenths, hundredths or
// milliseconds by its number of digits (further digits are dropped). -1 when it is not one.
qint64 parseClock(QStringView text);

// "mm:ss.xx" (centiseconds cut off, not rounded) and "mm:ss.xxx"; minutes grow past two digits.
QString formatMinutesCs(qint64 ms);
QString formatMinutesMs(qint64 ms);
// "hh:mm:ss.mmm".
QString formatHoursMs(qint64 ms);

// A line as stamps with text between them, the layout of enhanced LRC ("<t0>And <t1>all <t2>"),
// verbatim LRC ("[t0]长[t1]城[t2]") and WebVTT's timestamp tags: each piece runs from the stamp
// before it to the stamp after it; an empty stretch between two stamps is a pause. Text before
// the first stamp starts at lineStart; text after the last stamp lasts to lineEnd (or 0 ms when
// that is unknown, -1).
// The texts are views into the line they were read from.
struct StampRun {
    QStringView lead;           // text before the first stamp
    QList<qint64> stamps;       // in order of the text
    QList<QStringView> pieces;  // pieces[i] follows stamps[i]; the last one is the trailing text
};
QList<Syllable> piecesFromStamps(const StampRun& run, qint64 lineStart, qint64 lineEnd);
// An LRC-style line from its stamps: the pieces (the last one open), the text they make, and the
// line's end when the run ends on a stamp with nothing after it.
void timeLineByStamps(TimedLine& line, const StampRun& run);

// Printing in place: a writer builds each line into one string, and a 5000-line lyric has tens
// of thousands of times to print, so no time or number gets a string of its own.
void appendNumber(QString& to, qint64 value);
// [hh:]mm:ss.f with fractionDigits (2 or 3) digits of the second, cut, not rounded; minutes grow
// past two digits when there are no hours. Negative times print as 0.
void appendClock(QString& to, qint64 ms, bool hours, int fractionDigits);

// How a writer prints its stamps around the pieces: the first piece's start, then after every
// piece its end, and where the next piece starts later (as the format prints times: same) a
// stamp for that start with nothing before it.
struct StampStyle {
    QChar open, close;   // around each printed time
    bool hours = false;  // appendClock's fields
    int fractionDigits = 2;
    void (*text)(QString& to, const QString& piece);  // a piece's text as the format holds it
    // A first stamp that prints as this time, and a last one that prints as that, are left out
    // (WebVTT: the cue's own start and end). -1: never.
    qint64 impliedFirst = -1, impliedLast = -1;
};
void appendStamped(QString& to, const QList<Syllable>& pieces, const StampStyle& style);

// Pieces sorted into their line: no piece before the line's start or overlapping the one before
// it, no negative length. Kept in text order; only the times move.
void normalisePieces(QList<Syllable>& pieces, qint64 lineStart);

// The pieces' texts joined.
QString joinedText(const QList<Syllable>& pieces);

// Pieces for a line that has only its own time: one piece per character (a surrogate pair is one
// character, so is a character with its combining marks), the line's length shared out equally,
// the last piece taking what the division leaves.
QList<Syllable> equalShares(const QString& text, qint64 startMs, qint64 endMs);

// Word times in parentheses of absolute milliseconds, "(start,length)" or "(start,length,0)".
// QRC and LYS put them after each word ("Stop(0,274) (274,274)"); YRC before it
// ("(0,1060,0)公(1060,1060,0)主"). Parentheses that hold no such time are text. ok is false when
// text stands where it has no time (after the last time for QRC and LYS, before the first for
// YRC), unless it is blank.
QList<Syllable> piecesTimedAfter(QStringView body, bool* ok);
QList<Syllable> piecesTimedBefore(QStringView body, bool* ok);
// "(start,length)", or "(start,length,0)", as those formats print a piece's time.
void appendParenTime(QString& to, const Syllable& piece, bool withZero);

// A lyric's header tags as KuGou, QQ Music and Lyricify write them before the lines: "[ti:...]",
// "[ar:...]", "[al:...]", "[by:...]", "[offset:...]". Returns whether the line was one of them;
// other "[key:value]" lines are recognised too (hasOtherTag) so that readers can skip them.
bool readHeaderTag(QStringView line, SubtitleDocument& doc, bool* hasOtherTag = nullptr);
// The header tags for the title, artist, album and editor that are set, in the order above.
QStringList headerTags(const SubtitleDocument& doc);

}  // namespace WordTiming
