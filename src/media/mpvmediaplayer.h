#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <optional>

#include "media/mpvoptions.h"
#include "uikit/services/mediaplayer.h"

struct mpv_handle;
struct mpv_event;
class MpvPlayerView;

// The media player on libmpv. mpv runs its own threads; its events are fetched on the GUI
// thread through a queued call, so every member is touched by the GUI thread only.
class MpvMediaPlayer : public MediaPlayer {
    Q_OBJECT
  public:
    MpvMediaPlayer(Mode mode, QWidget* parent, const MpvOptions& options = {});
    ~MpvMediaPlayer() override;

    bool setUrl(const QString& path) override;
    void open(const QString& path) override;
    QString url() const override { return m_url; }
    bool play() override;
    bool pause() override;
    void stop() override;
    State state() const override { return m_state; }
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    double rate() const override { return m_rate; }
    void setRate(double rate) override;
    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    double duration() const override;
    QString errorString() const override { return m_error; }
    bool isSilent() const override;
    QWidget* widget() override;
    void showSubtitle(const QList<OverlayCue>& cues) override;

    // For the visible form: the render context lives with the picture's GL context.
    mpv_handle* handle() const { return m_mpv; }
    // Called by the picture once its GL context and mpv render context exist.
    void videoOutputReady();
    // Whether the loaded media has a picture to show (a video track that is not a song's cover);
    // true while nothing is loaded, so that the picture's GL context is made before a video comes.
    bool hasPicture() const { return m_hasPicture; }

  private:
    void drainEvents();
    void handleEvent(const mpv_event& event);
    bool waitForLoad(QString* error);
    // The half of a load both forms share: the file handed to mpv. async: open's form.
    bool startLoad(const QString& path, bool async, QString* error);
    bool playable(QString* error) const;
    bool videoTrack() const;
    // The load is over (loaded: playable); false with the message when it failed.
    bool endLoad(bool loaded, const QString& error);
    void finishOpen();
    void setPaused(bool paused);
    void seekTo(double seconds);
    void settleSeek();
    bool targetHolds(double mpvPosition) const;
    double mpvPosition() const;
    void setState(State state);
    void reachedEnd();
    void reportPosition(double seconds);
    bool fail(const QString& message);
    QString mediaForPath(const QString& path, QString* error);
    void loadOverlay();

    Mode m_mode;
    MpvOptions m_options;
    mpv_handle* m_mpv = nullptr;
    QPointer<MpvPlayerView> m_view;
    std::unique_ptr<QTemporaryDir> m_midiDir;
    // The subtitle over the picture: a private SRT file of ours, the one subtitle track mpv has.
    QList<OverlayCue> m_overlay;
    std::unique_ptr<QTemporaryDir> m_overlayDir;
    qint64 m_overlayTrack = -1;  // mpv's id of that track; -1 while none is loaded
    QString m_overlayFile;

    QString m_url;
    QString m_error;
    QString m_initError;  // why mpv could not start; kept for every later call
    State m_state = State::Stopped;
    bool m_loaded = false;
    bool m_hasPicture = true;
    // mpv's length as it last reported it.
    double m_duration = 0;
    double m_rate = 1.0;
    int m_volume = 50;
    // The last seek mpv accepted, until playback has restarted from it. mpv reads its old
    // position until its loop takes a seek up, and while paused after one it settles a little
    // before the target; the target is the answer only while mpv confirms either (see
    // targetHolds).
    std::optional<double> m_seekTarget;
    // Seeks mpv has accepted but not yet announced as started (its SEEK event); it merges seeks
    // that queue up, so this may stay above zero until the target is settled.
    int m_seeksQueued = 0;
    QElapsedTimer m_sinceSeek;
    bool m_waitingForRestart = false;
    bool m_loading = false;
    bool m_loadDone = false;
    QString m_loadError;
    bool m_seenStart = false;
    // open's load is under way: play/pause/stop/seeks go into stateAtLoad and pendingSeek.
    bool m_asyncLoad = false;
    int m_loadSerial = 0;  // tells a stale load timeout from the current load's
    State m_stateAtLoad = State::Playing;
    std::optional<double> m_pendingSeek;
    QString m_previousMedia;  // the file mpv held before this load (a rendered MIDI goes then)
    // When mpv last woke us (set on mpv's thread): the instant of the events it queued.
    std::atomic<double> m_lastWakeup{0};
};
