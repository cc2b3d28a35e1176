#include "convert/formats/registry.h"

#include <QStringList>

#include "convert/formats/lrc.h"

namespace {

struct SourceFormat {
    const char16_t* extension;
    ReaderFn reader;
};

// Looked up by the source's last three characters.
constexpr SourceFormat kSourceFormats[] = {
    {u"lrc", readLRC},
};

}  // namespace

ReaderFn readerForSource(const QString& sourcePath) {
    const QString last = sourcePath.right(3);
    for (const SourceFormat& f : kSourceFormats) {
        if (last.compare(QStringView(f.extension), Qt::CaseInsensitive) == 0) return f.reader;
    }
    return nullptr;
}

WriterFn writerForTarget(int targetType) {
    switch (targetType) {
        case 1:
            return writeLRC;
        default:
            return nullptr;
    }
}

QStringList readableExtensions() {
    QStringList list;
    for (const SourceFormat& f : kSourceFormats)
        list.append(QString::fromUtf16(f.extension));
    return list;
}
