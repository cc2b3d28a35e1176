#pragma once

#include <QObject>

#include "timing/mediaplayer.h"

class Clock;

// The media time at a monotonic instant, for every mark, time label and lyric change.
//
// A player's position moves in steps (every 40-50 ms with audio, one frame with video), so
// reading it at a key press is up to a step old. The clock takes the player's reports of its
// position instead and answers "where was the media at instant t" as the last report plus the
// time since it times the speed. It is re-anchored at every seek, pause, stop, speed change and
// end. While playing it never runs backwards and never past the media's length; after a play or
// a seek it holds still until the player reports the position moving again (audio starts some
// 150-450 ms after play, and a seek takes longer still).
class MediaClock : public QObject {
    Q_OBJECT
  public:
    MediaClock(MediaPlayer& player, const Clock& clock, QObject* parent = nullptr);

    // The media time in seconds at instant at (Clock::monotonicSeconds()'s scale); within 0 and
    // the media's length.
    double mediaTimeAt(double at) const;
    // The media time now.
    double now() const;
    // True while the media time advances (playing, past the start gap).
    bool running() const { return m_running; }

  private:
    void hold(double seconds);
    void onStateChanged();
    void onReport(double seconds, double at);
    void onRateChanged(double rate);
    double extrapolate(double at) const;
    double clampToMedia(double seconds) const;

    MediaPlayer& m_player;
    const Clock& m_clock;
    double m_rate = 1;
    bool m_running = false;
    // Where the media stands while held, and where the current run started from.
    double m_held = 0;
    // The report the run is anchored at.
    double m_anchorPos = 0;
    double m_anchorAt = 0;
    // Answers already given for instants from m_floorAt on are not taken back by a report that
    // comes in a little behind the extrapolation.
    double m_floorPos = 0;
    double m_floorAt = 0;
    mutable double m_lastAskedAt = 0;
};

namespace Timing {

// The one way every timing window takes a mark: the media time at the instant of the press
// (pressAt, on the program's monotonic clock), taken latencyMs earlier for the user's key
// latency; never below 0. Sessions round it (roundMark) when they keep it.
double markTime(const MediaClock& clock, double pressAt, int latencyMs);

}  // namespace Timing
