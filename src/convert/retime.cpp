#include "convert/retime.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "convert/driver.h"
#include "convert/subtitledocument.h"

namespace Retime {

namespace {

// A time through the map, rounded to the millisecond (the one rounding a re-timing makes).
qint64 mapped(const TimeMap& map, qint64 ms) {
    // Far beyond any film (three centuries); keeps the minutes within an int.
    constexpr double kLimit = 1e13;
    return qint64(Numbers::roundHalfEven(std::clamp(map(double(ms)), -kLimit, kLimit)));
}

// apply() without the settling: lines may be left before 0:00.
void moveLines(SubtitleDocument& doc, const TimeMap& map, int first, int last) {
    if (last < 0 || last > doc.lineCount()) last = doc.lineCount();
    first = std::max(first, 1);
    if (first > last || map.isIdentity()) return;
    for (int i = first; i <= last; ++i) {
        TimedLine& l = doc.line(i);
        l.start = TimeCode::fromTotalMs(mapped(map, l.start.totalMs()));
        l.end = TimeCode::fromTotalMs(mapped(map, l.end.totalMs()));
        // Most lines have no pieces: looking first spares a copy of their empty lists.
        if (!l.hasSyllables()) continue;
        // Each piece goes through the same map: a frame-rate change stretches the pieces as it
        // stretches the line.
        for (Syllable& syl : l.syllables) {
            const qint64 start = mapped(map, syl.startMs);
            syl.durationMs = mapped(map, syl.endMs()) - start;
            syl.startMs = start;
        }
        normaliseSyllables(l);
    }
}

}  // namespace

void apply(SubtitleDocument& doc, const TimeMap& map, int first, int last) {
    moveLines(doc, map, first, last);
    doc.settleNegativeTimes();
}

std::optional<TimeMap> mapFromLineStarts(const SubtitleDocument& doc, const QList<LineTarget>& targets,
                                         QString* error) {
    QList<SyncPoint> points;
    for (const LineTarget& t : targets) {
        if (t.line < 1 || t.line > doc.lineCount()) {
            *error = QStringLiteral("没有第 %1 行（共 %2 行）").arg(t.line).arg(doc.lineCount());
            return std::nullopt;
        }
        points.append({double(doc.line(t.line).start.totalMs()), t.startMs});
    }
    std::optional<TimeMap> map = TimeMap::through(points);
    if (!map) *error = QStringLiteral("同步点的行开始时间不能相同，新时间须随原时间递增");
    return map;
}

void applyOffset(SubtitleDocument& doc) {
    doOffset(doc, doc.offsetMs);
    doc.offsetMs = 0;
}

namespace {

// A line number typed into a box; fallback for an empty box, 0 for anything unusable.
int lineNumber(const QString& text, int fallback) {
    if (text.trimmed().isEmpty()) return fallback;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

namespace {

QString runOperation(SubtitleDocument& doc, const Request& request) {
    switch (request.operation) {
        case Operation::Shift: {
            const std::optional<double> ms = RetimeText::parseTimeMs(request.shift);
            if (!ms) return QStringLiteral("请输入正确的平移时间！/\\秒数（如 -1.5）或 时:分:秒.毫秒");
            const int first = lineNumber(request.firstLine, 1);
            const int last = lineNumber(request.lastLine, doc.lineCount());
            if (first < 1 || last > doc.lineCount() || first > last)
                return QStringLiteral("请输入正确的行号！/\\行号范围：1～%1").arg(doc.lineCount());
            moveLines(doc, TimeMap::shift(*ms), first, last);
            return QString();
        }
        case Operation::Sync: {
            if (request.syncPoints.isEmpty()) return QStringLiteral("请先添加同步点！");
            QString error;
            const std::optional<TimeMap> map = mapFromLineStarts(doc, request.syncPoints, &error);
            if (!map) return error;
            moveLines(doc, *map, 1, -1);
            return QString();
        }
        case Operation::FrameRate: {
            const std::optional<FrameRate> from = FrameRate::fromText(request.fromRate);
            const std::optional<FrameRate> to = FrameRate::fromText(request.toRate);
            if (!from || !to)
                return QStringLiteral("请输入正确的帧率！/\\如 23.976、25、29.97 或 24000/1001");
            moveLines(doc, TimeMap::frameRates(*from, *to), 1, -1);
            return QString();
        }
        case Operation::Offset:
            applyOffset(doc);
            return QString();
    }
    return QString();
}

}  // namespace

QString runKeepingLines(SubtitleDocument& doc, const Request& request) {
    return runOperation(doc, request);
}

QString run(SubtitleDocument& doc, const Request& request) {
    const QString problem = runOperation(doc, request);
    if (!problem.isEmpty()) return problem;
    doc.settleNegativeTimes();
    if (doc.lineCount() == 0) return QStringLiteral("调整后的字幕全部在 0 秒之前，没有可保存的内容！");
    return problem;
}

}  // namespace Retime
