// The LRC tools' own time-tag reader, fed any text: the table it builds must hold what the
// tools can write back, and the scanner must never run past a line.
#include <cstddef>
#include <cstdint>

#include "common/textfile.h"
#include "tools/lrctimetags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = TextFile::splitLines(TextFile::decode(bytes).text);
    for (const LrcTags::Layouts layouts : {LrcTags::Layouts::All, LrcTags::Layouts::Two}) {
        const LrcTags::Table table = LrcTags::readTableFromLines(lines, layouts, 5000);
        // A file without a time tag is an empty table, not a failure.
        if (table.ok && table.entries.size() > 5000) __builtin_trap();
        for (qsizetype i = 0; table.ok && i < table.entries.size(); ++i) {
            const LrcTags::Entry& e = table.entries[i];
            // Refused before they get here: negative fields would be written as "0-2".
            if (e.seconds < 0 || e.hundredths < 0) __builtin_trap();
            (void)LrcTags::timeTag(e);
        }
        LrcTags::LineScanner scanner(layouts);
        for (const QString& line : lines)
            (void)scanner.scan(line);
    }
    (void)LrcTags::characterCount(QString::fromUtf8(bytes));
    return 0;
}
