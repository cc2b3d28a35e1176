#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "convert/formats/wordoptions.h"
#include "convert/timedline.h"

// What the word-timed lyric formats (enhanced and verbatim LRC, KuGou's KRC text, QRC, YRC,
// LYS, TTML, ASS karaoke, WebVTT) have in common: a line is a run of pieces of text, each with
// its own start and length in media time; a translation and a romanisation may ride along.
namespace WordTiming {

// A piece is a line's syllable: text, absolute start, length.
using Piece = Syllable;

struct Line {
    qint64 startMs = 0;
    // -1: the source gives no end; the next line's start (or the last-line length) decides.
    qint64 endMs = -1;
    QString text;  // the pieces joined, when there are pieces
    QList<Piece> pieces;
    QString translation;
    QString romanisation;
    // LYS's "[n]" before a line (singer side, background vocals); -1 when the format has none.
    int voice = -1;
};

struct Lyric {
    QString title;
    QString artist;
    QString album;
    QString editor;
    double offsetMs = 0;
    QList<Line> lines;
};

using TimeText = QString (*)(qint64 ms);

struct WriteOptions {
    bool keepHeader = true;
    TranslationLayout layout = TranslationLayout::SameTag;
    QString separator = QStringLiteral(" / ");
    KaraokeTag karaokeTag = KaraokeTag::K;
};

// Lines in order of their start; lines that start together keep the order of the file.
void sortLines(QList<Line>& lines);
// LRC-style files put a translation on a line of its own under the word-timed line: a line
// without word times that follows a word-timed one, before the next line starts, becomes its
// translation. Lines must be sorted.
void pairTranslations(QList<Line>& lines);

// A line of an LRC-style file and its translation in the chosen layout. body is the line as
// printed without the translation (its time tag included); tag prints a "[...]" time tag;
// nextStart is the next line's start (-1 for the last line); unitMs the smallest time step the
// tag can print.
void appendLrcLine(QStringList& out, const QString& body, const Line& line, qint64 nextStart, TimeText tag,
                   qint64 unitMs, const WriteOptions& options);
// Text as an LRC line may hold it: brackets would start a tag, so they become parentheses; a
// stored line break (the two characters "\n") becomes a space.
QString lrcSafeText(const QString& text);

// Where c closes a time tag opened just before from: within the few characters a time can take,
// else -1. Looking no further keeps a line of a million unclosed brackets from costing a million
// searches to its end.
inline qsizetype tagCloseAt(QStringView s, qsizetype from, QChar c) {
    const qsizetype i = s.mid(from, 40).indexOf(c);
    return i < 0 ? -1 : from + i;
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
struct StampRun {
    QString lead;          // text before the first stamp
    QList<qint64> stamps;  // in order of the text
    QStringList pieces;    // pieces[i] follows stamps[i]; the last one is the trailing text
};
QList<Piece> piecesFromStamps(const StampRun& run, qint64 lineStart, qint64 lineEnd);
// An LRC-style line from its stamps: the pieces (the last one open), the text they make, and the
// line's end when the run ends on a stamp with nothing after it.
void timeLineByStamps(Line& line, const StampRun& run);

// The stamps a writer puts around the pieces: the first piece's start, then after every piece
// its end, and where the next piece starts later (as the format prints times: same) a stamp
// for that start with nothing before it. format prints a time as the format does.
struct StampToken {
    QString stamp;  // printed time
    QString text;   // the piece after it (empty for a pause or the end)
};
QList<StampToken> stampsFromPieces(const QList<Piece>& pieces, TimeText format);

// Pieces sorted into their line: no piece before the line's start or overlapping the one before
// it, no negative length. Kept in text order; only the times move.
void normalisePieces(QList<Piece>& pieces, qint64 lineStart);

// The pieces' texts joined.
QString joinedText(const QList<Piece>& pieces);

// Pieces for a line that has only its own time: one piece per character (a surrogate pair is one
// character, so is a character with its combining marks), the line's length shared out equally,
// the last piece taking what the division leaves.
QList<Piece> equalShares(const QString& text, qint64 startMs, qint64 endMs);

// Word times in parentheses of absolute milliseconds, "(start,length)" or "(start,length,0)".
// QRC and LYS put them after each word ("Stop(0,274) (274,274)"); YRC before it
// ("(0,1060,0)公(1060,1060,0)主"). Parentheses that hold no such time are text. ok is false when
// text stands where it has no time (after the last time for QRC and LYS, before the first for
// YRC), unless it is blank.
QList<Piece> piecesTimedAfter(QStringView body, bool* ok);
QList<Piece> piecesTimedBefore(QStringView body, bool* ok);
// "(start,length)", or "(start,length,0)", as those formats print a piece's time.
QString parenTime(const Piece& piece, bool withZero);

// A lyric's header tags as KuGou, QQ Music and Lyricify write them before the lines: "[ti:...]",
// "[ar:...]", "[al:...]", "[by:...]", "[offset:...]". Returns whether the line was one of them;
// other "[key:value]" lines are recognised too (hasOtherTag) so that readers can skip them.
bool readHeaderTag(QStringView line, Lyric& lyric, bool* hasOtherTag = nullptr);
// The header tags for the fields that are set, in the order above.
QStringList headerTags(const Lyric& lyric);

}  // namespace WordTiming
