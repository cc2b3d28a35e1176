#pragma once

#include <QStringView>

// Times before the start of the media ("-00:00:06,843", "[-00:01.47]", "-0:00:01.50") come from
// tools that shift a whole file back by an offset. Every reader takes such a time as the time the
// text after the minus names, negated; the driver then moves the lines to 0:00 or drops them
// (SubtitleDocument::settleNegativeTimes) and says how many.
namespace NegativeTime {

// The text after a minus that starts a time ("-0:01" gives "0:01"); empty when there is none.
inline QStringView afterMinus(QStringView text) {
    return text.size() > 1 && text[0] == u'-' && text[1].isDigit() ? text.mid(1) : QStringView();
}

// A time's fields negated. A time read to the hundredth carries the 9 ms mark (1.47 s is held
// as 1.479); its negation keeps the mark: -1.47 s is held as -1.461.
template <class Time>
Time negated(Time t, bool hundredthMark = false) {
    t.min = -t.min;
    t.sec = -t.sec;
    t.ms = hundredthMark ? 18 - t.ms : -t.ms;
    return t;
}

}  // namespace NegativeTime
