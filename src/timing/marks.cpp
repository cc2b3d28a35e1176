#include "timing/marks.h"

#include <cmath>

namespace Timing {

qint64 roundMark(double seconds, Precision precision) {
    if (!(seconds > 0)) return 0;
    const int perSecond = int(precision);
    // Marks come from sums and products of doubles (a clock reading minus a latency): 0.295 can
    // arrive as 0.29499999. A millionth of a unit of slack keeps such a value on the side it was
    // meant to be on before rounding half away from zero.
    const double units = std::floor(seconds * perSecond + 0.5 + 1e-6);
    return qint64(units) * (1000 / perSecond);
}

qint64 snapMark(qint64 ms, const QList<qint64>& anchors, qint64 toleranceMs) {
    qint64 best = ms;
    qint64 bestDistance = toleranceMs + 1;
    for (const qint64 a : anchors) {
        const qint64 d = a > ms ? a - ms : ms - a;
        if (d < bestDistance || (d == bestDistance && a < best)) {
            best = a;
            bestDistance = d;
        }
    }
    return bestDistance <= toleranceMs ? best : ms;
}

}  // namespace Timing
