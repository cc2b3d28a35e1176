#pragma once

#include "make/srtlisten.h"
#include "make/ui/wizardwindow.h"

class QLineEdit;

// Step 3 of SRT listen-and-make: the work file "srt.tmp" becomes the chosen SRT file.
class FrmSrtMake_3 : public WizardWindow {
    Q_OBJECT
  public:
    explicit FrmSrtMake_3(Services& services, QWidget* parent = nullptr);

  protected:
    QString quitQuestion() const override { return kLoseTimingsQuestion; }

  private:
    void browse();
    void finish();

    SrtWorkFile m_work;
    QLineEdit* m_txtFile;
};
