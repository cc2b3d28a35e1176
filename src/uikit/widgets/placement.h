#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where windows open. Every window opens wholly on the available area of a screen (the desktop
// without panels), with or without a window manager; the frame counts when the manager has
// drawn one.
namespace Kit {

// The top-left corner that puts a frame of this size at wanted's top-left, pulled back onto
// available. A frame larger than available keeps its top-left corner on it.
QPoint fitOnScreen(QRect wanted, QRect available);

// Centres window on owner (its frame) or, without a visible owner, on the screen.
void centreWindow(QWidget* window, QWidget* owner = nullptr);

// Puts window to the right of owner, top edges level, or as near to that as the screen allows.
void placeBeside(QWidget* window, QWidget* owner);

// Centres window (as centreWindow) the first time it is shown; later showings keep where the
// user left it. owner may be null, and may be gone by then.
void centreOnFirstShow(QWidget* window, QWidget* owner = nullptr);

}  // namespace Kit
