/*
 * Keeps a line list and the list box that shows it in step while the user types, pastes, reads,
 * reorders and deletes lines, then passes the lines to the timing window of the chosen kind. An
 * edit changes m_list first and then the same row of m_listLrc, so a row number means the same
 * line in both; the box is refilled as a whole only at construction and after a file was read.
 * Each change ends in checkJournal(), which reports a failed save, and closing tries that save
 * once more.
 */
#include "make/ui/frmlrc_1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/textfile.h"
#include "make/makejournal.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmsrt_2.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

namespace {

// Used when the constructor got no journal. A null result makes the constructor leave the window,
// with the text in refusal.
std::shared_ptr<MakeJournal> ownJournal(Services& services, MakeKind kind, QString* refusal) {
    auto journal = MakeJournal::open(kind == MakeKind::Lrc ? MakeWizard::LrcTyping : MakeWizard::SrtTyping,
                                     services.folder, refusal);
    if (journal) journal->discard();  // new work
    return journal;
}

}  // namespace

FrmLrc_1::FrmLrc_1(Services& services, MakeKind kind, StepOpener opener, QWidget* parent,
                   std::shared_ptr<MakeJournal> journal, const QStringList& resumedItems)
    : WizardWindow(services, std::move(opener),
                   kind == MakeKind::Lrc ? QStringLiteral("FrmLrc_1") : QStringLiteral("FrmSrt_1"),
                   lineListTexts(kind).caption, 8400, 6600, Sizing::Fixed, parent),
      m_kind(kind),
      m_list(kind, nullptr) {
    QString refusal;
    // A journal handed in keeps its content, because it may belong to resumedItems; only one
    // opened by ownJournal() is emptied.
    m_journal = journal ? std::move(journal) : ownJournal(services, kind, &refusal);
    // The initializer list could not attach the journal, as m_journal is set only in this body.
    // The replacement has to come before setItems(), whose lines it would otherwise throw away.
    if (m_journal) m_list = LineList(kind, &m_journal->lines());
    m_list.setItems(resumedItems);
    label("LblTip", m_list.texts().tip, twipsRect(240, 120, 7920, 420));
    m_txtLrc = lineEdit("TxtLrc", twipsRect(240, 600, 6000, 360));
    auto* cmdAdd = button("CmdAdd", QStringLiteral("添加到列表"), twipsRect(6480, 590, 1680, 390));
    m_listLrc = Kit::addControl<QListWidget>(this, "ListLrc", twipsRect(240, 1080, 6000, 5280));
    m_listLrc->setUniformItemSizes(true);  // thousands of lines stay quick
    auto* cmdUp = button("CmdUp", QStringLiteral("上移"), twipsRect(6480, 1080, 1680, 390));
    auto* cmdDown = button("CmdDown", QStringLiteral("下移"), twipsRect(6480, 1560, 1680, 390));
    auto* cmdDelete = button("CmdDelete", QStringLiteral("删除"), twipsRect(6480, 2040, 1680, 390));
    auto* cmdClear = button("CmdClear", QStringLiteral("清空列表"), twipsRect(6480, 2520, 1680, 390));
    auto* cmdOpen = button("CmdOpen", QStringLiteral("由文本文件读入"), twipsRect(6480, 3240, 1680, 390));
    auto* cmdNext = button("CmdNext", QStringLiteral("下一步"), twipsRect(6480, 5400, 1680, 390));
    auto* cmdExit = button("CmdExit", QStringLiteral("返回"), twipsRect(6480, 5880, 1680, 390));

    connect(m_txtLrc, &QLineEdit::returnPressed, this, &FrmLrc_1::cmdAddClick);
    connect(m_txtLrc, &QLineEdit::textEdited, this, &FrmLrc_1::txtLrcEdited);
    connect(cmdAdd, &QPushButton::clicked, this, &FrmLrc_1::cmdAddClick);
    connect(cmdUp, &QPushButton::clicked, this, &FrmLrc_1::cmdUpClick);
    connect(cmdDown, &QPushButton::clicked, this, &FrmLrc_1::cmdDownClick);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmLrc_1::cmdDeleteClick);
    connect(cmdClear, &QPushButton::clicked, this, &FrmLrc_1::cmdClearClick);
    connect(cmdOpen, &QPushButton::clicked, this, &FrmLrc_1::cmdOpenClick);
    connect(cmdNext, &QPushButton::clicked, this, &FrmLrc_1::cmdNextClick);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    showItems(-1);
    m_txtLrc->setFocus();
    // Comes last, when all controls and members are set. Without a journal nothing typed here
    // could be saved, so the window does not stay open.
    if (!m_journal) leaveSoon(refusal);
}

// m_warnedJournal is not cleared again, so a disk that stays full gives one message and not one
// per typed line. The warning in closeEvent() does not depend on the flag.
void FrmLrc_1::checkJournal() {
    if (m_list.journalOk() || m_warnedJournal) return;
    m_warnedJournal = true;
    m_services.dialogs.warn(this, kDiskWriteError);
}

// Clearing the box also drops its selection; a negative selectedRow leaves nothing selected.
void FrmLrc_1::showItems(int selectedRow) {
    m_listLrc->clear();
    m_listLrc->addItems(m_list.items());
    if (selectedRow >= 0) m_listLrc->setCurrentRow(selectedRow);
}

// Text is taken as it stands, with no check for an empty field. One item is appended instead of
// refilling the box, which keeps the selection and costs the same however long the list is.
void FrmLrc_1::cmdAddClick() {
    m_list.add(m_txtLrc->text());
    m_listLrc->addItem(m_txtLrc->text());
    m_listLrc->scrollToBottom();
    m_txtLrc->clear();
    m_txtLrc->setFocus();
    checkJournal();
}

// Lyrics pasted from a web page or an editor come as many lines at once: one item each, the
// break after the last one ignored, blank lines in between kept as the text file's are.
void FrmLrc_1::txtLrcEdited(const QString& text) {
    // Runs at each edit of the field, so ordinary typing leaves here and waits for cmdAddClick().
    // text is the whole field, not just the pasted part: with "ab" typed and "c", a break and "d"
    // pasted behind it, the items are "abc" and "d".
    if (!text.contains(u'\n') && !text.contains(u'\r')) return;
    const QStringList lines = TextFile::splitLines(text);
    for (const QString& line : lines) {
        m_list.add(line);
        m_listLrc->addItem(line);
    }
    m_listLrc->scrollToBottom();
    // Clearing from code does not emit textEdited, so this handler is not entered again.
    m_txtLrc->clear();
    checkJournal();
}

void FrmLrc_1::cmdUpClick() {
    moveSelected(&LineList::moveUp);
}

void FrmLrc_1::cmdDownClick() {
    moveSelected(&LineList::moveDown);
}

// The list decides where the line goes and answers with its new row; the same row back means that
// nothing moved, which also covers -1 for no current item.
void FrmLrc_1::moveSelected(int (LineList::*move)(int)) {
    const int row = m_listLrc->currentItem() ? m_listLrc->currentRow() : -1;
    const int to = (m_list.*move)(row);
    if (to == row) return;
    // The item is taken out before insertItem() runs, so to counts rows without it. Moving row 3
    // to 4: the old row 4 slides to 3 and the item lands behind it.
    m_listLrc->insertItem(to, m_listLrc->takeItem(row));
    m_listLrc->setCurrentRow(to);
    checkJournal();
}

void FrmLrc_1::cmdDeleteClick() {
    const int row = m_listLrc->currentItem() ? m_listLrc->currentRow() : -1;
    if (!m_list.remove(row)) return;
    // takeItem() gives the item to the caller, so it has to be deleted here. The list has agreed
    // to the removal by now, otherwise both would differ by a row.
    delete m_listLrc->takeItem(row);
    checkJournal();
}

void FrmLrc_1::cmdClearClick() {
    if (busy()) return;
    // Lives until the handler returns, so that the other handlers that ask busy() stay away while
    // the question is open.
    const DialogGuard guard(this);
    if (m_services.dialogs.messageBox(this, kClearQuestion, DialogService::Icon::Warning,
                                      DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    m_list.clear();
    m_listLrc->clear();
    checkJournal();
}

void FrmLrc_1::cmdOpenClick() {
    if (busy()) return;
    const DialogGuard guard(this);
    const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                             .openFile(QStringLiteral("打开"), QStringLiteral("TXT文本文件 (*.txt)|*.txt"));
    if (path.isEmpty()) return;
    const QString error = m_list.readTextFile(path);
    // The box is refilled even after an error, so it shows whatever the read left in the list.
    showItems(-1);
    if (!error.isEmpty()) {
        m_services.dialogs.warn(this, error);
        // The guard still lives here, so closeEvent() finds the window busy and leaves the close
        // to the base class until this handler is done.
        close();
        return;
    }
    checkJournal();
}

void FrmLrc_1::cmdNextClick() {
    // Pressed while another handler waits on its dialog (the list may be about to change): not now.
    if (busy()) return;
    const DialogGuard guard(this);
    // An error text keeps the window open with its list; only an empty one lets the wizard go on.
    const QString error = m_list.handOver();
    if (!error.isEmpty()) {
        m_services.dialogs.warn(this, error);
        return;
    }
    // Shown before this one closes, so that the main window stays hidden.
    if (QWidget* next = createStep2()) openStep(m_opener, next);
    // A quiet close skips the syncJournal() check in closeEvent(). The journal itself lives on,
    // because the Step 2 window shares it.
    closeQuietly();
}

// Only the LRC window gets the opener, since it has a further step to open.
QWidget* FrmLrc_1::createStep2() {
    switch (m_kind) {
        case MakeKind::Lrc:
            return new FrmLrc_2(m_services, m_journal, m_list.items(), m_opener);
        case MakeKind::Srt:
            return new FrmSrt_2(m_services, m_journal, m_list.items());
    }
    return nullptr;
}

void FrmLrc_1::closeEvent(QCloseEvent* event) {
    if (busy()) return WizardWindow::closeEvent(event);  // waits for the handler
    // The save file follows the list already; only a write that failed is tried once more.
    if (!closingQuietly()) {
        if (!m_list.syncJournal()) {
            // Closing now would lose the list: the user may try again or empty the list.
            m_services.dialogs.warn(this, kDiskWriteError);
            event->ignore();
            return;
        }
    }
    event->accept();
}
