// A 5000-line lyric timed per character, read and written in each word-timed format, against the
// same lines timed per line (plain LRC in, plain LRC out). Goal: at most twice the plain time.
#include <benchmark/benchmark.h>

#include <QFile>

#include "benchdata.h"
#include "common/textfile.h"
#include "convert/formats/lrc.h"
#include "convert/formats/wordformats.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

using Writer = void (*)(SubtitleDocument&, const QString&);
using Reader = void (*)(SubtitleDocument&, SourceFile&);

struct Format {
    const char* name;
    Reader read;
    Writer write;
};

const Format kFormats[] = {
    {"lrc", readLRC, writeLRC},
    {"elrc", WordFormats::readElrc, WordFormats::writeElrc},
    {"vlrc", WordFormats::readVlrc, WordFormats::writeVlrc},
    {"krc", WordFormats::readKrcWords, WordFormats::writeKrcWords},
    {"qrc", WordFormats::readQrc, WordFormats::writeQrc},
    {"yrc", WordFormats::readYrc, WordFormats::writeYrc},
    {"lys", WordFormats::readLys, WordFormats::writeLys},
    {"ttml", WordFormats::readTtml, WordFormats::writeTtml},
    {"ass", WordFormats::readAssKaraoke, WordFormats::writeAssKaraoke},
    {"vtt", WordFormats::readVtt, WordFormats::writeVtt},
};

// The benchmarks' 5000 Chinese lines; every format but plain LRC gets them timed per character
// (written once by that format's own writer from the plain lines).
QString source(const Format& f) {
    const QString dir = BenchData::scratchDir();
    const QString lrc = dir + QStringLiteral("/words.lrc");
    if (!QFile::exists(lrc)) TextFile::write(lrc, BenchData::lrcLines(5000), TextFile::OutputEncoding::Utf8);
    if (f.write == writeLRC) return lrc;
    const QString path = dir + QStringLiteral("/words.") + QString::fromLatin1(f.name);
    if (!QFile::exists(path)) {
        SubtitleDocument doc;
        doc.options.outputEncoding = TextFile::OutputEncoding::Utf8;
        SourceFile s(lrc);
        readLRC(doc, s);
        f.write(doc, path);
    }
    return path;
}

void convert5000(benchmark::State& state, const Format& f) {
    const QString in = source(f);
    const QString out = BenchData::scratchDir() + QStringLiteral("/out.") + QString::fromLatin1(f.name);
    qint64 syllables = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        SubtitleDocument doc;
        doc.options.outputEncoding = TextFile::OutputEncoding::Utf8;
        SourceFile s(in);
        f.read(doc, s);
        f.write(doc, out);
        syllables = 0;
        for (const TimedLine& l : doc.lines)
            syllables += l.syllables.size();
    }
    state.counters["syllables"] = double(syllables);
}

const bool registered = [] {
    for (const Format& f : kFormats)
        benchmark::RegisterBenchmark((std::string("BM_Convert5000Words/") + f.name).c_str(),
                                     [&f](benchmark::State& s) { convert5000(s, f); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
