#pragma once

#include "uikit/services/clock.h"
#include "uikit/services/keystate.h"

// Keys the test presses, at an instant it chooses or at the clock's time.
class FakeKeys : public KeyState {
  public:
    explicit FakeKeys(const Clock& clock) : m_clock(clock) {}

    QList<double> pressesFrom(Key key, double from) override { return m_presses[index(key)].from(from); }
    // The test stamps its own events in milliseconds of the fake clock; a stamp of 0 (QTest's
    // key events) is the clock's time.
    double eventInstant(quint64 timestampMs) override {
        return timestampMs == 0 ? m_clock.monotonicSeconds() : timestampMs / 1000.0;
    }

    // A press at instant at, or now.
    void tap(Key key, double at) { m_presses[index(key)].add(at); }
    void tap(Key key) { tap(key, m_clock.monotonicSeconds()); }

  private:
    static int index(Key key) { return key == Key::F9 ? 0 : 1; }
    const Clock& m_clock;
    KeyPresses m_presses[2];
};
