#include <benchmark/benchmark.h>

#include <QStringEncoder>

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

// Detection of short lyric files, the case every conversion meets: one file per kind that the
// detection must weigh (short GBK that is valid UTF-8, GB2312 symbols, Windows-1252 quotes,
// Windows-1250, Shift-JIS, UTF-16 without a mark), each a few lines long.
void BM_DetectShortFile(benchmark::State& state) {
    struct Sample {
        const char16_t* text;
        const char* codec;
    };
    static const Sample samples[] = {
        {u"[ti:月亮代表我的心]\r\n[00:01.00]你问我爱你有多深\r\n[00:05.00]我爱你有几分\r\n", "GB18030"},
        {u"[00:01.00]谢谢\r\n", "GB18030"},
        {u"⑩01020345⑿\r\n", "GB18030"},
        {u"[00:01.00]你問我愛你有多深\r\n[00:05.00]我愛你有幾分\r\n", "Big5"},
        {u"1\r\n00:00:01,000 --> 00:00:02,000\r\nDon’t stop “now”\r\n", "windows-1252"},
        {u"1\r\n00:00:01,000 --> 00:00:02,000\r\nDěkuji, že jsi přišel.\r\n", "windows-1250"},
        {u"[00:01.00]こんにちは世界\r\n", "Shift_JIS"},
        {u"[00:01.00]你问我爱你有多深\r\n", "UTF-16LE"},
        {u"[00:01.00]Привет, мир\r\n", "UTF-8"},
    };
    const Sample& sample = samples[state.range(0)];
    QStringEncoder encoder(sample.codec);
    const QByteArray bytes = encoder.encode(QString::fromUtf16(sample.text));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFile::decode(bytes).encoding.size());
    state.SetLabel(sample.codec);
}
BENCHMARK(BM_DetectShortFile)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

}  // namespace
