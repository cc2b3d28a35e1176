#include "app/frmoptionscalibration.h"

#include <QDir>
#include <QTimer>
#include <QWidget>

#include "uikit/services/clock.h"
#include "uikit/services/keystate.h"
#include "uikit/services/mediaclock.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/services.h"

namespace {

// The run ends this long after the last beat: a tap half a beat late still counts.
constexpr double kAfterLastBeat = 0.7;
// And, whatever the player does, this long after the track should have ended.
constexpr double kGiveUpAfter = 5.0;

}  // namespace

KeyCalibrationRun::KeyCalibrationRun(Services& services, QWidget* window)
    : QObject(window),
      m_services(services),
      m_window(window),
      m_wav(QDir::temp().filePath(QStringLiteral("tonvelle-clicks-XXXXXX.wav"))),
      m_hotKeys(services.keys, services.clock) {
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerCalibration"));
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &KeyCalibrationRun::tick);
}

KeyCalibrationRun::~KeyCalibrationRun() {
    delete m_stampKeys.data();
    if (m_player) m_player->stop();
}

bool KeyCalibrationRun::start(QString* error) {
    const QByteArray wav = TapCalibration::clickTrackWav(m_track);
    if (!m_wav.open() || m_wav.write(wav) != wav.size() || !m_wav.flush()) {
        *error = m_wav.errorString();
        return false;
    }
    m_player = m_services.media.create(MediaPlayer::Mode::Hidden, m_window);
    m_player->setObjectName(QStringLiteral("MediaPlayerCalibration"));
    m_clock = std::make_unique<MediaClock>(*m_player, m_services.clock);
    connect(m_player.get(), &MediaPlayer::errorOccurred, this, &KeyCalibrationRun::finish);
    // F9 wherever the focus is; Space and Enter anywhere in the window but its text boxes, and
    // never as a click of the focused button.
    m_hotKeys.start();
    m_stampKeys = new Timing::StampKeys(m_window, m_services.keys, m_services.clock);
    m_stampKeys->setStampKeys([this](double at) { tap(at); });
    if (!m_player->setUrl(m_wav.fileName())) {
        *error = m_player->errorString();
        return false;
    }
    m_startedAt = m_services.clock.monotonicSeconds();
    m_timer->start();
    return true;
}

QString KeyCalibrationRun::tapKeys(const KeyState& keys) {
    return keys.hotKeys().inWords({Timing::StampAction::Start, Timing::StampAction::Next});
}

int KeyCalibrationRun::beatsPlayed() const {
    const double now = m_clock ? m_clock->now() : 0;
    int beats = 0;
    while (beats < m_track.beats && m_track.beatTime(beats) <= now)
        ++beats;
    return beats;
}

void KeyCalibrationRun::tap(double at) {
    if (m_finished) return;
    m_taps << m_clock->mediaTimeAt(at);
    Q_EMIT progressed();
}

void KeyCalibrationRun::tick() {
    if (m_finished) return;
    if (m_player->isSilent()) {
        m_noSound = true;
        return finish();
    }
    for (const Timing::HotKeyPress& press : m_hotKeys.poll())
        if (press.key == KeyState::Key::F9) tap(press.at);
    const bool trackOver = m_clock->now() >= m_track.beatTime(m_track.beats - 1) + kAfterLastBeat;
    // Played to its end before that (a player that ran fast), or never started at all.
    const bool playerGone = m_player->state() == MediaPlayer::State::Stopped;
    const bool tooLong = m_services.clock.monotonicSeconds() - m_startedAt > m_track.length() + kGiveUpAfter;
    if (trackOver || playerGone || tooLong) return finish();
    Q_EMIT progressed();
}

void KeyCalibrationRun::finish() {
    if (m_finished) return;
    m_finished = true;
    m_timer->stop();
    delete m_stampKeys.data();
    m_player->stop();
    Q_EMIT finished(TapCalibration::readTaps(m_track, m_taps));
}
