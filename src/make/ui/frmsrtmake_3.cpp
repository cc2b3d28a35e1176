/*
 * Turns the blocks handed over by Step 2 into an SRT file at a path the user picks. browse only
 * fills the path box; finish reads the path back from that box and runs its checks before anything
 * is written. The journal does the writing, and finish closes the window only once that succeeded.
 */
#include "make/ui/frmsrtmake_3.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/programfolder.h"
#include "convert/subtitledocument.h"
#include "make/makeeditor.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/timing.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/replacereadonly.h"

FrmSrtMake_3::FrmSrtMake_3(Services& services, std::shared_ptr<MakeJournal> journal,
                           const QStringList& blocks, QWidget* parent)
    : WizardWindow(services, {}, QStringLiteral("FrmSrtMake_3"),
                   QStringLiteral("SRT边听边做 - Step 3 - Tonvelle"), 6600, 2400, Sizing::Fixed, parent),
      m_blocks(blocks) {
    m_journal = std::move(journal);
    label("LblTip", QStringLiteral("请选择SRT字幕文件存放位置"), twipsRect(360, 360, 5880, 300), 12);
    m_txtFile = Kit::addControl<QLineEdit>(this, "TxtFile", twipsRect(360, 900, 4680, 375));
    QPushButton* browse = button("CmdBrowse", QStringLiteral("浏览..."), twipsRect(5160, 870, 1080, 435));
    QPushButton* finish = button("CmdFinish", QStringLiteral("完成"), twipsRect(5160, 1620, 1080, 495));
    // The lambda reads m_blocks when it is called, not now, and relies on this window still being
    // alive.
    editorButton(twipsRect(360, 1620, 2160, 495), [this] { return MakeEditor::fromSrt(m_blocks); });
    connect(browse, &QPushButton::clicked, this, &FrmSrtMake_3::browse);
    connect(finish, &QPushButton::clicked, this, &FrmSrtMake_3::finish);
}

void FrmSrtMake_3::browse() {
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .saveFile(QStringLiteral("保存"), QStringLiteral("SRT字幕文件 (*.srt)|*.srt"), m_txtFile->text());
    // An empty path means nothing was chosen, so the box keeps the path it had.
    if (path.isEmpty()) return;
    m_txtFile->setText(path);
    // The end of a long path in view.
    m_txtFile->setCursorPosition(int(path.size()) - 1);
}

// Each check that fails or is declined returns with the window and the path box as they were, so
// the user can try again.
void FrmSrtMake_3::finish() {
    const QString target = m_txtFile->text();
    if (target.isEmpty()) {
        m_services.dialogs.warn(this, QStringLiteral("请选择SRT文件保存位置！"));
        return;
    }
    // The && keeps the question for a target that already exists; any answer other than Yes ends
    // here, before the file is touched.
    if (QFileInfo::exists(target) &&
        m_services.dialogs.messageBox(this, QStringLiteral("目标文件已存在，是否覆盖？"),
                                      DialogService::Icon::Warning,
                                      DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    if (!Kit::mayReplaceReadOnly(m_services.dialogs, this, target)) return;
    if (!m_journal->saveUserFile(target, m_blocks, m_services.prefs.outputEncoding()).ok) {
        // The work file is still there: the user may choose another place.
        m_services.dialogs.warn(this, kSrtWriteError);
        return;
    }
    m_services.dialogs.messageBox(this, QStringLiteral("保存成功！"), DialogService::Icon::Information,
                                  DialogService::Buttons::Ok);
    closeQuietly();
}
