#pragma once

#include "uikit/services/mediaplayer.h"

// A player that refuses every file with a fixed reason. Stands in when the player library cannot
// be loaded, so the windows report it as they report any file that cannot be played.
class RefusingMediaPlayer : public MediaPlayer {
    Q_OBJECT
  public:
    explicit RefusingMediaPlayer(QString reason, QObject* parent = nullptr)
        : MediaPlayer(parent), m_reason(std::move(reason)) {}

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
    void setRate(double rate) override {
        m_rate = rate;
        Q_EMIT rateChanged(rate);
    }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override { m_volume = volume; }
    double duration() const override { return 0; }
    QString errorString() const override { return m_reason; }
    bool isSilent() const override { return false; }  // nothing plays at all
    QWidget* widget() override { return nullptr; }
    // Nothing ever plays, so there is no picture to draw on.
    void showSubtitle(const QList<OverlayCue>&) override {}

  protected:
    QString m_reason;
    QString m_url;
    double m_rate = 1;
    int m_volume = 50;
};
