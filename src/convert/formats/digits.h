#pragma once

#include <QString>

// Time fields as the subtitle writers print them.
namespace Digits {

// value with leading zeros up to width digits; a minus sign goes before the zeros.
inline QString zeroPadded(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Division rounded down, also for negative times (which only a broken source produces).
inline qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Every 16-bit field a source time is parsed into.
inline bool fitsInt16(double v) { return v >= -32768 && v <= 32767; }

}  // namespace Digits
