#pragma once

// The F9 / F10 hot keys of the timing windows, polled by their 50 ms timers. The keys count
// wherever the focus is where the platform allows it (see the shell's implementations).
class KeyState {
  public:
    enum class Key { F9, F10 };
    virtual ~KeyState() = default;
    // True when the key is down now, or went down at any moment since the last poll of that key
    // (a tap shorter than one poll is not lost). A held key reads true at every poll.
    virtual bool poll(Key key) = 0;
};
