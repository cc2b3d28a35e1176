#pragma once

#include <QStringList>

#include "make/ui/lrcsavewindow.h"

// Step 3 of LRC listen-and-make: reads Step 2's hand-over file "makelrc.tmp" at construction
// (without it the window says so and closes), asks for the output file and the optional details
// and writes the LRC in the output encoding of the options.
class FrmLrcMake_3 : public LrcSaveWindow {
    Q_OBJECT
  public:
    explicit FrmLrcMake_3(Services& services, QWidget* parent = nullptr);

  public Q_SLOTS:
    void cmdBrowseClick();
    void cmdFinishClick();

  private:
    QStringList m_lines;
    QLineEdit* m_txtFile;
    QList<QLineEdit*> m_boxes;  // Txt1 … Txt4
};
