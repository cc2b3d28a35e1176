/*
 * Parses typed frame rates into exact fractions and converts between milliseconds and frames with
 * them. Decimal text passes through fromNumber, which can snap it to an NTSC rate; a fraction is
 * only reduced. Either way a parsed rate has a positive num and den.
 */
#include "convert/framerate.h"

#include <cmath>
#include <numeric>

#include "convert/formats/digits.h"

namespace {

constexpr qint64 kMillion = 1000000;
// Beyond any camera; keeps ms × num far inside 64 bits.
constexpr double kMaxFps = 1000;

FrameRate reduced(qint64 num, qint64 den) {
    const qint64 g = std::gcd(num, den);
    return {num / g, den / g};
}

bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

std::optional<FrameRate> FrameRate::fromNumber(double fps) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(fps > 0) || fps > kMaxFps) return std::nullopt;
    for (const qint64 k : {24, 30, 48, 60, 120}) {
        // 23.98 lies 0.004 from 24000/1001 and becomes it; 24 lies 0.024 away and stays 24/1.
        if (std::abs(fps - double(k) * 1000.0 / 1001.0) <= 0.01) return FrameRate{k * 1000, 1001};
    }
    const qint64 millionths = qint64(std::llround(fps * double(kMillion)));
    // A rate under half a millionth rounds to 0, and msOfFrame divides by num.
    if (millionths <= 0) return std::nullopt;
    return reduced(millionths, kMillion);
}

std::optional<FrameRate> FrameRate::fromText(QStringView text) {
    text = text.trimmed();
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0) {
        bool ok = false;
        const double fps = text.toDouble(&ok);
        if (!ok) return std::nullopt;
        return fromNumber(fps);
    }
    const QStringView num = text.left(slash).trimmed(), den = text.mid(slash + 1).trimmed();
    // Requiring digits bars signs, and the length limits keep toLongLong in range.
    if (!allDigits(num) || !allDigits(den) || num.size() > 9 || den.size() > 6) return std::nullopt;
    const qint64 n = num.toLongLong(), d = den.toLongLong();
    if (n <= 0 || d <= 0 || double(n) > kMaxFps * double(d)) return std::nullopt;
    return reduced(n, d);
}

qint64 FrameRate::frameAt(qint64 ms) const {
    return Digits::floorDiv(ms * num, 1000 * den);
}

qint64 FrameRate::msOfFrame(qint64 frame) const {
    // 1000.0 × den / num is 1000.0 / rate itself for whole rates: files read as before.
    return qint64(std::floor(1000.0 * double(den) / double(num) * double(frame)));
}

QString FrameRate::toString() const {
    if (den == 1) return QString::number(num);
    QString text = QString::number(value(), 'f', 3);
    // The point stops this loop: 25/2 gives "12.500", then "12.5".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}
