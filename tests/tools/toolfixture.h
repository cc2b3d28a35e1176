#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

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

// n lines of one tag each, minutes 0 to 99 over and over.
inline QStringList tagLines(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("[%1:00.00]x").arg(i % 100, 2, 10, QChar(u'0'));
    return lines;
}

}  // namespace ToolFixture
