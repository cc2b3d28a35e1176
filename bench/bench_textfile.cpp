#include <benchmark/benchmark.h>

#include "common/textfile.h"

namespace {

// 50 MB of GBK text: Chinese lines with ASCII tags, as lyric files are.
const QByteArray& gbkBytes() {
    static const QByteArray bytes = [] {
        const QString line = QStringLiteral("[01:23.45]月亮代表我的心，你问我爱你有多深\r\n");
        QString text;
        while (text.size() * 2 < 50'000'000)
            text += line;
        return TextFile::encode(text, TextFile::OutputEncoding::GB18030);
    }();
    return bytes;
}

void BM_Decode50MB(benchmark::State& state) {
    const QByteArray& bytes = gbkBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFile::decode(bytes).text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Decode50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Encode50MB(benchmark::State& state) {
    const QString text = TextFile::decode(gbkBytes()).text;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFile::encode(text, TextFile::OutputEncoding::GB18030).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * gbkBytes().size());
}
BENCHMARK(BM_Encode50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
