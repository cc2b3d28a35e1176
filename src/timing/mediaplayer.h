#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

// One line of the subtitle a window works on, as the player draws it over the picture: shown
// while the media is at start or later and before end (seconds). Lines of a multi-line text are
// separated by "\n".
struct OverlayCue {
    double start = 0;
    double end = 0;
    QString text;
    friend bool operator==(const OverlayCue&, const OverlayCue&) = default;
};

// The one media player every window that plays a song or video embeds. Times are seconds,
// counted from the start of the media. All calls come from the GUI thread.
//
// Every instance starts with auto-start on (setUrl begins playback), rate 1, volume 50 and
// play count 1. Failures to load or play return false and leave a message in errorString();
// failures of seeks are ignored, as callers expect.
class MediaPlayer : public QObject {
    Q_OBJECT
  public:
    enum class Mode {
        Visible,  // picture (for video) with the component's own play/pause/stop, seek bar and time
        Hidden,   // sound only
    };
    enum class State { Stopped, Paused, Playing };

    using QObject::QObject;
    ~MediaPlayer() override = default;

    // Loads a file and starts playing it, waiting for the load. false: it cannot be loaded or
    // played.
    virtual bool setUrl(const QString& path) = 0;
    // Loads a file and starts playing it without waiting: the outcome comes as exactly one
    // mediaLoaded or loadFailed, possibly before open returns. Until then play, pause, stop and
    // seeks are remembered and take effect once the media is loaded; duration reads 0. This base
    // form loads through setUrl (players that load at once); the real player answers from its
    // own events.
    virtual void open(const QString& path);
    // The path last assigned.
    virtual QString url() const = 0;

    virtual bool play() = 0;
    virtual bool pause() = 0;
    // Pause and return to the start: the position reads 0 afterwards.
    virtual void stop() = 0;
    virtual State state() const = 0;

    // The playback position. It reads 0 after stop() and at the end of the media. A position
    // below 0 means the start.
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;

    // Speed factor (0.5, 0.6, 0.8, 1, 2, 4); holds until set again. The pitch is kept.
    virtual double rate() const = 0;
    virtual void setRate(double rate) = 0;

    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;

    // Length of the loaded media; 0 when nothing is loaded.
    virtual double duration() const = 0;

    virtual QString errorString() const = 0;

    // Whether the sound goes nowhere: no working sound device was found and the media plays on
    // without one (false until the player knows, shortly after playback starts).
    virtual bool isSilent() const = 0;

    // The visible form (picture and controls) to place in a window; nullptr in Hidden mode.
    virtual QWidget* widget() = 0;

    // The subtitle drawn over the picture, by the player's own subtitle renderer, in place of
    // whatever it showed before; it stays across setUrl, and an empty list shows nothing. The
    // player never shows a subtitle by itself: not the files beside the media, not the media's
    // own subtitle tracks. A window calls this again after each mark or edit; the picture shows
    // the change within 100 ms. A text to show whatever the time is one cue from 0 to
    // kOverlayForever.
    virtual void showSubtitle(const QList<OverlayCue>& cues) = 0;
    static constexpr double kOverlayForever = 360000;  // 100 hours

  Q_SIGNALS:
    // The file given to open is loaded and playing (or paused or stopped, as asked meanwhile);
    // its length is known.
    void mediaLoaded(double duration);
    // The file given to open cannot be loaded or played; message as errorString() then reads.
    void loadFailed(const QString& message);
    // Playback started, paused, stopped, or reached the end.
    void stateChanged();
    // Playback failed after a successful load (a broken stream, for example).
    void errorOccurred(const QString& message);

    // What a media clock (MediaClock) is built from. Instants are monotonic seconds on the
    // program's clock (Clock::monotonicSeconds(), CLOCK_MONOTONIC in the program).
    //
    // While playing, the player's own reading of the position each time it moves: the media was
    // at seconds at the instant at. Nothing is reported while a seek is under way, nor the stale
    // positions a player gives before it has really moved on from a seek.
    void positionReported(double seconds, double at);
    // A new position was asked for (a seek, a new file from 0). Playback, if any, resumes from
    // there only once positionReported says the position moves again.
    void seekStarted(double seconds);
    // The speed factor changed (setRate).
    void rateChanged(double rate);
};
