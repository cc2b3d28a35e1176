#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "support/testsupport.h"

// Files of the making wizards as bytes: what they must look like on disk.
namespace MakeFixture {

// lines, each followed by CR LF, in UTF-8.
inline QByteArray crlfUtf8(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

inline QByteArray crlf(const QStringList& lines, TextFile::OutputEncoding encoding) {
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return TextFile::encode(text, encoding);
}

}  // namespace MakeFixture
