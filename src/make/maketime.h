#pragma once

#include <QString>
#include <compare>

// Times captured from the player while making lyrics and subtitles. Every split truncates,
// never rounds: a press at 12.349 s is 12.34 in an LRC window and 12.349 in an SRT window.

// Whole units (100 per second: centiseconds, 1000: milliseconds) in a position in seconds,
// truncated. Positions below 0 (and NaN) count as 0. Sums such as 0.3 - 0.1 land a hair below
// the intended value in binary floating point; a millionth of a unit of slack keeps them from
// losing a whole unit.
qint64 truncatedUnits(double seconds, int unitsPerSecond);

// A clock reading or a mark to the nearest unit (100 per second: centiseconds, 1000:
// milliseconds), for the moment it becomes text: a mark at 6.5196 s is 6.520, not 6.519.
// Below 0 (and NaN) counts as 0.
double roundedToUnit(double seconds, int unitsPerSecond);

// Minutes, seconds and centiseconds of an LRC stamp.
struct LrcStamp {
    int min = 0;
    int sec = 0;
    int cs = 0;

    static LrcStamp fromSeconds(double seconds);
    qint64 totalCs() const { return (qint64(min) * 60 + sec) * 100 + cs; }
    auto operator<=>(const LrcStamp& o) const { return totalCs() <=> o.totalCs(); }
    bool operator==(const LrcStamp& o) const { return totalCs() == o.totalCs(); }
};

// "mm:ss.cc", each field with a leading "0" below 10; minutes above 99 take all their digits.
QString lrcClockText(const LrcStamp& t);
// The same for a position, as the LRC windows' clocks show it.
QString lrcClockText(double seconds);

// Hours, minutes, seconds and milliseconds of an SRT mark.
struct SrtStamp {
    qint64 hour = 0;
    int min = 0;
    int sec = 0;
    int ms = 0;

    static SrtStamp fromSeconds(double seconds);
    qint64 totalMs() const { return ((hour * 60 + min) * 60 + sec) * 1000 + ms; }
    auto operator<=>(const SrtStamp& o) const { return totalMs() <=> o.totalMs(); }
    bool operator==(const SrtStamp& o) const { return totalMs() == o.totalMs(); }
};

// "hh:mm:ss.mmm" (the clocks and mark boxes) and "hh:mm:ss,mmm" (the SRT time line).
QString srtClockText(const SrtStamp& t);
QString srtTimeText(const SrtStamp& t);

// A position as "hh:mm:ss.mmm", truncated; never negative (a time below 0 shows as 0).
QString formatSeconds(double seconds);

// Where the SRT windows go on after a finished line: 2 s back, or, within the first 2 s, as far
// from 2 s as the position is (|position − 2|).
inline double twoSecondsBack(double position) {
    return position >= 2 ? position - 2 : 2 - position;
}
