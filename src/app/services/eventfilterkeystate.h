#pragma once

#include <QObject>

#include "uikit/services/keystate.h"

// The hot keys as the program's own windows see them: an application-wide event filter. Used where
// the desktop offers no global key state (offscreen, Wayland): keys count only while one of our
// windows has the focus.
class EventFilterKeyState : public QObject, public KeyState {
  public:
    explicit EventFilterKeyState(const Clock& clock, QObject* parent = nullptr);
    ~EventFilterKeyState() override;
    QList<double> pressesOf(Timing::StampAction action, double from) override;
    double eventInstant(quint64 timestampMs) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeyPresses m_presses[Timing::kStampActionCount];
    EventTimeMapper m_times;
};
