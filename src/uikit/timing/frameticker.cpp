/*
 * Gives a window one stream of frames from two sources, a repeating timer and coalesced single
 * shots, which both end in deliver(). follow() alone starts and stops the timer, from the player's
 * state, the window's visibility and the free-running and halted flags, so whatever changes one of
 * these calls it afterwards. deliver() reads the clock once and emits frame(); mediaTime() then
 * repeats that reading until the next frame.
 */
#include "uikit/timing/frameticker.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kFallbackHz = 60;

}  // namespace

FrameTicker* FrameTicker::of(QWidget* window, MediaPlayer& player, const MediaClock& clock) {
    QWidget* top = window->window();
    if (FrameTicker* t = find(top)) return t;
    return new FrameTicker(top, player, clock);
}

FrameTicker* FrameTicker::find(const QWidget* window) {
    // The name is the one the constructor sets; without it the lookup fails and of() would make a
    // second ticker for the window.
    return window->window()->findChild<FrameTicker*>(QStringLiteral("FrameTicker"),
                                                     Qt::FindDirectChildrenOnly);
}

FrameTicker::FrameTicker(QWidget* window, MediaPlayer& player, const MediaClock& clock)
    : QObject(window), m_window(window), m_player(&player), m_clock(&clock), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("FrameTicker"));
    m_timer->setObjectName(QStringLiteral("FrameTimer"));
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &FrameTicker::deliver);
    connect(&player, &MediaPlayer::stateChanged, this, [this] {
        follow();
        requestFrame();
    });
    // A seek while paused moves what the window shows too. The window's clock hears of the seek
    // before we do (it was connected first), so the frame reads the new position.
    connect(&player, &MediaPlayer::seekStarted, this, &FrameTicker::requestFrame);
    window->installEventFilter(this);
    follow();
}

double FrameTicker::mediaTime() const {
    if (m_given || !m_clock) return m_time;
    return m_clock->now();
}

bool FrameTicker::isRunning() const {
    return m_timer->isActive();
}

int FrameTicker::intervalMs() const {
    const QScreen* on = m_window->screen();
    const double hz = on && on->refreshRate() > 1 ? on->refreshRate() : kFallbackHz;
    // 60 Hz gives 1000 / 60 = 16.67, so 17 ms; 144 Hz gives 7 ms. A rate of 1 or below counts as
    // unknown and falls back to 60.
    return std::clamp(int(std::lround(1000 / hz)), 4, 50);
}

void FrameTicker::setFreeRunning(bool on) {
    m_free = on;
    follow();
}

void FrameTicker::halt() {
    m_halted = true;
    // A single shot already queued finds this false and gives no frame.
    m_pending = false;
    follow();
}

void FrameTicker::resume() {
    m_halted = false;
    follow();
    requestFrame();
}

void FrameTicker::requestFrame() {
    if (m_halted || m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending) deliver();
    });
}

void FrameTicker::follow() {
    const bool playing = m_player && m_player->state() == MediaPlayer::State::Playing;
    const bool seen = m_window->isVisible() && !m_window->isMinimized();
    const bool run = !m_halted && seen && (playing || m_free);
    if (!run) {
        m_timer->stop();
        return;
    }
    // Read again at every start and state change: the window may have moved to another screen.
    const int interval = intervalMs();
    // start() on a running timer would begin its wait anew, so a running one is touched only when
    // the interval differs.
    if (!m_timer->isActive())
        m_timer->start(interval);
    else if (m_timer->interval() != interval)
        m_timer->setInterval(interval);
}

void FrameTicker::deliver() {
    // Cleared before the signal, so a slot that calls requestFrame() gets a further frame instead
    // of being ignored.
    m_pending = false;
    if (m_halted) return;
    m_time = m_clock ? m_clock->now() : 0;
    m_given = true;
    Q_EMIT frame(m_time);
}

bool FrameTicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
            case QEvent::Show:
                follow();
                requestFrame();
                break;
            case QEvent::Hide:
            case QEvent::WindowStateChange:
                follow();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}
