#include "app/services/eventfilterkeystate.h"

#include <QCoreApplication>
#include <QKeyEvent>

EventFilterKeyState::EventFilterKeyState(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

EventFilterKeyState::~EventFilterKeyState() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool EventFilterKeyState::poll(Key key) {
    State& s = m_keys[key == Key::F9 ? 0 : 1];
    const bool result = s.down || s.latched;
    s.latched = false;
    return result;
}

bool EventFilterKeyState::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key event reaches the filter once per object on its way up; only the first counts.
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_F9 || key->key() == Qt::Key_F10) &&
            watched->isWidgetType()) {
            State& s = m_keys[key->key() == Qt::Key_F9 ? 0 : 1];
            s.down = type == QEvent::KeyPress;
            if (s.down) s.latched = true;
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        // The release will go to another program's window.
        for (State& s : m_keys)
            s.down = false;
    }
    return QObject::eventFilter(watched, event);
}
