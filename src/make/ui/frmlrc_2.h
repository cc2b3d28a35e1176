#pragma once

#include <memory>

#include "make/lrctap.h"
#include "make/ui/lineediting.h"
#include "make/ui/wizardwindow.h"

class FrameTicker;
class MediaClock;
class MediaLoading;
class MediaPlayer;
class PlayButtons;
class QTimer;
class WaveformPanel;
namespace Timing {
class HotKeyPoller;
class StampKeys;
}  // namespace Timing

// Step 2 of LRC making: the song plays in a hidden player and every press of 下一句 (CmdAdd),
// Space, Enter or F9 stamps the next line with the media time at the instant of the press. Takes
// Step 1's lines in memory; every stamp goes into the stamp journal "makelrc2.tmp" at once, an
// edited line list into "makelrc.sav", the song's path into the wizard's media journal. Goes on to
// FrmLrc_3.
class FrmLrc_2 : public WizardWindow {
    Q_OBJECT
  public:
    FrmLrc_2(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& step1Lines,
             StepOpener opener = {}, QWidget* parent = nullptr);
    // After a crash: the lines and stamps the journals kept; the song is loaded again when it
    // still plays. nullptr when the stamp journal does not make sense.
    static FrmLrc_2* resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                             const QStringList& lines, const QStringList& stampLines, const QString& media,
                             StepOpener opener = {});
    ~FrmLrc_2() override;

    const LrcTapSession& session() const { return m_session; }
    MediaPlayer* player() const { return m_player.get(); }
    const MediaClock& mediaClock() const { return *m_clock; }

  public Q_SLOTS:
    // One frame at the media clock's time now, as the frame driver gives them while playing.
    void frameTick();
    void timerHotkeyTick();
    void cmdOpenMediaClick();
    void cmdStartClick();
    void cmdPauseClick();
    void cmdStopClick();
    // 下一句 at the clock's time now; a press (button, key) stamps at its own instant.
    void cmdAddClick();
    void cmdUndoClick();
    void cmdForwardClick();
    void cmdBackwardClick();
    void cmdLrcAddClick();
    void cmdLrcDelClick();
    void cmdFontClick();
    void cmdNextClick();

  protected:
    QString quitQuestion() const override;
    MediaPlayer* playerToPause() const override;
    void closed() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The open dialog, shown once more after a cancel or a file that cannot be played; false
    // when no song was loaded.
    // true when a song is loading (shown: how often the dialog was shown already).
    bool chooseSong(int shown);
    // Starts loading path; the window waits for the player's answer ("正在载入…"). shown: the
    // dialog's count when the path came from it, 0 when it came from the media journal.
    void loadSong(const QString& path, int shown);
    void songFailed();
    void showSongButtons(bool loaded);
    void playFailed();
    void editLines(LineEdit edit);
    // Shows the session: every caption, line and enabled state comes from it.
    void refresh();
    void apply(const Timing::Step& step);
    QLabel* lineLabel(const char* name, int top, const QColor& colour);
    void stampAt(double pressAt);
    void showStatus();
    void showFrame(double seconds);

    LrcTapSession m_session;
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<PlayButtons> m_play;
    MediaClock* m_clock;
    WaveformPanel* m_wave = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    Timing::StampKeys* m_stampKeys;
    MediaLoading* m_load = nullptr;
    int m_songShown = 0;
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timerHotkey;
    QLabel* m_lblNow;
    QLabel* m_lblStatus;
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QPushButton* m_cmdOpenMedia;
    QPushButton* m_cmdAdd;
    QPushButton* m_cmdStart;
    QPushButton* m_cmdPause;
    QPushButton* m_cmdStop;
    QPushButton* m_cmdForward;
    QPushButton* m_cmdBackward;
    QPushButton* m_cmdNext;
    QPushButton* m_cmdUndo;
};
