#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "convert/timedline.h"

// The timing editor's lines are the converter's: TimedLine and its Syllables. Times are whole
// milliseconds of media time.
namespace Editor {

using Line = ::TimedLine;
using Syllable = ::Syllable;

inline qint64 startMs(const Line& l) {
    return l.start.totalMs();
}
inline qint64 endMs(const Line& l) {
    return l.end.totalMs();
}
inline qint64 durationMs(const Line& l) {
    return endMs(l) - startMs(l);
}
inline void setStartMs(Line& l, qint64 ms) {
    l.start = TimeCode::fromTotalMs(ms);
}
inline void setEndMs(Line& l, qint64 ms) {
    l.end = TimeCode::fromTotalMs(ms);
}
// A line as the editor makes one: times, text, translation, syllables; nothing else.
Line makeLine(qint64 startMs, qint64 endMs, const QString& text, const QString& translation = {},
              const QList<Syllable>& syllables = {});

// While a line is being tapped its syllables are in three states: not tapped yet (no start),
// being sung (a start, no length yet: durationMs -1) and timed.
inline Syllable untimedSyllable(const QString& text) {
    return Syllable{text, -1, -1};
}
inline bool isTimed(const Syllable& s) {
    return s.startMs >= 0 && s.durationMs >= 0;
}
inline bool isOpen(const Syllable& s) {
    return s.startMs >= 0 && s.durationMs < 0;
}
// Where a timed syllable ends; -1 for one being sung or not tapped.
inline qint64 endOf(const Syllable& s) {
    return isTimed(s) ? s.startMs + s.durationMs : -1;
}
// Ends s at ms (ms below 0: it is being sung again); s has a start.
inline void setEndOf(Syllable& s, qint64 ms) {
    s.durationMs = ms < 0 || s.startMs < 0 ? -1 : ms - s.startMs;
}
// Starts s at ms, its end staying where it was.
inline void setStartOf(Syllable& s, qint64 ms) {
    const qint64 end = endOf(s);
    s.startMs = ms;
    setEndOf(s, end);
}

// The line with new edges, its syllables following them, so that a file saved holds what the
// table shows. Both edges moved by the same amount move the line: every tapped syllable goes with
// it. Otherwise the first syllable starts at a new start (its end kept while it is after it) and
// the last ends at a new end; syllables left wholly outside the new edges are squeezed onto the
// edge, none lost and none with a negative length. Untimed syllables stay untimed.
Line withEdges(const Line& line, qint64 startMs, qint64 endMs);

// What is wrong with a line's timing, as the table marks it.
enum Problem : unsigned {
    NoProblem = 0,
    Overlap = 1,  // starts before the line before it ends, or runs into the next one
    EndBeforeStart = 2,
    TooShort = 4,  // under 0.5 s
    TooLong = 8,   // over 10 s
};
inline constexpr qint64 kShortestMs = 500;
inline constexpr qint64 kLongestMs = 10000;

// The problems of lines[row], judged with its neighbours.
unsigned problemsOf(const QList<Line>& lines, int row);
// "与上一句重叠；短于0.5秒" and the like; empty for none.
QString problemText(unsigned problems);

// The text cut at pos (a UTF-16 offset, moved off the middle of a surrogate pair), its times
// cut where the text is in proportion, or where the syllable that starts there starts. The
// halves keep their syllables.
QList<Line> splitLine(const Line& line, qsizetype pos);
// Where a line is split when the user gives no place: at the space or punctuation nearest the
// middle, else the middle character.
qsizetype defaultSplitPosition(const QString& text);
// Two lines as one: the first's start, the later end, the texts (and translations) joined
// with a space where both sides are letters of a spaced script.
Line joinLines(const Line& first, const Line& second);

// "01:02.345" (minutes:seconds.milliseconds; "1:01:02.345" from an hour on), as the table shows.
QString timeText(qint64 ms);
// What the user types into a time cell: "1:02.345", "01:02,3", "62.345", "1:01:02.345". false
// for anything else (a negative time among it).
bool parseTimeText(const QString& text, qint64* ms);

// How far along a line the colour of the sung part reaches at ms, as a distance along the line
// drawn from pieces of widths (one a syllable): a syllable being sung is filled in proportion
// to its time, so the front sweeps across it rather than jumping. Untimed syllables stay unsung.
double sungExtent(const QList<Syllable>& syllables, const QList<double>& widths, qint64 ms);

// The syllables' times as a file must hold them: one never tapped starts where the one before it
// ended and has no length. Pairs of start and end, in order.
QList<std::pair<qint64, qint64>> writtenSpans(const Line& line);

// The syllables of a line whose text became pieces. A corrected typo (as many pieces as before)
// keeps every time; otherwise the pieces the old text began and ended with keep theirs and those
// between are untimed, to be tapped again. Empty when no piece is left of the old ones.
QList<Syllable> retextSyllables(const QList<Syllable>& old, const QStringList& pieces);

// One line as one journal line, and back: tab-separated, with tabs, CR, LF and "%" escaped.
QString encodeLine(const Line& line);
bool decodeLine(const QString& record, Line* line);

}  // namespace Editor
