#pragma once

#include <QTime>
#include <chrono>

// Time as the windows read it; tests move a fake one.
class Clock {
  public:
    virtual ~Clock() = default;
    // Local time of day in seconds, with fraction.
    virtual double secondsSinceMidnight() const = 0;
    // A monotonic time in seconds, for measuring spans and for the instants of key presses and
    // position reports.
    virtual double monotonicSeconds() const = 0;
};

// CLOCK_MONOTONIC in seconds (std::chrono::steady_clock is CLOCK_MONOTONIC on Linux). The media
// player reports its positions and the X key state its presses on this scale, so their instants
// compare directly with the program's clock.
inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class SystemClock : public Clock {
  public:
    double secondsSinceMidnight() const override {
        return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }
    double monotonicSeconds() const override { return steadySeconds(); }
};
