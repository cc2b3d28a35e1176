#pragma once

// Small file helpers shared by the format tests.

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "support/testsupport.h"

namespace DocIO {

// Lines joined with CR LF, UTF-8.
inline QByteArray crlf(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// A fresh document as the driver leaves it before a read, with no message reported yet.
inline void prepare(SubtitleDocument& doc) {
    doc.reset();
    doc.errorMessage.clear();
    doc.messages.clear();
}

template <typename Reader>
void readFile(SubtitleDocument& doc, const QString& path, Reader reader) {
    SourceFile source(path);
    reader(doc, source);
}

// Writes bytes to name in dir, then reads them with reader.
template <typename Reader>
void readBytes(SubtitleDocument& doc, const QTemporaryDir& dir, const QByteArray& bytes, Reader reader,
               const QString& name = QStringLiteral("in.txt")) {
    const QString path = dir.filePath(name);
    TestSupport::writeBytes(path, bytes);
    readFile(doc, path, reader);
}

// A document line starting at min:sec.ms with text.
inline void setLine(SubtitleDocument& doc, int i, int min, int sec, int ms, const QString& text) {
    TimedLine& l = doc.line(i);
    l.startMin = min, l.startSec = sec, l.startMs = ms;
    l.text = text;
    doc.lineCount = std::max(doc.lineCount, i);
}

// A path whose folder does not exist, so that any write fails.
inline QString unwritablePath(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("missing/out.txt"));
}

// Before each test: a reset document with the options the format tests assume.
inline void startTest(SubtitleDocument& doc) {
    prepare(doc);
    doc.keepHeader = true;
    doc.lastLineMs = 5000;
    doc.outputEncoding = TextFile::OutputEncoding::Utf8;
}

// A broken source is refused with the format's message, reported once.
template <typename Reader>
void checkRefused(SubtitleDocument& doc, const QTemporaryDir& dir, const QStringList& lines, Reader reader,
                  const QString& message) {
    readBytes(doc, dir, lines.isEmpty() ? QByteArray() : crlf(lines), reader);
    QVERIFY(doc.readFailed);
    QCOMPARE(doc.messages, QStringList{message});
}

// A write into a folder that does not exist fails with the format's disk message, once.
template <typename Writer>
void checkFailedWrite(SubtitleDocument& doc, const QTemporaryDir& dir, Writer writer,
                      const QString& message) {
    setLine(doc, 1, 0, 1, 9, QStringLiteral("x"));
    writer(doc, unwritablePath(dir));
    QVERIFY(doc.writeFailed);
    QCOMPARE(doc.messages, QStringList{message});
}

// One more entry than the document holds is refused.
template <typename Reader>
void checkTooManyLines(SubtitleDocument& doc, const QTemporaryDir& dir, const QStringList& entry,
                       Reader reader) {
    QStringList lines;
    for (int i = 0; i <= SubtitleDocument::kMaxLines; ++i)
        lines += entry;
    readBytes(doc, dir, crlf(lines), reader);
    QVERIFY(doc.readFailed);
}

}  // namespace DocIO
