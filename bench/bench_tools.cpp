#include <benchmark/benchmark.h>

#include <QDir>

#include "benchdata.h"
#include "common/textfile.h"
#include "tools/lrcdivide.h"
#include "tools/lrcjoin.h"
#include "tools/lrcmerge.h"
#include "tools/lrcsplit.h"

namespace {

// One tag a second: 5000 tags stay below 100 minutes, which the two-layout reader of the join and
// split tools needs ([mm:ss.xx] only).
QString lyricFile(const QString& name, int tags, bool reversed) {
    QStringList lines = {QStringLiteral("[ti:测试歌曲]"), QStringLiteral("[ar:歌手]")};
    for (int i = 0; i < tags; ++i)
        lines << QStringLiteral("[%1:%2.%3]第%4行歌词，有一些文字")
                     .arg(i / 60, 2, 10, QChar(u'0'))
                     .arg(i % 60, 2, 10, QChar(u'0'))
                     .arg(i * 7 % 100, 2, 10, QChar(u'0'))
                     .arg(i + 1);
    if (reversed) std::reverse(lines.begin(), lines.end());
    const QString path = BenchData::scratchDir() + u'/' + name;
    TextFile::write(path, lines, TextFile::OutputEncoding::GB18030);
    return path;
}

// Arg 0: tags in time order; arg 1: in reverse order, so that every exchange pass has work.
void BM_LrcDivide5000(benchmark::State& state) {
    LrcDivideParams p;
    p.inputPath = lyricFile(QStringLiteral("divide.lrc"), 5000, state.range(0) != 0);
    p.folder = BenchData::scratchDir() + QStringLiteral("/divide/");
    QDir().mkpath(p.folder);
    p.prefix = QStringLiteral("part");
    for (auto _ : state) {
        const LrcToolOutcome outcome = runLrcDivide(p);
        if (!outcome.succeeded()) state.SkipWithError("divide failed");
    }
}
BENCHMARK(BM_LrcDivide5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LrcJoin5000(benchmark::State& state) {
    const LrcJoinParams p{lyricFile(QStringLiteral("join.lrc"), 5000, state.range(0) != 0),
                          BenchData::scratchDir() + QStringLiteral("/joined.lrc"), false,
                          TextFile::OutputEncoding::GB18030};
    for (auto _ : state)
        if (!runLrcJoin(p).succeeded()) state.SkipWithError("join failed");
}
BENCHMARK(BM_LrcJoin5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The split tool keeps one slot for the end of the last line: 4999 tags is its largest file.
// A maximum of 4 characters cuts every line into several pieces.
void BM_LrcSplit4999(benchmark::State& state) {
    const LrcSplitParams p{lyricFile(QStringLiteral("split.lrc"), 4999, state.range(0) != 0),
                           BenchData::scratchDir() + QStringLiteral("/split-out.lrc"), 4,
                           TextFile::OutputEncoding::GB18030};
    for (auto _ : state)
        if (!runLrcSplit(p).succeeded()) state.SkipWithError("split failed");
}
BENCHMARK(BM_LrcSplit4999)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 500 lyric files of 40 lines each into one TXT, every option on.
void BM_LrcMerge500(benchmark::State& state) {
    QStringList sources;
    const QStringList lines = BenchData::lrcLines(40);
    for (int i = 0; i < 500; ++i) {
        const QString path = BenchData::scratchDir() + QStringLiteral("/merge%1.lrc").arg(i);
        TextFile::write(path, lines, TextFile::OutputEncoding::GB18030);
        sources << path;
    }
    const LrcMergeOptions options{true, true, true, true, QStringLiteral("-----")};
    const QString out = BenchData::scratchDir() + QStringLiteral("/merged.txt");
    for (auto _ : state) {
        const LrcToolOutcome outcome =
            runLrcMerge(out, sources, options, TextFile::OutputEncoding::GB18030, nullptr);
        if (!outcome.succeeded() || outcome.failedFiles > 0) state.SkipWithError("merge failed");
    }
}
BENCHMARK(BM_LrcMerge500)->Unit(benchmark::kMillisecond);

}  // namespace
