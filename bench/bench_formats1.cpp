// Reading and writing 5000 lines of SRT, SSA and KSC; writing TXT and frame-counted SRT.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "common/textfile.h"
#include "convert/formats/ksc.h"
#include "convert/formats/lrc.h"
#include "convert/formats/registry.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/formats/txt.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

// 5000 timed lines with Chinese text, and a line break in every tenth one.
const SubtitleDocument& sampleDocument() {
    // Built once and shared as const; the benchmarks work on copies, because writers and readers
    // take a document they may change.
    static const SubtitleDocument doc = [] {
        SubtitleDocument d;
        const QString path = BenchData::scratchDir() + QStringLiteral("/formats1-source.lrc");
        TextFile::write(path, BenchData::lrcLines(5000), TextFile::OutputEncoding::GB18030);
        SourceFile source(path);
        readLRC(d, source);
        for (int i = 10; i <= d.lineCount(); i += 10)
            d.line(i).text += QStringLiteral("\\n第二行");
        return d;
    }();
    return doc;
}

QString scratchFile(const char* name) {
    return BenchData::scratchDir() + u'/' + QLatin1String(name);
}

// Every pass writes to the same path, so from the second one on the file is already there. The
// failure flag is looked at once, after the loop, to keep the check out of the time.
void writeBench(benchmark::State& state, WriterFn writer, const char* name) {
    SubtitleDocument doc = sampleDocument();
    const QString path = scratchFile(name);
    for (auto _ : state)
        writer(doc, path);
    if (doc.report.writeFailed) state.SkipWithError("write failed");
}

// Makes its input with the matching writer before the loop, so each reader is measured on this
// program's own output and needs no sample file.
void readBench(benchmark::State& state, WriterFn writer, ReaderFn reader, const char* name) {
    SubtitleDocument doc = sampleDocument();
    const QString path = scratchFile(name);
    writer(doc, path);
    for (auto _ : state) {
        // The document is used again in every pass and has to be emptied first. Opening the source
        // belongs to the measured time.
        doc.reset();
        SourceFile source(path);
        reader(doc, source);
        benchmark::DoNotOptimize(doc.lineCount());
    }
    // The count also checks the line breaks: each of the 500 entries with one must come back as a
    // single line. Split in two, they would make 5500.
    if (doc.report.readFailed || doc.lineCount() != 5000) state.SkipWithError("read failed");
}

void BM_WriteSrt5000(benchmark::State& s) {
    writeBench(s, writeSRT, "w.srt");
}
void BM_WriteSrtFrame5000(benchmark::State& s) {
    writeBench(s, writeSRTframe, "wf.srt");
}
void BM_WriteSsa5000(benchmark::State& s) {
    writeBench(s, writeSSA, "w.ssa");
}
void BM_WriteKsc5000(benchmark::State& s) {
    writeBench(s, writeKSC, "w.ksc");
}
void BM_WriteTxt5000(benchmark::State& s) {
    writeBench(s, writeTXT, "w.txt");
}
// Reader and writer must be of the same format, since the one reads what the other wrote.
void BM_ReadSrt5000(benchmark::State& s) {
    readBench(s, writeSRT, readSRT, "r.srt");
}
void BM_ReadSsa5000(benchmark::State& s) {
    readBench(s, writeSSA, readSSA, "r.ssa");
}
void BM_ReadKsc5000(benchmark::State& s) {
    readBench(s, writeKSC, readKSC, "r.ksc");
}

BENCHMARK(BM_ReadSrt5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSrt5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSrtFrame5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSsa5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSsa5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKsc5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteKsc5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTxt5000)->Unit(benchmark::kMillisecond);

}  // namespace
