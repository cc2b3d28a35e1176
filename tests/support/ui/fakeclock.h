#pragma once

#include "uikit/services/clock.h"

// A clock the test sets and moves. With a step, every read of the monotonic time moves it on,
// so that code waiting for time to pass finishes without real waiting.
class FakeClock : public Clock {
  public:
    double secondsSinceMidnight() const override { return m_timeOfDay; }
    double monotonicSeconds() const override {
        if (m_realTime) return steadySeconds();
        const double now = m_now;
        m_now += m_step;
        ++m_reads;
        return now;
    }

    void setTimeOfDay(double seconds) { m_timeOfDay = seconds; }
    void advance(double seconds) {
        m_now += seconds;
        m_timeOfDay += seconds;
    }
    void setStep(double seconds) { m_step = seconds; }
    // For windows over a real player (benchmarks, tests of the real media): the monotonic time
    // is the real one, on the scale the player stamps its reports with.
    void followRealTime() { m_realTime = true; }
    double now() const { return m_now; }
    int reads() const { return m_reads; }

  private:
    double m_timeOfDay = 0;
    mutable double m_now = 0;
    double m_step = 0;
    mutable int m_reads = 0;
    bool m_realTime = false;
};
