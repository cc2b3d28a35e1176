#pragma once

#include <QFile>
#include <QLabel>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

#include "support/ui/windowfixture.h"

// Shared by the SRT making window tests.
namespace SrtTest {

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString gb18030(const QByteArray& bytes) {
    QStringDecoder d("GB18030");
    QString s = d.decode(bytes);
    return s;
}

inline QTimer* timer(QWidget& w, const char* name) {
    return child<QTimer>(w, name);
}

inline QString text(QWidget& w, const char* name) {
    return child<QLabel>(w, name)->text();
}

// Where the window's player was asked to go last, or NaN without a seek.
inline double lastSeek(const FakeMediaPlayer& player) {
    for (qsizetype i = player.calls().size() - 1; i >= 0; --i)
        if (player.calls()[i].startsWith(QStringLiteral("seek "))) return player.calls()[i].mid(5).toDouble();
    return qQNaN();
}

}  // namespace SrtTest
