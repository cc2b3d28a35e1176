#include "app/appshell.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "app/toolregistry.h"
#include "common/userpreferences.h"
#include "convert/ui/frmbatchcon.h"
#include "convert/ui/frmconvert.h"
#include "timing/hotkeys.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"

namespace {

// Files reach a window the way the file manager would drop them on its box, so the window treats
// them exactly as it treats a drop (the source box shows the encoding, the list adds them).
void dropFiles(QWidget* window, const char* boxName, const QStringList& files) {
    QWidget* box = window->findChild<QWidget*>(QString::fromLatin1(boxName));
    if (!box) return;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    QMimeData mime;
    mime.setUrls(urls);
    // The toolkit delivers a drop only to the widget the drag entered.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
}

// The window the user works in: the main window, or the tool window that hides it.
QWidget* frontWindow(FrmMain* main) {
    if (main->isVisible()) return main;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup) return w;
    return main;
}

}  // namespace

AppShell::AppShell(DialogService& dialogs, MediaPlayerFactory& media, SettingsStore& settings,
                   const ProgramFolder& folder, Clock& clock, Desktop& desktop, KeyState& keys,
                   QString helpFile)
    : m_services{dialogs, media, *this, settings, folder, clock, desktop, keys},
      m_editorHandover(m_services),
      m_helpFile(std::move(helpFile)),
      m_music(media) {
    m_services.windows = &m_editorHandover;
    // The timing windows' keys as the user last chose them in 选项设置.
    keys.setHotKeys(Timing::HotKeys::load(settings));
}

AppShell::~AppShell() {
    delete m_options.data();
    m_main.reset();
}

bool AppShell::optionsLoaded() const {
    return m_options && !m_options->isUnloaded();
}

FrmOptions& AppShell::options() {
    // An unloaded window may still wait for its deferred deletion: load a fresh one.
    if (!m_options || m_options->isUnloaded()) m_options = new FrmOptions(m_services, m_music, m_main.get());
    return *m_options;
}

FrmMain& AppShell::loadMain() {
    m_main = std::make_unique<FrmMain>(m_services, m_helpFile);
    registerToolWindows(*m_main, m_services);
    QObject::connect(m_main.get(), &FrmMain::optionsRequested, m_main.get(),
                     [this] { options().showOptions(); });
    QObject::connect(m_main.get(), &FrmMain::closed, m_main.get(), [this] { quit(); });
    return *m_main;
}

void AppShell::quit() {
    m_music.unload();
    delete m_options.data();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w != m_main.get() && w->isVisible()) w->close();
    QCoreApplication::quit();
}

QWidget* AppShell::openRequest(const StartRequest& request) {
    QWidget* window = nullptr;
    if (request.window == StartRequest::Window::Convert) {
        window = new FrmConvert(m_services, m_main.get());
        m_main->openTool(window);
        dropFiles(window, "TxtIn", request.files);
    } else if (request.window == StartRequest::Window::Batch) {
        window = new FrmBatchCon(m_services);  // as the main window's button opens it
        m_main->openTool(window);
        dropFiles(window, "ListIn", request.files);
    }
    if (!window) window = frontWindow(m_main.get());
    window->raise();
    window->activateWindow();
    if (!request.rejected.isEmpty()) m_services.dialogs.warn(window, rejectionMessage(request.rejected));
    return window;
}

// Preferences are what user.ini holds: the options window edits them, "确定" stores them.
bool AppShell::ownOutputFolderOn() {
    return loadUserPreferences(m_services.settings).ownOutputFolderOn;
}
QString AppShell::ownOutputFolder() {
    return loadUserPreferences(m_services.settings).ownOutputFolder;
}
bool AppShell::copyToClipboard() {
    return loadUserPreferences(m_services.settings).copyToClipboard;
}
QString AppShell::backgroundMusic() {
    return loadUserPreferences(m_services.settings).musicFile;
}
TextFile::OutputEncoding AppShell::outputEncoding() {
    return loadUserPreferences(m_services.settings).outputEncoding;
}
int AppShell::keyLatencyMs() {
    return loadUserPreferences(m_services.settings).keyLatencyMs;
}
