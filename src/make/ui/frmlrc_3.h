#pragma once

#include <QList>

#include "make/lrcoutput.h"
#include "make/lrctap.h"
#include "make/ui/lrcsavewindow.h"

// Step 3 of LRC making: takes Step 2's stamped lines in memory, asks for the optional details and
// writes the LRC in the output encoding of the options. The wizard's journals go only once the
// LRC is on the disk.
class FrmLrc_3 : public LrcSaveWindow {
    Q_OBJECT
  public:
    FrmLrc_3(Services& services, std::shared_ptr<MakeJournal> journal, const QList<StampedLine>& lines,
             QWidget* parent = nullptr);

    const QList<StampedLine>& lines() const { return m_lines; }

  public Q_SLOTS:
    void cmdClearClick();
    void cmdFinishClick();

  private:
    LrcDetails details() const;

    QList<StampedLine> m_lines;
    QList<QLineEdit*> m_boxes;  // Txt1 … Txt5
};
