#pragma once

#include <memory>

// Key presses sent through XTest on a connection of its own, as a user's keyboard would send
// them: the X server stamps them and hands them to the program (and to its XInput2 listener).
// Xlib stays in the .cpp: its macros break Qt headers.
class XKeyTaps {
  public:
    enum class Key { F9, F10, Space };
    // nullptr without an X display or the XTest extension.
    static std::unique_ptr<XKeyTaps> open();
    ~XKeyTaps();

    // Presses key and returns the CLOCK_MONOTONIC instant just before the request went out.
    double press(Key key);
    void release(Key key);

  private:
    struct Private;
    explicit XKeyTaps(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
