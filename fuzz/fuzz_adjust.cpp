// The adjustment window's own SRT and SSA readers, fed any bytes as the file the user opens.
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "adjust/adjustfiles.h"

namespace {

QString scratch(const char* name) {
    // Made once per process and then reused, so fuzzers running side by side do not overwrite each
    // other's files.
    static const QString folder = [] {
        // mkdtemp() writes the final name over the X's, so the template must be a writable buffer.
        QByteArray templ = qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR");
        templ += "/tonvelle-fuzz-adjust-XXXXXX";
        if (!::mkdtemp(templ.data())) __builtin_trap();
        return QFile::decodeName(templ);
    }();
    return QDir(folder).filePath(QString::fromLatin1(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The same bytes go in under both names, because readSubtitle() picks the reader by the path's
    // last three characters.
    for (const char* name : {"fuzz.srt", "fuzz.ssa"}) {
        const QString path = scratch(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            __builtin_trap();
        // Closed before the read, so the buffered bytes are in the file.
        f.close();
        Adjust::AdjustDocument doc;
        QString error;
        (void)Adjust::readSubtitle(doc, path, &error);
    }
    return 0;
}
