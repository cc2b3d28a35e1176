#pragma once

#include <QWidget>
#include <memory>

#include "display/displaylyrics.h"

class FrameTicker;
class MediaClock;
class MediaPlayer;
class QLabel;
class SungLabel;
class QPushButton;
class QTimer;
struct Services;

// Plays a song and shows its LRC lyrics three lines at a time in time with it, or runs the
// lyrics against the clock when no song was given.
class FrmLrcShow : public QWidget {
    Q_OBJECT
  public:
    // Idle: no lyrics yet, or none started. Delaying: the start delay counts down. Paused: the
    // start button resumes. Stopped and Ended (the song ran out): it starts again from the top.
    enum class State { Idle, Delaying, Playing, Paused, Stopped, Ended };

    explicit FrmLrcShow(Services& services, QWidget* parent = nullptr);
    ~FrmLrcShow() override;

    // Loads the lyrics; a file that holds none is refused with a message, and the window stays
    // as it was before, ready for another file.
    bool openLRC(const QString& path);

    bool mediaLoaded() const { return m_mediaLoaded; }
    bool waiting() const { return m_delay.waiting(); }
    int currentLine() const { return m_sync.currentLine(); }
    State state() const { return m_state; }
    MediaPlayer* mediaPlayer1() const { return m_player.get(); }

    // From the choice of a song until the player has loaded it ("正在载入…" shows meanwhile).
    bool mediaLoading() const { return m_loading; }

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
    double now() const;
    // The time the lyrics follow: the media clock's (media mode) or the clock mode's.
    double lyricTime() const;
    void followTime(double t);
    void scheduleNextLine();
    bool loadSong(const QString& path);
    void beginRunning(bool resume);
    void playerStateChanged();
    void showEnded();
    void seek(double step);
    void showLines();
    // The sung part of each word-timed line shown, at the lyric's time now.
    void sweep();
    void showStopped(State state);
    void setWaitingButtons(bool enabled);
    void playerFailed();

    Services& m_services;
    DisplayLyrics m_lyrics;
    LyricSync m_sync{m_lyrics};
    DisplayClock m_clock;
    StartDelay m_delay;
    QString m_mediaPath;
    bool m_mediaLoaded = false;
    bool m_loading = false;
    bool m_failed = false;  // the player failed: the window is closing
    // Media mode follows the song's position from the first start until the song ends (the
    // held position shows while paused or stopped).
    bool m_following = false;
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<MediaClock> m_mediaClock;  // after m_player: goes first
    State m_state = State::Idle;
    bool m_resumeAfterDelay = false;  // what the running start delay ends in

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
