/*
 * Opens a timing editor on the given lines once its journal is open and any work left in that
 * journal is settled; a refusal at either step returns nullptr before a window is built.
 */
#include "app/editorhandover.h"

#include "editor/editorjournal.h"
#include "editor/ui/frmeditor.h"
#include "timing/journalsink.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/timing/leftwork.h"

QWidget* EditorHandover::openEditorWith(QWidget* owner, const QList<Editor::Line>& lines,
                                        const QString& media) {
    QString refusal;
    std::unique_ptr<Editor::EditorJournal> journal = Editor::EditorJournal::open(m_services.folder, &refusal);
    if (!journal) {
        m_services.dialogs.warn(owner, refusal);
        return nullptr;
    }
    const Editor::EditorJournal::Left left = journal->recover();
    const LeftWork offer{left.ok, left.error, left.any,
                         left.any ? Editor::EditorJournal::resumeQuestion(left) : QString()};
    // Borrows journal by reference, so it can only be used until the std::move below empties that
    // pointer.
    const auto discard = [&journal] { Timing::JournalSink(journal->journal()).discard(); };
    if (askAboutLeftWork(m_services.dialogs, owner, offer, false, discard) == LeftWorkChoice::Keep)
        return nullptr;
    // From here on the window owns the journal.
    auto* window = new FrmEditor(m_services, std::move(journal));
    window->takeLines(lines, QString());
    if (!media.isEmpty()) window->openMedia(media);
    window->show();
    return window;
}
