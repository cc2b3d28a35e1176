#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "support/testsupport.h"

// Small SRT texts and scratch files for the adjustment tests.
namespace AdjustTest {

// One SRT entry with CR LF line ends: number, time line, text lines, blank line.
inline QByteArray entry(const QByteArray& number, const QByteArray& times, const QList<QByteArray>& text) {
    QByteArray out = number + "\r\n" + times + "\r\n";
    for (const QByteArray& line : text)
        out += line + "\r\n";
    return out + "\r\n";
}

// Lines as the program's own files hold them: UTF-8, each ending in CR LF.
inline QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// A file of these bytes in dir, by name; returns its path.
inline QString scratch(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    TestSupport::writeBytes(path, bytes);
    return path;
}

}  // namespace AdjustTest
