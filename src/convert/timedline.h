#pragma once

#include <QList>
#include <QString>

// One (minutes, seconds, milliseconds) time as a line stores it. Hours are folded into the
// minutes. Readers store what the source says without normalising (0:75 keeps 75 seconds).
struct TimeCode {
    int min = 0;
    int sec = 0;
    int ms = 0;

    bool normalised() const { return sec >= 0 && sec <= 59 && ms >= 0 && ms <= 999; }
    qint64 totalMs() const { return (qint64(min) * 60 + sec) * 1000 + ms; }
    // A total of milliseconds as a normalised time (negative totals keep min, sec and ms <= 0).
    static TimeCode fromTotalMs(qint64 totalMs);
    bool operator==(const TimeCode&) const = default;
};

// One timed piece of a line's text: a Chinese character, a kana, a Latin word or syllable, with
// the spaces and punctuation after it. Times are media times in milliseconds, not offsets into
// the line, so a piece can be compared with a player's position directly.
struct Syllable {
    QString text;
    qint64 startMs = 0;
    qint64 durationMs = 0;

    qint64 endMs() const { return startMs + durationMs; }
    bool operator==(const Syllable&) const = default;
};

struct TimedLine {
    TimeCode start;
    // A line break inside one subtitle is kept as the two characters "\n", never a real break.
    QString text;
    TimeCode end;
    // Empty for a line timed as a whole; otherwise the pieces joined give text exactly.
    QList<Syllable> syllables;
    // Plain text shown under the line (a translation), and how the line is pronounced.
    QString translation;
    QString romanisation;
    // LYS's "[n]" before a line (singer side, background vocals); -1 when the source has none.
    int voice = -1;
    // The text with its inline styles as SRT tags ("<i>斜体</i>"), kept for a line read from SSA
    // whose override blocks the text drops; empty otherwise. Writers use it only while it still
    // matches the text (Markup::styledText), so an edit of the text never brings back old words.
    QString styled;

    bool hasSyllables() const { return !syllables.isEmpty(); }
    bool operator==(const TimedLine&) const = default;
};

// Whether the line's syllables, joined, give its text (true for a line without syllables).
bool syllablesMatchText(const TimedLine& line);

// Keeps a line's syllables inside it and in order: each starts no earlier than the line's
// start and the end of the piece before, ends no later than the line's end, and lasts at least
// nothing. A piece keeps its end where it can, so cutting a line's front shortens its first
// pieces instead of pushing every later one. Syllables that do not join to the text are
// dropped: the line is then timed as a whole. Lines without syllables are left alone.
void normaliseSyllables(TimedLine& line);

// After a line's start (and end) were moved as a whole: its syllables move by as far as the
// start moved from oldStartMs, then are normalised.
void carrySyllables(TimedLine& line, qint64 oldStartMs);
// The syllables moved by deltaMs, then normalised: for a move that stopped the line's start at
// 0:00, so that the pieces sung before it are cut rather than pushed later.
void shiftSyllables(TimedLine& line, qint64 deltaMs);

// Equal shares of the line's length for per-character formats: piece i of n starts at
// start + i * length / n (integer division, as the karaoke writers always did).
QList<qint64> equalShareDurations(qint64 lengthMs, int pieces);
