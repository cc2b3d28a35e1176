#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// Readers fill the document from a source; writers write it to a path. Both report their own
// failures through the document (readFailed / writeFailed and the document's reporter).
using ReaderFn = void (*)(SubtitleDocument&, SourceFile&);
using WriterFn = void (*)(SubtitleDocument&, const QString&);

// The reader for a source, chosen by the end of its path, ignoring case: the last three
// characters, or "sami". nullptr: "不支持的源文件类型！".
ReaderFn readerForSource(const QString& sourcePath);

// How many characters of a source's name are its extension, when output names are made from
// it: 4 for ".sami", else 3 (the dot not counted).
qsizetype sourceExtensionSize(const QString& sourcePath);

// The writer for a target type 0..11; nullptr for any other value, and for a type whose
// writer this build does not have.
WriterFn writerForTarget(int targetType);

// Source extensions that have a reader ("lrc", "srt", ...), in the order of the open dialog.
QStringList readableExtensions();
