#include "timing/mediaclock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "timing/clock.h"

namespace {

// A report this close to the held position is the player repeating where it stands, not the
// media moving: the clock stays held.
constexpr double kStill = 0.0005;
// A report further than this from the extrapolation is a jump (a seek the clock was not told
// of, a loop), not the jitter of the player's steps: it is taken as it is.
constexpr double kJump = 0.3;
// Without a report for this long (in media seconds) the player has stalled; the clock waits
// for it rather than running on alone.
constexpr double kLongestGuess = 0.25;

}  // namespace

MediaClock::MediaClock(MediaPlayer& player, const Clock& clock, QObject* parent)
    : QObject(parent), m_player(player), m_clock(clock), m_rate(player.rate()) {
    hold(player.currentPosition());
    connect(&player, &MediaPlayer::stateChanged, this, &MediaClock::onStateChanged);
    connect(&player, &MediaPlayer::positionReported, this, &MediaClock::onReport);
    connect(&player, &MediaPlayer::seekStarted, this, [this](double seconds) { hold(seconds); });
    connect(&player, &MediaPlayer::rateChanged, this, &MediaClock::onRateChanged);
}

double MediaClock::now() const {
    return mediaTimeAt(m_clock.monotonicSeconds());
}

double MediaClock::clampToMedia(double seconds) const {
    const double length = m_player.duration();
    if (length > 0) seconds = std::min(seconds, length);
    return std::max(seconds, 0.0);
}

void MediaClock::hold(double seconds) {
    m_running = false;
    m_held = clampToMedia(seconds);
}

double MediaClock::extrapolate(double at) const {
    const double elapsed = std::min((at - m_anchorAt) * m_rate, kLongestGuess * std::max(m_rate, 1.0));
    double t = m_anchorPos + elapsed;
    if (at >= m_floorAt) t = std::max(t, m_floorPos);
    // The run began at the held position: an instant in the start gap reads as that.
    return std::max(t, m_held);
}

double MediaClock::mediaTimeAt(double at) const {
    if (!m_running) return m_held;
    m_lastAskedAt = std::max(m_lastAskedAt, at);
    return clampToMedia(extrapolate(at));
}

void MediaClock::onStateChanged() {
    switch (m_player.state()) {
        case MediaPlayer::State::Playing:
            // Held until the first report that moves.
            break;
        case MediaPlayer::State::Paused:
            if (m_running) hold(mediaTimeAt(m_clock.monotonicSeconds()));
            break;
        case MediaPlayer::State::Stopped:
            // Stopped, or played to the end: the player stands at the start again.
            hold(m_player.currentPosition());
            break;
    }
}

void MediaClock::onReport(double seconds, double at) {
    if (m_player.state() != MediaPlayer::State::Playing) return;
    if (!m_running) {
        if (std::abs(seconds - m_held) < kStill) return;
        m_running = true;
        m_held = std::min(m_held, seconds);
        m_anchorPos = seconds;
        m_anchorAt = at;
        m_floorPos = 0;
        m_floorAt = -std::numeric_limits<double>::infinity();
        return;
    }
    const double latest = std::max(at, m_lastAskedAt);
    const double before = extrapolate(latest);
    const double expected = extrapolate(at);
    m_anchorPos = seconds;
    m_anchorAt = at;
    if (std::abs(seconds - expected) > kJump) {
        m_held = std::min(m_held, seconds);
        m_floorAt = -std::numeric_limits<double>::infinity();
        m_floorPos = 0;
        return;
    }
    // A report a little behind the extrapolation: the clock waits for it to catch up rather
    // than take back what it has already said.
    m_floorAt = latest;
    m_floorPos = before;
}

void MediaClock::onRateChanged(double rate) {
    if (rate <= 0) return;
    if (m_running) {
        const double at = m_clock.monotonicSeconds();
        const double position = clampToMedia(extrapolate(at));
        m_anchorPos = position;
        m_anchorAt = at;
        m_floorPos = position;
        m_floorAt = at;
    }
    m_rate = rate;
}

namespace Timing {

double markTime(const MediaClock& clock, double pressAt, int latencyMs) {
    // The user pressed latencyMs after the moment they meant, in real time: the media then stood
    // where the clock puts that earlier instant (at any speed).
    return std::max(0.0, clock.mediaTimeAt(pressAt - latencyMs / 1000.0));
}

}  // namespace Timing
