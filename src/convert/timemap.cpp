/*
 * Builds and evaluates re-timing maps, and turns command-line option texts into one. A map is a
 * sorted list of knots plus a slope for each open end: shift, frameRates and through set these up,
 * operator() interpolates or extends, and then rescales the targets. In RetimeText, mapFromOptions
 * joins the parsers, either sending sync points to TimeMap::through or building a frame-rate map
 * and adding the shift. Failure is an empty optional; parseSyncPoints and mapFromOptions also
 * write a message through error, so that pointer must be valid.
 */
#include "convert/timemap.h"

#include <algorithm>
#include <cmath>

TimeMap TimeMap::shift(double ms) {
    TimeMap map;
    // One knot with both slopes left at 1: shift(500) takes 2000 to 500 + 2000 * 1 = 2500.
    map.m_knots = {SyncPoint{0, ms}};
    return map;
}

TimeMap TimeMap::frameRates(const FrameRate& from, const FrameRate& to) {
    // from.num/from.den ÷ to.num/to.den, formed once from the integers.
    const double scale = double(from.num) * double(to.den) / (double(from.den) * double(to.num));
    // From 25/1 to 24000/1001 the scale is 25 * 1001 / 24000, about 1.0427, so 1000 ms becomes
    // about 1042.7 ms.
    return TimeMap().then(scale, 0);
}

std::optional<TimeMap> TimeMap::through(QList<SyncPoint> points) {
    if (points.isEmpty()) return std::nullopt;
    std::sort(points.begin(), points.end(),
              [](const SyncPoint& a, const SyncPoint& b) { return a.fromMs < b.fromMs; });
    for (qsizetype i = 1; i < points.size(); ++i) {
        // Written as negated > so that NaN is refused too. Strictly rising source times also keep
        // the divisors in slope and operator() above zero.
        if (!(points[i].fromMs > points[i - 1].fromMs) || !(points[i].toMs > points[i - 1].toMs))
            return std::nullopt;
    }
    TimeMap map;
    map.m_knots = points;
    // A single point keeps both slopes at 1, which makes the map a plain shift.
    if (points.size() >= 2) {
        const auto slope = [](const SyncPoint& a, const SyncPoint& b) {
            return (b.toMs - a.toMs) / (b.fromMs - a.fromMs);
        };
        // With 0→0, 10000→20000 and 20000→25000 the outer slopes are 2 and 0.5, so 30000 maps to
        // 25000 + 10000 * 0.5 = 30000.
        map.m_slopeBefore = slope(points[0], points[1]);
        map.m_slopeAfter = slope(points[points.size() - 2], points.last());
    }
    return map;
}

double TimeMap::operator()(double ms) const {
    const SyncPoint& first = m_knots.first();
    if (ms <= first.fromMs) return first.toMs + (ms - first.fromMs) * m_slopeBefore;
    const SyncPoint& last = m_knots.last();
    if (ms >= last.fromMs) return last.toMs + (ms - last.fromMs) * m_slopeAfter;
    // A number that gets past both returns lies strictly between the first and last knots, so the
    // knot found exists and has one before it.
    const auto after = std::upper_bound(m_knots.begin(), m_knots.end(), ms,
                                        [](double t, const SyncPoint& k) { return t < k.fromMs; });
    const SyncPoint& b = *after;
    const SyncPoint& a = *(after - 1);
    // Measured from the nearer knot's own time, so a time on a knot comes out as that knot's target.
    return a.toMs + (ms - a.fromMs) * ((b.toMs - a.toMs) / (b.fromMs - a.fromMs));
}

TimeMap TimeMap::then(double scale, double offsetMs) const {
    TimeMap map = *this;
    // Source times stay put and only targets change; the offset cancels out of a slope, so the
    // slopes below take the scale alone.
    for (SyncPoint& k : map.m_knots)
        k.toMs = k.toMs * scale + offsetMs;
    map.m_slopeBefore *= scale;
    map.m_slopeAfter *= scale;
    return map;
}

bool TimeMap::isIdentity() const {
    // Both tests are needed: a shift has slopes of 1, and a stretch about 0 leaves the knot at 0
    // unmoved.
    return m_slopeBefore == 1 && m_slopeAfter == 1 &&
           std::all_of(m_knots.begin(), m_knots.end(), [](const SyncPoint& k) { return k.toMs == k.fromMs; });
}

namespace RetimeText {

namespace {

bool digitsOnly(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// "12", "12.5", "12,500": whole digits with an optional fraction.
std::optional<double> decimal(QStringView text) {
    qsizetype point = text.indexOf(u'.');
    if (point < 0) point = text.indexOf(u',');
    const QStringView whole = point < 0 ? text : text.left(point);
    if (!digitsOnly(whole) || whole.size() > 12) return std::nullopt;
    // The size difference counts the separator, so at most nine fraction digits pass. An empty
    // fraction ("12.") fails in digitsOnly, as an empty whole part (".5") does above.
    if (point >= 0 && (!digitsOnly(text.mid(point + 1)) || text.size() - point > 10)) return std::nullopt;
    return text.toString().replace(u',', u'.').toDouble();
}

}  // namespace

std::optional<double> parseTimeMs(QStringView text) {
    text = text.trimmed();
    double sign = 1;
    // The sign is taken off once and applied to the finished total, so "-1:30" is -(60 + 30) s,
    // not -60 + 30.
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        if (text.startsWith(u'-')) sign = -1;
        text = text.mid(1);
    }
    const QList<QStringView> fields = text.split(u':');
    if (fields.size() > 3) return std::nullopt;
    const std::optional<double> seconds = decimal(fields.last());
    if (!seconds) return std::nullopt;
    double total = *seconds;
    double unit = 60;
    // Runs from the minutes up to the hours: "1:02:03.5" gives 3.5 + 2 * 60 + 1 * 3600 = 3723.5 s.
    for (qsizetype i = fields.size() - 2; i >= 0; --i, unit *= 60) {
        // Minutes and seconds below a larger field stay under 60.
        const QStringView field = fields[i];
        if (!digitsOnly(field) || field.size() > 6) return std::nullopt;
        const double value = field.toString().toDouble();
        if (i > 0 && value >= 60) return std::nullopt;
        total += value * unit;
    }
    // Seconds standing alone have no such limit: "75" is accepted, "1:75" is not.
    if (fields.size() > 1 && *seconds >= 60) return std::nullopt;
    return sign * total * 1000;
}

std::optional<QList<SyncPoint>> parseSyncPoints(QStringView text, QString* error) {
    QList<SyncPoint> points;
    // A trailing comma leaves an empty item, which has only one side and fails the whole list.
    for (QStringView item : text.split(u',')) {
        const QList<QStringView> sides = item.split(u'=');
        std::optional<double> from, to;
        if (sides.size() == 2) from = parseTimeMs(sides[0]), to = parseTimeMs(sides[1]);
        if (!from || !to) {
            *error = QStringLiteral("同步点格式错误：") + item.toString() +
                     QStringLiteral("（应为 原时间=新时间，时间用秒或 时:分:秒.毫秒，小数点用“.”）");
            return std::nullopt;
        }
        if (*from < 0 || *to < 0) {
            *error = QStringLiteral("同步点的时间不能为负：") + item.toString();
            return std::nullopt;
        }
        points.append({*from, *to});
    }
    // The map is built only to check the points and then dropped; the caller gets the points in
    // the order typed.
    if (!TimeMap::through(points)) {
        *error = QStringLiteral("同步点的原时间不能重复，新时间须随原时间递增");
        return std::nullopt;
    }
    return points;
}

std::optional<std::pair<FrameRate, FrameRate>> parseFrameRates(QStringView text) {
    const QList<QStringView> sides = text.split(u':');
    if (sides.size() != 2) return std::nullopt;
    const std::optional<FrameRate> from = FrameRate::fromText(sides[0]), to = FrameRate::fromText(sides[1]);
    if (!from || !to) return std::nullopt;
    return std::pair{*from, *to};
}

std::optional<TimeMap> mapFromOptions(const QString& shift, const QString& frameRates, const QString& sync,
                                      QString* error) {
    if (!sync.isEmpty()) {
        if (!shift.isEmpty() || !frameRates.isEmpty()) {
            *error = QStringLiteral("--sync 不能与 --shift 或 --frame-rates 同时使用");
            return std::nullopt;
        }
        const std::optional<QList<SyncPoint>> points = parseSyncPoints(sync, error);
        if (!points) return std::nullopt;
        // parseSyncPoints has already put these points through the same check, so a map comes back
        // here.
        return TimeMap::through(*points);
    }
    TimeMap map;
    if (!frameRates.isEmpty()) {
        const auto rates = parseFrameRates(frameRates);
        if (!rates) {
            *error = QStringLiteral("帧率换算格式错误：") + frameRates +
                     QStringLiteral("（应为 原帧率:新帧率，如 25:23.976）");
            return std::nullopt;
        }
        map = TimeMap::frameRates(rates->first, rates->second);
    }
    if (!shift.isEmpty()) {
        const std::optional<double> ms = parseTimeMs(shift);
        if (!ms) {
            *error = QStringLiteral("平移时间格式错误：") + shift +
                     QStringLiteral("（应为秒数或 时:分:秒.毫秒，可带负号）");
            return std::nullopt;
        }
        // With a rate scale of 0.5 and a shift of 1 s, a time of 10 s becomes 5 s, then 6 s.
        map = map.then(1, *ms);
    }
    return map;
}

}  // namespace RetimeText
