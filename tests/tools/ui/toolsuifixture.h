#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "../toolfixture.h"
#include "uikit/services/services.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakedesktop.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepreferences.h"
#include "support/ui/scripteddialogs.h"

// Fake services for the LRC tool windows, a temporary folder for their files, and helpers to
// reach the windows' controls by name. Outputs are written as UTF-8 so they read back plainly.
struct ToolsUiFixture {
    QTemporaryDir dir;
    ProgramFolder folder{dir.path()};
    SettingsStore settings{folder.filePath(QStringLiteral("user.ini"))};
    ScriptedDialogs dialogs;
    FakeMediaPlayerFactory media;
    FakePreferences prefs;
    FakeClock clock;
    FakeDesktop desktop;
    Services services{dialogs, media, prefs, settings, folder, clock, desktop};

    ToolsUiFixture() {
        prefs.encoding = TextFile::OutputEncoding::Utf8;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    QString lrc(const QString& name, const QStringList& lines) {
        return ToolFixture::writeLines(dir, name, lines);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Owns a window that deletes itself on close: the test sees whether it closed, and whatever is
// left is deleted at the end.
template <typename T>
struct Window {
    QPointer<T> w;
    explicit Window(T* window) : w(window) { w->show(); }
    ~Window() { delete w.data(); }
    T* operator->() const { return w.data(); }
    T& operator*() const { return *w; }
    bool closed() const { return w.isNull() || !w->isVisible(); }
};

template <typename C>
C* child(QWidget& w, const char* name) {
    auto* c = w.findChild<C*>(QString::fromUtf8(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

inline void click(QWidget& w, const char* name) {
    child<QPushButton>(w, name)->click();
}

inline QLineEdit* edit(QWidget& w, const char* name) {
    return child<QLineEdit>(w, name);
}

// Drops files from the desktop onto target; true when it took them.
inline bool dropFiles(QWidget* target, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
