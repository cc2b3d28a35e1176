#pragma once

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "convert/smisettings.h"
#include "support/ui/windowfixture.h"

// The services of a conversion window, all fake, over a program folder in a temporary directory.
// The SMI values in force read this fixture's user.ini.
struct ConvertWindowFixture : WindowFixture {
    ConvertWindowFixture() {
        SmiSettingsInForce::setReader(
            [this](const QString& section, const QString& key) { return settings.readIni(section, key); });
        SmiSettingsInForce::unload();
    }
    ~ConvertWindowFixture() {
        SmiSettingsInForce::setReader({});
        SmiSettingsInForce::unload();
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
