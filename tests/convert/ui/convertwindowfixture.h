#pragma once

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "convert/smisettings.h"
#include "support/ui/windowfixture.h"

// The services of a conversion window, all fake, over a program folder in a temporary directory.
struct ConvertWindowFixture : WindowFixture {

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
