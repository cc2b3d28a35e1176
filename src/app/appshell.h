#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include "app/editorhandover.h"

#include "app/backgroundmusic.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"

class FrmMain;
class FrmOptions;
struct StartRequest;

// Owns the long-lived windows (options, background music, main) and builds the Services that
// every window receives. The preferences are the stored ones (user.ini): the options window
// edits them, and reading one never builds a window.
class AppShell : public Preferences {
  public:
    AppShell(DialogService& dialogs, MediaPlayerFactory& media, SettingsStore& settings,
             const ProgramFolder& folder, Clock& clock, Desktop& desktop, KeyState& keys, QString helpFile);
    ~AppShell() override;

    Services& services() { return m_services; }

    // The options window, loaded hidden when it is not loaded.
    FrmOptions& options();
    bool optionsLoaded() const;
    BackgroundMusic& music() { return m_music; }

    // Creates the main window (its load runs now). Closing it ends the program through quit().
    FrmMain& loadMain();
    FrmMain* main() const { return m_main.get(); }
    // Called when the main window closes: every other window goes too.
    void quit();

    // Opens what `tonvelle FILE…` asked for, over the loaded main window: the conversion window
    // with its source, or the batch window with its list, each given the files as a drop would;
    // rejected files are named in a warning. Returns the window brought to the front.
    QWidget* openRequest(const StartRequest& request);

    bool ownOutputFolderOn() override;
    QString ownOutputFolder() override;
    bool copyToClipboard() override;
    QString backgroundMusic() override;
    TextFile::OutputEncoding outputEncoding() override;
    int keyLatencyMs() override;

  private:
    Services m_services;
    EditorHandover m_editorHandover;
    QString m_helpFile;
    BackgroundMusic m_music;
    QPointer<FrmOptions> m_options;
    std::unique_ptr<FrmMain> m_main;
};
