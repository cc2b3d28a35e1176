#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "make/ui/wizardwindow.h"

class QLabel;
class QPushButton;
struct Services;

// What the SRT making windows share: a window on the sky background, deleted when it closes,
// opened centred on the screen and wholly inside its available area, with controls placed in
// twips. Resizable windows scale their controls with the proportional layout.
class SrtWindow : public QWidget {
    Q_OBJECT
  public:
    SrtWindow(Services& services, const QString& name, const QString& caption, int clientWidth,
              int clientHeight, bool resizable, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // A white label in "宋体"; a caption wider than rect wraps.
    QLabel* label(const char* name, const QString& text, QRect rect, double points = 10.5);
    QPushButton* button(const char* name, const QString& text, QRect rect);
    // Closes the window after the event that asked for it (a constructor cannot close it at once).
    void closeSoon();

    Services& m_services;

  private:
    bool m_placed = false;
    bool m_resizable;
};

// Colours a label's or button's text.
void setTextColour(QWidget* widget, const QColor& colour);
