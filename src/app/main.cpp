#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <clocale>
#include <cstdio>
#include <memory>

#include "app/appshell.h"
#include "app/commandline.h"
#include "app/fonts.h"
#include "app/frmstart.h"
#include "app/qtchinese.h"
#include "app/runninginstance.h"
#include "app/services/eventfilterkeystate.h"
#include "app/services/mpvfactory.h"
#include "app/services/peaksloader.h"
#include "app/services/qtdialogservice.h"
#include "app/services/x11keystate.h"
#include "buildconfig.h"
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
std::unique_ptr<KeyState> makeKeyState(const Clock& clock) {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        if (auto keys = X11KeyState::forDisplay(x11->display(), clock)) return keys;
    std::fputs(
        "Tonvelle: no X11 display with XInput 2; F9 and F10 count only while a Tonvelle window "
        "has the focus.\n",
        stderr);
    return std::make_unique<EventFilterKeyState>(clock);
}

// --version and --help answer before the toolkit starts, so they need no display.
bool answeredWithoutWindows(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QFile::decodeName(argv[i]));
    const StartRequest request = parseCommandLine(args, QDir::currentPath());
    if (request.help)
        std::fputs(commandLineHelp().toLocal8Bit().constData(), stdout);
    else if (request.version)
        std::fputs(versionLine(QStringLiteral("tonvelle")).toLocal8Bit().constData(), stdout);
    return request.help || request.version;
}

// Every path the user gave, absolute, for the copy that runs already.
QStringList givenPaths(const StartRequest& request) {
    QStringList paths = request.files;
    for (const StartRequest::Rejected& r : request.rejected)
        paths.append(r.path);
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    if (answeredWithoutWindows(argc, argv)) return 0;
    QApplication app(argc, argv);
    // The toolkit has taken out its own options (-platform, -style ...): the rest is ours.
    const StartRequest request = parseCommandLine(app.arguments().mid(1), QDir::currentPath());
    if (!request.usageError.isEmpty()) {
        std::fputs((request.usageError + u'\n' + commandLineHelp()).toLocal8Bit().constData(), stderr);
        return 2;
    }
    const QString socketPath = RunningInstance::defaultSocketPath();
    const QStringList paths = givenPaths(request);
    if (!paths.isEmpty() && RunningInstance::handOver(socketPath, paths)) return 0;
    // QApplication took every locale category from the environment; numbers stay in the "C" form
    // (libmpv insists on it, and no code of ours formats numbers through the C library).
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tonvelle"));
    QApplication::setOrganizationName(QStringLiteral("Tonvelle"));
    // Ties the windows to the installed launcher (its icon and name on Wayland docks).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildConfig::kAppId));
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
    const std::unique_ptr<KeyState> keyState = makeKeyState(clock);
    KeyState& keys = *keyState;

    // The FFmpeg plug-in is loaded when the first waveform opens a song, not here.
    PluginPeaksFactory peaks(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/peaks"));
    AppShell shell(dialogs, media, settings, folder, clock, desktop, keys, helpFileLocation(folder, exeDir));
    shell.services().peaks = &peaks;
    {
        FrmStart splash(shell);
        splash.runStartup();
    }
    // Files given to a copy started later open here, in front of whatever the user is doing.
    RunningInstance instance(socketPath);
    QObject::connect(&instance, &RunningInstance::pathsReceived, &app, [&shell](const QStringList& given) {
        shell.openRequest(parseCommandLine(given, QDir::rootPath()));
    });
    if (socketPath.isEmpty())
        std::fputs("Tonvelle: no private runtime folder; every start opens its files in its own copy.\n",
                   stderr);
    else if (!instance.listen())
        std::fputs("Tonvelle: another copy answers on its socket already.\n", stderr);
    if (!paths.isEmpty()) shell.openRequest(request);
    return app.exec();
}
