#pragma once

#include <QString>

#include "uikit/services/dialogservice.h"

class QWidget;

// Both stamping windows (LRC and SRT timing) let the user add a line after the current one and
// drop the next one while timing; only their texts differ.
struct LineEditTexts {
    const QString& insertPrompt;
    const QString& insertTitle;
    const QString& cannotDelete;
};

enum class LineEdit { InsertAfterCurrent, DeleteNext };

// Inserts a line the user types after the current one, or deletes the next one once the user
// said Yes to the session's question (and says why when it cannot go). false when nothing
// changed: a cancel, an empty answer, a No.
template <typename Session>
bool editLinesAhead(LineEdit edit, Session& session, DialogService& dialogs, QWidget* window,
                    const LineEditTexts& texts) {
    if (edit == LineEdit::InsertAfterCurrent)
        return session.insertAfterCurrent(dialogs.inputBox(window, texts.insertPrompt, texts.insertTitle));
    if (!session.canDeleteNext()) {
        dialogs.warn(window, texts.cannotDelete);
        return false;
    }
    if (dialogs.messageBox(window, session.deleteQuestion(), DialogService::Icon::Warning,
                           DialogService::Buttons::YesNo) != DialogService::Yes)
        return false;
    session.deleteNext();
    return true;
}
