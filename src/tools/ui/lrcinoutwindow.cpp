/*
 * Builds the shared form of the one-file LRC tools and drives a run from the two path boxes. Any
 * change to the input box, typed, dropped or set by the browse button, reaches inputChanged, which
 * may fill in an output path and clears the tip. start takes both texts once, lets the subclass's
 * check veto them, shows workingTip and then calls run on the same thread. The outcome decides
 * whether the window stays open with a message, stays open after a warning, or closes.
 */
#include "tools/ui/lrcinoutwindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "convert/driver.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

namespace {

const QString kLrcFilter = QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc");

// The leading :: is needed: inside this namespace the one-argument twipsRect hides the global one,
// so an unqualified four-argument call would not compile.
QRect twipsRect(QRect r) {
    return ::twipsRect(r.x(), r.y(), r.width(), r.height());
}
QRect twipsAt(QPoint p, int width = 0, int height = 0) {
    return ::twipsRect(p.x(), p.y(), width, height);
}

}  // namespace

LrcInOutWindow::LrcInOutWindow(Services& services, const QString& name, const QString& caption,
                               const QString& titleText, QSize client, const Layout& l, QWidget* parent)
    : LrcToolWindow(services, name, caption, client.width(), client.height(), parent) {
    title(titleText, twipsRect(l.title), l.titlePoints, false);
    label("LblIn", QStringLiteral("LRC文件输入"), twipsAt(l.lblIn));
    m_text1 = pathBox("Text1", twipsRect(l.text1));
    auto* file1 = button("CmdFile1", QStringLiteral("浏览..."), twipsRect(l.cmdFile1));
    label("LblOut", QStringLiteral("LRC文件输出"), twipsAt(l.lblOut));
    m_text2 = lineEdit("Text2", twipsRect(l.text2));
    auto* file2 = button("CmdFile2", QStringLiteral("浏览..."), twipsRect(l.cmdFile2));
    label("LblOptionTip", QStringLiteral("转换选项"), twipsRect(l.lblOptionTip));
    m_lblTip = label("LblTip", QString(), twipsRect(l.lblTip));
    m_lblTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* startButton = button("CmdStart", l.startCaption, twipsAt(l.cmdStart, 1215, 495));
    returnButton(twipsAt(l.cmdExit, 1215, 495));

    // Connected only after all controls exist, because inputChanged writes to both boxes and to
    // the tip.
    connect(m_text1, &QLineEdit::textChanged, this, &LrcInOutWindow::inputChanged);
    connect(file1, &QPushButton::clicked, this, &LrcInOutWindow::browseInput);
    connect(file2, &QPushButton::clicked, this, &LrcInOutWindow::browseOutput);
    connect(startButton, &QPushButton::clicked, this, &LrcInOutWindow::start);
}

void LrcInOutWindow::inputChanged(const QString& text) {
    m_text1->setCursorPosition(int(text.size()));
    Preferences& prefs = m_services.prefs;
    // An empty folder tells proposedOutput that the option for an own output folder is off.
    const QString folder =
        prefs.ownOutputFolderOn() ? withTrailingSeparator(prefs.ownOutputFolder()) : QString();
    const QString proposal = LrcToolPaths::proposedOutput(text, folder);
    // Without a proposal the output box keeps what it held, so a path chosen earlier is not wiped.
    if (!proposal.isEmpty()) {
        m_text2->setText(proposal);
        m_text2->setCursorPosition(int(proposal.size()));
    }
    m_lblTip->clear();
}

void LrcInOutWindow::browseInput() {
    m_lblTip->clear();
    const QString file = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                             .openFile(QStringLiteral("打开"), kLrcFilter, m_text1->text());
    if (file.isEmpty()) return;
    // A changed text emits textChanged before setText returns, so inputChanged has already filled
    // the output box here. The assignment to m_text2 must therefore stay after this line to have
    // the last word.
    m_text1->setText(file);
    // The browse button always proposes the output beside the input, whatever the options say.
    m_text2->setText(LrcToolPaths::newLrcPath(file));
}

void LrcInOutWindow::browseOutput() {
    DialogService& dialogs = m_services.dialogs;
    // Each refusal to overwrite opens the save dialog again; only a cancelled dialog or an
    // accepted name leaves the loop, and cancelling keeps the old output path.
    for (;;) {
        // Proposes the new name beside the input, in the folder of the output already chosen.
        const QString proposed = QFileInfo(LrcToolPaths::newLrcPath(m_text1->text())).fileName();
        const QString inBox = m_text2->text().isEmpty() ? m_text1->text() : m_text2->text();
        const QString file = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                                 .saveFile(QStringLiteral("另存为"), kLrcFilter, inBox, proposed);
        if (file.isEmpty()) return;
        if (QFileInfo::exists(file) &&
            dialogs.messageBox(this, QStringLiteral("文件已存在，是否覆盖？"), DialogService::Icon::Warning,
                               DialogService::Buttons::YesNo) != DialogService::Yes)
            continue;
        m_text2->setText(file);
        return;
    }
}

void LrcInOutWindow::start() {
    const QString input = m_text1->text();
    const QString output = m_text2->text();
    const QString problem = check(input, output);
    if (!problem.isEmpty()) {
        m_services.dialogs.warn(this, problem);
        return;
    }
    const QString tip = workingTip();
    if (!tip.isEmpty()) {
        m_lblTip->setText(tip);
        // run blocks the event loop, so a label merely marked for repainting would not show the
        // tip until the work was over; repaint draws it at once.
        m_lblTip->repaint();
    }
    const LrcToolOutcome outcome = run(input, output);
    if (!outcome.succeeded()) {
        // A refusal here would be a check the window missed: report it the same way.
        m_services.dialogs.warn(this, outcome.message);
        // Only Failed closes the window; after a refusal it stays so that the paths can be
        // corrected. Deletion on close is deferred by Qt, so returning through this method
        // afterwards is still valid.
        if (outcome.result == LrcToolOutcome::Result::Failed) close();
        return;
    }
    m_lblTip->setText(outcome.message);
    // Uses the path read at the beginning of the run, and is reached only after success, so a
    // failed run leaves the clipboard alone.
    copyPathWhenWanted(output);
}
