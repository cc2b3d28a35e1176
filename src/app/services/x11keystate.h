#pragma once

#include <QByteArray>
#include <memory>

#include "uikit/services/keystate.h"

struct _XDisplay;
class Clock;

// The hot keys on an X11 desktop, whichever window has the focus: XInput2 raw key events from the
// root window, read on a connection of our own. Raw events reach every client that asks for
// them, so nothing is grabbed and the focused program still gets its keys. Each press keeps the
// X server's own time of the event, so a mark lands where the key went down however late the
// window polls.
class X11KeyState : public KeyState {
  public:
    // A connection to the server of display (Qt's own); nullptr when it cannot be opened or the
    // server lacks XInput 2.
    static std::unique_ptr<X11KeyState> forDisplay(_XDisplay* display, const Clock& clock);
    // The same by display name ("" for $DISPLAY).
    static std::unique_ptr<X11KeyState> open(const QByteArray& displayName, const Clock& clock);
    ~X11KeyState() override;

    QList<double> pressesOf(Timing::StampAction action, double from) override;
    double eventInstant(quint64 timestampMs) override;

  protected:
    void hotKeysChanged() override;

  private:
    struct Private;
    explicit X11KeyState(std::unique_ptr<Private> d);
    // Reads every event queued on the connection into the key states.
    void drain();

    std::unique_ptr<Private> d;
};
