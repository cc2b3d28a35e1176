/*
 * Builds the tag rows of an LRC saving window and writes the finished lines to disk. saveLrc goes
 * through the journal when the window has one, and closes the window only after the write
 * succeeded.
 */
#include "make/ui/lrcsavewindow.h"

#include <QCloseEvent>
#include <QLineEdit>

#include "common/textfile.h"
#include "make/linelist.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/timing.h"
#include "uikit/twips.h"
#include "uikit/widgets/replacereadonly.h"

QList<QLineEdit*> LrcSaveWindow::tagBoxes(int count, QRect firstLabel, QRect firstBox) {
    const QString captions[] = {QStringLiteral("歌名"), QStringLiteral("歌手"), QStringLiteral("专辑"),
                                QStringLiteral("编辑"), QStringLiteral("偏移量")};
    QList<QLineEdit*> boxes;
    // A count above 5 stops at the last caption, and zero or less gives an empty list.
    for (int i = 0; i < count && i < 5; ++i) {
        // Row i = 2 sits 1200 twips below the first and becomes Label3 and Txt3 with the caption
        // 专辑.
        const int down = twips(600 * i);
        const QByteArray number = QByteArray::number(i + 1);
        label(("Label" + number).constData(), captions[i], firstLabel.translated(0, down));
        boxes << lineEdit(("Txt" + number).constData(), firstBox.translated(0, down));
    }
    return boxes;
}

bool LrcSaveWindow::saveLrc(const QString& path, const QStringList& lines, const QString& doneMessage) {
    if (!Kit::mayReplaceReadOnly(m_services.dialogs, this, path)) return false;
    const TextFile::OutputEncoding encoding = m_services.prefs.outputEncoding();
    // Without a journal, the plain MakeFiles writer takes the same arguments; either result is
    // judged by its ok.
    if (!(m_journal ? m_journal->saveUserFile(path, lines, encoding)
                    : MakeFiles::saveUserFile(path, lines, encoding))
             .ok) {
        m_services.dialogs.warn(this, kDiskWriteError);
        return false;
    }
    m_services.dialogs.messageBox(this, doneMessage, DialogService::Icon::Information,
                                  DialogService::Buttons::Ok);
    closeQuietly();
    return true;
}
