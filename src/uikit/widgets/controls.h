#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <functional>

class QCloseEvent;

// Controls placed at fixed geometry and named after their given names, so tests find them with
// findChild. Every window builds its controls from these.
namespace Kit {

template <typename T>
T* addControl(QWidget* parent, const char* name, QRect rect) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(rect);
    return w;
}

// A font at a size in points that may have a fraction: QFont's own constructor takes whole
// points, so "宋体" 10.5 would come out as 10.
QFont font(const QString& family, double points, QFont::Weight weight = QFont::Normal);

QPushButton* addButton(QWidget* parent, const char* name, const QString& text, QRect rect);

// A check box drawn as a toggle button; its caption says what the state means. Starts checked.
QPushButton* addToggle(QWidget* parent, const char* name, const QString& on, const QString& off, QRect rect);

// A label in white on the dark backgrounds; an empty rect sizes it to its text at rect's corner.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect rect, const QFont& font);

// A box for numbers: typing is limited to digits and "."; Tab, Backspace, Delete, the arrows and
// the editing shortcuts (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) work as in any box. Pasted text
// and a text set in code (a stored setting) are taken as they are and checked when the action
// starts.
QLineEdit* addNumberBox(QWidget* parent, const char* name, QRect rect);

// Whether a key press would type a character that a number box refuses.
bool refusedInNumberBox(const QKeyEvent& key);

// Lets target take files dropped from the desktop: dropped gets their local paths, in order, and
// returns whether it took them. For a list, call it on the list (its viewport is watched too).
void acceptFileDrops(QWidget* target, std::function<bool(const QStringList&)> dropped);

// A label chosen with the mouse (the window watches its clicks) or, once Tab has brought the
// focus to it, with Space or Enter, which call chosen. A dotted frame in the text colour marks
// the focus. Tab reaches such labels in the order they were created.
QLabel* addChoiceLabel(QWidget* parent, const char* name, const QString& text, QRect rect,
                       std::function<void()> chosen);

// Widens w to the width its caption needs at its font, keeping its left edge; a control that
// is wide enough stays as it is. Returns the control's right edge plus one.
int widenToFit(QWidget* w);

// Moves next right until it starts gap pixels after previous ends, keeping next's right edge
// where it was (a box that shrinks) or, when keepWidth, its width.
void keepClear(const QWidget* previous, QWidget* next, int gap = 6, bool keepWidth = false);

// Disables every enabled input of window (its child widgets, but not keep) while it lives, so
// that the events a long run lets through cannot change what the run works on; afterwards the
// same widgets are enabled again.
class InputLock {
  public:
    explicit InputLock(QWidget* window, const QList<QWidget*>& keep = {});
    ~InputLock();
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

  private:
    QList<QPointer<QWidget>> m_disabled;
};

// Puts text on the clipboard, replacing what was there.
void copyToClipboard(const QString& text);

// A window's close: refused while allowed is false (a run in progress, a question answered "no");
// otherwise beforeClose runs (keeping settings) and the close goes ahead.
void acceptClose(QCloseEvent* event, bool allowed, const std::function<void()>& beforeClose);

}  // namespace Kit
