#pragma once

#include <QWidget>

#include "common/textfile.h"

class BackgroundMusic;
class HotKeysPanel;
class KeyCalibrationRun;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Services;
namespace TapCalibration {
struct Reading;
}

// The options window. Its controls are the live copy of the preferences that other windows read;
// user.ini holds the stored copy. Loaded hidden at start-up; "确定" stores and applies, "取消" or
// the close box throw unsaved edits away (the window is unloaded and reloaded from the settings).
class FrmOptions : public QWidget {
    Q_OBJECT
  public:
    FrmOptions(Services& services, BackgroundMusic& music, QWidget* owner = nullptr);

    bool ownOutputFolderOn() const;
    QString ownOutputFolder() const;
    bool copyToClipboard() const;
    // The text of the music box: a path, "", or "(无背景音乐)".
    QString musicText() const;
    // The music file when one is set, else "".
    QString musicFile() const;
    TextFile::OutputEncoding outputEncoding() const;
    // The key-latency compensation as the window holds it: stored by "确定".
    int keyLatencyMs() const { return m_keyLatencyMs; }

    // Shows the window over its owner, modeless.
    void showOptions();

    static const QString& noMusicText();

    // Closed by "确定", "取消" or the close box; deleted once control returns to the event loop.
    bool isUnloaded() const { return m_unloaded; }

  public Q_SLOTS:
    // The calibration's 50 ms tick (its timer calls it; tests call it after moving the clock).
    void timerCalibrationTick();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void loadSettings();
    void browseFolder();
    void browseMusic();
    void confirm();
    void calibrateClick();
    void stopCalibration();
    void calibrationFinished(const TapCalibration::Reading& reading);
    void showLatency(const QString& note = {});

    Services& m_services;
    BackgroundMusic& m_music;
    QRadioButton* m_optA1;
    QRadioButton* m_optA2;
    QLineEdit* m_txtOutPath;
    QRadioButton* m_optB1;
    QRadioButton* m_optB2;
    QLineEdit* m_txtMusic;
    QRadioButton* m_optC1;
    QRadioButton* m_optC2;
    QRadioButton* m_optC3;
    QPushButton* m_cmdCalibrate;
    QPushButton* m_cmdLatencyReset;
    QLabel* m_lblLatency;
    HotKeysPanel* m_hotKeys;
    KeyCalibrationRun* m_calibration = nullptr;
    int m_keyLatencyMs = 0;
    bool m_unloaded = false;
};
