#pragma once

#include <QList>
#include <QRect>
#include <QStringList>

#include "make/ui/wizardwindow.h"

// The last step of both LRC wizards: it holds timings that exist nowhere else, so closing it
// before the file is written asks first.
class LrcSaveWindow : public WizardWindow {
    Q_OBJECT
  public:
    using WizardWindow::WizardWindow;

  protected:
    // The tag boxes, one under the other every 600 twips from the first label's and box's place:
    // Label1 / Txt1 歌名, then 歌手, 专辑, 编辑 and, as the fifth, 偏移量.
    QList<QLineEdit*> tagBoxes(int count, QRect firstLabel, QRect firstBox);

    // Writes lines as an LRC in the options' output encoding, synced; then the wizard's journals
    // go, doneMessage is shown and the window closes. A file that cannot be written is reported
    // and the window stays, with everything in it (journals included), so that another name can
    // be chosen; nothing under that name is touched.
    bool saveLrc(const QString& path, const QStringList& lines, const QString& doneMessage);

    QString quitQuestion() const override { return kLoseTimingsQuestion; }
};
