#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTemporaryFile>
#include <memory>

#include "common/tapcalibration.h"
#include "uikit/timing/stampkeys.h"

class KeyState;
class MediaClock;
class MediaPlayer;
class QTimer;
class QWidget;
struct Services;

// One run of the key-latency calibration of the options window: the click track plays in a
// hidden player, and every tap (F9 anywhere, Space or Enter in the window) is placed in media
// time by the media clock at the instant of the press, exactly as a timing window places a mark
// but without the compensation, which is what is being measured.
class KeyCalibrationRun : public QObject {
    Q_OBJECT
  public:
    KeyCalibrationRun(Services& services, QWidget* window);
    ~KeyCalibrationRun() override;

    // Writes the track and starts it; false (with the player's reason) when it cannot play.
    bool start(QString* error);
    const TapCalibration::ClickTrack& track() const { return m_track; }
    int taps() const { return int(m_taps.size()); }
    // The run ended because the beats could not be heard: no sound device.
    bool noSound() const { return m_noSound; }
    // Beats heard so far.
    int beatsPlayed() const;
    // The keys that tap, in words ("F9、空格或回车"): those of 本句开始 and 下一句 in force.
    static QString tapKeys(const KeyState& keys);
    // The track as written, for tests.
    QString trackPath() const { return m_wav.fileName(); }

  public Q_SLOTS:
    // Every 50 ms: the F9 presses since the last tick, and whether the track is over.
    void tick();

  Q_SIGNALS:
    void progressed();
    // The track is over; the run may be deleted from here on.
    void finished(const TapCalibration::Reading& reading);

  private:
    void tap(double at);
    void finish();

    Services& m_services;
    QWidget* m_window;
    TapCalibration::ClickTrack m_track;
    QTemporaryFile m_wav;
    std::unique_ptr<MediaPlayer> m_player;
    std::unique_ptr<MediaClock> m_clock;  // after m_player: goes first
    Timing::HotKeyPoller m_hotKeys;
    QPointer<Timing::StampKeys> m_stampKeys;  // a child of the window, there only while running
    QTimer* m_timer = nullptr;
    QList<double> m_taps;  // media seconds
    double m_startedAt = 0;
    bool m_finished = false;
    bool m_noSound = false;
};
