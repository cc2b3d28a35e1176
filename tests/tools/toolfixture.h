#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "common/textfile.h"
#include "support/testsupport.h"

// Small LRC fixtures written into a temporary folder, and outputs read back as UTF-8 lines.
namespace ToolFixture {

inline QString writeLines(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    TestSupport::writeBytes(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return path;
}

// The lines of a UTF-8 output; every line must have ended with CR LF.
inline QStringList readLines(const QString& path) {
    const QByteArray bytes = TestSupport::readBytes(path);
    if (bytes.isEmpty()) return {};
    if (!bytes.endsWith("\r\n")) return {QStringLiteral("<no CR LF at the end>")};
    return TextFile::splitLines(QString::fromUtf8(bytes));
}

inline QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    TestSupport::writeBytes(path, bytes);
    return path;
}

// Sources without a single time tag. A text file gives empty output (merge: a file with no
// lyric lines); bytes that are no text fail the tool and write nothing.
inline void noTimedLineRows() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("fails");
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("headers and text only") << QByteArray("[ti:Song]\r\n[ar:Singer]\r\nwords\r\n") << false;
    QTest::newRow("binary") << QByteArray("\x00\x01\x7F\xFF\xFE[\r\n]\x00\x10\n[x", 14) << true;
    // An MP3 renamed .lrc: ID3 header, then the first frame's header and its (silent) data.
    QTest::newRow("renamed mp3") << QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00\xFF\xFB\x90\x64", 14) +
                                        QByteArray(400, '\0')
                                 << true;
}

// The same lyrics with each kind of line end: LF (Linux), CR (old Mac), CR LF (Windows).
inline void lineEndRows() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("lf") << QByteArray("\n");
    QTest::newRow("cr") << QByteArray("\r");
    QTest::newRow("cr lf") << QByteArray("\r\n");
}

inline QByteArray withLineEnds(const QStringList& lines, const QByteArray& lineEnd) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + lineEnd;
    return bytes;
}

// n lines of one tag each, minutes 0 to 99 over and over.
inline QStringList tagLines(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("[%1:00.00]x").arg(i % 100, 2, 10, QChar(u'0'));
    return lines;
}

}  // namespace ToolFixture
