/*
 * Lets the user choose and preview a media file, then opens the matching Step 2 with the path that
 * loaded. Browse and Next both go through load(), and the player answers later through
 * mediaLoaded() or mediaFailed(). The flag m_goOn carries the wish to advance across that wait,
 * while m_loadingPath and m_loadedPath tell a requested file from one that is ready. Both kinds
 * share this code and differ in their texts, their journal and the window createStep2() makes.
 */
#include "make/ui/frmlrcmake_1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "make/makejournal.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/filedialogs.h"

namespace {

struct Step1Texts {
    QString name;
    QString caption;
    QString tip;
    QString tip2;
    QString filter;
    QString noFile;
};

// Takes the kind as a parameter because the constructor needs the name and caption for its base
// class, before m_kind is set. The static tables are built on first use and live on, so the
// returned reference stays valid.
const Step1Texts& step1Texts(MakeKind kind) {
    static const Step1Texts lrc{
        QStringLiteral("FrmLrcMake_1"),
        QStringLiteral("LRC边听边做 - Step 1 - Tonvelle"),
        QStringLiteral("请您选择一个音频文件打开"),
        QStringLiteral("操作说明：该文件是您制作歌词文件时所用的原始音频文件。稍后，您将一边听此音频文件，"
                       "一边制作LRC同步歌词文件。请您试听该文件后单击下一步，开始制作"),
        QStringLiteral("音频文件 (*.*)|*.*"),
        QStringLiteral("请您选择一个音频文件！")};
    static const Step1Texts srt{
        QStringLiteral("FrmSrtMake_1"),
        QStringLiteral("SRT边听边做 - Step 1 - Tonvelle"),
        QStringLiteral("请您选择一个视频或音频文件打开"),
        QStringLiteral("操作说明：该文件是您制作字幕文件时所用的原始视频。稍后，您将一边看此文件，"
                       "一边制作SRT字幕文件。请您预览该文件后，单击“下一步”，开始制作。"),
        QStringLiteral("视频、音频文件 (*.*)|*.*"),
        QStringLiteral("请您选择一个音、视频文件！")};
    return kind == MakeKind::Lrc ? lrc : srt;
}

}  // namespace

FrmLrcMake_1::FrmLrcMake_1(Services& services, MakeKind kind, StepOpener opener, QWidget* parent,
                           std::shared_ptr<MakeJournal> journal)
    : WizardWindow(services, std::move(opener), step1Texts(kind).name, step1Texts(kind).caption, 7560, 6600,
                   Sizing::Fixed, parent),
      m_kind(kind) {
    QString refusal;
    m_journal = std::move(journal);
    // A journal handed in is kept with its contents; only one opened here is discarded. When
    // opening fails, the reason stays in refusal until the end of the constructor.
    if (!m_journal) {
        m_journal = MakeJournal::open(kind == MakeKind::Lrc ? MakeWizard::LrcListen : MakeWizard::SrtListen,
                                      services.folder, &refusal);
        if (m_journal) m_journal->discard();  // new work
    }
    const Step1Texts& t = step1Texts(kind);
    label("LblTip", t.tip, twipsRect(240, 180, 7080, 360), 12);
    m_txtFile = lineEdit("TxtFile", twipsRect(240, 720, 5760, 360));
    auto* cmdBrowse = button("CmdBrowse", QStringLiteral("浏览"), twipsRect(6120, 705, 1200, 390));
    label("LblTip2", t.tip2, twipsRect(240, 1260, 7080, 900));
    m_player = m_services.media.create(MediaPlayer::Mode::Visible, this);
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    // A player may have no widget to show. Reparenting comes before the geometry because the
    // rectangle is measured from this window.
    if (QWidget* picture = m_player->widget()) {
        picture->setParent(this);
        picture->setGeometry(twipsRect(240, 2280, 7080, 3480));
    }
    auto* cmdNext = button("CmdNext", QStringLiteral("下一步"), twipsRect(4560, 5940, 1320, 450));
    auto* cmdExit = button("CmdExit", QStringLiteral("返回"), twipsRect(6000, 5940, 1320, 450));
    connect(cmdBrowse, &QPushButton::clicked, this, &FrmLrcMake_1::cmdBrowseClick);
    connect(cmdNext, &QPushButton::clicked, this, &FrmLrcMake_1::cmdNextClick);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Connected before the first load() can run, so that even a player answering inside open() is
    // heard.
    connect(m_player.get(), &MediaPlayer::mediaLoaded, this, &FrmLrcMake_1::mediaLoaded);
    connect(m_player.get(), &MediaPlayer::loadFailed, this, &FrmLrcMake_1::mediaFailed);
    cmdBrowse->setFocus();
    // Checked last: the player exists by now, and closed() uses it without a null check.
    if (!m_journal) leaveSoon(refusal);
}

// Defined here, where MediaPlayer is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FrmLrcMake_1::~FrmLrcMake_1() = default;

void FrmLrcMake_1::cmdBrowseClick() {
    // The preview stops before the dialog opens, so a cancel keeps the old path but leaves
    // playback stopped.
    m_player->stop();
    const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderMedia)
                             .openFile(QStringLiteral("打开"), step1Texts(m_kind).filter, m_txtFile->text());
    if (path.isEmpty()) return;
    m_txtFile->setText(path);
    m_txtFile->setCursorPosition(qMax(0, int(path.size()) - 1));  // the end of the path in view
    // Drops a Next still waiting for an earlier load; otherwise this new file would jump to Step 2
    // as soon as it loaded.
    m_goOn = false;
    load(path);  // it plays as soon as it is there
}

void FrmLrcMake_1::load(const QString& path) {
    m_loadingPath = path;
    // Cleared before open(), since an answer during that call sets it again. While it is empty,
    // Next cannot take the old file for the current one.
    m_loadedPath.clear();
    m_player->open(path);
}

void FrmLrcMake_1::cmdNextClick() {
    const QString path = m_txtFile->text();
    if (path.isEmpty()) {
        m_services.dialogs.warn(this, step1Texts(m_kind).noFile);
        return;
    }
    // Marks against a file that does not play would all read 0: Step 2 opens only once the
    // file plays, and a file that does not is said so here, where another can be chosen.
    if (path == m_loadedPath) return goOn();
    // Set before load() because mediaLoaded() may run inside it. For example, with a.mp3 loaded
    // and b.mp3 typed in, the paths differ, so b.mp3 is loaded first and goOn() follows from its
    // answer.
    m_goOn = true;
    load(path);
}

void FrmLrcMake_1::mediaLoaded() {
    // Taken from the requested path, not from the text box, which the user may have edited during
    // the load.
    m_loadedPath = m_loadingPath;
    if (m_goOn) goOn();
}

void FrmLrcMake_1::mediaFailed() {
    // m_loadedPath stays empty after a failure, so pressing Next again on the same path makes a
    // new attempt.
    m_goOn = false;
    m_services.dialogs.warn(this, kBadMediaFile);
}

void FrmLrcMake_1::goOn() {
    // Reset first, so a further loaded signal cannot open a second Step 2.
    m_goOn = false;
    m_player->stop();
    if (QWidget* next = createStep2(m_loadedPath)) openStep(m_opener, next);
    closeQuietly();
}

// The journal pointer is copied, not moved: this window still shares ownership while it closes.
QWidget* FrmLrcMake_1::createStep2(const QString& mediaPath) {
    switch (m_kind) {
        case MakeKind::Lrc:
            return new FrmLrcMake_2(m_services, m_journal, mediaPath, m_opener);
        case MakeKind::Srt:
            return new FrmSrtMake_2(m_services, m_journal, mediaPath, m_opener);
    }
    return nullptr;
}

void FrmLrcMake_1::closed() {
    m_player->stop();
}
