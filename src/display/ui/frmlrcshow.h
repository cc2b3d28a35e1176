#pragma once

#include <QWidget>
#include <memory>

#include "display/displaysession.h"

class FrameTicker;
class MediaClock;
class MediaPlayer;
class QLabel;
class SungLabel;
class QPushButton;
class QTimer;
struct Services;

// Plays a song and shows its lyrics (an LRC, or any lyric the converter reads) three lines at a
// time in time with it, or runs the lyrics against the clock when no song was given. The run
// itself (phase, lines, delay, seeks) is the DisplaySession's; the window shows it.
class FrmLrcShow : public QWidget {
    Q_OBJECT
  public:
    using State = DisplaySession::State;

    explicit FrmLrcShow(Services& services, QWidget* parent = nullptr);
    ~FrmLrcShow() override;

    // Loads the lyrics; a file that holds none is refused with a message, and the window stays
    // as it was before, ready for another file.
    bool openLRC(const QString& path);

    bool mediaLoaded() const { return m_session.mediaMode(); }
    bool waiting() const { return m_session.delaying(); }
    int currentLine() const { return m_session.currentLine(); }
    State state() const { return m_session.state(); }
    const DisplaySession& session() const { return m_session; }
    MediaPlayer* mediaPlayer1() const { return m_player.get(); }

    // From the choice of a song until the player has loaded it ("正在载入…" shows meanwhile).
    bool mediaLoading() const { return m_session.isMediaLoading(); }

  public Q_SLOTS:
    // A frame of the window's FrameTicker: while the song plays (media mode, seconds its time)
    // or the clock runs (clock mode, which reads its own clock), and once after a pause, a stop
    // or a seek. Nothing runs while nothing moves.
    void showFrame(double seconds);
    void timer3Tick();  // start-delay countdown, every 100 ms
    // LineTimer: a single shot aimed at the instant the next line's tag is reached.
    void lineTimerFired();

  private Q_SLOTS:
    void cmdOpenLrcClick();
    void cmdOpenMediaClick();
    void cmdStartClick();
    void cmdPauseClick();
    void cmdStopClick();
    void cmdJumpClick();
    void cmdFontClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPushButton* button(const char* name, const QString& caption, int left, int top, int width);
    QLabel* label(const char* name, const QString& text, int left, int top, int width, int height);
    // The time the lyrics follow: the media clock's (media mode) or the clock mode's.
    double lyricTime() const;
    void scheduleNextLine();
    bool loadSong(const QString& path);
    // The run began (at once or after the delay): the player plays as step says.
    void began(const Timing::Step& step);
    void playerStateChanged();
    void showEnded();
    void seek(double step);
    void showLines();
    // The sung part of each word-timed line shown, at the lyric's time now.
    void sweep();
    void showStopped();
    void setWaitingButtons(bool enabled);
    void playerFailed();

    Services& m_services;
    DisplaySession m_session;
    QString m_mediaPath;
    bool m_failed = false;  // the player failed: the window is closing
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<MediaClock> m_mediaClock;  // after m_player: goes first

    QWidget* m_image1 = nullptr;
    QLabel* m_lblNow = nullptr;
    SungLabel* m_lines[3] = {};  // Label1 (previous), Label2 (current), Label3 (next)
    QLabel* m_lbl1 = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_cmdOpenLrc = nullptr;
    QPushButton* m_cmdOpenMedia = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdPause = nullptr;
    QPushButton* m_cmdStop = nullptr;
    QPushButton* m_cmdForward = nullptr;
    QPushButton* m_cmdBackward = nullptr;
    FrameTicker* m_ticker = nullptr;
    QTimer* m_timer3 = nullptr;
    QTimer* m_lineTimer = nullptr;
};
