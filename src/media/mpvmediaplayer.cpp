#include "media/mpvmediaplayer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>

#include <mpv/client.h>

#include "media/midirender.h"
#include "media/mpvplayerview.h"

namespace {

enum ObservedProperty : uint64_t { kEofReached = 1, kTimePos = 2, kDuration = 3 };
// The reply_userdata of a seek, whose refusal comes back as an event.
constexpr uint64_t kSeekReply = 100;
constexpr qint64 kSeekGraceMs = 1500;
// mpv paused after a seek settles up to ~0.19 s before the target (audio decoded up to there).
constexpr double kPausedSettle = 0.3;
// Closer than this to the target mpv stands on it.
constexpr double kOnTarget = 0.05;

// libmpv refuses to start unless the C library's numeric locale is "C", and QApplication sets every
// category from the environment (zh_CN.UTF-8 on our users' desktops). Nothing in the program reads
// or writes numbers through the C library's locale, so the player puts it back.
void useCNumericLocale() {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (!numeric || std::strcmp(numeric, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

const QString kInitFailed = QStringLiteral("无法初始化媒体播放组件。");

QString srtTime(double seconds) {
    const qint64 ms = qint64(std::llround(std::max(seconds, 0.0) * 1000));
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// The cues as an SRT file for mpv's own renderer. A blank line would end a cue early, so an
// empty line inside a text keeps one space.
QByteArray overlaySrt(const QList<OverlayCue>& cues) {
    QString out;
    int number = 0;
    for (const OverlayCue& cue : cues) {
        if (cue.end <= cue.start || cue.text.trimmed().isEmpty()) continue;
        QStringList lines = QString(cue.text).remove(u'\r').split(u'\n');
        for (QString& line : lines)
            if (line.trimmed().isEmpty()) line = QStringLiteral(" ");
        out += QString::number(++number) + u'\n' + srtTime(cue.start) + QStringLiteral(" --> ") +
               srtTime(cue.end) + u'\n' + lines.join(u'\n') + QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

void setOption(mpv_handle* mpv, const char* name, const char* value) {
    mpv_set_option_string(mpv, name, value);
}

}  // namespace

MpvMediaPlayer::MpvMediaPlayer(Mode mode, QWidget* parent, const MpvOptions& options)
    : m_mode(mode), m_options(options) {
    useCNumericLocale();
    m_mpv = mpv_create();
    if (!m_mpv) {
        m_initError = m_error = kInitFailed + QStringLiteral("（libmpv 无法创建播放器）");
        return;
    }
    // A private, quiet instance: no user configuration, scripts, key bindings or on-screen
    // controller; the windows drive it.
    setOption(m_mpv, "config", "no");
    setOption(m_mpv, "load-scripts", "no");
    setOption(m_mpv, "ytdl", "no");
    setOption(m_mpv, "terminal", "no");
    setOption(m_mpv, "input-default-bindings", "no");
    setOption(m_mpv, "input-vo-keyboard", "no");
    setOption(m_mpv, "osc", "no");
    setOption(m_mpv, "idle", "yes");
    // Keep the file open at its end so that play() after the end starts it again and the
    // duration stays readable.
    setOption(m_mpv, "keep-open", "yes");
    setOption(m_mpv, "loop-file", "no");
    // Play on a machine without a working sound device instead of refusing the file.
    setOption(m_mpv, "audio-fallback-to-null", "yes");
    // Exact seeks: people time lines to the hundredth of a second.
    setOption(m_mpv, "hr-seek", "yes");
    // Software decoding only: the videos are small, and probing for GPU decoders only adds noise.
    setOption(m_mpv, "hwdec", "no");
    setOption(m_mpv, "gpu-hwdec-interop", "no");
    // Only the subtitle a window hands over is ever shown: no file beside the media (测试 视频.srt
    // beside 测试 视频.mp4 is not what the user is adjusting), no track inside it, no other
    // file loaded by name.
    setOption(m_mpv, "sub-auto", "no");
    setOption(m_mpv, "sid", "no");
    setOption(m_mpv, "secondary-sid", "no");
    setOption(m_mpv, "audio-file-auto", "no");
    setOption(m_mpv, "cover-art-auto", "no");
    setOption(m_mpv, "volume", "50");
    setOption(m_mpv, "speed", "1");
    if (!m_options.audioOutput.isEmpty()) setOption(m_mpv, "ao", m_options.audioOutput.toUtf8().constData());
    if (mode == Mode::Hidden) {
        setOption(m_mpv, "vo", "null");
        setOption(m_mpv, "vid", "no");
    } else {
        setOption(m_mpv, "vo", "libmpv");
        // Without a render context mpv would give up on the picture for good; video is turned
        // on once the picture's GL context exists.
        setOption(m_mpv, "vid", "no");
    }
    if (const int status = mpv_initialize(m_mpv); status < 0) {
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        m_initError = m_error = kInitFailed + QStringLiteral("（") +
                                QString::fromUtf8(mpv_error_string(status)) + QStringLiteral("）");
        return;
    }
    mpv_observe_property(m_mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    // Every move of the position comes as an event: the media clock anchors there.
    mpv_observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    // The GUI thread does not ask mpv for the length while playing (every frame's media time is
    // clamped to it): a synchronous read waits for mpv's core, which holds it through a seek (up
    // to 0.4 s measured with video at 2×). It is kept from mpv's reports instead.
    mpv_observe_property(m_mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
    // mpv calls this on one of its own threads; the events are fetched on ours. mpv reads an
    // observed property's new value just before it wakes us for it, so the instant of the wake-up
    // is the instant the reported position was true; the queued call to the GUI thread may come
    // much later.
    mpv_set_wakeup_callback(
        m_mpv,
        [](void* self) {
            auto* player = static_cast<MpvMediaPlayer*>(self);
            // CLOCK_MONOTONIC, the scale of the program's clock (SystemClock).
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            player->m_lastWakeup.store(std::chrono::duration<double>(now).count(), std::memory_order_relaxed);
            QMetaObject::invokeMethod(
                player, [player] { player->drainEvents(); }, Qt::QueuedConnection);
        },
        this);

    if (mode == Mode::Visible) m_view = new MpvPlayerView(this, parent);
}

MpvMediaPlayer::~MpvMediaPlayer() {
    // The picture's render context must go before the mpv instance it renders.
    delete m_view.data();
    if (m_mpv) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        mpv_terminate_destroy(m_mpv);
    }
}

QWidget* MpvMediaPlayer::widget() {
    return m_view.data();
}

void MpvMediaPlayer::videoOutputReady() {
    if (m_mpv) mpv_set_property_string(m_mpv, "vid", "auto");
}

bool MpvMediaPlayer::fail(const QString& message) {
    m_error = message;
    return false;
}

QString MpvMediaPlayer::mediaForPath(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = QStringLiteral("无法打开文件：%1").arg(path);
        return {};
    }
    if (!MidiRender::isMidiPath(path)) return path;
    if (!m_midiDir) m_midiDir = std::make_unique<QTemporaryDir>();
    if (!m_midiDir->isValid()) {
        *error = QStringLiteral("无法创建临时文件夹。");
        return {};
    }
    // A new name for every song: mpv may still be reading the previous one.
    static int serial = 0;
    const QString wav = m_midiDir->filePath(QStringLiteral("midi-%1.wav").arg(++serial));
    if (!MidiRender::renderToWav(path, wav, error)) return {};
    return wav;
}

bool MpvMediaPlayer::setUrl(const QString& path) {
    QString error;
    if (!startLoad(path, false, &error)) return fail(error);
    return endLoad(waitForLoad(&error) && playable(&error), error);
}

void MpvMediaPlayer::open(const QString& path) {
    QString error;
    if (!startLoad(path, true, &error)) {
        fail(error);
        Q_EMIT loadFailed(error);
        return;
    }
    // mpv gives up on some streams without a word; the load is given the same time as setUrl's.
    const int serial = ++m_loadSerial;
    QTimer::singleShot(m_options.loadTimeoutMs, this, [this, serial] {
        if (m_asyncLoad && serial == m_loadSerial) {
            m_loadDone = true;
            m_loadError = QStringLiteral("打开文件超时：%1").arg(m_url);
            finishOpen();
        }
    });
}

bool MpvMediaPlayer::startLoad(const QString& path, bool async, QString* error) {
    m_url = path;
    m_error.clear();
    m_asyncLoad = false;
    ++m_loadSerial;
    if (!m_mpv) {
        *error = m_initError;
        return false;
    }
    m_previousMedia.clear();
    if (char* playing = mpv_get_property_string(m_mpv, "path")) {
        m_previousMedia = QString::fromUtf8(playing);
        mpv_free(playing);
    }
    m_loaded = false;
    m_duration = 0;
    m_overlayTrack = -1;  // a new file drops the tracks added to the old one
    settleSeek();
    m_pendingSeek.reset();
    m_stateAtLoad = State::Playing;
    Q_EMIT seekStarted(0);

    const QString media = mediaForPath(path, error);
    if (media.isEmpty()) {
        mpv_command_string(m_mpv, "stop");
        setState(State::Stopped);
        return false;
    }

    // Auto-start: assigning a file starts playing it.
    setPaused(false);
    const QByteArray file = media.toUtf8();
    const char* command[] = {"loadfile", file.constData(), "replace", nullptr};
    m_loading = true;
    m_seenStart = false;
    m_loadDone = false;
    m_loadError.clear();
    if (mpv_command(m_mpv, command) < 0) {
        m_loading = false;
        setState(State::Stopped);
        *error = QStringLiteral("无法打开文件：%1").arg(path);
        return false;
    }
    if (async) {
        m_asyncLoad = true;
        // Nothing plays until the file is there: a media clock must not run meanwhile.
        setState(State::Stopped);
    }
    return true;
}

bool MpvMediaPlayer::endLoad(bool loaded, const QString& error) {
    m_loading = false;
    m_asyncLoad = false;
    if (m_midiDir && m_previousMedia.startsWith(m_midiDir->path())) QFile::remove(m_previousMedia);
    if (!loaded) {
        mpv_command_string(m_mpv, "stop");
        setState(State::Stopped);
        return fail(error);
    }
    m_loaded = true;
    // The length once, now that the file is there; its later changes come as reports.
    mpv_get_property(m_mpv, "duration", MPV_FORMAT_DOUBLE, &m_duration);
    m_hasPicture = videoTrack();
    if (m_view) m_view->showPicture(m_hasPicture);
    loadOverlay();
    setState(State::Playing);
    return true;
}

void MpvMediaPlayer::finishOpen() {
    QString error = m_loadError;
    const bool loaded = error.isEmpty() && playable(&error);
    const std::optional<double> seek = m_pendingSeek;
    const State wanted = m_stateAtLoad;
    m_pendingSeek.reset();
    if (!endLoad(loaded, error)) {
        Q_EMIT loadFailed(error);
        return;
    }
    // What the window asked for while the file was on its way.
    if (wanted == State::Stopped)
        stop();
    else if (wanted == State::Paused)
        pause();
    if (seek) setCurrentPosition(*seek);
    Q_EMIT mediaLoaded(duration());
}

bool MpvMediaPlayer::isSilent() const {
    // With audio-fallback-to-null mpv plays on a null output when no device opens; the output
    // exists only once the audio has started.
    if (!m_mpv || !m_loaded) return false;
    char* output = mpv_get_property_string(m_mpv, "current-ao");
    const bool silent = output && std::strcmp(output, "null") == 0;
    mpv_free(output);
    return silent;
}

void MpvMediaPlayer::showSubtitle(const QList<OverlayCue>& cues) {
    if (cues == m_overlay) return;
    m_overlay = cues;
    loadOverlay();
}

void MpvMediaPlayer::loadOverlay() {
    if (!m_mpv || !m_loaded) return;  // shown once a file is loaded
    if (m_overlayTrack >= 0) {
        const QByteArray id = QByteArray::number(m_overlayTrack);
        const char* remove[] = {"sub-remove", id.constData(), nullptr};
        mpv_command(m_mpv, remove);
        m_overlayTrack = -1;
    }
    if (m_overlay.isEmpty()) return;
    if (!m_overlayDir) m_overlayDir = std::make_unique<QTemporaryDir>();
    if (!m_overlayDir->isValid()) return;
    // A new name each time: mpv may still hold the one before.
    static int serial = 0;
    const QString path = m_overlayDir->filePath(QStringLiteral("overlay-%1.srt").arg(++serial));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(overlaySrt(m_overlay)) < 0) return;
    file.close();
    // sub-add reads the file before it returns, and mpv redraws a paused picture for it too.
    const QByteArray name = QFile::encodeName(path);
    const char* add[] = {"sub-add", name.constData(), "select", "Tonvelle", nullptr};
    if (mpv_command(m_mpv, add) >= 0) {
        int64_t id = -1;
        if (mpv_get_property(m_mpv, "sid", MPV_FORMAT_INT64, &id) >= 0) m_overlayTrack = id;
    }
    // The file stays while mpv may read it again (a seek back in a long one).
    if (!m_overlayFile.isEmpty()) QFile::remove(m_overlayFile);
    m_overlayFile = path;
}

bool MpvMediaPlayer::waitForLoad(QString* error) {
    const QDeadlineTimer deadline(m_options.loadTimeoutMs);
    while (!m_loadDone && !deadline.hasExpired()) {
        const double timeout = std::max<qint64>(deadline.remainingTime(), 1) / 1000.0;
        const mpv_event* event = mpv_wait_event(m_mpv, timeout);
        if (event->event_id != MPV_EVENT_NONE) handleEvent(*event);
    }
    if (!m_loadDone) {
        *error = QStringLiteral("打开文件超时：%1").arg(m_url);
        return false;
    }
    if (!m_loadError.isEmpty()) {
        *error = m_loadError;
        return false;
    }
    return true;
}

bool MpvMediaPlayer::playable(QString* error) const {
    // mpv opens some files that hold nothing it can play (a picture with video off, for one).
    int64_t tracks = 0;
    mpv_get_property(m_mpv, "track-list/count", MPV_FORMAT_INT64, &tracks);
    char* audio = mpv_get_property_string(m_mpv, "current-tracks/audio/id");
    char* video = mpv_get_property_string(m_mpv, "current-tracks/video/id");
    const bool playable = tracks > 0 && (audio || video || m_mode == Mode::Visible);
    mpv_free(audio);
    mpv_free(video);
    if (!playable) {
        *error = QStringLiteral("文件中没有可播放的音频或视频：%1").arg(m_url);
        return false;
    }
    return true;
}

bool MpvMediaPlayer::videoTrack() const {
    int64_t tracks = 0;
    mpv_get_property(m_mpv, "track-list/count", MPV_FORMAT_INT64, &tracks);
    for (int64_t i = 0; i < tracks; ++i) {
        const QByteArray prefix = "track-list/" + QByteArray::number(i) + '/';
        char* type = mpv_get_property_string(m_mpv, (prefix + "type").constData());
        int cover = 0;
        mpv_get_property(m_mpv, (prefix + "albumart").constData(), MPV_FORMAT_FLAG, &cover);
        const bool video = type && std::strcmp(type, "video") == 0 && !cover;
        mpv_free(type);
        if (video) return true;
    }
    return false;
}

void MpvMediaPlayer::drainEvents() {
    if (!m_mpv) return;
    for (;;) {
        const mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        handleEvent(*event);
        if (m_asyncLoad && m_loadDone) finishOpen();
    }
}

void MpvMediaPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
        case MPV_EVENT_START_FILE:
            m_seenStart = true;
            break;
        case MPV_EVENT_FILE_LOADED:
            if (m_loading && m_seenStart) m_loadDone = true;
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            if (end->reason != MPV_END_FILE_REASON_ERROR) break;
            const QString message = QStringLiteral("无法播放文件：%1（%2）")
                                        .arg(m_url, QString::fromUtf8(mpv_error_string(end->error)));
            if (m_loading) {
                // An end of the file that was playing before comes ahead of the new file's start.
                if (m_seenStart) {
                    m_loadDone = true;
                    m_loadError = message;
                }
            } else if (m_loaded) {
                m_loaded = false;
                settleSeek();
                m_error = message;
                setState(State::Stopped);
                Q_EMIT errorOccurred(message);
            }
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            // A seek mpv refused leaves the media where it is, and the position says so.
            if (event.reply_userdata == kSeekReply && event.error < 0) settleSeek();
            break;
        case MPV_EVENT_SEEK:
            // mpv's loop has taken a seek up; from here on its position reads the target.
            if (m_seeksQueued > 0) --m_seeksQueued;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // Only now does time-pos tell the truth after a seek; while paused it still lags. A
            // restart left over from an earlier seek shows a position far from this target.
            if (m_seekTarget && m_state == State::Playing) {
                double position = 0;
                if (mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &position) >= 0 &&
                    position >= *m_seekTarget - 0.1 && position <= *m_seekTarget + 1.0) {
                    settleSeek();
                }
            }
            break;
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            const bool isDouble = property->format == MPV_FORMAT_DOUBLE;
            if (event.reply_userdata == kTimePos && isDouble)
                reportPosition(*static_cast<double*>(property->data));
            if (event.reply_userdata == kDuration && isDouble && !m_loading)
                m_duration = *static_cast<double*>(property->data);
            if (event.reply_userdata == kEofReached && property->format == MPV_FORMAT_FLAG &&
                *static_cast<int*>(property->data) && m_loaded && !m_loading) {
                reachedEnd();
            }
            break;
        }
        default:
            break;
    }
}

void MpvMediaPlayer::reportPosition(double seconds) {
    // Before a seek has restarted playback mpv still gives the old position, and while paused
    // one short of the target: neither is where the media is.
    if (m_state != State::Playing || !m_loaded || m_loading) return;
    if (m_seekTarget) {
        // Should the restart never come (a stream mpv cannot seek in exactly), trust mpv again.
        if (m_sinceSeek.elapsed() < kSeekGraceMs) return;
        settleSeek();
    }
    Q_EMIT positionReported(std::max(seconds, 0.0), m_lastWakeup.load(std::memory_order_relaxed));
}

void MpvMediaPlayer::reachedEnd() {
    // Played to the end: like a stop, the position reads 0 and play() starts over.
    stop();
}

void MpvMediaPlayer::setPaused(bool paused) {
    // Asynchronous like every change asked of mpv while it plays: mpv takes them in order.
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvMediaPlayer::seekTo(double seconds) {
    const QByteArray target = QByteArray::number(seconds, 'f', 6);
    const char* command[] = {"seek", target.constData(), "absolute+exact", nullptr};
    if (mpv_command_async(m_mpv, kSeekReply, command) < 0) return;
    m_seekTarget = seconds;
    ++m_seeksQueued;
    m_sinceSeek.start();
    Q_EMIT seekStarted(seconds);
}

void MpvMediaPlayer::settleSeek() {
    m_seekTarget.reset();
    m_seeksQueued = 0;
}

// Whether the last seek's target is still the truer answer than mpv's own reading.
bool MpvMediaPlayer::targetHolds(double mpvPosition) const {
    if (!m_seekTarget) return false;
    const double target = *m_seekTarget;
    // Accepted but not taken up by mpv's loop yet: mpv still reads where it was. Should mpv never
    // take it up, its own reading is the truth again after the grace.
    if (m_seeksQueued > 0 && m_sinceSeek.elapsed() < kSeekGraceMs) return true;
    // Taken up while playing, mpv reads the target itself until it plays on from there.
    if (m_state == State::Playing) return false;
    // Paused, mpv settles a little short of the target; anywhere else the seek did not land.
    return mpvPosition >= target - kPausedSettle && mpvPosition <= target + kOnTarget;
}

double MpvMediaPlayer::mpvPosition() const {
    // Read from mpv, not from its last report: callers compare it with where mpv is now.
    int eof = 0;
    if (mpv_get_property(m_mpv, "eof-reached", MPV_FORMAT_FLAG, &eof) >= 0 && eof) return 0;
    double position = 0;
    if (mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &position) < 0) return 0;
    return std::max(position, 0.0);
}

void MpvMediaPlayer::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    Q_EMIT stateChanged();
}

bool MpvMediaPlayer::play() {
    if (m_asyncLoad) {
        m_stateAtLoad = State::Playing;
        return true;
    }
    if (!m_mpv || !m_loaded) return fail(QStringLiteral("没有可播放的媒体文件。"));
    // After a seek while paused mpv sits a little before the target; start from the target.
    if (m_seekTarget) {
        if (targetHolds(mpvPosition()))
            seekTo(*m_seekTarget);
        else
            settleSeek();
    }
    setState(State::Playing);
    setPaused(false);
    return true;
}

bool MpvMediaPlayer::pause() {
    if (m_asyncLoad) {
        if (m_stateAtLoad == State::Playing) m_stateAtLoad = State::Paused;
        return true;
    }
    if (!m_mpv || !m_loaded) return fail(QStringLiteral("没有可播放的媒体文件。"));
    if (m_state == State::Playing) {
        setPaused(true);
        setState(State::Paused);
    }
    return true;
}

void MpvMediaPlayer::stop() {
    if (m_asyncLoad) {
        m_stateAtLoad = State::Stopped;
        m_pendingSeek.reset();
        return;
    }
    if (m_mpv && m_loaded) {
        setPaused(true);
        seekTo(0);
    }
    setState(State::Stopped);
}

double MpvMediaPlayer::currentPosition() const {
    if (m_asyncLoad) return m_pendingSeek.value_or(0);
    if (!m_mpv || !m_loaded) return 0;
    // Until mpv's loop takes a seek up the target is the answer whatever mpv reads, and asking
    // would wait for mpv's core, busy with the seek (some 200 ms with video).
    if (m_seekTarget && m_seeksQueued > 0 && m_sinceSeek.elapsed() < kSeekGraceMs) return *m_seekTarget;
    const double position = mpvPosition();
    return targetHolds(position) ? *m_seekTarget : position;
}

void MpvMediaPlayer::setCurrentPosition(double seconds) {
    if (m_asyncLoad) {
        m_pendingSeek = std::max(seconds, 0.0);
        Q_EMIT seekStarted(*m_pendingSeek);
        return;
    }
    if (!m_mpv || !m_loaded) return;
    // mpv counts a negative absolute seek from the end of the file; callers mean the start.
    const double length = duration();
    seekTo(std::clamp(seconds, 0.0, length > 0 ? length : std::max(seconds, 0.0)));
}

void MpvMediaPlayer::setRate(double rate) {
    if (rate <= 0) return;
    m_rate = rate;
    if (m_mpv) mpv_set_property_async(m_mpv, 0, "speed", MPV_FORMAT_DOUBLE, &rate);
    Q_EMIT rateChanged(rate);
}

void MpvMediaPlayer::setVolume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
    double value = m_volume;
    if (m_mpv) mpv_set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

double MpvMediaPlayer::duration() const {
    if (!m_mpv || !m_loaded) return 0;
    return m_duration;
}

// The entry point the factory looks up once it has loaded this library (see mpvfactory.cpp).
extern "C" Q_DECL_EXPORT MediaPlayer* tonvelle_createMpvPlayer(int mode, QWidget* parent,
                                                               const MpvOptions* options) {
    return new MpvMediaPlayer(static_cast<MediaPlayer::Mode>(mode), parent, *options);
}
