#pragma once

#include <QWidget>

#include "convert/smisettings.h"

class QLabel;
class QPushButton;
struct Services;

// The font and the three colours every SMI file is written with. While the window exists (open,
// or hidden by "确定") its values are the ones in force; its close box writes them to user.ini,
// and the next use reads them from there again.
class FrmSmiSettings : public QWidget {
    Q_OBJECT
  public:
    explicit FrmSmiSettings(Services& services, QWidget* parent = nullptr);

    // The one window both conversion windows open with their "SMI转换选项" link: created on the
    // first click, shown again (beside owner) on later ones. It has no parent so that it outlives
    // the conversion window that opened it.
    static FrmSmiSettings* showBeside(Services& services, QWidget* owner);
    // The window showBeside() made, while it is open or hidden; nullptr after its close.
    static FrmSmiSettings* current();

    // Shows the values in force.
    void loadValues();

    // What the next SMI file is written with: the window's values while it exists, else
    // user.ini's.
    static SmiSettings valuesInForce(const Services& services);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void chooseFont();
    void chooseColor(int which);
    void reset();

    Services& m_services;
    SmiSettings m_values;
    QLabel* m_lblFont;
    QPushButton* m_cmdColor[3];
};
