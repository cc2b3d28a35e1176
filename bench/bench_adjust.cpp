/*
 * Times an adjustment session on a long subtitle: opening it, stepping through it with a small
 * edit at each line, and saving it with overlaps to resolve. All three benchmarks open the same
 * generated file, which is written once per process and must stay as it is; the save therefore
 * goes to a path of its own. A session has to be opened and then started before lines are changed
 * or saved. A failed step marks the benchmark as an error instead of leaving a misleading time.
 */
#include <benchmark/benchmark.h>

#include "adjust/adjustsession.h"
#include "benchdata.h"

namespace {

// A GB18030 SRT of 5000 two-line entries in which every tenth line overlaps the next.
const QString& srt5000() {
    // The lambda runs on the first call only; later calls just return the path.
    static const QString path = [] {
        QStringList lines;
        for (int i = 1; i <= 5000; ++i) {
            const int start = i * 2000;
            // Entries start 2000 ms apart. Entry 10 runs from 20000 to 22300, 300 ms into entry
            // 11; entry 11 ends at 23800, 200 ms before entry 12.
            const int end = start + (i % 10 == 0 ? 2300 : 1800);
            auto t = [](int ms) {
                return QStringLiteral("%1:%2:%3,%4")
                    .arg(ms / 3600000, 2, 10, QChar(u'0'))
                    .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
                    .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
                    .arg(ms % 1000, 3, 10, QChar(u'0'));
            };
            lines << QString::number(i) << t(start) + QStringLiteral(" --> ") + t(end)
                  << QStringLiteral("第%1句字幕，有一些文字").arg(i) << QStringLiteral("second line")
                  << QString();
        }
        const QString p = BenchData::scratchDir() + QStringLiteral("/adjust5000.srt");
        TextFile::write(p, lines, TextFile::OutputEncoding::GB18030);
        return p;
    }();
    return path;
}

void BM_AdjustOpen5000(benchmark::State& state) {
    for (auto _ : state) {
        Adjust::AdjustSession s;
        QString error;
        if (!s.open(srt5000(), &error)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(s.start().seek);
    }
}
BENCHMARK(BM_AdjustOpen5000)->Unit(benchmark::kMillisecond);

void BM_AdjustLineChange(benchmark::State& state) {
    Adjust::AdjustSession s;
    QString error;
    if (!s.open(srt5000(), &error)) state.SkipWithError("read failed");
    s.start();
    for (auto _ : state) {
        s.nudgeStart(0.01);
        benchmark::DoNotOptimize(s.canGoDown() ? s.goDown() : s.goTo(1));
        benchmark::DoNotOptimize(s.lyricText().size());
    }
}
BENCHMARK(BM_AdjustLineChange)->Unit(benchmark::kMicrosecond);

void BM_AdjustSave5000(benchmark::State& state) {
    QString error;
    const QString out = BenchData::scratchDir() + QStringLiteral("/adjust5000-out.srt");
    for (auto _ : state) {
        state.PauseTiming();
        // The overlaps again for every pass (a session keeps change records, not copies).
        Adjust::AdjustSession s;
        if (!s.open(srt5000(), &error)) state.SkipWithError("read failed");
        s.start();
        // Opening and starting stay outside the measured time, as they are timed by their own
        // benchmark or not of interest here.
        state.ResumeTiming();
        int asked = 0;
        const bool ok = s.save(
            out, TextFile::OutputEncoding::GB18030,
            [&] {
                ++asked;
                return Adjust::OverlapChoice::DelayLater;
            },
            &error);
        // One question has to settle all the overlaps: none would mean that they were not found,
        // more that the answer was not kept for the rest.
        if (!ok || asked != 1) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_AdjustSave5000)->Unit(benchmark::kMillisecond);

}  // namespace
