// libFuzzer target for one source reader, chosen at build time by FUZZ_EXTENSION ("smi", ...).
// The input is decoded and split the way a source file is, then handed to the reader; the
// sanitizers watch the reader.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "common/textfile.h"
#include "convert/formats/registry.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ReaderFn reader = readerForSource(QStringLiteral("fuzz." FUZZ_EXTENSION));
    static SubtitleDocument doc;
    if (!reader) __builtin_trap();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    SourceFile source(QStringLiteral("fuzz." FUZZ_EXTENSION));
    source.setPreparedLines(TextFile::splitLines(TextFile::decode(bytes).text));
    doc.reset();
    reader(doc, source);
    // Whatever was read must be a document the rest of the program can use.
    if (!doc.readFailed && (doc.lineCount < 1 || doc.lineCount > SubtitleDocument::kMaxLines))
        __builtin_trap();
    return 0;
}
