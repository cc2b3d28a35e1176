/*
 * Holds the stamped lines of the previous step in memory and writes them out as an LRC together
 * with five optional texts. The constructor copies the lines and creates the boxes; finishing asks
 * for a path, gathers the boxes through details(), composes the LRC and passes it to the inherited
 * saveLrc. Composing only reads the lines, so the editor button and a repeated finish start from
 * the same data.
 */
#include "make/ui/frmlrc_3.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "make/lrcoutput.h"
#include "make/makeeditor.h"
#include "make/makefiles.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/filedialogs.h"

FrmLrc_3::FrmLrc_3(Services& services, std::shared_ptr<MakeJournal> journal, const QList<StampedLine>& lines,
                   QWidget* parent)
    : LrcSaveWindow(services, {}, QStringLiteral("FrmLrc_3"),
                    QStringLiteral("LRC文件制作 - Step 3 - Tonvelle"), 7200, 5160, Sizing::Fixed, parent),
      m_lines(lines) {
    // The journal belongs to a base class, so it cannot be set in this constructor's initializer
    // list.
    m_journal = std::move(journal);
    label("LblTip", QStringLiteral("Step 3  请输入相关信息（非必填项）"), twipsRect(240, 180, 6720, 360), 12);
    // details() reads indexes 0 to 4 of this list without a check, so the count of five and the
    // order must both stay.
    m_boxes = tagBoxes(5, twipsRect(600, 885, 1080, 300), twipsRect(1800, 840, 4440, 360));
    m_boxes.last()->resize(twips(1800), twips(360));  // the offset is a short number
    label("Label6", QStringLiteral("ms （建议留空）"), twipsRect(3720, 3285, 2400, 300));
    label("Label7", QStringLiteral("正值表示整体提前，负值错后。用于总体调整 "),
          twipsRect(1800, 3720, 5160, 300), 9);
    auto* cmdClear = button("CmdClear", QStringLiteral("清空重填"), twipsRect(3000, 4440, 1680, 450));
    auto* cmdFinish = button("CmdFinish", QStringLiteral("完成"), twipsRect(4920, 4440, 1680, 450));
    // The tags stay here: the editor takes the timed lines alone.
    editorButton(twipsRect(600, 4440, 2160, 450),
                 [this] { return MakeEditor::fromLrc(composeTappedLrc(LrcDetails{}, m_lines)); });
    connect(cmdClear, &QPushButton::clicked, this, &FrmLrc_3::cmdClearClick);
    connect(cmdFinish, &QPushButton::clicked, this, &FrmLrc_3::cmdFinishClick);

    m_boxes.first()->setFocus();
}

LrcDetails FrmLrc_3::details() const {
    return {m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(), m_boxes[3]->text(),
            m_boxes[4]->text()};
}

void FrmLrc_3::cmdClearClick() {
    // Closing or declining the question keeps the texts; only Yes clears them, and the stamped
    // lines stay either way.
    if (m_services.dialogs.messageBox(this, kLrcRefillQuestion, DialogService::Icon::Warning,
                                      DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    for (QLineEdit* box : std::as_const(m_boxes))
        box->clear();
}

void FrmLrc_3::cmdFinishClick() {
    // Asked again after a cancel; a second cancel in a row leaves the window as it was.
    QString path;
    // A path chosen at shown = 0 ends the loop at once; after two cancels shown is 2, path is
    // still empty and the return below leaves before anything is composed.
    for (int shown = 0; shown < 2 && path.isEmpty(); ++shown)
        path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                   .saveFile(QStringLiteral("保存"), QStringLiteral("LRC歌词文件(*.lrc)|*.lrc"), QString());
    if (path.isEmpty()) return;
    saveLrc(path, composeTappedLrc(details(), m_lines), kLrcMadeMessage);
}
