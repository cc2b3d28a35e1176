#pragma once

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "display/ui/frmlrcshow.h"
#include "support/ui/windowfixture.h"
#include "uikit/timing/frameticker.h"

// The display window over fake services, with files in a temporary folder.
template <typename Factory>
struct LrcShowFixtureOf : WindowFixtureOf<Factory> {
    using Base = WindowFixtureOf<Factory>;
    using Base::clock;
    using Base::dialogs;
    using Base::dir;
    using Base::media;
    using Base::prefs;
    using Base::services;
    using Base::settings;
    QPointer<FrmLrcShow> window;

    template <typename... Args>
    explicit LrcShowFixtureOf(Args&&... args) : WindowFixtureOf<Factory>(std::forward<Args>(args)...) {
        window = new FrmLrcShow(services);
    }
    // Runs before the base is destroyed, so the services outlive the window. If the window has
    // already deleted itself the QPointer is null, and deleting null does nothing.
    ~LrcShowFixtureOf() { delete window.data(); }

    QString file(const QString& name, const QStringList& lines = {}) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
        return path;
    }
    QPushButton* cmd(const char* name) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLabel* lbl(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name)); }
    QTimer* timer(const char* name) const { return window->findChild<QTimer*>(QString::fromLatin1(name)); }
    // One frame of the window's frame driver, at the media time now (media mode); clock mode
    // reads its own clock.
    void frame() {
        FrameTicker::find(window)->requestFrame();
        QCoreApplication::processEvents();
    }
    QString text(const char* name) const { return lbl(name)->text(); }
    // Previous, current and next line as shown.
    QStringList lines() const { return {text("Label1"), text("Label2"), text("Label3")}; }

    void openLyrics(const QString& path) {
        dialogs.answerOpenFile(path);
        cmd("CmdOpenLrc")->click();
    }
    // Starts with the given answer to the delay question.
    void start(const QString& delay = {}) {
        dialogs.answerInput(delay);
        cmd("CmdStart")->click();
    }
};

using LrcShowFixture = LrcShowFixtureOf<FakeMediaPlayerFactory>;

// "[00:01.00]L1" ... one line a second.
inline QStringList secondLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("[00:%1.00]L%2").arg(i, 2, 10, QLatin1Char('0')).arg(i);
    return lines;
}
