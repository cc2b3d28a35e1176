#pragma once

#include <QString>
#include <functional>

class DialogService;
class QWidget;

// What a window's crash journals held when they were opened, as far as the user is asked about
// it. Every timing window that keeps a journal asks the same questions in the same order.
struct LeftWork {
    bool ok = true;  // false: a journal is damaged (error names it); nothing is offered
    QString error;
    bool any = false;  // work worth offering
    QString question;  // the offer, starting with kResumeQuestion and saying what is left
};

enum class LeftWorkChoice {
    Keep,      // nothing opens; every byte of the journals stays
    StartNew,  // the journals were emptied (discard ran): new work starts
    Resume,    // the user wants the work back
};

// A damaged journal is named and never offered; an empty one is discarded without a word. Work
// left is offered with left.question: Yes resumes (when resumable, else it is treated as No);
// No asks kReplaceJournalQuestion, and only a Yes there runs discard. discard runs exactly when
// StartNew is returned.
LeftWorkChoice askAboutLeftWork(DialogService& dialogs, QWidget* owner, const LeftWork& left, bool resumable,
                                const std::function<void()>& discard);
