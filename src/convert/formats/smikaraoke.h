#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct TimedLine;

// Two-row SMI lines timed piece by piece. Such a line's SYNC shows it waiting in its row, in the
// colour of a line still to come; then one SYNC at the end of each piece lights the pieces sung so
// far ("<font color=lit>我爱</font><font color=waiting>你</font>"), the other row unchanged. The
// steps between SYNCs are the pieces' durations to the millisecond.
namespace SmiKaraoke {

struct Rows {
    QString top;
    QString bottom;
};

// The SYNC lines of line j (from 1; odd lines sit in the top row) timed by its syllables.
// writtenStart is the start its SYNC is written with, latestMs the time no step may pass (the
// next line's SYNC). next is the text of the line after it, shown waiting.
QStringList steps(const TimedLine& line, int j, qint64 writtenStart, qint64 latestMs, const QString& next,
                  const QString& lit, const QString& waiting);

// One <font color=...> run of a row: its colour and text.
struct Run {
    QString colour;
    QString text;
};
// The runs of a row between from and to in a SYNC line.
QList<Run> runs(const QString& line, qsizetype from, qsizetype to);

// A SYNC of a two-row file as the steps are found in it.
struct Sync {
    double ms = 0;
    QList<Run> top;
    QList<Run> bottom;
};
// Where lines timed piece by piece were written: for each SYNC that begins such a line, the SYNCs
// of its steps follow it and are dropped from syncs; lit[i] and at[i] give, for the SYNC kept at
// i, how many characters of its line each step lit and when (empty for a line without steps).
struct Steps {
    std::vector<size_t> kept;  // the index in the SYNCs given of each one kept
    std::vector<QList<qsizetype>> lit;
    std::vector<QList<double>> at;
    std::vector<bool> litInTop;
};
Steps collapse(std::vector<Sync>& syncs);

}  // namespace SmiKaraoke
