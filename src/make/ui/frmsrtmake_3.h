#pragma once

#include "make/srtlisten.h"
#include "make/ui/srtwindow.h"

class QLineEdit;

// Step 3 of SRT listen-and-make: the work file "srt.tmp" becomes the chosen SRT file.
class FrmSrtMake_3 : public SrtWindow {
    Q_OBJECT
  public:
    explicit FrmSrtMake_3(Services& services, QWidget* parent = nullptr);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void browse();
    void finish();

    SrtWorkFile m_work;
    QLineEdit* m_txtFile;
    bool m_handOver = false;
};
