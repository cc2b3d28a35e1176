#pragma once

#include "tools/ui/lrcinoutwindow.h"

struct LrcSplitParams;

// "LRC一行分二": cuts LRC lines longer than a maximum into pieces, sharing out the time.
class FrmLrcSplit : public LrcInOutWindow {
    Q_OBJECT
  public:
    explicit FrmLrcSplit(Services& services, QWidget* parent = nullptr);

  protected:
    QString check(const QString& input, const QString& output) override;
    LrcToolOutcome run(const QString& input, const QString& output) override;
    QString workingTip() const override { return QStringLiteral("转换中..."); }
    void saveSettings() override;

  private:
    LrcSplitParams params(const QString& input, const QString& output) const;

    QLineEdit* m_length;
};
