#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <functional>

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

// Puts text on the clipboard, replacing what was there.
void copyToClipboard(const QString& text);

}  // namespace Kit
