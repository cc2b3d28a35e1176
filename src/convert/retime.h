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

}  // namespace Retime
