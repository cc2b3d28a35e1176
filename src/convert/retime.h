#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "convert/timemap.h"

class SubtitleDocument;

// Re-timing a whole document (or a run of its lines) at once.
namespace Retime {

// Lines first..last (numbered from 1, both included; last -1 for the end of the document) move
// through map: starts and ends, each from its own original time, rounded to the millisecond once.
// Lines that then start before 0:00 are settled as the readers settle them (moved to 0:00, or
// dropped when they also end by then) and counted in the document. Lines keep their order in the
// document; moving only some of them may make them overlap the others.
void apply(SubtitleDocument& doc, const TimeMap& map, int first = 1, int last = -1);

// What a line should start at, for a sync by line numbers.
struct LineTarget {
    int line = 1;
    double startMs = 0;
};

// The map that puts each given line's start where it is asked to be (one line: a shift; two: a
// straight line through both; more: piecewise). Nothing, with *error set, for a line number
// outside the document, two targets for lines that start at the same time, or targets that would
// change the order of the lines they name.
std::optional<TimeMap> mapFromLineStarts(const SubtitleDocument& doc, const QList<LineTarget>& targets,
                                         QString* error);

// The source's own offset ([offset:] of an LRC) applied to the times as a conversion applies it,
// and then dropped, so that the file no longer needs it.
void applyOffset(SubtitleDocument& doc);

// One re-timing as the window asks for it: the operation and the texts of its boxes.
enum class Operation { Shift, Sync, FrameRate, Offset };
struct Request {
    Operation operation = Operation::Shift;
    QString shift;                 // seconds or hh:mm:ss.mmm, may be negative
    QString firstLine, lastLine;   // the lines to shift; empty for the first and the last
    QList<LineTarget> syncPoints;  // what some lines should start at
    QString fromRate, toRate;      // frame rates
};

// Carries out request on doc. On a wrong request the document is left as it was, and the message
// for the user is returned; an empty string means done. A request that moves every line before
// 0:00 leaves no line, and says so.
QString run(SubtitleDocument& doc, const Request& request);
// The same with the lines moved before 0:00 left there (not settled, never dropped), so that
// line i of the result is line i of the document: for showing both side by side.
QString runKeepingLines(SubtitleDocument& doc, const Request& request);

}  // namespace Retime
