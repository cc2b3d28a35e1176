/*
 * Converts between working times, single-precision seconds, and stored minutes, seconds and
 * milliseconds, writes both as clock text, and moves overlapping lines apart. Results that become
 * stored times pass through fromTotalMs(), which holds them at 0 and carries them into the fields.
 * resolveOverlaps() edits the document in place in one forward pass, so each pair is compared
 * after the moves made for the pair before it.
 */
#include "adjust/adjusttime.h"

#include <algorithm>
#include <cmath>

#include "adjust/adjustfiles.h"
#include "common/numbers.h"
#include "convert/formats/digits.h"

namespace Adjust {

namespace {

QString clockText(qint64 hours, qint64 minutes, qint64 seconds, qint64 ms) {
    return Digits::zeroPadded(hours, 2) + u':' + Digits::zeroPadded(minutes, 2) + u':' +
           Digits::zeroPadded(seconds, 2) + u'.' + Digits::zeroPadded(ms, 3);
}

// A total in milliseconds back to a normalised time, 0 at the least.
TimeCode fromTotalMs(qint64 total) {
    if (total < 0) total = 0;
    return {int(total / 60000), int(total / 1000 % 60), int(total % 1000)};
}

// Whole seconds and the fraction × 1000 in single precision, as the working times are kept.
// Whole minutes come from the whole seconds, so 119.99999 never turns into 2 min −1 s.
struct Split {
    qint64 whole;
    float thousandths;
};

Split split(float seconds) {
    // Negated so that NaN lands here too; "seconds <= 0" would let it through to the integer cast.
    if (!(seconds > 0)) return {0, 0};
    seconds = std::min(seconds, 1e9f);  // far past any video; keeps the casts defined
    const float whole = std::floor(seconds);
    return {qint64(whole), (seconds - whole) * 1000.0f};
}

}  // namespace

TimeCode storeSeconds(float seconds) {
    const Split s = split(seconds);
    // May give 1000: 1.9996 s splits into 1 and about 999.6, and the total of 2000 ms is stored as
    // 0 min 2 s 0 ms.
    const qint64 ms = qint64(Numbers::roundHalfEven(s.thousandths));
    return fromTotalMs(s.whole * 1000 + ms);
}

float storedSeconds(const TimeCode& t) {
    return float(double(t.min) * 60 + t.sec + t.ms / 1000.0);
}

QString formatSeconds(float seconds) {
    return Numbers::formatSeconds(seconds, Numbers::Precision::Single);
}

QString formatStored(const TimeCode& t) {
    // The minutes field runs past 59: 125 min shows as 02:05.
    const qint64 hours = Digits::floorDiv(t.min, 60);
    return clockText(hours, t.min - hours * 60, t.sec, t.ms);
}

float nudged(float t, double step) {
    const float moved = float(double(t) + step);
    return moved > 0 ? moved : 0.0f;
}

OverlapChoice resolveOverlaps(AdjustDocument& doc, const std::function<OverlapChoice()>& ask,
                              QList<int>* clamped) {
    const auto clampEnd = [&doc, clamped](int number) {
        TimedLine& l = doc.line(number);
        if (l.end.totalMs() >= l.start.totalMs()) return;
        l.end = l.start;
        if (clamped && (clamped->isEmpty() || clamped->constLast() != number)) clamped->append(number);
    };
    bool asked = false;
    OverlapChoice choice = OverlapChoice::Keep;
    for (int i = 1; i < doc.lineCount(); ++i) {
        TimedLine& line = doc.line(i);
        TimedLine& next = doc.line(i + 1);
        // Lines that merely touch, one ending at 5.000 and the next starting there, are no
        // overlap.
        if (!(storedSeconds(line.end) > storedSeconds(next.start))) continue;
        if (!asked) {
            choice = ask ? ask() : OverlapChoice::Keep;
            asked = true;
        }
        if (choice == OverlapChoice::Keep) break;
        if (choice == OverlapChoice::DelayLater) {
            // With line ending at 5000 ms and next at 4800–5005, next becomes 5010–5010, and that
            // new end is what the following line is held against.
            next.start = fromTotalMs(line.end.totalMs() + 10);
            clampEnd(i + 1);
        } else {
            // Only the end moves, so the pair before, which depends on this line's start, stays
            // settled.
            line.end = fromTotalMs(next.start.totalMs() - 10);
            clampEnd(i);
        }
    }
    return choice;
}

}  // namespace Adjust
