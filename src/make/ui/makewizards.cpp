/*
 * Opens a make wizard either at its first step or where earlier work stopped. openMakeWizard()
 * first gets the journal through takeJournal(), which also settles with the user what happens to
 * work left in it. If that work is to be resumed, resumedStep() picks the window from the wizard
 * and from what was recovered; otherwise firstStep() starts anew. The journal is shared with the
 * window that opens, and a null result means that no window was opened.
 */
#include "make/ui/makewizards.h"

#include "make/linelist.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrcmake_1.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/timing/leftwork.h"

namespace {

MakeKind kindOf(MakeWizard wizard) {
    return wizard == MakeWizard::LrcTyping || wizard == MakeWizard::LrcListen ? MakeKind::Lrc : MakeKind::Srt;
}

QWidget* firstStep(Services& services, MakeWizard wizard, StepOpener opener,
                   std::shared_ptr<MakeJournal> journal, const QStringList& items = {}) {
    switch (wizard) {
        case MakeWizard::LrcTyping:
        case MakeWizard::SrtTyping:
            return new FrmLrc_1(services, kindOf(wizard), std::move(opener), nullptr, std::move(journal),
                                items);
        case MakeWizard::LrcListen:
        case MakeWizard::SrtListen:
            break;
    }
    // items is not passed on here; resumedStep() calls firstStep() for the typing wizards only, so
    // no recovered lines are lost.
    return new FrmLrcMake_1(services, kindOf(wizard), std::move(opener), nullptr, std::move(journal));
}

// The window that goes on with the work left; nullptr when it cannot be shown.
QWidget* resumedStep(Services& services, MakeWizard wizard, StepOpener opener,
                     const std::shared_ptr<MakeJournal>& journal, const MakeJournal::Left& left,
                     QWidget* owner) {
    switch (wizard) {
        case MakeWizard::LrcTyping:
            // Lines without a stamp mean that no timing was kept, so the work goes on at Step 1
            // with those lines filled in.
            if (left.stamps.isEmpty())
                return firstStep(services, wizard, std::move(opener), journal, left.lines);
            return FrmLrc_2::resumed(services, journal, left.lines, left.stamps, left.media,
                                     std::move(opener));
        case MakeWizard::SrtTyping:
            if (left.stamps.isEmpty())
                return firstStep(services, wizard, std::move(opener), journal, left.lines);
            return FrmSrt_2::resumed(services, journal, left.lines, left.stamps, left.media);
        case MakeWizard::LrcListen:
            return FrmLrcMake_2::resumed(services, journal, left.lines, left.media, owner, std::move(opener));
        // The last wizard leaves the switch so that every path through the function ends in a
        // return.
        case MakeWizard::SrtListen:
            break;
    }
    return FrmSrtMake_2::resumed(services, journal, left.lines, left.media, owner, std::move(opener));
}

}  // namespace

// Returns null when the journal cannot be opened or the user keeps the left work for later; the
// caller must then open nothing. left may be null for a caller that cannot resume.
std::shared_ptr<MakeJournal> takeJournal(Services& services, MakeWizard wizard, QWidget* owner,
                                         MakeJournal::Left* left) {
    QString refusal;
    std::shared_ptr<MakeJournal> journal = MakeJournal::open(wizard, services.folder, &refusal);
    if (!journal) {
        services.dialogs.warn(owner, refusal);
        return nullptr;
    }
    const MakeJournal::Left found = journal->recover();
    // The question is built only when something was found.
    const LeftWork offer{found.ok, found.error, found.any,
                         found.any ? MakeJournal::resumeQuestion(wizard, found) : QString()};
    // The fourth argument says whether resuming can be offered at all. Discarding is passed as a
    // callback, so the old work is still there while the user is being asked.
    switch (askAboutLeftWork(services.dialogs, owner, offer, left != nullptr,
                             [&journal] { journal->discard(); })) {
        case LeftWorkChoice::Keep:
            return nullptr;
        // The write through left relies on Resume never being the answer when left is null.
        case LeftWorkChoice::Resume:
            *left = found;
            break;
        case LeftWorkChoice::StartNew:
            break;
    }
    return journal;
}

QWidget* openMakeWizard(Services& services, MakeWizard wizard, StepOpener opener, QWidget* owner) {
    MakeJournal::Left left;
    // left is filled only when the user chose to resume, so left.any below tells resuming from
    // starting anew.
    std::shared_ptr<MakeJournal> journal = takeJournal(services, wizard, owner, &left);
    if (!journal) return nullptr;
    if (left.any) {
        if (QWidget* step = resumedStep(services, wizard, opener, journal, left, owner)) return step;
        // Typing wizards: journals that do not fit together (stamps no list can carry) are kept
        // and said so. Listen-and-make: the user did not find the media file again.
        if (wizard == MakeWizard::LrcTyping || wizard == MakeWizard::SrtTyping)
            services.dialogs.warn(owner, QStringLiteral("程序文件 %1 已损坏，无法继续上次的工作！")
                                             .arg(journal->stamps().path().section(u'/', -1)));
        return nullptr;
    }
    return firstStep(services, wizard, std::move(opener), std::move(journal));
}
