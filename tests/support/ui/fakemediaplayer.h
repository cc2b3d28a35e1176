#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "uikit/services/mediaplayer.h"

// A media player for window tests: nothing plays, the test moves the position and the state and
// reads back what the window asked for. Calls are logged as "setUrl <path>", "open <path>",
// "play", "pause", "stop", "seek <seconds>", "rate <factor>", "volume <n>".
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
  public:
    explicit FakeMediaPlayer(Mode mode = Mode::Hidden, QWidget* parent = nullptr);
    ~FakeMediaPlayer() override;

    bool setUrl(const QString& path) override;
    // Loads at once unless holdLoads is on; then the load waits for deliverLoad.
    void open(const QString& path) override;
    QString url() const override { return m_url; }
    bool play() override;
    bool pause() override;
    void stop() override;
    State state() const override { return m_state; }
    double currentPosition() const override { return m_position; }
    void setCurrentPosition(double seconds) override;
    double rate() const override { return m_rate; }
    void setRate(double rate) override;
    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    double duration() const override { return m_duration; }
    QString errorString() const override { return m_error; }
    bool isSilent() const override { return m_silent; }
    // As on a machine without a sound device.
    void setSilent(bool silent) { m_silent = silent; }
    QWidget* widget() override { return m_widget.data(); }
    // Not logged in calls(), the log of playback calls: windows send the subtitle after every
    // change. What is shown reads back from subtitle() and subtitleAt().
    void showSubtitle(const QList<OverlayCue>& cues) override;
    const QList<OverlayCue>& subtitle() const { return m_subtitle; }
    // The text the picture shows at seconds, as the real player draws it ("" for none).
    QString subtitleAt(double seconds) const;

    Mode mode() const { return m_mode; }

    // Set by the test. The position and state change without a log entry; setState emits
    // stateChanged as the real player does. A position set here holds still for a media clock
    // (seekStarted) until the test reports it moving.
    void setPosition(double seconds);
    // The player's report that the media was at seconds at monotonic instant at, as the real one
    // gives each time its position moves; the position reads seconds from now on.
    void report(double seconds, double at);
    void setState(State state);
    void setDuration(double seconds) { m_duration = seconds; }
    // The next setUrl calls fail with this message (an empty one: they succeed again).
    void setLoadFailure(const QString& message) { m_loadFailure = message; }
    // From now on open() only starts a load: the test ends it with deliverLoad(), as the real
    // player's events would (loaded, or failed with the load failure set). Meanwhile play, pause,
    // stop and seeks are logged and remembered for the load, as the real player does.
    void setHoldLoads(bool hold) { m_holdLoads = hold; }
    bool isLoading() const { return m_loading; }
    void deliverLoad();
    // play() and pause() fail with this message while it is set.
    void setPlayFailure(const QString& message) { m_playFailure = message; }
    // Makes the player report a broken stream, as the real one does after a good load.
    void failWhilePlaying(const QString& message);

    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

  private:
    Mode m_mode;
    QPointer<QWidget> m_widget;
    QString m_url;
    QString m_error;
    QString m_loadFailure;
    QString m_playFailure;
    State m_state = State::Stopped;
    double m_position = 0;
    double m_duration = 0;
    double m_rate = 1;
    int m_volume = 50;
    QStringList m_calls;
    bool m_silent = false;
    QList<OverlayCue> m_subtitle;
    bool m_holdLoads = false;
    bool m_loading = false;
    State m_stateAtLoad = State::Playing;
};

// Hands out FakeMediaPlayers and keeps track of them for the test.
class FakeMediaPlayerFactory : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override;

    // Every player made so far that still exists (a destroyed one reads as nullptr).
    QList<QPointer<FakeMediaPlayer>> created() const { return m_created; }
    // The player made last, or nullptr.
    FakeMediaPlayer* last() const { return m_created.isEmpty() ? nullptr : m_created.constLast().data(); }
    // Every new player starts with this duration (a window usually reads it after a load).
    void setDuration(double seconds) { m_duration = seconds; }

  private:
    QList<QPointer<FakeMediaPlayer>> m_created;
    double m_duration = 0;
};
