/*
 * Simulates playback for window tests by changing fields and emitting signals synchronously. A
 * load started by open either ends inside that call or, while loads are held, stays pending; play,
 * pause and stop then alter only m_stateAtLoad, which deliverLoad applies if the load succeeds.
 * Playback orders are logged before any failure check, so refused ones show up in the log too.
 */
#include "fakemediaplayer.h"

#include <QWidget>

FakeMediaPlayer::FakeMediaPlayer(Mode mode, QWidget* parent) : m_mode(mode) {
    // A stand-in for the picture and buttons, so windows can place the visible form.
    if (mode == Mode::Visible) m_widget = new QWidget(parent);
}

FakeMediaPlayer::~FakeMediaPlayer() {
    // The QPointer reads null once a parent widget has deleted the child, so this never deletes it
    // twice.
    delete m_widget.data();
}

bool FakeMediaPlayer::setUrl(const QString& path) {
    m_calls << QStringLiteral("setUrl ") + path;
    m_url = path;
    // On failure the new path is kept, but the position stays as it was and no seekStarted goes
    // out.
    if (!m_loadFailure.isEmpty()) {
        m_error = m_loadFailure;
        setState(State::Stopped);
        return false;
    }
    m_error.clear();
    m_position = 0;
    Q_EMIT seekStarted(0);
    setState(State::Playing);  // auto-start, like the real player
    return true;
}

void FakeMediaPlayer::open(const QString& path) {
    m_calls << QStringLiteral("open ") + path;
    m_url = path;
    m_error.clear();
    m_loading = true;
    m_stateAtLoad = State::Playing;
    m_position = 0;
    Q_EMIT seekStarted(0);
    setState(State::Stopped);  // nothing plays until the file is there
    // Without holding, mediaLoaded or loadFailed fires before open returns, so listeners must be
    // connected beforehand.
    if (!m_holdLoads) deliverLoad();
}

void FakeMediaPlayer::deliverLoad() {
    if (!m_loading) return;
    // Cleared before the signals, so a slot that calls play or pause acts on the player itself,
    // not on the finished load.
    m_loading = false;
    if (!m_loadFailure.isEmpty()) {
        m_error = m_loadFailure;
        setState(State::Stopped);
        Q_EMIT loadFailed(m_error);
        return;
    }
    setState(m_stateAtLoad);
    Q_EMIT mediaLoaded(m_duration);
}

bool FakeMediaPlayer::play() {
    m_calls << QStringLiteral("play");
    if (m_loading) {
        m_stateAtLoad = State::Playing;
        return true;
    }
    if (!m_playFailure.isEmpty()) {
        m_error = m_playFailure;
        return false;
    }
    if (m_position < 0) m_position = 0;
    setState(State::Playing);
    return true;
}

bool FakeMediaPlayer::pause() {
    m_calls << QStringLiteral("pause");
    if (m_loading) {
        // Only a pending Playing turns into Paused: open, stop, pause still ends Stopped after the
        // load.
        if (m_stateAtLoad == State::Playing) m_stateAtLoad = State::Paused;
        return true;
    }
    if (!m_playFailure.isEmpty()) {
        m_error = m_playFailure;
        return false;
    }
    if (m_state == State::Playing) setState(State::Paused);
    return true;
}

void FakeMediaPlayer::stop() {
    m_calls << QStringLiteral("stop");
    m_position = 0;
    Q_EMIT seekStarted(0);
    if (m_loading) {
        m_stateAtLoad = State::Stopped;
        return;
    }
    setState(State::Stopped);
}

void FakeMediaPlayer::setCurrentPosition(double seconds) {
    m_calls << QStringLiteral("seek ") + QString::number(seconds);
    setPosition(seconds);
}

void FakeMediaPlayer::setPosition(double seconds) {
    m_position = seconds;
    Q_EMIT seekStarted(seconds);
}

void FakeMediaPlayer::report(double seconds, double at) {
    m_position = seconds;
    Q_EMIT positionReported(seconds, at);
}

void FakeMediaPlayer::setRate(double rate) {
    m_calls << QStringLiteral("rate ") + QString::number(rate);
    m_rate = rate;
    Q_EMIT rateChanged(rate);
}

void FakeMediaPlayer::setVolume(int volume) {
    m_calls << QStringLiteral("volume ") + QString::number(volume);
    m_volume = volume;
}

void FakeMediaPlayer::showSubtitle(const QList<OverlayCue>& cues) {
    m_subtitle = cues;
}

QString FakeMediaPlayer::subtitleAt(double seconds) const {
    QStringList shown;
    // The end is exclusive: with cues 1–2 and 2–3, second 2 shows just the latter. Overlapping
    // cues are joined in list order, one per line.
    for (const OverlayCue& cue : m_subtitle)
        if (seconds >= cue.start && seconds < cue.end) shown << cue.text;
    return shown.join(u'\n');
}

void FakeMediaPlayer::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    Q_EMIT stateChanged();
}

void FakeMediaPlayer::failWhilePlaying(const QString& message) {
    // Set before the state changes, so a stateChanged slot can already read the message.
    m_error = message;
    setState(State::Stopped);
    Q_EMIT errorOccurred(message);
}

std::unique_ptr<MediaPlayer> FakeMediaPlayerFactory::create(MediaPlayer::Mode mode, QWidget* parent) {
    auto player = std::make_unique<FakeMediaPlayer>(mode, parent);
    player->setDuration(m_duration);
    m_created << QPointer<FakeMediaPlayer>(player.get());
    return player;
}
