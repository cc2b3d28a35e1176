/*
 * Parses the number at the start of a text and turns seconds into clock text. leadingNumber()
 * scans by hand and stops at the first character that does not fit; leadingInteger() rounds its
 * result and clamps it before the cast. formatSeconds() reduces the time to whole milliseconds
 * first, then splits them with integer arithmetic alone.
 */
#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Numbers {

double leadingNumber(QStringView text, bool* ok) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    bool digits = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        digits = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            value += (text[i].unicode() - u'0') * scale;
            scale /= 10;
            digits = true;
            ++i;
        }
    }
    if (digits && i < n && (text[i] == u'e' || text[i] == u'E')) {
        // A separate index, so an "e" without digits behind it changes nothing: "2em" stays 2,
        // while "2e3m" gives 2000.
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            expNegative = text[j] == u'-';
            ++j;
        }
        if (j < n && text[j] >= u'0' && text[j] <= u'9') {
            int exponent = 0;
            while (j < n && text[j] >= u'0' && text[j] <= u'9') {
                // Further digits are skipped once the exponent reaches 10000, so it stays below
                // 100000 and the int cannot overflow.
                if (exponent < 10000) exponent = exponent * 10 + (text[j].unicode() - u'0');
                ++j;
            }
            value *= std::pow(10.0, expNegative ? -exponent : exponent);
        }
    }
    if (ok) *ok = digits;
    return negative ? -value : value;
}

double roundHalfEven(double value) {
    return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

int64_t leadingInteger(QStringView text, bool* ok) {
    const double v = roundHalfEven(leadingNumber(text, ok));
    constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
    // Written as negations so that NaN ends here and never reaches the cast. As a double, hi
    // rounds up to 2^63, one past the largest int64, so a value equal to it must saturate as well.
    if (!(v > lo)) return std::numeric_limits<int64_t>::min();
    if (!(v < hi)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v);
}

namespace {

qint64 wholeMilliseconds(double seconds, Precision precision) {
    if (!(seconds > 0)) return 0;
    if (precision == Precision::Double) {
        // The small margin lifts only products a hair under a whole millisecond: 0.0019995 s is
        // 1.9995 and still gives 1.
        const double ms = std::floor(seconds * 1000 + 1e-6);
        return ms >= 9e15 ? qint64(9e15) : qint64(ms);  // far past any media; keeps the cast defined
    }
    const float single = std::min(float(seconds), 1e9f);
    const float whole = std::floor(single);
    // Whole seconds first, so that 119.99999 never turns into 2 min -1 ms.
    return qint64(whole) * 1000 + qint64(std::floor((single - whole) * 1000.0f));
}

QString twoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, u'0');
}

}  // namespace

QString formatSeconds(double seconds, Precision precision) {
    const qint64 ms = wholeMilliseconds(seconds, precision);
    // For example, 3661.5 s is 3661500 ms, so s is 3661 and the text "01:01:01.500".
    const qint64 s = ms / 1000;
    return twoDigits(s / 3600) + u':' + twoDigits(s / 60 % 60) + u':' + twoDigits(s % 60) + u'.' +
           QString::number(ms % 1000).rightJustified(3, u'0');
}

}  // namespace Numbers
