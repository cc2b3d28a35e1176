#pragma once

#include <QStringList>

#include "make/ui/lrcsavewindow.h"

// Step 3 of LRC listen-and-make: takes Step 2's lines in memory, asks for the output file and the
// optional details and writes the LRC in the output encoding of the options; the journal goes
// once the LRC is on the disk.
class FrmLrcMake_3 : public LrcSaveWindow {
    Q_OBJECT
  public:
    FrmLrcMake_3(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& lines,
                 QWidget* parent = nullptr);

  public Q_SLOTS:
    void cmdBrowseClick();
    void cmdFinishClick();

  private:
    QStringList m_lines;
    QLineEdit* m_txtFile;
    QList<QLineEdit*> m_boxes;  // Txt1 … Txt4
};
