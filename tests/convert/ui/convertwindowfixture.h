#pragma once

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "uikit/services/services.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "convert/smisettings.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakedesktop.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepreferences.h"
#include "support/ui/scripteddialogs.h"

// The services of a conversion window, all fake, over a program folder in a temporary directory.
// The SMI values in force read this fixture's user.ini.
struct ConvertWindowFixture {
    QTemporaryDir dir;
    ProgramFolder folder{dir.path()};
    SettingsStore settings{folder.filePath(QStringLiteral("user.ini"))};
    ScriptedDialogs dialogs;
    FakePreferences prefs;
    FakeClock clock;
    FakeDesktop desktop;
    FakeMediaPlayerFactory media;
    Services services{dialogs, media, prefs, settings, folder, clock, desktop};

    ConvertWindowFixture() {
        SmiSettingsInForce::setReader(
            [this](const QString& section, const QString& key) { return settings.readIni(section, key); });
        SmiSettingsInForce::unload();
    }
    ~ConvertWindowFixture() {
        SmiSettingsInForce::setReader({});
        SmiSettingsInForce::unload();
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write fixture file");
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

template <typename T>
T* child(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(QString::fromUtf8(name));
    if (!c) qFatal("no control %s", name);
    return c;
}
