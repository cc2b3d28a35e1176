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

// A hot-key press: which key, and when on the program's clock.
struct HotKeyPress {
    KeyState::Key key;
    double at;
};

// The start and end keys (F9 / F10 unless the user chose others) for one timing window, polled by its hot-key
// timer. Only presses made while the window was polling count: a press made before start() (in the window the
// user came from, say) is never taken for a mark. Every press is taken once, in the order it was made, also
// when the window has no use for it at that moment.
class HotKeyPoller {
  public:
    HotKeyPoller(KeyState& keys, const Clock& clock) : m_keys(keys), m_clock(clock) {}
    void start();
    QList<HotKeyPress> poll();

  private:
    KeyState& m_keys;
    const Clock& m_clock;
    double m_from[2] = {0, 0};
    bool m_started = false;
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
