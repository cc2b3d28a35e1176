/*
 * Collects an output path and four optional texts, then writes the finished lines as an LRC.
 * Browse only fills the path box; finishing reads that box, so a typed path counts as much as a
 * chosen one. The lines are kept unchanged, and both the editor button and the finish compose from
 * them.
 */
#include "make/ui/frmlrcmake_3.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "make/linelist.h"
#include "make/lrcoutput.h"
#include "make/makeeditor.h"
#include "make/makefiles.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/filedialogs.h"

FrmLrcMake_3::FrmLrcMake_3(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& lines,
                           QWidget* parent)
    : LrcSaveWindow(services, {}, QStringLiteral("FrmLrcMake_3"),
                    QStringLiteral("LRC边听边做 - Step 3 - Tonvelle"), 8400, 3840, Sizing::Fixed, parent),
      m_lines(lines) {
    m_journal = std::move(journal);
    // cmdFinishClick() reads indexes 0 to 3 of this list, so count and order must match it.
    m_boxes = tagBoxes(4, twipsRect(240, 345, 720, 300), twipsRect(1020, 300, 2640, 360));
    label("LblTip", QStringLiteral("请选择歌词文件存放位置"), twipsRect(4080, 300, 4080, 300));
    m_txtFile = lineEdit("TxtFile", twipsRect(4080, 720, 2880, 360));
    auto* cmdBrowse = button("CmdBrowse", QStringLiteral("浏览"), twipsRect(7080, 705, 1080, 390));
    label("LblTip2", QStringLiteral("说明：左侧项可选填"), twipsRect(4080, 1320, 4080, 300));
    auto* cmdFinish = button("CmdFinish", QStringLiteral("完成"), twipsRect(6480, 3000, 1680, 450));
    connect(cmdBrowse, &QPushButton::clicked, this, &FrmLrcMake_3::cmdBrowseClick);
    connect(cmdFinish, &QPushButton::clicked, this, &FrmLrcMake_3::cmdFinishClick);
    // The editor gets the lines with empty details; texts typed into the boxes are not passed
    // along.
    editorButton(twipsRect(4080, 3000, 2160, 450),
                 [this] { return MakeEditor::fromLrc(composeListenedLrc(LrcDetails{}, m_lines)); });

    m_txtFile->setFocus();
}

void FrmLrcMake_3::cmdBrowseClick() {
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .saveFile(QStringLiteral("保存"), QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc"), m_txtFile->text());
    // A cancelled dialog leaves the path already in the box untouched.
    if (path.isEmpty()) return;
    m_txtFile->setText(path);
    m_txtFile->setCursorPosition(qMax(0, int(path.size()) - 1));
}

void FrmLrcMake_3::cmdFinishClick() {
    // Only an empty path is refused here; a typed one goes to saveLrc exactly as written, with no
    // extension added.
    const QString path = m_txtFile->text();
    if (path.isEmpty()) {
        m_services.dialogs.warn(this, QStringLiteral("请选择LRC文件保存位置！"));
        return;
    }
    // The fifth field has no box in this window and is passed empty.
    const LrcDetails details{
        m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(), m_boxes[3]->text(), {}};
    saveLrc(path, composeListenedLrc(details, m_lines), QStringLiteral("保存成功！"));
}
