/*
 * Turns presses of keys and mark buttons into marks that carry the instant of the press, not of
 * its handling. HotKeyPoller collects presses from KeyState when it is polled. StampKeys instead
 * filters the application's events, leaves other windows and keys typed in text boxes alone, and
 * runs the mark or action that belongs to the key. A mouse press takes two steps: the filter notes
 * its instant in m_mouseAt, then the button's pressed signal uses it up.
 */
#include "uikit/timing/stampkeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

#include "uikit/services/clock.h"

namespace Timing {

void HotKeyPoller::start() {
    const double now = m_clock.monotonicSeconds();
    for (double& from : m_from)
        from = now;
    m_started = true;
}

QList<HotKeyPress> HotKeyPoller::poll() {
    if (!m_started) start();
    QList<HotKeyPress> presses;
    for (const StampAction action : m_actions) {
        // Kept per action, so taking a late press of one action does not skip an earlier one of
        // another.
        double& from = m_from[int(action)];
        const KeyState::Key key = action == StampAction::End ? KeyState::Key::F10 : KeyState::Key::F9;
        for (const double at : m_keys.pressesOf(action, from)) {
            presses.append({key, at, action});
            // A microsecond on: the same press is not taken again.
            from = std::max(from, at + 1e-6);
        }
    }
    m_taken += int(presses.size());
    // The presses were gathered action by action: Start at 2.0 and 5.0, then End at 3.0, leave
    // here as 2.0, 3.0, 5.0.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const HotKeyPress& a, const HotKeyPress& b) { return a.at < b.at; });
    return presses;
}

bool isTextBox(const QObject* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

StampKeys::StampKeys(QWidget* window, KeyState& keys, const Clock& clock)
    : QObject(window), m_window(window), m_keys(keys), m_clock(clock) {
    // On the application: a key goes to the focused control first, and the window must see it
    // before any button does.
    qApp->installEventFilter(this);
}

StampKeys::~StampKeys() {
    if (qApp) qApp->removeEventFilter(this);
}

void StampKeys::addMarkButton(QAbstractButton* button, Mark action) {
    m_buttons.append({button, action});
    connect(button, &QAbstractButton::pressed, this, [this, action] {
        // A press with no noted mouse instant, from the keyboard or from code, is marked at the
        // clock's present time.
        const double at = m_mouseAt.value_or(m_clock.monotonicSeconds());
        m_mouseAt.reset();
        action(at);
    });
}

StampKeys::MarkButton* StampKeys::markButton(QObject* watched) {
    for (MarkButton& b : m_buttons)
        if (b.button == watched) return &b;
    return nullptr;
}

bool StampKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window) return false;

    if (type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && markButton(watched))
            m_mouseAt = m_keys.eventInstant(mouse->timestamp());
        // Passed on, since the button must get the press to emit pressed().
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (isTextBox(watched)) return false;
    const int code = key->key();
    if (m_keys.isKeyOf(StampAction::Next, code, key->modifiers())) {
        MarkButton* button = markButton(watched);
        const Mark& action = button ? button->action : m_stamp;
        // Buttons other than the marks never take a stamp key; without a stamp action the key
        // does what it always did.
        if (!action) return false;
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            // A disabled mark button swallows the key without marking; the stamp action is not run
            // in its place.
            if (!button || button->button->isEnabled()) action(m_keys.eventInstant(key->timestamp()));
        }
        // Repeats and releases are swallowed too, so the focused button is not clicked by a stamp
        // key.
        return true;
    }
    for (const auto& [action, run] : m_actions) {
        // An action set to an empty function is passed over, so its key can still reach the
        // focused control.
        if (!run || !m_keys.isKeyOf(action, code, key->modifiers())) continue;
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) run();
        return true;
    }
    return false;
}

void StampKeys::setActionKey(StampAction action, std::function<void()> run) {
    for (auto& entry : m_actions)
        if (entry.first == action) {
            entry.second = std::move(run);
            return;
        }
    m_actions.append({action, std::move(run)});
}

}  // namespace Timing
