/*
 * Watches key events application-wide and files each hot-key press under its action, where
 * pressesOf() reads it back by time. Events are observed, not consumed.
 */
#include "app/services/eventfilterkeystate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

EventFilterKeyState::EventFilterKeyState(const Clock& clock, QObject* parent)
    : QObject(parent), m_times(clock) {
    QCoreApplication::instance()->installEventFilter(this);
}

EventFilterKeyState::~EventFilterKeyState() {
    // The application object may already be gone at this point.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

QList<double> EventFilterKeyState::pressesOf(Timing::StampAction action, double from) {
    return m_presses[int(action)].from(from);
}

double EventFilterKeyState::eventInstant(quint64 timestampMs) {
    return m_times.map(timestampMs);
}

bool EventFilterKeyState::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key event reaches the filter once per widget on its way up from the focused one;
        // only the first counts.
        QWidget* focus = QApplication::focusWidget();
        auto* widget = qobject_cast<QWidget*>(watched);
        // With no focused widget, a top-level window counts as the first receiver. Receivers that
        // are not widgets, such as a QWindow, fail the cast.
        const bool first = widget && (focus ? widget == focus : widget->isWindow());
        if (!key->isAutoRepeat() && first) {
            if (const auto action = actionOfKey(key->key(), key->modifiers())) {
                // The same mapping as eventInstant(), so callers can compare the two.
                m_presses[int(*action)].add(m_times.map(key->timestamp()));
                counted(*action);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
