#pragma once

#include "make/srtlisten.h"
#include "make/ui/wizardwindow.h"

class QLineEdit;

// Step 3 of SRT listen-and-make: Step 2's blocks become the chosen SRT file; the work file
// "srt.tmp" goes once the SRT is on the disk.
class FrmSrtMake_3 : public WizardWindow {
    Q_OBJECT
  public:
    FrmSrtMake_3(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& blocks,
                 QWidget* parent = nullptr);

  protected:
    QString quitQuestion() const override { return kLoseTimingsQuestion; }

  private:
    void browse();
    void finish();

    QStringList m_blocks;
    QLineEdit* m_txtFile;
};
