#pragma once

#include "tools/ui/lrcinoutwindow.h"

// "LRC双行合一": joins the lines of an LRC file in pairs, in time order.
class FrmLrcAdjust : public LrcInOutWindow {
    Q_OBJECT
  public:
    explicit FrmLrcAdjust(Services& services, QWidget* parent = nullptr);

  protected:
    QString check(const QString& input, const QString& output) override;
    LrcToolOutcome run(const QString& input, const QString& output) override;
    void saveSettings() override;

  private:
    QPushButton* m_chkbl;
};
