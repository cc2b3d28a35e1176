#pragma once

#include <QWidget>
#include <memory>

#include "make/makejournal.h"
#include "make/ui/wizardwindow.h"

struct Services;

// The shell's way into a making wizard. Takes the wizard's lock: while another running program
// holds it, says kJournalInUse and opens nothing. Work an earlier run left in the journals is
// offered back ("您是否要继续上次未完成的工作？" with what it holds); Yes opens the step it
// belongs to, No keeps it unless a second question confirms that new work replaces it. Returns
// the window to show, or nullptr when nothing opens.
QWidget* openMakeWizard(Services& services, MakeWizard wizard, StepOpener opener, QWidget* owner);

// The lock and the offer without the window: the journals, empty or kept for the caller to
// resume (left receives what they hold when the user wants it back), or nullptr when another
// program has them or the user kept old work. With left null, old work is never resumed: it is
// replaced after the two questions, or kept (nullptr).
std::shared_ptr<MakeJournal> takeJournal(Services& services, MakeWizard wizard, QWidget* owner,
                                         MakeJournal::Left* left = nullptr);
