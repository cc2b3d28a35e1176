/*
 * Looks up rows of the format table and hands out just their function pointers; no matching row
 * gives nullptr, so callers check before calling.
 */
#include "convert/formats/registry.h"

#include <QStringList>

#include "convert/formattable.h"

ReaderFn readerForSource(const QString& sourcePath) {
    const Formats::FormatRow* row = Formats::forSource(sourcePath);
    return row ? row->reader : nullptr;
}

WriterFn writerForTarget(int targetType) {
    const Formats::FormatRow* row = Formats::target(targetType);
    return row ? row->writer : nullptr;
}

QStringList readableExtensions() {
    return Formats::readableExtensions();
}
