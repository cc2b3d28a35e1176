#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct Services;

// What the four LRC tool windows share: a fixed-size window with a painted background, controls
// placed in twips, settings stored whenever the window closes, and a few helpers.
class LrcToolWindow : public QWidget {
    Q_OBJECT
  public:
    LrcToolWindow(Services& services, const QString& name, const QString& caption, int clientWidth,
                  int clientHeight, QWidget* parent = nullptr);

  protected:
    // Stores the window's settings; called once for every close, by any means.
    virtual void saveSettings() = 0;
    // False while the window must not close (a run in progress).
    virtual bool mayClose() const { return true; }

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // A white label in "宋体" of the given size.
    QLabel* label(const char* name, const QString& text, QRect rect, double points = 10.5);
    // The title label: "华文新魏" where the system has it, else "黑体".
    QLabel* title(const QString& text, QRect rect, double points, bool bold);
    QPushButton* button(const char* name, const QString& text, QRect rect);
    QLineEdit* lineEdit(const char* name, QRect rect);
    // A path box: a file dropped on it puts its path in (the first of several).
    QLineEdit* pathBox(const char* name, QRect rect);
    // "返回" (CmdExit): closes the window, which stores the settings.
    QPushButton* returnButton(QRect rect);
    // A check box drawn as a toggle button: the caption follows the state.
    QPushButton* toggle(const char* name, const QString& off, const QString& on, QRect rect);
    // A box for numbers: typing is limited to digits and ".".
    QLineEdit* numberBox(const char* name, QRect rect);
    // Puts text on the clipboard when the options ask for it.
    void copyPathWhenWanted(const QString& path);

    Services& m_services;
};
