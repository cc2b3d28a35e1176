#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "uikit/services/keystate.h"

class Clock;
class QAbstractButton;
class QWidget;

namespace Timing {

// A hot-key press: which key, and when on the program's clock. key names the start and end
// actions as the windows have always polled them (F9 start, F10 end); action is the same for
// every action a poller watches.
struct HotKeyPress {
    KeyState::Key key;
    double at;
    StampAction action = key == KeyState::Key::F9 ? StampAction::Start : StampAction::End;
};

// The keys of the actions one timing window takes wherever the focus is (start and end, F9 / F10
// unless the user chose others), polled by its hot-key timer. Only presses made while the window
// was polling count: a press made before start() (in the window the user came from, say) is never
// taken for a mark. Every press is taken once, in the order it was made, also when the window has
// no use for it at that moment.
class HotKeyPoller {
  public:
    HotKeyPoller(KeyState& keys, const Clock& clock,
                 QList<StampAction> actions = {StampAction::Start, StampAction::End})
        : m_keys(keys), m_clock(clock), m_actions(std::move(actions)) {}
    void start();
    QList<HotKeyPress> poll();
    // How many presses poll() has handed out: a benchmark compares it with what the key state
    // saw and what the window marked.
    int taken() const { return m_taken; }

  private:
    KeyState& m_keys;
    const Clock& m_clock;
    QList<StampAction> m_actions;
    double m_from[kStampActionCount] = {};
    bool m_started = false;
    int m_taken = 0;
};

// The keys of a timing window that do not follow the focus. The stamp keys (the keys of “下一句”,
// Space and Enter unless the user chose others) and the undo key (Backspace) act wherever the focus is,
// except in a text box, where they keep their meaning; no button takes them. A mark button marks
// at its press (mouse down, or Space/Enter while it has the focus), not at its release.
class StampKeys : public QObject {
    Q_OBJECT
  public:
    using Mark = std::function<void(double at)>;
    StampKeys(QWidget* window, KeyState& keys, const Clock& clock);
    ~StampKeys() override;

    void setStampKeys(Mark action) { m_stamp = std::move(action); }
    void setUndoKey(std::function<void()> action) { setActionKey(StampAction::Undo, std::move(action)); }
    // The keys the user gave another stamp action (重做, 快退, 快进, 减速, 加速) act the same way:
    // wherever the focus is, except in a text box.
    void setActionKey(StampAction action, std::function<void()> run);
    // The redo keys (Ctrl+Y unless the user chose others), as the undo key.
    void setRedoKey(std::function<void()> action) { setActionKey(StampAction::Redo, std::move(action)); }
    void addMarkButton(QAbstractButton* button, Mark action);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct MarkButton {
        QPointer<QAbstractButton> button;
        Mark action;
    };
    MarkButton* markButton(QObject* watched);

    QWidget* m_window;
    KeyState& m_keys;
    const Clock& m_clock;
    Mark m_stamp;
    QList<std::pair<StampAction, std::function<void()>>> m_actions;
    QList<MarkButton> m_buttons;
    std::optional<double> m_mouseAt;  // the instant of the mouse press being handled
};

// Whether w is a box the user types in (Space and Enter are text there).
bool isTextBox(const QObject* w);

}  // namespace Timing
