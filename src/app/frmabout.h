#pragma once

#include <QDialog>

struct Services;

// The about box: product name, version and the product's web page.
class FrmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit FrmAbout(Services& services, QWidget* owner = nullptr);
};
