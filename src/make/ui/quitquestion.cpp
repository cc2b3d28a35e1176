/*
 * Asks a Yes/No warning over the owner window and returns true only when the answer is Yes.
 */
#include "make/ui/quitquestion.h"

#include <QString>

#include "uikit/services/dialogservice.h"

bool confirmLosingWork(DialogService& dialogs, QWidget* owner) {
    return dialogs.messageBox(
               owner, QStringLiteral("如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？"),
               DialogService::Icon::Warning, DialogService::Buttons::YesNo) == DialogService::Yes;
}
