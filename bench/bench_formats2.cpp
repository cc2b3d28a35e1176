/*
 * Times writing and reading of several formats through two generic benchmarks driven by a table.
 * Each benchmark fills a document from a generated LRC file, then either writes it again and again
 * or writes it once and reads that file repeatedly. A new format needs only a row in the table, as
 * registration walks over it before main starts.
 */
#include <benchmark/benchmark.h>

#include <QFile>

#include "benchdata.h"
#include "common/textfile.h"
#include "convert/formats/krc.h"
#include "convert/formats/lrc.h"
#include "convert/formats/qly.h"
#include "convert/formats/smi.h"
#include "convert/formats/snc.h"
#include "convert/smisettings.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

// 5000 lines of Chinese lyric, read from the LRC the other benchmarks use.
void fillDocument(SubtitleDocument& doc) {
    const QString lrc = BenchData::scratchDir() + QStringLiteral("/formats2.lrc");
    TextFile::write(lrc, BenchData::lrcLines(5000), TextFile::OutputEncoding::GB18030);
    SourceFile source(lrc);
    readLRC(doc, source);
}

// Fixes the two extra arguments of writeSMI, so that both variants fit the plain Writer pointer in
// the table.
void writeSmi1(SubtitleDocument& doc, const QString& path) {
    writeSMI(doc, path, 1, SmiSettings());
}
void writeSmi2(SubtitleDocument& doc, const QString& path) {
    writeSMI(doc, path, 2, SmiSettings());
}

using Writer = void (*)(SubtitleDocument&, const QString&);
using Reader = void (*)(SubtitleDocument&, SourceFile&);

struct Format {
    // Serves as file extension and as part of the benchmark name, so it must be unique: smi1 and
    // smi2 share a reader but not their files.
    const char* name;
    Writer write;
    Reader read;
};

const Format kFormats[] = {
    {"smi1", writeSmi1, readSMI}, {"smi2", writeSmi2, readSMI}, {"krc", writeKRC, readKRC},
    {"qly", writeQLY, readQLY},   {"snc", writeSNC, readSNC},
};

// Into a new file, as most conversions write; replacing a file adds the save file's sync.
void write5000(benchmark::State& state, const Format& f) {
    SubtitleDocument doc;
    fillDocument(doc);
    const QString out = BenchData::scratchDir() + QStringLiteral("/out.") + QString::fromLatin1(f.name);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        f.write(doc, out);
    }
}

void read5000(benchmark::State& state, const Format& f) {
    SubtitleDocument doc;
    fillDocument(doc);
    const QString in = BenchData::scratchDir() + QStringLiteral("/in.") + QString::fromLatin1(f.name);
    f.write(doc, in);
    for (auto _ : state) {
        doc.reset();
        SourceFile source(in);
        f.read(doc, source);
        benchmark::DoNotOptimize(doc.lineCount());
    }
    // QLY has no time line for 100 minutes and more, so it reads back fewer lines.
    state.counters["lines"] = doc.lineCount();
    // Only the failure flag counts as an error; the number of lines is reported as a counter, not
    // compared with 5000.
    if (doc.report.readFailed) state.SkipWithError("read failed");
}

// Exists for its side effect: the initializer registers a write and a read benchmark per row, such
// as BM_Write5000/krc. It must stay below kFormats, as variables of one file are initialized in
// order.
const int kRegistered = [] {
    for (const Format& f : kFormats) {
        benchmark::RegisterBenchmark((std::string("BM_Write5000/") + f.name).c_str(), write5000, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Read5000/") + f.name).c_str(), read5000, f)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace
