// One reader fed with arbitrary bytes, the way the driver feeds it after decoding and
// preparation, but without touching the disk. FUZZ_EXT picks the reader by extension.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/textfile.h"
#include "convert/formats/registry.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QStringLiteral("fuzz.") + QLatin1String(FUZZ_EXT);
    static const ReaderFn reader = readerForSource(path);
    // One document reused for every input, reset before each read as the driver does.
    static SubtitleDocument doc;
    if (!reader) __builtin_trap();

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextFile::Decoded decoded = TextFile::decode(bytes);
    SourceFile source(path);
    source.setPreparedLines(TextFile::splitLines(decoded.text));
    doc.reset();
    reader(doc, source);
    // Whatever happened, the document must stay within its table.
    if (doc.lineCount() < 0 || doc.lineCount() > SubtitleDocument::kMaxLines) __builtin_trap();
    // A line's pieces always spell its text, in order, inside the line.
    for (const TimedLine& l : doc.lines) {
        if (!syllablesMatchText(l)) __builtin_trap();
        qint64 previousEnd = l.start.totalMs();
        for (const Syllable& syl : l.syllables) {
            if (syl.startMs < previousEnd || syl.durationMs < 0) __builtin_trap();
            previousEnd = syl.endMs();
        }
        if (!l.syllables.isEmpty() && previousEnd > std::max(l.start.totalMs(), l.end.totalMs()))
            __builtin_trap();
    }
    return 0;
}
