#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every lyric, subtitle and internal text file is read and written here.
//
// Reading: bytes -> encoding detection -> QString -> lines ending at CR LF or CR.
// A lone LF does not end a line: it stays inside the line, as the format readers expect.
// Writing: every line followed by CR LF, encoded, saved atomically so that a failed
// write leaves whatever file was there before untouched.
namespace TextFile {

enum class OutputEncoding { GB18030, Utf8 };

struct Decoded {
    QString text;
    QByteArray encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030", "GBK" or "Big5"
    bool hadBom = false;
    bool lossy = false;  // nothing decoded cleanly: GB18030 with replacement characters
};

// BOM -> strict UTF-8 -> strict GB18030 -> strict GBK -> strict Big5 -> lossy GB18030.
// "Strict" means no decoding error and no private-use character in the result.
Decoded decode(const QByteArray& bytes);

// Splits at CR LF and at a lone CR. A final terminator does not start another line.
QStringList splitLines(const QString& text);

struct ReadResult {
    bool ok = false;
    QString error;  // why the file could not be read (for logs; callers show their own message)
    QStringList lines;
    QByteArray encoding;
    bool lossy = false;
};

ReadResult read(const QString& path);

// Encodes text; unencodable receives how many characters could not be represented.
QByteArray encode(const QString& text, OutputEncoding encoding, qsizetype* unencodable = nullptr);

struct WriteResult {
    bool ok = false;
    QString error;
    qsizetype unencodable = 0;
};

// Writes each line followed by CR LF. The target is replaced only once everything is on disk.
WriteResult write(const QString& path, const QStringList& lines, OutputEncoding encoding);
// Writes bytes as they are, with the same all-or-nothing guarantee.
WriteResult writeBytes(const QString& path, const QByteArray& bytes);

QByteArray encodingName(OutputEncoding encoding);
// "gb18030" / "utf-8" (any case, also "gbk", "utf8") -> encoding; false when unknown.
bool parseEncodingName(const QString& name, OutputEncoding* out);

}  // namespace TextFile
