/*
 * Collects three paths in a small fixed window and turns them into an opened subtitle session for
 * the adjustment window. The browse buttons only fill the boxes; whatever was typed or picked is
 * judged when 下一步 is clicked. That click runs a chain in which a failed check or a subtitle that
 * does not open ends early, with the window and its boxes kept for another try. A journal that
 * cannot be started only brings a warning. On success the session moves to the new window and this
 * one closes, which also deletes it.
 */
#include "adjust/ui/frmsrtsync_load.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "adjust/adjustjournal.h"
#include "adjust/adjustload.h"
#include "adjust/adjustmessages.h"
#include "adjust/adjustsession.h"
#include "adjust/ui/frmsrtsync.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"

// Descriptions and patterns alternate, separated by "|", and a description may show several
// patterns while its pattern part joins them with ";". Keep the parts paired when adding a format.
const QString FrmSrtSync_load::kTargetFilter = QStringLiteral(
    "SRT字幕文件 (*.srt)|*.srt|SSA/ASS字幕文件 (*.ssa, *.ass)|*.ssa;*.ass|会声会影次标题字幕文件 "
    "(*.utf)|*.utf");

namespace {

const QString kMediaFilter = QStringLiteral("视频、音频文件 (*.*)|*.*");
const QString kSubtitleFilter = QStringLiteral(
    "所有支持字幕格式 (*.srt, *.ssa, *.ass, *.utf)|*.srt;*.ssa;*.ass;*.utf|SRT字幕文件 (*.srt)|*.srt|"
    "SSA/ASS字幕文件 (*.ssa, *.ass)|*.ssa;*.ass|会声会影次标题字幕文件 (*.utf)|*.utf");

}  // namespace

// Qt::Window keeps this a top-level window even with a parent. Qt::CustomizeWindowHint drops the
// default title bar set, so only the hints listed here appear and there are no minimize or
// maximize buttons.
FrmSrtSync_load::FrmSrtSync_load(Services& services, std::function<void(QWidget*)> openNext,
                                 std::shared_ptr<Adjust::AdjustJournal> journal, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services),
      m_openNext(std::move(openNext)),
      m_journal(std::move(journal)) {
    setObjectName(QStringLiteral("FrmSrtSync_load"));
    setWindowTitle(QStringLiteral("SRT字幕调校 - Step 1 - Tonvelle"));
    setFixedSize(twips(5940), twips(3465));
    // Closing deletes the window, so it must be created with new, and a pointer to it must not be
    // used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    const QFont song(QStringLiteral("宋体"), 10.5);
    const auto label = [&](const char* name, const QString& text, QRect rect) {
        QLabel* l = Kit::addLabel(this, name, text, rect, song);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return l;
    };
    // Each label sits above its box; the boxes follow in tab order with their browse buttons.
    label("LblTip", QStringLiteral("原始视频文件"), twipsRect(2160, 240, 1815, 375));
    m_txtFile = Kit::addControl<QLineEdit>(this, "TxtFile", twipsRect(1080, 480, 3855, 375));
    auto* cmdBrowse =
        Kit::addButton(this, "CmdBrowse", QStringLiteral("浏览"), twipsRect(5040, 480, 735, 375));
    label("LblTipSrt", QStringLiteral("对应字幕文件"), twipsRect(2160, 1080, 1815, 375));
    m_txtFileSrt = Kit::addControl<QLineEdit>(this, "TxtFileSrt", twipsRect(1080, 1320, 3855, 375));
    auto* cmdBrowseSrt =
        Kit::addButton(this, "CmdBrowseSrt", QStringLiteral("浏览"), twipsRect(5040, 1320, 735, 375));
    label("LblTipSave", QStringLiteral("调校后字幕另存为 (SRT/SSA)"), twipsRect(1560, 1920, 3135, 375));
    m_txtSave = Kit::addControl<QLineEdit>(this, "TxtSave", twipsRect(1080, 2160, 3855, 375));
    auto* cmdBrowseSave =
        Kit::addButton(this, "CmdBrowseSave", QStringLiteral("浏览"), twipsRect(5040, 2160, 735, 375));
    auto* cmdNext =
        Kit::addButton(this, "CmdNext", QStringLiteral("下一步"), twipsRect(3360, 2760, 1095, 495));
    auto* cmdExit = Kit::addButton(this, "CmdExit", QStringLiteral("返回"), twipsRect(4680, 2760, 1095, 495));
    cmdNext->setFont(song);
    cmdExit->setFont(song);
    // The labels sit half over the boxes' tops: keep the boxes above them.
    for (QWidget* w : {static_cast<QWidget*>(m_txtFile), static_cast<QWidget*>(m_txtFileSrt),
                       static_cast<QWidget*>(m_txtSave)})
        w->raise();

    connect(cmdBrowse, &QPushButton::clicked, this,
            [this] { browse(m_txtFile, QStringLiteral("打开"), kMediaFilter, false); });
    connect(cmdBrowseSrt, &QPushButton::clicked, this,
            [this] { browse(m_txtFileSrt, QStringLiteral("打开"), kSubtitleFilter, false); });
    // A save dialog that does not ask about overwriting: 下一步 asks, and a new name may be typed.
    connect(cmdBrowseSave, &QPushButton::clicked, this,
            [this] { browse(m_txtSave, QStringLiteral("另存为"), kTargetFilter, true); });
    connect(cmdNext, &QPushButton::clicked, this, &FrmSrtSync_load::cmdNextClick);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

// Fills box from an open or save dialog. The video box has its own folder setting, while the
// subtitle and the target share the lyrics one.
void FrmSrtSync_load::browse(QLineEdit* box, const QString& title, const QString& filter, bool save) {
    // The target is proposed beside the subtitle it comes from, named after it.
    Kit::FileDialogs files(m_services, this,
                           box == m_txtFile ? SettingsKeys::FolderMedia : SettingsKeys::FolderLyrics);
    // Only an empty target box borrows the subtitle's path and a name made from it. Once the box
    // holds a path, that path is passed on and no name is proposed.
    const QString inBox = box->text().isEmpty() && save ? m_txtFileSrt->text() : box->text();
    const QString path =
        save ? files.saveFile(title, filter, inBox,
                              box->text().isEmpty()
                                  ? Kit::nameFromSource(m_txtFileSrt->text(), QStringLiteral("srt"))
                                  : QString())
             : files.openFile(title, filter, box->text());
    // An empty path means that nothing was chosen, so the box keeps its text.
    if (path.isEmpty()) return;
    box->setText(path);
    // Puts the cursor just before the last character, so that a long path scrolls to its file
    // name: for the 8 characters of "D:\a.srt" the position is 7.
    box->setCursorPosition(qMax(0, path.size() - 1));
}

void FrmSrtSync_load::cmdNextClick() {
    const QString media = m_txtFile->text();
    const QString subtitle = m_txtFileSrt->text();
    const QString target = m_txtSave->text();
    // The check calls back here for the overwrite question; any answer but Yes, closing the box
    // included, counts as no.
    const Adjust::NextCheck check = Adjust::checkNext(media, subtitle, target, [this] {
        return m_services.dialogs.messageBox(this, Adjust::Text::kOverwriteQuestion,
                                             DialogService::Icon::Warning,
                                             DialogService::Buttons::YesNo) == DialogService::Yes;
    });
    // A check can fail without a message, and then the window just stays open with nothing said.
    if (!check.pass) {
        if (!check.message.isEmpty()) m_services.dialogs.warn(this, check.message);
        return;
    }
    // The subtitle is read here, so that one that cannot be adjusted leaves this window as it is.
    Adjust::AdjustSession session;
    QString error;
    if (!session.open(subtitle, &error)) {
        m_services.dialogs.warn(this, error, Adjust::Text::kErrorTitle);
        return;
    }
    // Lines before 0:00 were moved or dropped: the saved file will differ there.
    if (const QString notice = session.settledNotice(); !notice.isEmpty())
        m_services.dialogs.messageBox(this, notice, DialogService::Icon::Information,
                                      DialogService::Buttons::Ok);
    // From here every change is journaled; without a journal the work can still be done.
    QString journalError;
    // The null test must come first, as the journal is optional. After a failed begin the same
    // journal is still handed on below; the warning names only the last part of its path.
    if (m_journal &&
        !m_journal->begin(Adjust::AdjustJournal::describe(media, subtitle, target), &journalError))
        m_services.dialogs.warn(
            this, Adjust::Text::journalNotWritten(m_journal->path().section(u'/', -1), journalError));
    // The session is moved, so it must not be used below this line. The journal pointer is copied
    // and shared by both windows. The new window gets no parent, so deleting this one does not
    // take it along.
    auto* next = new FrmSrtSync(m_services, media, target, std::move(session), m_journal);
    m_openAdjuster = true;
    // Calling an empty std::function would throw, hence the test.
    if (m_openNext)
        m_openNext(next);
    else
        next->show();
    // Comes last, after the next window has been handed over. The deletion it triggers is deferred
    // to the event loop, so this method can still return normally.
    close();
}

void FrmSrtSync_load::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
}

// Centres the window on the first show only, so that a later show leaves it where the user moved
// it.
void FrmSrtSync_load::showEvent(QShowEvent* event) {
    if (!m_placed) {
        m_placed = true;
        Kit::centreWindow(this, QApplication::activeWindow());
    }
    QWidget::showEvent(event);
}
