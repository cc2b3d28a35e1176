#include "make/ui/lrcsavewindow.h"

#include <QCloseEvent>

#include "common/textfile.h"
#include "make/linelist.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"

bool LrcSaveWindow::saveLrc(const QString& path, const QStringList& lines, const QString& doneMessage) {
    if (!TextFile::write(path, lines, m_services.prefs.outputEncoding()).ok) {
        m_services.dialogs.warn(this, kDiskWriteError);
        return false;
    }
    m_services.dialogs.messageBox(this, doneMessage, DialogService::Icon::Information,
                                  DialogService::Buttons::Ok);
    m_saved = true;
    close();
    return true;
}

void LrcSaveWindow::closeEvent(QCloseEvent* event) {
    if (!m_saved && !m_leaving &&
        m_services.dialogs.messageBox(
            this, QStringLiteral("如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？"),
            DialogService::Icon::Warning, DialogService::Buttons::YesNo) != DialogService::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}
