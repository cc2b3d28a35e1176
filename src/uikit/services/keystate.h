#pragma once

#include <QList>
#include <QtGlobal>

#include "timing/hotkeys.h"

class Clock;

// The start and end hot keys of the timing windows (F9 and F10 unless the user chose others in
// 选项设置) and the instants of key presses. The keys count wherever the focus is where the
// platform allows it (see the shell's implementations). Every instant is on the program's
// monotonic clock (Clock::monotonicSeconds()).
class KeyState {
  public:
    // Key::F9 is whatever keys start a line, Key::F10 whatever keys end one.
    enum class Key { F9, F10 };
    virtual ~KeyState() = default;

    // The keys in force for every stamp action; the windows read them at each press, so a
    // change in 选项设置 holds at once.
    const Timing::HotKeys& hotKeys() const { return m_hotKeys; }
    void setHotKeys(const Timing::HotKeys& keys);
    // Whether a key as Qt reports it is one of action's keys. The keypad flag is ignored and
    // keypad Enter counts as Return.
    bool isKeyOf(Timing::StampAction action, int qtKey, Qt::KeyboardModifiers modifiers) const;
    static Timing::StampAction actionOf(Key key) {
        return key == Key::F9 ? Timing::StampAction::Start : Timing::StampAction::End;
    }

    // The instants at which key went down at or after from, oldest first. Each press counts
    // once, a held key only at its first press; the last few presses of each key are kept.
    virtual QList<double> pressesFrom(Key key, double from) = 0;
    // The instant of one of the program's own input events, from its time stamp
    // (QInputEvent::timestamp(), milliseconds on the window system's clock).
    virtual double eventInstant(quint64 timestampMs) = 0;

  protected:
    // Called after the keys changed (the X11 poller looks up its key codes again).
    virtual void hotKeysChanged() {}

  private:
    Timing::HotKeys m_hotKeys = Timing::HotKeys::defaults();
};

// One key of a hot key as the platform sees it: a Qt key code and the exact modifiers held.
struct KeyChord {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};
// The chords of keys written as QKeySequence's portable text; unreadable ones are left out.
QList<KeyChord> keyChords(const QStringList& keys);
// The portable text of a pressed key, as HotKeys stores it ("F9", "Ctrl+Y", "Return").
QString keyText(int qtKey, Qt::KeyboardModifiers modifiers);

// Maps the time stamps of window-system events onto the program's clock. An X server stamps its
// events with CLOCK_MONOTONIC in milliseconds, cut to 32 bits; that is checked once, at the first
// event, against the monotonic clock. Stamps on a clock of their own (offscreen, a remote
// server) are mapped by the smallest delay seen so far. A stamp of 0 (a synthetic event) is the
// moment it is mapped.
class EventTimeMapper {
  public:
    explicit EventTimeMapper(const Clock& clock) : m_clock(clock) {}
    double map(quint64 timestampMs);
    // The same with the readings of CLOCK_MONOTONIC (steadySeconds()) and of the program's
    // clock taken by the caller.
    double map(quint64 timestampMs, double steadyNow, double programNow);

  private:
    enum class Domain { Unknown, Monotonic, Own };
    const Clock& m_clock;
    Domain m_domain = Domain::Unknown;
    double m_offset = 0;  // Own: program instant = stamp + offset
    bool m_haveOffset = false;
};

// The last presses of one key, as the implementations keep them.
class KeyPresses {
  public:
    void add(double at);
    QList<double> from(double from) const;

  private:
    static constexpr int kKept = 16;
    QList<double> m_presses;
};
