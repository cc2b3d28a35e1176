#include "convert/retime.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/numbers.h"
#include "convert/subtitledocument.h"

namespace Retime {

namespace {

// A time in whole milliseconds, normalised when not negative. A negative one keeps its sign in
// the milliseconds alone: only its total matters to the settling that follows.
TimeCode timeCodeOf(qint64 ms) {
    if (ms < 0) return {0, 0, int(std::max<qint64>(ms, INT_MIN))};
    return {int(ms / 60000), int(ms / 1000 % 60), int(ms % 1000)};
}

qint64 mapped(const TimeMap& map, const TimeCode& t) {
    // Far beyond any film (three centuries); keeps the minutes within an int.
    constexpr double kLimit = 1e13;
    return qint64(Numbers::roundHalfEven(std::clamp(map(double(t.totalMs())), -kLimit, kLimit)));
}

}  // namespace

void apply(SubtitleDocument& doc, const TimeMap& map, int first, int last) {
    if (last < 0 || last > doc.lineCount) last = doc.lineCount;
    first = std::max(first, 1);
    if (first > last || map.isIdentity()) return;
    for (int i = first; i <= last; ++i) {
        TimedLine& l = doc.line(i);
        l.setStart(timeCodeOf(mapped(map, l.start())));
        l.setEnd(timeCodeOf(mapped(map, l.end())));
    }
    doc.settleNegativeTimes();
}

std::optional<TimeMap> mapFromLineStarts(const SubtitleDocument& doc, const QList<LineTarget>& targets,
                                         QString* error) {
    QList<SyncPoint> points;
    for (const LineTarget& t : targets) {
        if (t.line < 1 || t.line > doc.lineCount) {
            *error = QStringLiteral("没有第 %1 行（共 %2 行）").arg(t.line).arg(doc.lineCount);
            return std::nullopt;
        }
        points.append({double(doc.line(t.line).start().totalMs()), t.startMs});
    }
    std::optional<TimeMap> map = TimeMap::through(points);
    if (!map) *error = QStringLiteral("同步点的行开始时间不能相同，新时间须随原时间递增");
    return map;
}

}  // namespace Retime
