#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "timing/mediaclock.h"

class QTimer;
class QWidget;

// The one animation driver of a timing window: everything that moves with the media (time
// labels, the waveform's playhead, the current lyric, a repeat that loops back) is drawn from
// its frames, at the rate the window's screen refreshes, and only while the media plays and the
// window is seen. While nothing plays it is still: no timer runs, nothing repaints.
//
// Each frame hands out the media time of that frame, read once from the window's media clock,
// so every part of the window shows the same instant. When playback pauses, stops or ends, after
// a seek, and when the window is shown again, one more frame follows, so the labels come to rest
// on where the media now stands.
class FrameTicker : public QObject {
    Q_OBJECT
  public:
    // The ticker of window (the top-level window of any widget given), made on the first call and
    // owned by the window; later calls return the same one (player and clock are those of the
    // first call).
    static FrameTicker* of(QWidget* window, MediaPlayer& player, const MediaClock& clock);
    // The window's ticker if one was made, else nullptr.
    static FrameTicker* find(const QWidget* window);

    // The media time of the last frame (the clock's time when no frame was given yet).
    double mediaTime() const;
    // True while frames are given at the screen's rate.
    bool isRunning() const;
    // The time between frames while running, in milliseconds.
    int intervalMs() const;

    // Keeps frames coming while the window is seen, whether the media plays or not: a display
    // that runs against the clock without a song, a countdown. Off by default.
    void setFreeRunning(bool on);
    // One frame soon (coalesced, from the event loop), also while nothing plays: after a mark or
    // an edit changed what the frame shows.
    void requestFrame();
    // No frame from now on (a closing window), until resume().
    void halt();
    void resume();

  Q_SIGNALS:
    // A frame: show the media at seconds.
    void frame(double seconds);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FrameTicker(QWidget* window, MediaPlayer& player, const MediaClock& clock);
    void follow();
    void deliver();

    QWidget* m_window;
    QPointer<MediaPlayer> m_player;
    QPointer<const MediaClock> m_clock;
    QTimer* m_timer;
    double m_time = 0;
    bool m_given = false;
    bool m_pending = false;
    bool m_free = false;
    bool m_halted = false;
};
