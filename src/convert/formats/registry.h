#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// Readers fill the document from a source; writers write it to a path. Both report their own
// failures through the document (readFailed / writeFailed and the document's reporter).
using ReaderFn = void (*)(SubtitleDocument&, SourceFile&);
using WriterFn = void (*)(SubtitleDocument&, const QString&);

// Views of the format table (convert/formattable.h) for the code that only wants the functions.

// The reader for a source, chosen by the end of its path, ignoring case (the longest extension of
// the table that fits). nullptr: "不支持的源文件类型！".
ReaderFn readerForSource(const QString& sourcePath);

// The writer for a target type; nullptr for any other value.
WriterFn writerForTarget(int targetType);

// Source extensions that have a reader ("lrc", "srt", ...), in the order of the open dialog.
QStringList readableExtensions();
