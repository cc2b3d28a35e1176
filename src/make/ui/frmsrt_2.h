#pragma once

#include <memory>
#include <optional>

#include "make/srttiming.h"
#include "make/ui/lineediting.h"
#include "make/ui/wizardwindow.h"

class FrameTicker;
class MediaClock;
class MediaLoading;
class MediaPlayer;
class PlayButtons;
class QLabel;
class QPushButton;
class QTimer;
class WaveformPanel;
namespace Timing {
class HotKeyPoller;
}

// Step 2 of SRT making: the lines handed over by Step 1 are marked with a start (F9) and an end
// (F10) while the media plays, then 完成 writes the SRT file. A mark is the media time at the
// instant of the key or button press. Every end mark reaches the trace "makesrt2.tmp", a crash
// journal, at once; an edited line list goes to "makesrt.sav".
class FrmSrt_2 : public WizardWindow {
    Q_OBJECT
  public:
    FrmSrt_2(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& step1Lines,
             QWidget* parent = nullptr);
    // After a crash: the lines and marks the journals kept, the media loaded again when it
    // still plays. nullptr when the trace does not make sense.
    static FrmSrt_2* resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                             const QStringList& lines, const QStringList& traceLines, const QString& media);
    ~FrmSrt_2() override;

    const SrtTimingSession& session() const { return m_session; }
    const MediaClock& mediaClock() const { return *m_clock; }

  public Q_SLOTS:
    // One frame at the media clock's time now, as the frame driver gives them while playing.
    void frameTick();
    void timerHotkeyTick();

  protected:
    QString quitQuestion() const override;
    void closed() override;

  private:
    // Shows the session: every caption, line and enabled state comes from it.
    void refresh();
    void showOverlay();
    void apply(const Timing::Step& step);
    // The player's own buttons started playback: the window follows into playing.
    void followPlayer();
    // The open dialog; cancels: how often it was cancelled in a row already.
    void openMedia(int cancels);
    // Starts loading path; marks wait for the player's answer ("正在载入…"). cancels: the
    // dialog's count when the path came from it, nothing when it came from the media journal.
    void loadMedia(const QString& path, std::optional<int> cancels);
    void showMediaLoaded();
    void startOrContinue();
    void pause();
    void stop();
    void playFailed();
    void showStatus();
    void showFrame(double seconds);
    void markStart(double pressAt);
    void markEnd(double pressAt);
    void undo();
    void forward();
    void backward();
    void editLines(LineEdit edit);
    void chooseFont();
    void finish();

    SrtTimingSession m_session;
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<PlayButtons> m_play;
    MediaClock* m_clock = nullptr;
    WaveformPanel* m_wave = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    MediaLoading* m_load = nullptr;
    std::optional<int> m_dialogCancels;
    bool m_starting = false;

    QLabel* m_lines[3] = {};
    QLabel* m_lblNow = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_cmdUndo = nullptr;
    QPushButton* m_cmdOpenMedia = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdAdd2 = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdPause = nullptr;
    QPushButton* m_cmdStop = nullptr;
    QPushButton* m_cmdForward = nullptr;
    QPushButton* m_cmdBackward = nullptr;
    QPushButton* m_cmdFinish = nullptr;
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timerHotkey = nullptr;
};
