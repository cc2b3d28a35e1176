#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "timingbench.h"

// One timing window as the benchmark drives it: opened on the media and playing, F9 pressed,
// the mark it took read back.
class TimingWindowDriver {
  public:
    virtual ~TimingWindowDriver() = default;
    virtual const char* name() const = 0;
    // Subtitles are timed against a video, lyrics against a song.
    virtual bool wantsVideo() const { return false; }
    // Opens the window on media (with whatever it needs first) and starts playback; false with a
    // note when it could not.
    virtual bool open(TimingBench& bench, const QString& media, QString* note) = 0;
    // The latest mark in media seconds (NaN before the first); a new press changes it.
    virtual double lastMark() const = 0;
    // What the window needs after a mark before the next one (an end mark, a finished line).
    virtual void afterMark(TimingBench&) {}
    virtual void close() = 0;
};

std::vector<std::unique_ptr<TimingWindowDriver>> timingWindows();

struct WindowRun {
    PressErrors errors;
    QString note;
};
// presses F9 presses at random moments while the media plays at speed; each press goes out
// lateBy seconds after the moment it is meant for (a user who is that late).
WindowRun runWindow(TimingBench& bench, TimingWindowDriver& window, const QString& media, double speed,
                    int presses, double lateBy);
