#include "uikit/timing/leftwork.h"

#include "common/journallock.h"
#include "uikit/services/dialogservice.h"

namespace {

bool yes(DialogService& dialogs, QWidget* owner, const QString& question) {
    return dialogs.messageBox(owner, question, DialogService::Icon::Warning, DialogService::Buttons::YesNo) ==
           DialogService::Yes;
}

}  // namespace

LeftWorkChoice askAboutLeftWork(DialogService& dialogs, QWidget* owner, const LeftWork& left, bool resumable,
                                const std::function<void()>& discard) {
    if (!left.ok) {
        // A damaged journal is reported, never carried on; it goes only when the user says so.
        dialogs.warn(owner, left.error);
    } else if (!left.any) {
        discard();  // leftovers without work in them
        return LeftWorkChoice::StartNew;
    } else if (yes(dialogs, owner, left.question) && resumable) {
        return LeftWorkChoice::Resume;
    }
    if (!yes(dialogs, owner, kReplaceJournalQuestion)) return LeftWorkChoice::Keep;
    discard();
    return LeftWorkChoice::StartNew;
}
