#pragma once

#include <QList>
#include <QtGlobal>

// How marks are rounded and snapped (they are taken with markTime, timing/mediaclock.h). Every
// timing session keeps its marks through these, so a mark means the same in every window.
namespace Timing {

// How finely a window's marks are kept: LRC stamps in centiseconds, SRT and the adjustment in
// milliseconds.
enum class Precision { Centisecond = 100, Millisecond = 1000 };

// A mark in whole milliseconds, rounded (never cut) to the window's precision: 6.5196 s is
// 6520 ms in milliseconds and 6520 ms in centiseconds; 12.346 s is 12350 ms in centiseconds.
// Below 0 (and NaN) counts as 0.
qint64 roundMark(double seconds, Precision precision);

// A mark (ms) pulled onto the nearest of anchors (ms: other lines' edges, a keyframe) when one is
// within toleranceMs; the mark unchanged otherwise. Ties go to the earlier anchor.
qint64 snapMark(qint64 ms, const QList<qint64>& anchors, qint64 toleranceMs);

}  // namespace Timing
