/*
 * Decides which window the subtitle adjustment starts with: the load window, the adjustment window
 * with earlier work replayed, or none. The journal is opened first and handed on to the window, so
 * both share one object.
 */
#include "adjust/ui/adjustopening.h"

#include "adjust/adjustjournal.h"
#include "adjust/ui/frmsrtsync.h"
#include "adjust/ui/frmsrtsync_load.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/timing/leftwork.h"

using Adjust::AdjustJournal;

QWidget* openAdjustment(Services& services, std::function<void(QWidget*)> openNext, QWidget* owner) {
    QString refusal;
    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(services.folder, &refusal);
    if (!journal) {
        services.dialogs.warn(owner, refusal);
        return nullptr;
    }
    const AdjustJournal::Left left = journal->recover();
    const LeftWork offer{left.ok, left.error, left.any,
                         left.any ? AdjustJournal::resumeQuestion(left) : QString()};
    // Nothing has been built yet, so Keep can return at once and the journal's content stays as it
    // was.
    switch (askAboutLeftWork(services.dialogs, owner, offer, true, [&journal] { journal->discard(); })) {
        case LeftWorkChoice::Keep:
            return nullptr;
        case LeftWorkChoice::StartNew:
            return new FrmSrtSync_load(services, std::move(openNext), std::move(journal));
        case LeftWorkChoice::Resume:
            break;
    }
    Adjust::AdjustSession session;
    int line = 1;
    QString error;
    if (!AdjustJournal::resume(left, &session, &line, &error)) {
        services.dialogs.warn(owner, error);
        return nullptr;
    }
    // Reached only after the replay succeeded; a failed one returns above with the journal neither
    // adopted nor discarded.
    journal->adopt(left);
    auto* window = new FrmSrtSync(services, left.head.media, left.head.target, std::move(session), journal);
    window->setFirstLine(line);
    return window;
}
