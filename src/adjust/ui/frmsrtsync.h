#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "adjust/adjustjournal.h"
#include "adjust/adjustsession.h"
#include "timing/step.h"

class FrameTicker;
class MediaClock;
class MediaPlayer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class WaveformPanel;
namespace Timing {
class HotKeyPoller;
}
struct Services;

// Step 2 of the subtitle adjustment: plays the video and walks through the subtitle one line at
// a time, re-recording, nudging and looping the line shown, and saves the whole subtitle.
class FrmSrtSync : public QWidget {
    Q_OBJECT
  public:
    // session: a subtitle already opened (AdjustSession::open succeeded). The video is loaded and
    // line 1 shown when the window is first shown. journal: where every change of the times goes
    // as it is made (none: the work lives in memory alone); it is deleted once the subtitle is
    // saved, and kept when the window is closed without saving.
    FrmSrtSync(Services& services, const QString& mediaPath, const QString& targetPath,
               Adjust::AdjustSession session, std::shared_ptr<Adjust::AdjustJournal> journal = {},
               QWidget* parent = nullptr);
    ~FrmSrtSync() override;

    // The line shown first (work carried on after a crash goes on where it stopped); only before
    // the window is first shown.
    void setFirstLine(int line) { m_firstLine = line; }

    const Adjust::AdjustSession& session() const { return m_session; }
    MediaPlayer* mediaPlayer1() const { return m_player.get(); }

  public Q_SLOTS:
    // A frame of the window's FrameTicker (while the media plays, and once after it stops or
    // seeks): the position label and status line at seconds, and the auto-repeat.
    void showFrame(double seconds);
    void timerHotkeyTick();  // F9 / F10

  private Q_SLOTS:
    void cmdJumpClick();
    void cmdFinishClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void startUp();
    // Every input goes to the session; the window does what the answer says and refreshes.
    void send(Timing::Input input);
    void apply(const Timing::Step& step);
    void refresh();
    // The shown line and its neighbours on the waveform, as the session has them now.
    void showOnWave();
    // The subtitle over the video, for the lines around the media time around.
    void showOverlay(double around);
    static constexpr double kOverlayBefore = 60;
    static constexpr double kOverlayAfter = 180;
    double m_overlayFrom = 0, m_overlayTo = -1;  // the span the overlay holds (seconds)
    void showText();
    void showStatus(double seconds);
    bool canRecord() const { return m_session.enabled().testFlag(Timing::Action::MarkStart); }
    // A journal write the disk refused, said once (not inside the session's call, where a
    // message box would let timer ticks in); said again only after a write succeeded.
    void sayJournalError();
    bool saveTo(const QString& target, const std::function<Adjust::OverlapChoice()>& ask);

    Services& m_services;
    bool m_placed = false;
    Adjust::AdjustSession m_session;
    QString m_journalName;
    bool m_journalSaid = false;
    bool m_showingText = false;  // TxtLyric set from the session, not typed
    int m_firstLine = 1;
    QString m_mediaPath;
    std::unique_ptr<MediaPlayer> m_player;
    MediaClock* m_clock = nullptr;
    std::unique_ptr<Timing::HotKeyPoller> m_hotKeys;
    // A record at the instant of the press (button, F9, F10): the media time then, compensated
    // and snapped; the session rounds it.
    double markAt(double pressAt) const;

    QPlainTextEdit* m_txtLyric = nullptr;
    QLabel* m_lblTime = nullptr;
    QLabel* m_lblNumber = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_cmdUndo = nullptr;
    QPushButton* m_cmdRedo = nullptr;
    WaveformPanel* m_wave = nullptr;
    QLineEdit* m_txtStart = nullptr;
    QLineEdit* m_txtEnd = nullptr;
    QLineEdit* m_txtSavefile = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdEnd = nullptr;
    QPushButton* m_cmdUp = nullptr;
    QPushButton* m_cmdDown = nullptr;
    QPushButton* m_chkAuto = nullptr;
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timerHotkey = nullptr;
};
