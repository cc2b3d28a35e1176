#pragma once

#include "app/services/mediaplayer.h"

// A player that plays nothing: every file is refused. Stands in where no media back end is
// available, so background music stays silent exactly as for a file that cannot be played.
class SilentMediaPlayer : public MediaPlayer {
    Q_OBJECT
  public:
    using MediaPlayer::MediaPlayer;

    bool setUrl(const QString& path) override {
        m_url = path;
        return false;
    }
    QString url() const override { return m_url; }
    bool play() override { return false; }
    bool pause() override { return false; }
    void stop() override {}
    State state() const override { return State::Stopped; }
    double currentPosition() const override { return 0; }
    void setCurrentPosition(double) override {}
    double rate() const override { return m_rate; }
    void setRate(double rate) override { m_rate = rate; }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override { m_volume = volume; }
    double duration() const override { return 0; }
    QString errorString() const override { return QStringLiteral("no media back end"); }
    QWidget* widget() override { return nullptr; }

  protected:
    QString m_url;
    double m_rate = 1;
    int m_volume = 50;
};

class SilentMediaPlayerFactory : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget* parent) override {
        return std::make_unique<SilentMediaPlayer>(parent);
    }
};
