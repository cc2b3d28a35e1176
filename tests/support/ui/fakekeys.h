#pragma once

#include "uikit/services/clock.h"
#include "uikit/services/keystate.h"

// Keys the test presses, at an instant it chooses or at the clock's time.
class FakeKeys : public KeyState {
  public:
    explicit FakeKeys(const Clock& clock) : m_clock(clock) {}

    QList<double> pressesOf(Timing::StampAction action, double from) override {
        return m_presses[int(action)].from(from);
    }
    // The test stamps its own events in milliseconds of the fake clock; a stamp of 0 (QTest's
    // key events) is the clock's time.
    double eventInstant(quint64 timestampMs) override {
        return timestampMs == 0 ? m_clock.monotonicSeconds() : timestampMs / 1000.0;
    }

    // A press of one of action's keys (of key's: F9 start, F10 end) at instant at, or now.
    void tap(Timing::StampAction action, double at) {
        m_presses[int(action)].add(at);
        counted(action);
    }
    void tap(Key key, double at) { tap(actionOf(key), at); }
    void tap(Key key) { tap(key, m_clock.monotonicSeconds()); }

  private:
    const Clock& m_clock;
    KeyPresses m_presses[Timing::kStampActionCount];
};
