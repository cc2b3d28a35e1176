#pragma once

#include <QDialog>
#include <QString>

struct Services;

// The about box: product name, version and the product's web page, the last one only when the
// build names a page (homePage, the configured one unless a test gives another).
class FrmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit FrmAbout(Services& services, QWidget* owner = nullptr);
    FrmAbout(Services& services, QWidget* owner, const QString& homePage);

  private:
    void addHomePage(Services& services, const QString& page);
};
