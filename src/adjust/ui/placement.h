#pragma once

#include <QApplication>
#include <QScreen>
#include <QWidget>

// Where the adjustment windows open: centred on the window the user was working in (the main
// window, for the load window), else on the screen, and wholly inside the screen's available area.
inline void placeWindow(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QWidget* owner = QApplication::activeWindow();
    const QRect around = owner && owner != window && owner->isVisible() ? owner->frameGeometry() : area;
    QRect r = window->frameGeometry();
    r.moveCenter(around.center());
    r.moveLeft(qMax(area.left(), qMin(r.left(), area.right() + 1 - r.width())));
    r.moveTop(qMax(area.top(), qMin(r.top(), area.bottom() + 1 - r.height())));
    window->move(r.topLeft());
}
