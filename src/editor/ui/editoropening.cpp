/*
 * Opens the journal, asks what to do with work found in it, and builds the editor window only when
 * the answer is not to keep that work for later. The window takes over the journal, and on Resume
 * it is also given the recovered lines.
 */
#include "editor/ui/editoropening.h"

#include "editor/editorjournal.h"
#include "editor/ui/frmeditor.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/timing/leftwork.h"

using Editor::EditorJournal;

QWidget* openEditor(Services& services, QWidget* owner) {
    QString refusal;
    std::unique_ptr<EditorJournal> journal = EditorJournal::open(services.folder, &refusal);
    if (!journal) {
        services.dialogs.warn(owner, refusal);
        return nullptr;
    }
    const EditorJournal::Left left = journal->recover();
    const LeftWork offer{left.ok, left.error, left.any,
                         left.any ? EditorJournal::resumeQuestion(left) : QString()};
    // Work given up goes with its journal; the editor's lock stays held for the new work.
    const auto discard = [&journal] { Timing::JournalSink(journal->journal()).discard(); };
    // discard refers to the local journal, so it has to run within this call, before a case below
    // moves the journal into the window.
    switch (askAboutLeftWork(services.dialogs, owner, offer, true, discard)) {
        case LeftWorkChoice::Keep:
            return nullptr;
        case LeftWorkChoice::StartNew:
            return new FrmEditor(services, std::move(journal));
        case LeftWorkChoice::Resume:
            break;
    }
    auto* window = new FrmEditor(services, std::move(journal));
    window->takeLines(left.lines, left.source, left.changes);
    return window;
}
