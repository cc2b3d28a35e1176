#include "app/appshell.h"

#include <QApplication>

#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "app/toolregistry.h"
#include "common/userpreferences.h"

AppShell::AppShell(DialogService& dialogs, MediaPlayerFactory& media, SettingsStore& settings,
                   const ProgramFolder& folder, Clock& clock, Desktop& desktop, KeyState& keys,
                   QString helpFile)
    : m_services{dialogs, media, *this, settings, folder, clock, desktop, keys},
      m_helpFile(std::move(helpFile)),
      m_music(media) {}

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
