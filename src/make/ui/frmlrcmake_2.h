#pragma once

#include <QPointer>
#include <memory>

#include "make/lrclisten.h"
#include "make/makefiles.h"
#include "make/ui/frmlrcmake_2_lyric.h"
#include "make/ui/wizardwindow.h"

class FrameTicker;
class MediaClock;
class MediaLoading;
class MediaPlayer;
class QTimer;
class WaveformPanel;
namespace Timing {
class HotKeyPoller;
}

// Step 2 of LRC listen-and-make: the user drives the song with the visible player's own controls,
// marks a line's start and end, hears the span repeat while typing its words and finishes it.
// mediaPath: Step 1's TxtFile. Every finished line reaches the journal "makelrc.tmp" at once;
// the lines go on to FrmLrcMake_3 in memory.
class FrmLrcMake_2 : public WizardWindow {
    Q_OBJECT
  public:
    FrmLrcMake_2(Services& services, std::shared_ptr<MakeJournal> journal, const QString& mediaPath,
                 StepOpener opener = {}, QWidget* parent = nullptr);
    // After a crash: the finished lines the journal kept, over the media file (the user is
    // asked for another when it no longer plays; nullptr when none is chosen).
    static FrmLrcMake_2* resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                                 const QStringList& output, const QString& media, QWidget* owner,
                                 StepOpener opener = {});
    ~FrmLrcMake_2() override;

    const LrcListenSession& session() const { return m_session; }
    // The picker while it is open.
    FrmLrcMake_2_Lyric* picker() const { return m_picker.data(); }

  public Q_SLOTS:
    // One frame at the media clock's time now (the clock, the strip, the repeat of a marked
    // span), as the frame driver gives them while playing.
    void frameTick();
    void timerHotkeyTick();
    // 本句开始 / 本句结束 at the clock's time now; a press (button, F9, F10) marks at its own instant.
    void cmdStartClick();
    void cmdEndClick();
    void cmdLyricOKClick();
    void cmdLyricBrowseClick();
    void cmdNextClick();
    // 撤销 / Backspace outside the lyric box: a marked end goes back; without one, the last
    // finished line goes back (out of the journal at once) and its start is current again. The
    // song is not moved.
    void cmdUndoClick();

  protected:
    QString quitQuestion() const override;
    void closed() override;

  private:
    // The media clock's time now.
    double position() const;
    double markAt(double pressAt) const;
    void markStart(double pressAt);
    void markEnd(double pressAt);
    // Shows the session: the boxes, what is enabled, whether the span repeats.
    void refresh();
    void apply(const Timing::Step& step);
    // The status line under the buttons, and whether 撤销 has anything to take back.
    void showStatus();
    void showFrame(double seconds);
    // The marked span and its typed text on the strip.
    void showSpan();
    // Starts loading the media; marks wait for the player's answer ("正在载入…").
    void loadMedia(const QString& path);

    LrcListenSession m_session;
    std::unique_ptr<MediaPlayer> m_player;
    MediaClock* m_clock;
    WaveformPanel* m_wave = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timerHotkey;
    QLabel* m_lblTime;
    QLineEdit* m_txtStart;
    QLineEdit* m_txtEnd;
    QLineEdit* m_txtLyric;
    QPushButton* m_cmdStart;
    QPushButton* m_cmdEnd;
    QPushButton* m_cmdLyricOK;
    QPushButton* m_cmdUndo;
    QLabel* m_lblStatus;
    QPointer<FrmLrcMake_2_Lyric> m_picker;
    MediaLoading* m_load = nullptr;
    // Over which the dialogs about a media file that does not play come until the window is up.
    QPointer<QWidget> m_mediaOwner;
};
