#include <benchmark/benchmark.h>

#include <QFile>

#include "benchdata.h"
#include "common/programfolder.h"
#include "make/linelist.h"
#include "make/lrctap.h"
#include "make/makefiles.h"
#include "make/srtlisten.h"
#include "make/srttiming.h"

namespace {

QStringList lyricLines(int n) {
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("第%1句 月亮代表我的心，你问我爱你有多深").arg(i + 1);
    return lines;
}

// Presses of 下一句 from line 3000 on: the stamp and the stamp file brought up to date. The
// first stamp wrote the file; every later one appends its record.
void BM_LrcStampFromLine3000(benchmark::State& state) {
    const QString path = BenchData::scratchDir() + QStringLiteral("/makelrc2.tmp");
    LrcTapSession session(path);
    session.load(lyricLines(3000 + int(state.max_iterations)));
    for (int i = 0; i < 2999; ++i) {
        session.clock(i * 0.5);
        session.stamp(i * 0.5);
    }
    double t = 1500;
    for (auto _ : state) {
        session.clock(t += 0.05);
        benchmark::DoNotOptimize(session.stamp(t).written);
    }
}
BENCHMARK(BM_LrcStampFromLine3000)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same in the SRT timing window: start and end mark from line 3000 on, the trace brought
// up to date after each end mark.
void BM_SrtMarkFromLine3000(benchmark::State& state) {
    const QString path = BenchData::scratchDir() + QStringLiteral("/makesrt2.tmp");
    SrtTimingSession session(path);
    session.load(lyricLines(3002 + int(state.max_iterations)));
    double t = 0;
    auto mark = [&] {
        session.clock(t += 1);
        session.markStart(t);
        session.clock(t += 0.5);
        return session.markEnd(t).written;
    };
    for (int i = 0; i < 2999; ++i)
        mark();
    for (auto _ : state)
        benchmark::DoNotOptimize(mark());
}
BENCHMARK(BM_SrtMarkFromLine3000)->Unit(benchmark::kMillisecond)->Iterations(200);

// 读取制作进度 with 2000 blocks, to the point where the message can be shown: the progress file
// read and the work file written.
void BM_LoadProgress2000Blocks(benchmark::State& state) {
    const QString dir = BenchData::scratchDir();
    SrtListenSession maker;
    QStringList work;
    for (int i = 0; i < 2000; ++i) {
        maker.markStart(i * 3.0);
        maker.markEnd(i * 3.0 + 2.5, 0);
        work << maker.finishBlock(QStringLiteral("第%1句字幕，两行之一\n两行之二").arg(i + 1));
    }
    const QString progressPath = dir + QStringLiteral("/进度.hb");
    writeProgressFile(progressPath, {2, QStringLiteral("/home/用户/a, b.mkv"), 2000, 6000.5, work},
                      TextFile::OutputEncoding::GB18030);
    const SrtWorkFile workFile(dir + QStringLiteral("/srt.tmp"));
    for (auto _ : state) {
        const ProgressRead r = readProgressFile(progressPath);
        if (r.status != ProgressRead::Resume) state.SkipWithError("progress file not read");
        benchmark::DoNotOptimize(workFile.create(r.progress.workLines).ok);
        benchmark::DoNotOptimize(progressLoadedMessage(r));
    }
}
BENCHMARK(BM_LoadProgress2000Blocks)->Unit(benchmark::kMillisecond);

// 由文本文件读入 of a 3000-line GB18030 text file with LF ends (the save file rewritten, synced),
// then 下一步.
void BM_OpenTextFile3000Lines(benchmark::State& state) {
    const QString dir = BenchData::scratchDir();
    const QString txt = dir + QStringLiteral("/歌词3000.txt");
    QFile f(txt);
    f.open(QIODevice::WriteOnly);
    f.write(TextFile::encode(lyricLines(3000).join(u'\n'), TextFile::OutputEncoding::GB18030));
    f.close();
    Journal save(dir + QStringLiteral("/makelrc.sav"), Journal::fixedRecords(1));
    LineList list(MakeKind::Lrc, &save);
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.readTextFile(txt));
        benchmark::DoNotOptimize(list.handOver());
    }
    if (list.items().size() != 3000) state.SkipWithError("wrong line count");
}
BENCHMARK(BM_OpenTextFile3000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
