/*
 * Merges a list of LRC files into one text file and shows the progress while doing so. Files enter
 * m_listIn through the dialog or by dropping; start copies their paths, sets up an LrcMerge and
 * calls check, then mergeNext until atEnd, then finish. The merge runs in the window's own thread
 * and lets events through after each file, so m_running, an input lock and a second list,
 * m_listInShow, keep the run apart from what the user can click.
 */
#include "tools/ui/frmmultilrc.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <optional>

#include "common/settingsstore.h"
#include "tools/lrcmerge.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

FrmMultiLrc::FrmMultiLrc(Services& services, QWidget* parent)
    : LrcToolWindow(services, QStringLiteral("FrmMultiLrc"), QStringLiteral("多个LRC合并为TXT - Tonvelle"),
                    7245, 7095, parent) {
    title(QStringLiteral(" Tonvelle - 多个LRC文件 --> TXT"), twipsRect(0, 360, 7215, 375), 15, true);
    label("LblFilelist", QStringLiteral("文件列表："), twipsRect(360, 960, 0, 0));
    m_listInShow = new QListWidget(this);
    m_listInShow->setObjectName(QStringLiteral("ListInShow"));
    m_listInShow->setGeometry(twipsRect(360, 1200, 5295, 2760));
    // Lies exactly over m_listIn and stays hidden until a run starts; start then swaps the two and
    // lets this one shrink as files are done.
    m_listInShow->hide();
    m_listIn = new QListWidget(this);
    m_listIn->setObjectName(QStringLiteral("ListIn"));
    m_listIn->setGeometry(twipsRect(360, 1200, 5295, 2760));
    const QString grey = QStringLiteral("QPushButton { background: #E0E0E0; }");
    auto* open = button("CmdOpen", QStringLiteral("添加文件"), twipsRect(5880, 2760, 1095, 495));
    auto* remove = button("CmdRemove", QStringLiteral("移出列表"), twipsRect(5880, 3360, 1095, 495));
    open->setStyleSheet(grey);
    remove->setStyleSheet(grey);

    m_chkkh = toggle("Chkkh", QStringLiteral("各行歌词之间不换行"), QStringLiteral("各行歌词之间换行"),
                     twipsRect(360, 4050, 3135, 375));
    m_chkbl = toggle("Chkbl", QStringLiteral("不保留曲名等文件头信息"),
                     QStringLiteral("保留曲名等文件头信息"), twipsRect(3840, 4050, 3135, 375));
    m_chklj = toggle("Chklj", QStringLiteral("不包含源LRC文件路径"), QStringLiteral("包含源LRC文件路径"),
                     twipsRect(360, 4480, 3135, 375));
    m_chkTime = toggle("ChkTime", QStringLiteral("不保留LRC中的时间标签"),
                       QStringLiteral("保留LRC中的时间标签"), twipsRect(3840, 4480, 3135, 375));

    QLabel* lineTip = label("LblOption", QStringLiteral("歌词文件之间填充字符"), twipsRect(360, 5085, 0, 0));
    m_txtLine = lineEdit("TxtLine", twipsRect(2280, 5040, 4695, 270));
    Kit::keepClear(lineTip, m_txtLine);
    label("LblOut", QStringLiteral("输出路径"), twipsRect(360, 5490, 0, 0));
    m_savePath = pathBox("TxtSavePath", twipsRect(1200, 5445, 4815, 270));
    auto* saveBrowse = button("CmdSaveBrowse", QStringLiteral("浏览"), twipsRect(6240, 5385, 735, 375));
    label("LblProgress", QStringLiteral("转换进度"), twipsRect(360, 5880, 0, 0));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(twipsRect(1200, 5880, 5775, 255));
    // Percent, because start passes progressPercent() on to the bar without scaling it.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* startButton = button("CmdStart", QStringLiteral("开始转换"), twipsRect(4680, 6240, 1095, 495));
    returnButton(twipsRect(5880, 6240, 1095, 495));

    connect(open, &QPushButton::clicked, this, &FrmMultiLrc::addFiles);
    connect(remove, &QPushButton::clicked, this, &FrmMultiLrc::removeFile);
    connect(saveBrowse, &QPushButton::clicked, this, &FrmMultiLrc::browseOutput);
    connect(startButton, &QPushButton::clicked, this, &FrmMultiLrc::start);
    // Dropped files go behind those already listed, as in addFiles. The order of the list is the
    // order in which start hands the sources to the merge.
    Kit::acceptFileDrops(m_listIn, [this](const QStringList& files) {
        m_listIn->addItems(files);
        return true;
    });

    const SettingsStore& store = m_services.settings;
    m_chkkh->setChecked(readFlag(store, SettingsKeys::MultiLrcLineBreak) == 1);
    m_chkbl->setChecked(readFlag(store, SettingsKeys::MultiLrcKeepHeader) == 1);
    m_chklj->setChecked(readFlag(store, SettingsKeys::MultiLrcKeepPath) == 1);
    m_chkTime->setChecked(readFlag(store, SettingsKeys::MultiLrcKeepLabel) == 1);
}

// Stores the four toggles under the keys the constructor reads. The separator and the output path
// are not written here.
void FrmMultiLrc::saveSettings() {
    SettingsStore& store = m_services.settings;
    const auto flag = [](const QPushButton* toggle) {
        return QString::fromLatin1(toggle->isChecked() ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff);
    };
    writeIni(store, SettingsKeys::MultiLrcLineBreak, flag(m_chkkh));
    writeIni(store, SettingsKeys::MultiLrcKeepHeader, flag(m_chkbl));
    writeIni(store, SettingsKeys::MultiLrcKeepPath, flag(m_chklj));
    writeIni(store, SettingsKeys::MultiLrcKeepLabel, flag(m_chkTime));
}

void FrmMultiLrc::addFiles() {
    // The last listed file is passed to the dialog as its current path. The count is tested first
    // because an empty list has no last item, and item(-1) would be a null pointer.
    const QString inList = m_listIn->count() ? m_listIn->item(m_listIn->count() - 1)->text() : QString();
    m_listIn->addItems(
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .openFiles(QStringLiteral("打开"), QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc"), inList));
}

void FrmMultiLrc::removeFile() {
    const int row = m_listIn->currentRow();
    // A row can be current without being selected, for instance after a Ctrl+click takes the
    // selection away, and then nothing is removed. The row test must come first: with no current
    // row, currentItem() is null.
    if (row < 0 || !m_listIn->currentItem()->isSelected()) return;
    // takeItem hands the item over to the caller, so the list will no longer free it.
    delete m_listIn->takeItem(row);
}

void FrmMultiLrc::browseOutput() {
    const QString file = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                             .saveFile(QStringLiteral("保存"), QStringLiteral("TXT文本文件 (*.txt)|*.txt"),
                                       m_savePath->text(), {}, true);
    if (!file.isEmpty()) m_savePath->setText(file);
}

void FrmMultiLrc::start() {
    // The run processes events between files, so this button can be clicked again meanwhile.
    if (m_running) return;
    // The paths are copied out of the widget, and both the merge and the display list work from
    // this copy.
    QStringList sources;
    for (int i = 0; i < m_listIn->count(); ++i)
        sources << m_listIn->item(i)->text();
    LrcMergeOptions options;
    options.lineBreak = m_chkkh->isChecked();
    options.keepHeader = m_chkbl->isChecked();
    options.keepPath = m_chklj->isChecked();
    options.keepTime = m_chkTime->isChecked();
    options.separator = m_txtLine->text();
    const QString output = m_savePath->text();
    LrcMerge merge(output, sources, options, m_services.prefs.outputEncoding());
    // Checked before the flag, the cursor and the lock are set, so this early return has nothing
    // to undo and the window stays open for a correction.
    const QString problem = merge.check();
    if (!problem.isEmpty()) {
        m_services.dialogs.warn(this, problem);
        return;
    }

    // From here to the matching reset below there must be no early return: one that left m_running
    // set would make each later click on the start button do nothing.
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run lets events through to repaint; nothing clicked may change what it merges.
    std::optional<Kit::InputLock> lock(std::in_place, this, QList<QWidget*>{m_progress, m_listInShow});
    m_listInShow->clear();
    m_listInShow->addItems(sources);
    m_listIn->hide();
    m_listInShow->show();
    // A message from mergeNext concerns one file only; it is shown and the loop carries on with
    // the next one. finish runs after the last file, even when some of them gave a message.
    while (!merge.atEnd()) {
        const QString fileProblem = merge.mergeNext();
        if (!fileProblem.isEmpty()) m_services.dialogs.warn(this, fileProblem);
        m_progress->setValue(merge.progressPercent());
        // One row leaves the top per mergeNext call, so the list shows what is still to do: three
        // sources leave 2, 1 and then 0 rows.
        delete m_listInShow->takeItem(0);
        // The loop keeps the window's thread busy, so without this call the bar and the list would
        // not be repainted reliably until the end.
        QCoreApplication::processEvents();
    }
    const LrcToolOutcome outcome = merge.finish();
    // The lock sits in an optional so that it can be released here, before the closing message
    // opens, and not only when the function returns.
    lock.reset();
    // Qt keeps override cursors on a stack, so the one set above needs exactly one restore.
    QApplication::restoreOverrideCursor();
    m_running = false;

    if (outcome.succeeded()) {
        m_services.dialogs.messageBox(this, outcome.message, DialogService::Icon::Information,
                                      DialogService::Buttons::Ok);
        // Only a successful run passes the output path on; after a failure the message is all that
        // is shown.
        copyPathWhenWanted(output);
    } else {
        m_services.dialogs.warn(this, outcome.message);
    }
    // Reached after success and failure alike, so the lists are not swapped back.
    close();
}
