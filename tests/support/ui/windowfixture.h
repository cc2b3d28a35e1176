#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakedesktop.h"
#include "support/ui/fakekeys.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepreferences.h"
#include "support/ui/scripteddialogs.h"
#include "uikit/services/services.h"

// The services every window receives, all fake (the media factory may be a real one), over a
// program folder in a temporary directory.
template <typename Factory = FakeMediaPlayerFactory>
struct WindowFixtureOf {
    QTemporaryDir dir;
    ProgramFolder folder{dir.path()};
    SettingsStore settings{folder.filePath(QStringLiteral("user.ini"))};
    ScriptedDialogs dialogs;
    Factory media;
    FakePreferences prefs;
    FakeClock clock;
    FakeDesktop desktop;
    FakeKeys keys{clock};
    Services services{dialogs, media, prefs, settings, folder, clock, desktop, keys};

    template <typename... Args>
    explicit WindowFixtureOf(Args&&... args) : media(std::forward<Args>(args)...) {}

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes bytes as they are; returns the path.
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString p = path(name);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write fixture file");
        f.write(bytes);
        return p;
    }
};
using WindowFixture = WindowFixtureOf<>;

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
