#pragma once

#include <QString>

// Time fields as the subtitle writers print them.
namespace Digits {

// value with leading zeros up to width digits; a minus sign goes before the zeros.
// Written by hand: QString::arg is several times slower, and writers print thousands of these.
// Appending in place saves the allocation of a string per field.
// A short text put together in place, appended to a string in one go: the writers print a
// time field by field, and a string append per field costs more than the digits.
struct Field {
    char16_t text[128];
    int size = 0;

    void put(char16_t c) { text[size++] = c; }
    void putZeroPadded(qint64 value, int width) {
        // Clock fields: two or three digits, by far the most common case.
        if (value >= 0 && value < 100 && width == 2) {
            const int v = int(value);
            text[size] = char16_t(u'0' + v / 10);
            text[size + 1] = char16_t(u'0' + v % 10);
            size += 2;
            return;
        }
        if (value >= 0 && value < 1000 && width == 3) {
            const int v = int(value);
            text[size] = char16_t(u'0' + v / 100);
            text[size + 1] = char16_t(u'0' + v / 10 % 10);
            text[size + 2] = char16_t(u'0' + v % 10);
            size += 3;
            return;
        }
        char16_t buf[24];
        int n = 24;
        const bool negative = value < 0;
        quint64 u = negative ? 0 - quint64(value) : quint64(value);
        do {
            buf[--n] = char16_t(u'0' + u % 10);
            u /= 10;
        } while (u != 0);
        while (24 - n < width - (negative ? 1 : 0) && n > 1)
            buf[--n] = u'0';
        if (negative) buf[--n] = u'-';
        for (int i = n; i < 24; ++i)
            put(buf[i]);
    }
    QString toString() const { return QString(reinterpret_cast<const QChar*>(text), size); }
    void put(QStringView s) {
        for (QChar c : s)
            put(c.unicode());
    }
};

inline QString zeroPadded(qint64 value, int width) {
    Field f;
    f.putZeroPadded(value, width);
    return f.toString();
}

// Division rounded down, also for negative times (which only a broken source produces).
inline qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Every 16-bit field a source time is parsed into.
inline bool fitsInt16(double v) {
    return v >= -32768 && v <= 32767;
}

}  // namespace Digits
