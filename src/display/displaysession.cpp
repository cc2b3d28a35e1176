#include "display/displaysession.h"

#include "timing/clock.h"

using Timing::Action;
using Timing::Step;

DisplaySession::DisplaySession(const Clock& clock)
    : Timing::Session(Timing::Precision::Centisecond), m_clock(clock) {}

double DisplaySession::now() const {
    // A monotonic clock: the time of day would jump back at midnight in the middle of a song.
    return m_clock.monotonicSeconds();
}

Step DisplaySession::setLyrics(DisplayLyrics lyrics) {
    m_lyrics = std::move(lyrics);
    m_sync.rewind();
    return answer(true);
}

double DisplaySession::lyricTime(double mediaTime) const {
    return m_mediaMode ? mediaTime : m_own.timeAt(now());
}

std::optional<double> DisplaySession::nextLineTime() const {
    if (m_state != State::Playing || m_sync.currentLine() >= m_lyrics.entryCount()) return std::nullopt;
    return m_lyrics.entry(m_sync.currentLine() + 1).timeSec;
}

bool DisplaySession::following() const {
    if (m_mediaMode) return m_following && !isMediaLoading();
    return m_state == State::Playing;
}

Timing::Phase DisplaySession::phase() const {
    if (!hasLyrics()) return Timing::Phase::Empty;
    if (isMediaLoading()) return Timing::Phase::Loading;
    return Timing::Phase::Ready;
}

Timing::Actions DisplaySession::enabled() const {
    return Action::SeekBack | Action::SeekForward;
}

Step DisplaySession::start(double delay) {
    if (m_state == State::Delaying) return refuse();  // one start at a time
    if (!hasLyrics()) return refuse(QStringLiteral("请先选择歌词文件！"));
    const bool resume = m_state == State::Paused;
    if (!(delay > 0)) return begin(resume);
    m_state = State::Delaying;
    m_resumeAfterDelay = resume;
    m_delay.begin(delay, now());
    return answer(true);
}

Step DisplaySession::delayTick() {
    if (!m_delay.waiting() || !m_delay.over(now())) return answer(false);
    m_delay.end();
    return begin(m_resumeAfterDelay);
}

Step DisplaySession::begin(bool resume) {
    Step s = answer(true);
    if (m_mediaMode) {
        // The song is loaded once; a start from the top plays it again from its beginning, and
        // after the end the lines still show the last ones.
        if (!resume) {
            m_sync.rewind();
            s.seek = 0.0;
        }
        s.playback = Step::Playback::Play;
        m_following = true;
    } else {
        m_own.start(now(), resume);
    }
    m_state = State::Playing;
    return s;
}

Step DisplaySession::pause() {
    m_state = State::Paused;
    Step s = answer(true);
    // Media mode shows the held position; the clock stands where its last frame left it.
    if (m_mediaMode) s.playback = Step::Playback::Pause;
    return s;
}

Step DisplaySession::stopped(State state) {
    m_state = state;
    m_frameTime = 0;
    m_sync.rewind();
    return answer(true);
}

Step DisplaySession::stop() {
    Step s = stopped(State::Stopped);
    if (m_mediaMode)
        s.playback = Step::Playback::Stop;
    else
        m_own.stop();
    return s;
}

Step DisplaySession::ended() {
    m_following = false;
    return stopped(State::Ended);
}

void DisplaySession::close() {
    m_delay.end();
    m_following = false;
    m_state = State::Stopped;
}

Step DisplaySession::frame(double mediaTime) {
    if (!following()) return answer(false);
    m_frameTime = m_mediaMode ? mediaTime : m_own.tick(now());
    return answer(m_sync.tick(m_frameTime));
}

Step DisplaySession::seek(double step, double mediaTime) {
    if (m_mediaMode) {
        const double target = mediaTime + step;
        // The target, not a read-back: the player may still report the old place for a moment.
        m_sync.resync(target);
        m_following = true;
        Step s = answer(true);
        s.seek = target;  // no clamping here, as the buttons always did
        return s;
    }
    if (step > 0) {
        m_own.forward(step);  // the frames bring the lines up, one per frame
        return answer(false);
    }
    if (!m_own.backward(-step, now())) return answer(false);
    m_sync.resync(m_own.timeAt(now()));
    return answer(true);
}

Step DisplaySession::handle(const Timing::Input& in) {
    switch (in.action) {
        case Action::SeekForward:
        case Action::SeekBack:
            return seek(in.action == Action::SeekBack ? -in.amount : in.amount, in.seconds);
        default:
            return refuse();
    }
}

Step DisplaySession::jump(double t) {
    if (!(t > 0)) return refuse();  // a jump to 0 is made with Stop
    // Forward and back again lands on t, through the seeks, which resynchronise the lines from
    // the target instead of from a position the player may not report yet (clock mode: the step
    // back is what brings the lines to t; a step forward alone leaves them to the frames).
    if (m_mediaMode) {
        seek(1, t);
        Step s = seek(-1, t + 1);
        m_frameTime = t;
        m_sync.tick(t);
        return s;
    }
    m_own.jumpTo(t, now());
    seek(1, 0);
    Step s = seek(-1, 0);
    m_frameTime = m_own.tick(now());
    m_sync.tick(m_frameTime);
    s.changed = true;
    return s;
}
