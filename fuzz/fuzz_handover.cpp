// What another program may send to the running copy's socket. A message the parser takes must
// be exactly what the sender's encoder makes of the same paths, and nothing beyond the limits
// may come through.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/handover.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const HandOver::Parsed parsed = HandOver::parse(bytes);
    if (parsed.state == HandOver::Parsed::State::Complete) {
        if (parsed.paths.size() > HandOver::kMaxPaths) __builtin_trap();
        if (HandOver::encode(parsed.paths) != bytes) __builtin_trap();
    }
    // The message under the magic, as a sender would make it from these bytes as paths.
    const QStringList asPaths = QString::fromUtf8(bytes).split(QChar(0), Qt::SkipEmptyParts);
    const QByteArray made = HandOver::encode(asPaths);
    if (!made.isEmpty()) {
        const HandOver::Parsed back = HandOver::parse(made);
        const bool allAbsolute = std::all_of(asPaths.cbegin(), asPaths.cend(),
                                             [](const QString& p) { return p.startsWith(u'/'); });
        if (allAbsolute && (back.state != HandOver::Parsed::State::Complete || back.paths != asPaths))
            __builtin_trap();
    }
    return 0;
}
