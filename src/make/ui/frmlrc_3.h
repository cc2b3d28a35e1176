#pragma once

#include <QList>

#include "make/lrcoutput.h"
#include "make/lrctap.h"
#include "make/ui/lrcsavewindow.h"

// Step 3 of LRC making: reads Step 2's stamp file "makelrc2.tmp" at construction (without it the
// window says so and closes; it is deleted only once the LRC is written), asks for the optional details and
// writes the LRC in the output encoding of the options.
class FrmLrc_3 : public LrcSaveWindow {
    Q_OBJECT
  public:
    explicit FrmLrc_3(Services& services, QWidget* parent = nullptr);

    const QList<StampedLine>& lines() const { return m_lines; }

  public Q_SLOTS:
    void cmdClearClick();
    void cmdFinishClick();

  private:
    LrcDetails details() const;

    QList<StampedLine> m_lines;
    QList<QLineEdit*> m_boxes;  // Txt1 … Txt5
};
