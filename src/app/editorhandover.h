#pragma once

#include "uikit/services/windowopener.h"

struct Services;

// The timing editor as a making wizard opens it, with the lines it holds.
class EditorHandover : public WindowOpener {
  public:
    explicit EditorHandover(Services& services) : m_services(services) {}
    // The editor's lock first (one editor at a time); work an earlier editor left is offered to be
    // kept (nothing opens) or replaced, never mixed with the lines handed over.
    QWidget* openEditorWith(QWidget* owner, const QList<Editor::Line>& lines, const QString& media) override;

  private:
    Services& m_services;
};
