#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
struct Services;

// Shows the next step of a wizard. The shell passes one that hands the window to the main window
// (so that it stays hidden while a wizard runs); an empty one just shows the window. Each step
// passes it on to the step it opens.
using StepOpener = std::function<void(QWidget*)>;
void openStep(const StepOpener& opener, QWidget* step);

// Asked before a last step that holds timings found nowhere else closes unsaved.
inline const QString kLoseTimingsQuestion =
    QStringLiteral("如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？");

// What the making wizards' windows share: a fixed-size window on the sky background, deleted
// when it closes, opened centred on the screen (the first time it is shown), with controls
// placed in twips.
class WizardWindow : public QWidget {
    Q_OBJECT
  public:
    WizardWindow(Services& services, StepOpener opener, const QString& name, const QString& caption,
                 int clientWidth, int clientHeight, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

    // A white label in "宋体"; a label whose caption is wider than rect wraps.
    QLabel* label(const char* name, const QString& text, QRect rect, double points = 10.5);
    QPushButton* button(const char* name, const QString& text, QRect rect);
    QLineEdit* lineEdit(const char* name, QRect rect);
    // For a step whose hand-over file is missing: once the window is up, shows message and
    // closes it without further questions (back to the main window).
    void leaveSoon(const QString& message);

    Services& m_services;
    StepOpener m_opener;
    bool m_leaving = false;  // closing without questions
};
