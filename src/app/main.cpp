#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <clocale>
#include <cstdio>
#include <memory>

#include "app/appshell.h"
#include "app/fonts.h"
#include "app/frmstart.h"
#include "app/qtchinese.h"
#include "app/services/eventfilterkeystate.h"
#include "app/services/mpvfactory.h"
#include "app/services/peaksloader.h"
#include "app/services/qtdialogservice.h"
#include "app/services/x11keystate.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "uikit/services/clock.h"

namespace {

// The help document: in the program folder (portable use), beside the executable (build tree),
// or where `cmake --install` puts it.
QString helpFileLocation(const ProgramFolder& folder, const QString& exeDir) {
    const QString name = QStringLiteral("help.html");
    const QStringList candidates = {folder.filePath(name), QDir(exeDir).filePath(name),
                                    QDir(exeDir).filePath(QStringLiteral("../share/tonvelle/") + name)};
    for (const QString& path : candidates)
        if (QFileInfo::exists(path)) return QDir::cleanPath(path);
    return candidates.first();
}

// F9 / F10 from the whole X11 desktop where there is one; elsewhere (Wayland, offscreen) only
// while one of our windows has the focus, which the user is told once.
std::unique_ptr<KeyState> makeKeyState() {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        if (auto keys = X11KeyState::forDisplay(x11->display())) return keys;
    std::fputs(
        "Tonvelle: no X11 display with XInput 2; F9 and F10 count only while a Tonvelle window "
        "has the focus.\n",
        stderr);
    return std::make_unique<EventFilterKeyState>();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication took every locale category from the environment; numbers stay in the "C" form
    // (libmpv insists on it, and no code of ours formats numbers through the C library).
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tonvelle"));
    QApplication::setOrganizationName(QStringLiteral("Tonvelle"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tonvelle/tonvelle.svg")));
    // The main window's close ends the program; hidden helper windows must not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    installQtChinese(app);

    const QString exeDir = QCoreApplication::applicationDirPath();
    const ProgramFolder folder =
        ProgramFolder::resolve(exeDir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    SettingsStore settings(folder.filePath(QStringLiteral("user.ini")));
    QtDialogService dialogs;
    QtDesktop desktop;
    SystemClock clock;
    MpvMediaPlayerFactory media;
    const std::unique_ptr<KeyState> keyState = makeKeyState();
    KeyState& keys = *keyState;

    PluginPeaksFactory peaks(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/peaks"));

    AppShell shell(dialogs, media, settings, folder, clock, desktop, keys, helpFileLocation(folder, exeDir));
    shell.services().peaks = &peaks;
    {
        FrmStart splash(shell);
        splash.runStartup();
    }
    return app.exec();
}
