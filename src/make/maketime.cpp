/*
 * Splits player positions in seconds into LRC and SRT clock fields and formats them as text. Both
 * stamp types go through truncatedUnits first and then work in whole numbers, so the fields of one
 * stamp cannot disagree.
 */
#include "make/maketime.h"

#include <cmath>

#include "common/numbers.h"
#include "convert/formats/digits.h"

qint64 truncatedUnits(double seconds, int unitsPerSecond) {
    // Written as a negated test so that NaN, for which every comparison is false, also ends up as
    // 0.
    if (!(seconds > 0)) return 0;
    // 0.29 * 100 gives 28.999999999999996 in binary; the slack lifts it to 29 before the floor.
    const double units = std::floor(seconds * unitsPerSecond + 1e-6);
    // Far beyond any media length; keeps the conversion defined.
    if (units >= 9e15) return qint64(9e15);
    return qint64(units);
}

double roundedToUnit(double seconds, int unitsPerSecond) {
    if (!(seconds > 0)) return 0;
    return std::round(seconds * unitsPerSecond) / unitsPerSecond;
}

// 125.678 s is 12567 cs: 2 min, 5 s, 67 cs. Minutes are capped because the largest count
// truncatedUnits returns would overflow an int.
LrcStamp LrcStamp::fromSeconds(double seconds) {
    const qint64 cs = truncatedUnits(seconds, 100);
    LrcStamp t;
    t.min = int(std::min<qint64>(cs / 6000, INT_MAX));
    t.sec = int(cs / 100 % 60);
    t.cs = int(cs % 100);
    return t;
}

QString lrcClockText(const LrcStamp& t) {
    return Digits::zeroPadded(t.min, 2) + u':' + Digits::zeroPadded(t.sec, 2) + u'.' +
           Digits::zeroPadded(t.cs, 2);
}

QString lrcClockText(double seconds) {
    return lrcClockText(LrcStamp::fromSeconds(seconds));
}

SrtStamp SrtStamp::fromSeconds(double seconds) {
    const qint64 ms = truncatedUnits(seconds, 1000);
    SrtStamp t;
    t.hour = ms / 3'600'000;
    t.min = int(ms / 60'000 % 60);
    t.sec = int(ms / 1000 % 60);
    t.ms = int(ms % 1000);
    return t;
}

namespace {

QString srtText(const SrtStamp& t, QChar msSeparator) {
    return Digits::zeroPadded(t.hour, 2) + u':' + Digits::zeroPadded(t.min, 2) + u':' +
           Digits::zeroPadded(t.sec, 2) + msSeparator + Digits::zeroPadded(t.ms, 3);
}

}  // namespace

QString srtClockText(const SrtStamp& t) {
    return srtText(t, u'.');
}

QString srtTimeText(const SrtStamp& t) {
    return srtText(t, u',');
}

QString formatSeconds(double seconds) {
    return Numbers::formatSeconds(seconds, Numbers::Precision::Double);
}
