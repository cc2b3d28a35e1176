#pragma once

#include <QElapsedTimer>
#include <QTime>

// Time as the windows read it; tests move a fake one.
class Clock {
  public:
    virtual ~Clock() = default;
    // Local time of day in seconds, with fraction.
    virtual double secondsSinceMidnight() const = 0;
    // A monotonic time in seconds, for measuring spans.
    virtual double monotonicSeconds() const = 0;
};

class SystemClock : public Clock {
  public:
    SystemClock() { m_timer.start(); }
    double secondsSinceMidnight() const override {
        return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }
    double monotonicSeconds() const override { return m_timer.nsecsElapsed() / 1e9; }

  private:
    QElapsedTimer m_timer;
};
