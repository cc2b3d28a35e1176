#pragma once

#include "make/linelist.h"
#include "make/ui/wizardwindow.h"

class QListWidget;

// Step 1 of both typing wizards: the user types or reads the lines into ListLrc, orders them and
// goes on to timing. One class, two variants:
//   new FrmLrc_1(services, MakeKind::Lrc, opener)   "LRC歌词制作", goes on to FrmLrc_2
//   new FrmLrc_1(services, MakeKind::Srt, opener)   "SRT字幕制作" (objectName "FrmSrt_1"), goes
//                                                   on to the window createStep2() makes
// Every change of the list reaches the save file, the wizard's first crash journal, at once.
// The shell opens it through openMakeWizard, which offers back the work of an earlier run;
// constructed without a journal, the window takes the wizard's journals itself and starts new
// work (or says kJournalInUse and closes).
class FrmLrc_1 : public WizardWindow {
    Q_OBJECT
  public:
    FrmLrc_1(Services& services, MakeKind kind, StepOpener opener = {}, QWidget* parent = nullptr,
             std::shared_ptr<MakeJournal> journal = {}, const QStringList& resumedItems = {});

    MakeKind kind() const { return m_kind; }

  public Q_SLOTS:
    void cmdAddClick();
    void txtLrcEdited(const QString& text);
    void cmdUpClick();
    void cmdDownClick();
    void cmdDeleteClick();
    void cmdClearClick();
    void cmdOpenClick();
    void cmdNextClick();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The Step 2 window of this variant, over the list; nullptr while the variant has none.
    QWidget* createStep2();
    // Says once that the save file could not be written (the list stays in the window).
    void checkJournal();
    void showItems(int selectedRow);
    // 上移 / 下移: the list moves the item, the list box follows.
    void moveSelected(int (LineList::*move)(int));

    MakeKind m_kind;
    LineList m_list;
    bool m_warnedJournal = false;
    QLineEdit* m_txtLrc;
    QListWidget* m_listLrc;
};
