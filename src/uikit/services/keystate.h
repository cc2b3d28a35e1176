#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

#include "timing/hotkeys.h"

class Clock;

// The hot keys of the timing windows, every key of every stamp action as chosen in 选项设置 (F9
// and F10 for start and end unless the user chose others), and the instants they were pressed.
// The keys are seen wherever the focus is where the platform allows it (see the shell's
// implementations); which of them a window takes from anywhere and which only while it has the
// focus is the window's choice. Every instant is on the program's monotonic clock
// (Clock::monotonicSeconds()).
class KeyState {
  public:
    // Key::F9 is whatever keys start a line, Key::F10 whatever keys end one (the names the
    // windows have always polled by).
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

    // The instants at which a key of action went down at or after from, oldest first. Each press
    // counts once, a held key only at its first press; the last few presses of each action are
    // kept.
    virtual QList<double> pressesOf(Timing::StampAction action, double from) = 0;
    QList<double> pressesFrom(Key key, double from) { return pressesOf(actionOf(key), from); }
    // How many presses of action's keys were seen since the key state was made: a benchmark
    // tells from it whether a press that took no mark was lost before a window could poll it.
    int pressCount(Timing::StampAction action) const { return m_counts[int(action)]; }
    // The instant of one of the program's own input events, from its time stamp
    // (QInputEvent::timestamp(), milliseconds on the window system's clock).
    virtual double eventInstant(quint64 timestampMs) = 0;

  protected:
    // Called after the keys changed (the X11 poller looks up its key codes again).
    virtual void hotKeysChanged() {}
    // The implementations tell of every press they keep.
    void counted(Timing::StampAction action) { ++m_counts[int(action)]; }
    // The action a key as Qt reports it belongs to, if any.
    std::optional<Timing::StampAction> actionOfKey(int qtKey, Qt::KeyboardModifiers modifiers) const;

  private:
    Timing::HotKeys m_hotKeys = Timing::HotKeys::defaults();
    int m_counts[Timing::kStampActionCount] = {};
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

// The last presses of one action's keys, as the implementations keep them.
class KeyPresses {
  public:
    void add(double at);
    QList<double> from(double from) const;

  private:
    static constexpr int kKept = 16;
    QList<double> m_presses;
};
