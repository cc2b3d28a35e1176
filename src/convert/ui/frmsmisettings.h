#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
struct Services;

// The font and the three colours every SMI file is written with. The values themselves live in
// SmiSettingsInForce, so the SMI writer finds them whether or not this window was ever opened;
// the window shows and changes them. "确定" only hides it; its close box writes the values to
// user.ini and lets the next use read them again.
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

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void chooseFont();
    void chooseColor(int which);
    void reset();

    Services& m_services;
    QLabel* m_lblFont;
    QPushButton* m_cmdColor[3];
};
