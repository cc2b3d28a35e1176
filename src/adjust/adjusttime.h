#pragma once

#include <QString>
#include <functional>

#include "convert/subtitledocument.h"

namespace Adjust {

class AdjustDocument;

// Working times are seconds in single precision, as the player's position is handled; stored
// times are (minutes, seconds, milliseconds). Neither goes below 0.

// Seconds to a stored time: whole minutes and seconds, milliseconds rounded half to even,
// 1000 ms carried into the next second (and 60 s into the next minute). Below 0 stores 0.
TimeCode storeSeconds(float seconds);
// A stored time as seconds: minutes × 60 + seconds + milliseconds ÷ 1000, single precision.
float storedSeconds(const TimeCode& t);

// "hh:mm:ss.mmm" of a time in seconds, milliseconds truncated; below 0 shows 0.
QString formatSeconds(float seconds);
// "hh:mm:ss.mmm" of a stored time: hours from the minutes field, the rest as stored.
QString formatStored(const TimeCode& t);

// t + step (step in seconds, ±0.01 … ±0.5), never below 0.
float nudged(float t, double step);

// The answer to the overlap question; it holds for every overlap of one pass.
enum class OverlapChoice {
    DelayLater,  // Yes: the later line starts 10 ms after the earlier one ends
    EndEarlier,  // No: the earlier line ends 10 ms before the later one starts
    Keep,        // Cancel: overlaps stay
};

// Walks lines 1..lineCount in order; at the first line that ends after the next one starts,
// asks once and applies that answer to it and to every later overlap. Returns the answer, or
// Keep when nothing overlapped (ask is then never called). A move that would leave a line ending
// before it starts (a later start pushed past its end, an end pulled before its start) ends that
// line at its start instead; clamped receives those lines' numbers, in order.
OverlapChoice resolveOverlaps(AdjustDocument& doc, const std::function<OverlapChoice()>& ask,
                              QList<int>* clamped = nullptr);

}  // namespace Adjust
