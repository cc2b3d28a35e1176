#pragma once

#include <QList>
#include <QString>

#include "editor/editlines.h"

class QWidget;

// Windows of other subsystems a window may open; the shell, which knows every window, provides
// them. A window given none (nullptr in Services) disables what would open one.
class WindowOpener {
  public:
    virtual ~WindowOpener() = default;
    // The timing editor over media with lines held in memory, which count as unsaved there (closing
    // it asks, its journal keeps them). nullptr when it does not open: the user was told why, or
    // chose to keep the work an earlier editor left.
    virtual QWidget* openEditorWith(QWidget* owner, const QList<Editor::Line>& lines,
                                    const QString& media) = 0;
};
