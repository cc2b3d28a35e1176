#pragma once

#include <QHash>

#include "uikit/services/keystate.h"

// Keys the test holds or taps.
class FakeKeys : public KeyState {
  public:
    bool poll(Key key) override {
        const bool result = m_down.value(key) || m_tapped.value(key);
        m_tapped[key] = false;
        return result;
    }
    void hold(Key key) { m_down[key] = true; }
    void release(Key key) { m_down[key] = false; }
    // Down and up again before the next poll.
    void tap(Key key) { m_tapped[key] = true; }

  private:
    QHash<Key, bool> m_down;
    QHash<Key, bool> m_tapped;
};
