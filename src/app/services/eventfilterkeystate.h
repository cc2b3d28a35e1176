#pragma once

#include <QObject>

#include "uikit/services/keystate.h"

// F9 / F10 as the program's own windows see them: an application-wide event filter. Used where
// the desktop offers no global key state (offscreen, Wayland): keys count only while one of our
// windows has the focus.
class EventFilterKeyState : public QObject, public KeyState {
  public:
    explicit EventFilterKeyState(QObject* parent = nullptr);
    ~EventFilterKeyState() override;
    bool poll(Key key) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct State {
        bool down = false;
        bool latched = false;
    };
    State m_keys[2];
};
