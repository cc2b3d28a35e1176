#pragma once

#include <optional>

#include "display/displaylyrics.h"
#include "timing/session.h"

class Clock;

// The lyric display without a window: the lyrics, the line shown, the start delay, the phase of
// the run, and the time the lines follow: the song's (media mode, once a song was chosen) or a
// clock's of its own (clock mode). The window sends the player's frames and its buttons here,
// does what each Step says (seek, play, pause, stop) and shows the lines as the session has them.
//
// Inputs (handle()): SeekForward / SeekBack (amount: seconds; seconds: the song's time now),
// always enabled (the window's five-second buttons wait with the start during a delay; the
// one-second ones do not). Start, pause, stop, the delay's countdown and the jump are the
// session's own calls.
class DisplaySession : public Timing::Session {
  public:
    // Idle: no lyrics yet, or none started. Delaying: the start delay counts down. Paused: a start
    // resumes. Stopped and Ended (the song ran out): a start begins again from the top.
    enum class State { Idle, Delaying, Playing, Paused, Stopped, Ended };

    // clock: the program's monotonic clock, which clock mode and the start delay run on.
    explicit DisplaySession(const Clock& clock);

    // New lyrics, shown from before their first line.
    Timing::Step setLyrics(DisplayLyrics lyrics);
    const DisplayLyrics& lyrics() const { return m_lyrics; }
    bool hasLyrics() const { return m_lyrics.entryCount() > 0; }
    // A song was chosen: the lines follow it from now on.
    void useMedia() { m_mediaMode = true; }
    bool mediaMode() const { return m_mediaMode; }

    State state() const { return m_state; }
    // Previous, current and next line as shown.
    const LyricSync& lines() const { return m_sync; }
    // The time the lyrics follow, given the song's time now (ignored in clock mode).
    double lyricTime(double mediaTime) const;
    // The time of the next line's tag on the lyric's time, while one is to come and the run goes
    // on; nothing otherwise.
    std::optional<double> nextLineTime() const;

    // 开始 / 继续, with the delay typed (0: at once). Refused while a delay runs, and without
    // lyrics (with the message to show). Whether it resumes: resuming().
    Timing::Step start(double delay);
    bool resuming() const { return m_state == State::Paused; }
    bool delaying() const { return m_state == State::Delaying; }
    // The whole seconds the countdown shows (the typed delay plus one at first).
    int countdown() const { return m_delay.remaining(now()); }
    // The countdown's tick: once the wait is over the run begins (the answer plays the song).
    Timing::Step delayTick();
    Timing::Step pause();
    Timing::Step stop();
    // The song ran out while it played.
    Timing::Step ended();
    // The window is closing: nothing runs on.
    void close();

    // A frame: the lines follow the lyric's time (at most one line changes per frame: after a
    // jump ahead they catch up one per frame). mediaTime: the song's time of the frame. changed
    // when a line changed.
    Timing::Step frame(double mediaTime);
    // The lyric's time at the last frame (what the position label shows).
    double frameTime() const { return m_frameTime; }
    // Whether frames move anything now: media mode from the first start or seek until the song
    // ends, clock mode while the clock runs.
    bool following() const;
    // 跳转到...: t seconds (nothing for t ≤ 0).
    Timing::Step jump(double t);

    Timing::Step handle(const Timing::Input& input) override;
    Timing::Phase phase() const override;
    Timing::Actions enabled() const override;
    int lineCount() const override { return m_lyrics.entryCount(); }
    int currentLine() const override { return m_sync.currentLine(); }
    // The display changes nothing that could be undone.
    QStringList historyCaptions() const override { return {}; }
    qsizetype historyDone() const override { return 0; }

  private:
    double now() const;
    Timing::Step begin(bool resume);
    Timing::Step seek(double step, double mediaTime);
    Timing::Step stopped(State state);

    const Clock& m_clock;
    DisplayLyrics m_lyrics;
    LyricSync m_sync{m_lyrics};
    DisplayClock m_own;
    StartDelay m_delay;
    State m_state = State::Idle;
    bool m_mediaMode = false;
    bool m_following = false;
    bool m_resumeAfterDelay = false;
    double m_frameTime = 0;
};
