/*
 * Works out where top-level windows go and moves them there. centreWindow and placeBeside each
 * compute a wanted corner, and moveFitting passes it with the frame's size through fitOnScreen
 * before the move. centreOnFirstShow puts the same centring off until the first Show event by
 * means of a filter object. With no screen to measure, the window stays where it is.
 */
#include "uikit/widgets/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace Kit {

namespace {

QRect availableFor(const QWidget* window, const QWidget* owner) {
    const QScreen* screen = owner && owner->isVisible() ? owner->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The size the window takes on screen: before the first showing there is no frame yet, and the
// manager's frame is assumed to be as wide as it will be on later windows (none offscreen).
QSize frameSize(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    return frame.size().expandedTo(window->size());
}

void moveFitting(QWidget* window, QPoint topLeft, const QWidget* owner) {
    const QRect available = availableFor(window, owner);
    if (available.isEmpty()) return;
    // move() places the frame's corner for a top-level window.
    window->move(fitOnScreen(QRect(topLeft, frameSize(window)), available));
}

// The window is its parent, so it goes with a window that is never shown; the QPointer turns null
// if the owner is destroyed first.
class FirstShowPlacer : public QObject {
  public:
    FirstShowPlacer(QWidget* window, QWidget* owner) : QObject(window), m_owner(owner) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            centreWindow(static_cast<QWidget*>(watched), m_owner.data());
            // Deferred because this object's own eventFilter is still running; the filter is
            // already removed, so a second Show cannot centre again.
            deleteLater();
        }
        return false;
    }

  private:
    QPointer<QWidget> m_owner;
};

}  // namespace

QPoint fitOnScreen(QRect wanted, QRect available) {
    QPoint p = wanted.topLeft();
    // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919, x 1800 with
    // width 400 gives min(1800, 1520) = 1520. Width 2000 gives -80, which the qMax below lifts to
    // 0, so the qMax has to come last.
    p.setX(qMin(p.x(), available.right() + 1 - wanted.width()));
    p.setY(qMin(p.y(), available.bottom() + 1 - wanted.height()));
    p.setX(qMax(p.x(), available.left()));
    p.setY(qMax(p.y(), available.top()));
    return p;
}

void centreWindow(QWidget* window, QWidget* owner) {
    const QSize size = frameSize(window);
    QRect around;
    if (owner && owner != window && owner->isVisible()) around = owner->frameGeometry();
    if (around.isEmpty()) around = availableFor(window, nullptr);
    if (around.isEmpty()) return;
    const QPoint centre = around.topLeft() + QPoint(around.width() / 2, around.height() / 2);
    moveFitting(window, centre - QPoint(size.width() / 2, size.height() / 2), owner);
}

void placeBeside(QWidget* window, QWidget* owner) {
    if (!owner || !owner->isVisible()) return centreWindow(window, nullptr);
    const QRect frame = owner->frameGeometry();
    moveFitting(window, QPoint(frame.right() + 1 + 8, frame.top()), owner);
}

void centreOnFirstShow(QWidget* window, QWidget* owner) {
    window->installEventFilter(new FirstShowPlacer(window, owner));
}

}  // namespace Kit
