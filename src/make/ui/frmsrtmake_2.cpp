/*
 * Runs a window for making subtitles one at a time: mark a start and an end, type the text while
 * that span repeats, then finish it and go on. build creates and wires the controls; buttons, hot
 * keys and frames become inputs to m_session, and apply carries out the returned step and redraws.
 * The session works on the file behind m_work. A window begins with new media, with work left in
 * the journal (resumed) or with a saved progress file (resume), and each way decides for itself
 * when the work file is replaced. goToStep3 hands the finished blocks to the next window.
 */
#include "make/ui/frmsrtmake_2.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "common/programfolder.h"
#include "make/linelist.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "make/maketime.h"
#include "make/ui/frmsrtmake_3.h"
#include "make/ui/makekeys.h"
#include "make/ui/makewave.h"
#include "make/ui/makewizards.h"
#include "make/ui/medialoading.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"
#include "uikit/services/mediaclock.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/frameticker.h"
#include "uikit/timing/stampkeys.h"
#include "uikit/timing/timing.h"
#include "uikit/timing/waveformpanel.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

namespace {

const QString kZeroTime = QStringLiteral("00:00:00.000");
const QString& kBadMedia = kBadMediaFile;
// Shown when leftover work was found and took precedence over the progress file the user had
// chosen.
const QString kResumedMessage = QStringLiteral("已继续上次未完成的工作，进度文件未读入。");

// The nudges of one mark, left to right; the start's are CmdBack1, CmdBack2, CmdForward1,
// CmdForward2, the end's go on with 3 and 4.
struct Nudge {
    const char* caption;
    // In seconds; a negative value moves the mark earlier.
    double delta;
    // In twips. The buttons are 660 wide and stand 720 apart, which leaves a gap of 60.
    int left;
};
constexpr Nudge kNudges[] = {
    {"-1s", -1, 6360}, {"-0.1s", -0.1, 7080}, {"+0.1s", 0.1, 7800}, {"+1s", 1, 8520}};

}  // namespace

FrmSrtMake_2::FrmSrtMake_2(Services& services, Resuming, std::shared_ptr<MakeJournal> journal,
                           StepOpener opener)
    : WizardWindow(services, std::move(opener), QStringLiteral("FrmSrtMake_2"),
                   QStringLiteral("SRT边听边做 - Step 2 - Tonvelle"), 11400, 7500, Sizing::Resizable),
      m_session(&m_work),
      m_work(journal->lines().path()) {
    // The path for m_work was read from the journal in the initializer list, before this move
    // empties the parameter. The work file is not created here: that is left to the callers, so
    // resuming can still use what it holds.
    m_journal = std::move(journal);
    build();
}

FrmSrtMake_2::FrmSrtMake_2(Services& services, std::shared_ptr<MakeJournal> journal, const QString& mediaPath,
                           StepOpener opener, QWidget* parent)
    : FrmSrtMake_2(services, Resuming{}, std::move(journal), std::move(opener)) {
    // Passing the window flags again matters: setParent with a parent alone would clear them and
    // turn the window into an embedded child.
    if (parent) setParent(parent, windowFlags());
    // Step 1 made sure the file plays.
    loadMedia(mediaPath);
    // A work file that cannot be created brings a warning only, and the window stays usable.
    if (!m_work.create().ok) m_services.dialogs.warn(this, kDiskWriteError);
}

void FrmSrtMake_2::loadMedia(const QString& path) {
    // Used for new and resumed work alike, and again when the user points to another file after a
    // failed load.
    m_load->start(path);
    // New work waits at the start, resumed work paused where it stopped.
    if (m_resumeAt) {
        m_player->pause();
        // m_resumeAt keeps its value, so a replacement file chosen after a failure also opens at
        // the place where the work stopped.
        m_player->setCurrentPosition(*m_resumeAt);
    } else {
        m_player->stop();
    }
}

FrmSrtMake_2* FrmSrtMake_2::resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                                    const QStringList& blocks, const QString& media, QWidget* owner,
                                    StepOpener opener) {
    auto* step2 = new FrmSrtMake_2(services, Resuming{}, std::move(journal), std::move(opener));
    // The work goes on where the last block ends.
    const double end = lastBlockEnd(blocks);
    // The session gets the old blocks, their count and the end of the last one before any media is
    // loaded. With three blocks ending at 12.5 seconds it goes on after block three, at 12.5.
    step2->m_session.resume(blocks, srtBlockCount(blocks), end);
    // The window is given out only when the media was not given up; otherwise it is deleted and
    // the caller gets nullptr.
    if (!step2->resumeMedia(media, end, owner)) {
        delete step2;
        return nullptr;
    }
    step2->refresh();
    return step2;
}

bool FrmSrtMake_2::resumeMedia(const QString& media, double at, QWidget* owner) {
    // Owner and position are stored before the load because it may fail at once: onFailed then
    // uses the owner for its question, and loadMedia reads the position.
    m_mediaOwner = owner;
    m_resumeAt = at;
    loadMedia(media);
    // A player that answered at once: the user gave up looking for the media.
    return !givenUpMedia();
}

FrmSrtMake_2::~FrmSrtMake_2() = default;

void FrmSrtMake_2::build() {
    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Visible, this,
                                 twipsRect(120, 120, 6000, 4440));
    label("LblSpeedTip", QStringLiteral("播放速度"), twipsRect(120, 4740, 960, 300));
    // The buttons start at 1080 twips and stand 840 apart, so the second is at 1920; a width of
    // 780 leaves 60 between them.
    Timing::addSpeedButtons(m_player.get(), [this](int i, const char* name, const QString& caption) {
        return button(name, caption, twipsRect(1080 + 840 * i, 4680, 780, 420));
    });
    QLabel* tip2 =
        label("LblTip2",
              QStringLiteral("操作说明：当视频播放到某一行字幕开始时，单击“本句开始”；当该句字幕结束时，单击“"
                             "本句结束”。软件会自动重复播放该段视频，您在此时只需要录入字幕内容即可。录入完成"
                             "后，单击“本句完成”按钮，进行下一句字幕的制作。"),
              twipsRect(120, 5280, 6000, 1500), 10.5);
    tip2->setWordWrap(true);
    tip2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblStatus = label("LblStatus", QString(), twipsRect(120, 6840, 6000, 600), 9);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label("LblTimeTip", QStringLiteral("当前位置："), twipsRect(6360, 180, 1440, 300), 12);
    m_lblTime = label("LblTime", kZeroTime, twipsRect(7920, 180, 2400, 300), 12);

    const QFont large(QStringLiteral("宋体"), 20);
    // The start's row and, 1500 twips lower, the end's: caption, four nudges, the box and its
    // button. Nudging a mark shows it again and plays from there.
    const auto markRow = [this, &large](bool start, const QString& tip, const QString& caption) {
        // One lambda builds both rows, and this offset is their only difference in layout.
        const int dy = start ? 0 : 1500;
        label(start ? "LblStartTip" : "LblEndTip", tip, twipsRect(6360, 660 + dy, 1800, 300));
        for (int i = 0; i < 4; ++i) {
            // The first two buttons go back, the last two forward, and i % 2 counts within each
            // pair. In the end row, i = 3 gives CmdForward and 3 + 1, so CmdForward4.
            const QByteArray name =
                (i < 2 ? "CmdBack" : "CmdForward") + QByteArray::number((start ? 1 : 3) + i % 2);
            const Nudge& n = kNudges[i];
            QPushButton* b = button(name.constData(), QString::fromLatin1(n.caption),
                                    twipsRect(n.left, 960 + dy, 660, 375));
            const double delta = n.delta;
            // delta and start are captured by value, because the handler runs long after this loop
            // and the markRow call are over.
            connect(b, &QPushButton::clicked, this, [this, delta, start] {
                Timing::Input nudge{start ? Timing::Action::NudgeStart : Timing::Action::NudgeEnd};
                // The amount keeps its sign here, so one action serves both directions.
                nudge.amount = delta;
                apply(m_session.handle(nudge));
            });
        }
        QLineEdit* box = Kit::addControl<QLineEdit>(this, start ? "TxtStart" : "TxtEnd",
                                                    twipsRect(6360, 1380 + dy, 2880, 600));
        box->setText(kZeroTime);
        box->setFont(large);
        (start ? m_txtStart : m_txtEnd) = box;
        (start ? m_cmdStart : m_cmdEnd) =
            button(start ? "CmdStart" : "CmdEnd", caption, twipsRect(9360, 1380 + dy, 1800, 600));
    };
    markRow(true, QStringLiteral("本句起始时间"), QStringLiteral("本句开始 F9"));
    markRow(false, QStringLiteral("本句终止时间"), QStringLiteral("本句结束F10"));

    label("LblBrTip", QStringLiteral("按 Enter 键等同于单击“本句完成”，换行请按 Ctrl+Enter"),
          twipsRect(6360, 3540, 4800, 300), 9);
    m_txtLyric = Kit::addControl<QPlainTextEdit>(this, "TxtLyric", twipsRect(6360, 4020, 4800, 1140));
    m_txtLyric->setFont(QFont(QStringLiteral("宋体"), 12));
    // Tab moves on to the next control instead of putting a tab character into the subtitle.
    m_txtLyric->setTabChangesFocus(true);
    // Lets eventFilter see Enter before the box turns it into a line break.
    m_txtLyric->installEventFilter(this);
    // Typing updates the overlay on the picture; a second connection below does the same for the
    // wave strip, once that exists.
    connect(m_txtLyric, &QPlainTextEdit::textChanged, this, &FrmSrtMake_2::showOverlay);
    QLabel* tip1 = label("LblTip1", QStringLiteral("提示：字幕中出现的逗号请使用全角逗号"),
                         twipsRect(6360, 5280, 4800, 300), 10.5);
    setTextColour(tip1, Qt::red);
    m_cmdLyricOK = button("CmdLyricOK", QStringLiteral("本句完成"), twipsRect(6360, 5700, 2040, 495));
    // Stays off until the session allows Next; refresh decides this from then on.
    m_cmdLyricOK->setEnabled(false);
    QPushButton* cmdCancel =
        button("CmdCancel", QStringLiteral("取消本句"), twipsRect(8520, 5700, 1560, 495));
    m_cmdUndo = button("CmdUndo", QStringLiteral("撤销"), twipsRect(10200, 5700, 960, 495));
    QPushButton* cmdSave = button("CmdSave", QStringLiteral("保存进度"), twipsRect(6360, 6600, 1560, 495));
    QPushButton* cmdNext =
        button("CmdNext", QStringLiteral("全部制作完成 进入下一步"), twipsRect(8040, 6600, 3120, 495));

    // position() reads this clock, so it must be there before the first refresh shows the status
    // line.
    m_clock = Timing::addClock(*m_player, m_services.clock, this);
    m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
    // The mark buttons mark at their press; in the subtitle box Space and Enter stay its own.
    auto* keys = new Timing::StampKeys(this, m_services.keys, m_services.clock);
    keys->addMarkButton(m_cmdStart, [this](double at) { markStart(at); });
    keys->addMarkButton(m_cmdEnd, [this](double at) { markEnd(at); });
    keys->setUndoKey([this] { undo(); });
    // No marks depend on where the media goes: a seek only moves it.
    MakeKeys::add(*keys, *m_player,
                  {[this] { apply(m_session.handle({Timing::Action::Redo})); },
                   [this](double by) { m_player->setCurrentPosition(std::max(0.0, position() + by)); }});
    connect(m_cmdUndo, &QPushButton::clicked, this, &FrmSrtMake_2::undo);
    connect(m_cmdLyricOK, &QPushButton::clicked, this, &FrmSrtMake_2::finishSubtitle);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSrtMake_2::cancelSubtitle);
    connect(cmdSave, &QPushButton::clicked, this, &FrmSrtMake_2::saveProgress);
    connect(cmdNext, &QPushButton::clicked, this, &FrmSrtMake_2::goToStep3);

    // The clock, the strip and the repeat of a marked span move with the frames, at the
    // screen's rate while the media plays; nothing runs while it does not.
    m_ticker = FrameTicker::of(this, *m_player, *m_clock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmSrtMake_2::showFrame);
    connect(m_txtLyric, &QPlainTextEdit::textChanged, this, &FrmSrtMake_2::showSpan);
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });
    m_wave = MakeWave::add(this, m_services, *m_player, *m_clock, MakeWave::Format::Srt);
    m_load = new MediaLoading(*m_player, m_session, *m_journal, *m_wave, this);
    // Both stages only need their step applied, so they share one handler.
    m_load->onLoading = m_load->onLoaded = [this](const Timing::Step& step) { apply(step); };
    m_load->onFailed = [this](const Timing::Step& step) {
        apply(step);
        // A media file that moved since: the user may point at its new place.
        const QString other = askForOtherMedia(m_mediaOwner, QStringLiteral("所有文件|*.*"), m_load->asked());
        // A new path starts another load, which may fail and ask again. An empty answer ends the
        // search, and resumeMedia then finds out through givenUpMedia.
        if (!other.isEmpty()) loadMedia(other);
    };
    m_hotKeys->start();
    m_timerHotkey->start();
    // Draws the first state, now that the strip, clock and player it uses are all in place.
    refresh();
}

FrmSrtMake_2* FrmSrtMake_2::resume(Services& services, const QString& progressPath, QString* message,
                                   QWidget* owner, StepOpener opener) {
    const ProgressRead read = readProgressFile(progressPath);
    // This kind of file is turned away without a warning, unlike the unreadable ones below; the
    // caller gets only nullptr.
    if (read.status == ProgressRead::KindOne) return nullptr;
    if (read.status != ProgressRead::Resume) {
        services.dialogs.warn(owner, kProgressFormatError);
        return nullptr;
    }
    // The progress file becomes the work file: the work an earlier run left there is offered
    // first, and replaced only after the user said so twice.
    MakeJournal::Left left;
    std::shared_ptr<MakeJournal> journal = takeJournal(services, MakeWizard::SrtListen, owner, &left);
    // Without a journal there is no work file to go on with, so no window is made.
    if (!journal) return nullptr;
    // Leftover work wins: the progress file's content is dropped and the window continues from the
    // journal. The message tells the user, if the caller asked for one.
    if (left.any) {
        if (message) *message = kResumedMessage;
        return resumed(services, journal, left.lines, left.media, owner, std::move(opener));
    }
    auto* step2 = new FrmSrtMake_2(services, Resuming{}, std::move(journal), std::move(opener));
    // Here the position comes from the progress file, while resumed takes the end of the last
    // block.
    if (!step2->resumeMedia(read.progress.mediaPath, read.progress.position, owner)) {
        delete step2;
        return nullptr;
    }
    // The work file is replaced only now, when the work can go on.
    if (!step2->m_work.create(read.progress.workLines).ok) {
        // Shown on the owner, because the new window is deleted right after.
        services.dialogs.warn(owner, kDiskWriteError);
        delete step2;
        return nullptr;
    }
    // The session takes over the same lines that were just written, so it and the work file start
    // out equal.
    step2->m_session.resume(read.progress.workLines, read.progress.blockNumber, read.progress.position);
    step2->refresh();
    // Set only on success; after a failure the caller's message is left untouched.
    if (message) *message = progressLoadedMessage(read);
    return step2;
}

double FrmSrtMake_2::position() const {
    return m_clock->now();
}

void FrmSrtMake_2::showSpan() {
    // The strip is told whether the end is marked, so it can tell an open span from a closed one,
    // and it gets the text as typed so far.
    MakeWave::showSpan(*m_wave, m_session.span(), m_session.endMarked(), m_txtLyric->toPlainText());
}

void FrmSrtMake_2::frameTick() {
    showFrame(position());
}

void FrmSrtMake_2::showFrame(double seconds) {
    m_lblTime->setText(formatSeconds(roundedToUnit(seconds, 1000)));
    // Redrawn with each frame, because the span is shown against a moving position.
    showSpan();
    showStatus();
    // The marked span repeats while its subtitle is typed.
    apply(m_session.tick(seconds));
}

void FrmSrtMake_2::showStatus() {
    // The subtitles are made as the media goes: there is no count of them to show.
    using Timing::StampAction;
    MakeKeys::showStatus(*m_lblStatus, m_services.keys.hotKeys(),
                         MakeKeys::entries({StampAction::Start, StampAction::End, StampAction::Undo}),
                         m_session.notice(), 0, 0, formatSeconds(roundedToUnit(position(), 1000)),
                         formatSeconds(roundedToUnit(m_player->duration(), 1000)),
                         m_services.prefs.keyLatencyMs());
}

void FrmSrtMake_2::refresh() {
    // The boxes show the session's marks and are overwritten on each refresh; marks change through
    // the mark buttons, hot keys and nudges.
    m_txtStart->setText(m_session.startBox());
    m_txtEnd->setText(m_session.endBox());
    // markStart, markEnd and finishSubtitle test the same flags, so keys and buttons agree on what
    // is allowed.
    Timing::enableFrom(m_session.enabled(), {{m_cmdStart, Timing::Action::MarkStart},
                                             {m_cmdEnd, Timing::Action::MarkEnd},
                                             {m_cmdLyricOK, Timing::Action::Next},
                                             {m_cmdUndo, Timing::Action::Undo}});
    showStatus();
    showOverlay();
    MakeKeys::showHistory(*m_cmdUndo, m_session);
    // A mark or an undo shows on the strip at once, also while paused.
    showSpan();
}

void FrmSrtMake_2::showOverlay() {
    // The span being made, with the subtitle as typed so far: it shows each time the span
    // repeats, so the text can be checked against the picture.
    QList<OverlayCue> cues;
    // Outside this phase there is no complete span, and the player gets an empty list.
    if (m_session.phase() == Timing::Phase::Marked)
        cues.append({m_session.span().start, m_session.span().end, m_txtLyric->toPlainText()});
    m_player->showSubtitle(cues);
}

void FrmSrtMake_2::apply(const Timing::Step& step) {
    Timing::applyStep(step, *m_player, m_services.dialogs, this);
    // showFrame comes through here with every tick. The player part of a step is always carried
    // out, but the boxes and buttons are redrawn only when something changed.
    if (!step.changed) return;
    refresh();
    // Follows refresh because a button has to be enabled before Qt lets it take the focus.
    if (step.focus == Timing::Focus::Start) m_cmdStart->setFocus();
    if (step.focus == Timing::Focus::End) m_cmdEnd->setFocus();
}

void FrmSrtMake_2::undo() {
    apply(m_session.handle({Timing::Action::Undo}));
}

void FrmSrtMake_2::timerHotkeyTick() {
    // Each press carries its own instant, so several presses found by one poll still get separate
    // times.
    for (const Timing::HotKeyPress& press : m_hotKeys->poll()) {
        if (press.key == KeyState::Key::F9)
            markStart(press.at);
        else
            markEnd(press.at);
    }
}

double FrmSrtMake_2::markAt(double pressAt) const {
    // Turns the instant of a press into a media time, taking the key latency preference into
    // account. Both marks use it, so they are corrected in the same way.
    return Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs());
}

void FrmSrtMake_2::markStart(double pressAt) {
    // Hot keys do not pass through the button, so its disabled state alone would not stop them.
    if (!m_session.enabled().testFlag(Timing::Action::MarkStart)) return;
    apply(m_session.handle({Timing::Action::MarkStart, markAt(pressAt)}));
}

void FrmSrtMake_2::markEnd(double pressAt) {
    if (!m_session.enabled().testFlag(Timing::Action::MarkEnd)) return;
    apply(m_session.handle({Timing::Action::MarkEnd, markAt(pressAt)}));
}

void FrmSrtMake_2::finishSubtitle() {
    // Enter in the text box calls this directly, whatever the state of the button.
    if (!m_session.enabled().testFlag(Timing::Action::Next)) return;
    Timing::Input finish{Timing::Action::Next};
    finish.text = m_txtLyric->toPlainText();
    // The step is kept because its changed flag also tells whether the subtitle was stored.
    const Timing::Step step = m_session.handle(finish);
    apply(step);
    if (!step.changed) return;  // refused by the disk: the subtitle stays for another try
    frameTick();
    // Cleared only after the text was accepted. Clearing fires textChanged, which redraws the
    // overlay and the strip without the old text.
    m_txtLyric->clear();
}

void FrmSrtMake_2::cancelSubtitle() {
    apply(m_session.handle({Timing::Action::Restore}));
    frameTick();
    // Unlike finishSubtitle, this empties the box whatever the step says, since the user has
    // chosen to drop the subtitle.
    m_txtLyric->clear();
}

void FrmSrtMake_2::saveProgress() {
    // Paused before the dialog opens, so the position stored below is where the user stopped and
    // not where the media ran to meanwhile.
    m_player->pause();
    const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderProgress)
                             .saveFile(QStringLiteral("请选择进度文件保存位置"),
                                       QStringLiteral("Tonvelle 进度文件 (*.hb)|*.hb"), QString(),
                                       Kit::nameFromSource(m_player->url(), QStringLiteral("hb")));
    // A cancelled dialog writes nothing, and the media stays paused.
    if (path.isEmpty()) return;
    // Only a media file that loaded is stored: one that did not could never be resumed.
    const SrtProgress progress{2, m_load->loaded(), m_session.blockNumber(), m_player->currentPosition(),
                               m_session.blocks()};
    // A failed write ends here with a warning; the success message below is never shown for it.
    if (!writeProgressFile(path, progress, m_services.prefs.outputEncoding()).ok) {
        m_services.dialogs.warn(this, kDiskWriteError);
        return;
    }
    m_services.dialogs.messageBox(this, kProgressSaved, DialogService::Icon::Information,
                                  DialogService::Buttons::Ok);
}

void FrmSrtMake_2::goToStep3() {
    if (m_services.dialogs.messageBox(this, QStringLiteral("您确定全部字幕已制作完成了吗？"),
                                      DialogService::Icon::Question,
                                      DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    // Step 3 gets its own share of the journal, which therefore lives on after this window closes.
    // It is opened first, and only then does this one go.
    openStep(m_opener, new FrmSrtMake_3(m_services, m_journal, m_session.blocks()));
    closeQuietly();
}

bool FrmSrtMake_2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtLyric && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return is the main key and Enter the one on the number pad; both count.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The line break is inserted by hand, because the box itself never gets to see this
            // key press.
            if (key->modifiers() & Qt::ControlModifier)
                m_txtLyric->insertPlainText(QStringLiteral("\n"));
            else
                finishSubtitle();
            // Swallows the key. Otherwise the box would add a line break of its own, also when
            // finishSubtitle did nothing because Next is not allowed yet.
            return true;
        }
    }
    return WizardWindow::eventFilter(watched, event);
}

QString FrmSrtMake_2::quitQuestion() const {
    return QStringLiteral("您确认要放弃制作字幕么？");
}

void FrmSrtMake_2::closed() {
    // The frames end before playback does, so no late frame makes the session repeat a span in a
    // closing window.
    m_ticker->halt();
    Timing::stopPlayback(*m_player, {m_timerHotkey});
}
