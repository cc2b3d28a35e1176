#pragma once

// Small helpers the format tests share: feed a reader lines without a file, write to a scratch
// file and get the bytes back.
#include <QStringList>
#include <QTemporaryDir>

#include "buildconfig.h"
#include "convert/formats/registry.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "support/testsupport.h"

namespace FormatTest {

// Resets the document (as the driver does) and runs reader on the given lines.
inline void readLines(SubtitleDocument& doc, ReaderFn reader, const QStringList& lines,
                      const QString& name = QStringLiteral("source.txt")) {
    doc.reset();
    SourceFile source(name);
    source.setPreparedLines(lines);
    reader(doc, source);
}

inline void readFile(SubtitleDocument& doc, ReaderFn reader, const QString& path) {
    doc.reset();
    SourceFile source(path);
    reader(doc, source);
}

// Reads a fixture under tests/data; returns what the reader reported (nothing when it read).
inline QStringList readFixture(SubtitleDocument& doc, ReaderFn reader, const QString& name) {
    doc.messages.clear();
    readFile(doc, reader, TestSupport::dataPath(name));
    return doc.takeMessages();
}

// Writes doc with writer and reads the file back with reader into again.
inline void writeAndReadBack(SubtitleDocument& doc, WriterFn writer, ReaderFn reader,
                             SubtitleDocument& again) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again"));
    writer(doc, path);
    readFile(again, reader, path);
}

// Runs writer into a fresh file and returns what it wrote.
inline QByteArray written(SubtitleDocument& doc, WriterFn writer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    writer(doc, path);
    return TestSupport::readBytes(path);
}

// Expected file text: lines joined by CR LF, each line ended by one.
inline QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

inline void addLine(SubtitleDocument& doc, TimeCode start, TimeCode end, const QString& text) {
    TimedLine& l = doc.line(++doc.lineCount);
    l.setStart(start);
    l.setEnd(end);
    l.text = text;
}

// A document written in UTF-8 so that expected bytes can be spelled as text.
inline void prepare(SubtitleDocument& doc) {
    doc.reset();
    doc.outputEncoding = TextFile::OutputEncoding::Utf8;
}

// What a reader reports for the given lines; "<not failed>" when it did not set readFailed.
inline QStringList readFailureMessages(ReaderFn reader, const QStringList& lines) {
    SubtitleDocument doc;
    readLines(doc, reader, lines);
    return doc.readFailed ? doc.messages : QStringList{QStringLiteral("<not failed>")};
}

// The end of every read-failure message.
inline QString sendItToUs() {
    return QStringLiteral("请将该文件发送给") + QString::fromUtf8(BuildConfig::kSupportEmail) +
           QStringLiteral("。谢谢！");
}

// What a writer reports when its target lies in a folder that does not exist (with a
// one-line document); "<not failed>" when it did not set writeFailed.
inline QStringList writeFailureMessages(WriterFn writer) {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 1, 0}, {0, 2, 0}, QStringLiteral("x"));
    writer(doc, QStringLiteral("/nonexistent-folder-tonvelle/out"));
    return doc.writeFailed ? doc.messages : QStringList{QStringLiteral("<not failed>")};
}

}  // namespace FormatTest
