/*
 * Times reading and writing of 5000 LRC lines, with a second reading case whose lines come in
 * reverse. Each benchmark writes its own input file before the loop, so making the data is not
 * measured. The reading passes share one document, which is reset before every read, and open the
 * source anew each time.
 */
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "common/textfile.h"
#include "convert/formats/lrc.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

void BM_ReadLrc5000(benchmark::State& state) {
    const QString path = BenchData::scratchDir() + QStringLiteral("/read.lrc");
    TextFile::write(path, BenchData::lrcLines(5000), TextFile::OutputEncoding::GB18030);
    SubtitleDocument doc;
    for (auto _ : state) {
        doc.reset();
        // Built inside the loop, so a pass covers opening the file as well as parsing it.
        SourceFile source(path);
        readLRC(doc, source);
        benchmark::DoNotOptimize(doc.lineCount());
    }
}
BENCHMARK(BM_ReadLrc5000)->Unit(benchmark::kMillisecond);

void BM_WriteLrc5000(benchmark::State& state) {
    const QString in = BenchData::scratchDir() + QStringLiteral("/in.lrc");
    const QString out = BenchData::scratchDir() + QStringLiteral("/out.lrc");
    TextFile::write(in, BenchData::lrcLines(5000), TextFile::OutputEncoding::GB18030);
    SubtitleDocument doc;
    SourceFile source(in);
    // Read once; all passes then write this same document to the same output path.
    readLRC(doc, source);
    for (auto _ : state)
        writeLRC(doc, out);
}
BENCHMARK(BM_WriteLrc5000)->Unit(benchmark::kMillisecond);

// Reverse order: every exchange pass has to work.
void BM_ReadLrc5000Reversed(benchmark::State& state) {
    QStringList lines = BenchData::lrcLines(5000);
    // Reversed before the file is written, so the timed loop meets only the finished file.
    std::reverse(lines.begin(), lines.end());
    const QString path = BenchData::scratchDir() + QStringLiteral("/reversed.lrc");
    TextFile::write(path, lines, TextFile::OutputEncoding::GB18030);
    SubtitleDocument doc;
    for (auto _ : state) {
        doc.reset();
        SourceFile source(path);
        readLRC(doc, source);
    }
}
BENCHMARK(BM_ReadLrc5000Reversed)->Unit(benchmark::kMillisecond);

}  // namespace
