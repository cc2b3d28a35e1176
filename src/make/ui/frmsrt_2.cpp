/*
 * Builds and runs a window that gives a prepared list of subtitle lines their start and end times
 * while media plays. Buttons, polled hot keys and key callbacks become inputs to m_session.handle;
 * apply carries out the returned step on the player and redraws when the session changed. Loading
 * is asynchronous: MediaLoading calls back to enable playback, or to warn and reopen the file
 * dialog. Edited line lists go to the journal, and finish writes the subtitle file and closes the
 * window. The controls, player, clock and wave strip must exist before the first refresh, which
 * uses them all.
 */
#include "make/ui/frmsrt_2.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "common/programfolder.h"
#include "make/linelist.h"
#include "make/makeeditor.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "make/maketime.h"
#include "make/ui/lineediting.h"
#include "make/ui/makekeys.h"
#include "make/ui/makewave.h"
#include "make/ui/medialoading.h"
#include "make/ui/playbuttons.h"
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
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/replacereadonly.h"

namespace {

// The position label shows this until the first frame arrives, and again after stop.
const QString kZeroTime = QStringLiteral("00:00:00.000");
const QString kBadMedia = QStringLiteral("非法视频/音频文件!");
const QColor kGrey(192, 192, 192);
const LineEditTexts kLineTexts{kSrtInsertPrompt, kSrtInsertTitle, kSrtCannotDelete};

}  // namespace

FrmSrt_2::FrmSrt_2(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& step1Lines,
                   QWidget* parent)
    : WizardWindow(services, {}, QStringLiteral("FrmSrt_2"),
                   QStringLiteral("SRT制作向导 - Step 2 - Tonvelle"), 11880, 6360, Sizing::Resizable, parent),
      m_session(&journal->stamps()) {
    // The session already holds the address of this journal's stamps, taken in the initializer
    // list while the parameter was still set. Moving the shared_ptr leaves the journal itself in
    // place, and m_journal, a base class member, is destroyed after m_session.
    m_journal = std::move(journal);
    QPushButton* cmdFont = button("CmdFont", QStringLiteral("字体设置"), twipsRect(120, 120, 1335, 495));
    QPushButton* cmdSrtAdd =
        button("CmdSrtAdd", QStringLiteral("在当前行后添加字幕"), twipsRect(1560, 120, 2400, 495));
    QPushButton* cmdSrtDel =
        button("CmdSrtDel", QStringLiteral("删除下一行字幕"), twipsRect(4080, 120, 2040, 495));
    // Lines never marked go over as 00:00:00,000, as 完成 would write them.
    editorButton(twipsRect(6240, 120, 1800, 495),
                 [this] { return MakeEditor::fromSrt(m_session.srtLines()); });
    label("Lbl1", QStringLiteral("当前位置："), twipsRect(8160, 210, 1440, 300), 12);
    m_lblNow = label("LblNow", kZeroTime, twipsRect(9600, 210, 2160, 300), 12);

    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Visible, this,
                                 twipsRect(120, 840, 5400, 4320));
    const char* names[3] = {"Label1", "Label2", "Label3"};
    // Rows start 1380 twips apart, at 960, 2340 and 3720; each is 1200 high, which leaves a gap of
    // 180.
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = label(names[i], QString(), twipsRect(6000, 960 + 1380 * i, 5760, 1200));
        m_lines[i]->setFont(QFont(QStringLiteral("黑体"), 18));
        m_lines[i]->setAlignment(Qt::AlignCenter);
        m_lines[i]->setWordWrap(true);
    }
    // Points at the middle row, the current line. That row starts at 2340, and 360 centres a label
    // 480 high in its 1200: (1200 - 480) / 2.
    QLabel* arrow = label("Label4", QStringLiteral("->"), twipsRect(5640, 2340 + 360, 360, 480), 14);
    setTextColour(arrow, Qt::red);

    m_cmdOpenMedia =
        button("CmdOpenMedia", QStringLiteral("打开音、视频文件"), twipsRect(120, 5400, 2160, 615));
    // Shares its rectangle with CmdOpenMedia; refresh shows one or the other, depending on whether
    // the media is ready.
    m_cmdAdd = button("CmdAdd", QStringLiteral("本句开始F9"), twipsRect(120, 5400, 2160, 615));
    m_cmdAdd->hide();
    m_cmdAdd2 = button("CmdAdd2", QStringLiteral("本句结束F10"), twipsRect(2400, 5400, 1920, 615));
    m_cmdAdd2->setEnabled(false);
    m_cmdStart = button("CmdStart", QStringLiteral("开始"), twipsRect(4440, 5400, 1095, 615));
    // Lies on top of CmdStart. Both go to PlayButtons, so only one of the pair may be visible at a
    // time.
    m_cmdPause = button("CmdPause", QStringLiteral("暂停"), twipsRect(4440, 5400, 1095, 615));
    m_cmdPause->hide();
    m_cmdStop = button("CmdStop", QStringLiteral("停止"), twipsRect(5640, 5400, 1095, 615));
    m_cmdForward = button("CmdForward", QStringLiteral("快进5s"), twipsRect(6840, 5400, 1095, 615));
    m_cmdBackward = button("CmdBackward", QStringLiteral("快退5s"), twipsRect(8040, 5400, 1095, 615));
    m_cmdFinish = button("CmdFinish", QStringLiteral("完成"), twipsRect(9240, 5400, 1095, 615));
    m_cmdFinish->setEnabled(false);
    m_cmdUndo = button("CmdUndo", QStringLiteral("撤销"), twipsRect(10440, 5400, 1320, 615));
    m_lblStatus = label("LblStatus", QString(), twipsRect(120, 6060, 11640, 270), 9);
    // Start and stop wait for showMediaLoaded. The two seek buttons follow the session's enabled
    // actions from the first refresh on.
    for (QPushButton* b : {m_cmdStart, m_cmdStop, m_cmdForward, m_cmdBackward})
        b->setEnabled(false);
    // Needs the three buttons and the player to exist. m_play is declared after m_player, so it is
    // destroyed before the player it refers to.
    m_play = std::make_unique<PlayButtons>(m_cmdStart, m_cmdPause, m_cmdStop, *m_player);
    m_clock = Timing::addClock(*m_player, m_services.clock, this);
    m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
    // The mark buttons mark at their press; F9 and F10 wherever the focus is (Timer_Hotkey).
    auto* keys = new Timing::StampKeys(this, m_services.keys, m_services.clock);
    keys->addMarkButton(m_cmdAdd, [this](double at) { markStart(at); });
    keys->addMarkButton(m_cmdAdd2, [this](double at) { markEnd(at); });
    keys->setUndoKey([this] { undo(); });
    MakeKeys::add(
        *keys, *m_player,
        {[this] { apply(m_session.handle({Timing::Action::Redo})); },
         [this](double by) {
             // The sign only picks the direction and the session gets a positive amount: by = -5
             // becomes SeekBack with 5.
             apply(m_session.handle({by < 0 ? Timing::Action::SeekBack : Timing::Action::SeekForward,
                                     m_clock->now(), std::abs(by)}));
         }});

    connect(cmdFont, &QPushButton::clicked, this, &FrmSrt_2::chooseFont);
    connect(cmdSrtAdd, &QPushButton::clicked, this, [this] { editLines(LineEdit::InsertAfterCurrent); });
    connect(cmdSrtDel, &QPushButton::clicked, this, [this] { editLines(LineEdit::DeleteNext); });
    connect(m_cmdOpenMedia, &QPushButton::clicked, this, [this] { openMedia(0); });
    connect(m_cmdUndo, &QPushButton::clicked, this, &FrmSrt_2::undo);
    connect(m_cmdStart, &QPushButton::clicked, this, &FrmSrt_2::startOrContinue);
    connect(m_cmdPause, &QPushButton::clicked, this, &FrmSrt_2::pause);
    connect(m_cmdStop, &QPushButton::clicked, this, &FrmSrt_2::stop);
    connect(m_cmdForward, &QPushButton::clicked, this, &FrmSrt_2::forward);
    connect(m_cmdBackward, &QPushButton::clicked, this, &FrmSrt_2::backward);
    connect(m_cmdFinish, &QPushButton::clicked, this, &FrmSrt_2::finish);

    // The ticker passes the media time of each frame to showFrame, which moves the position label
    // and the status line.
    m_ticker = FrameTicker::of(this, *m_player, *m_clock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmSrt_2::showFrame);
    // Playback started with the player's own buttons: the window follows into playing.
    connect(m_player.get(), &MediaPlayer::stateChanged, this, &FrmSrt_2::followPlayer);
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });

    m_wave = MakeWave::add(this, m_services, *m_player, *m_clock, MakeWave::Format::Srt);
    // The three callbacks cover a load from start to answer. onLoaded needs nothing from its step,
    // because showMediaLoaded redraws everything from the session.
    m_load = new MediaLoading(*m_player, m_session, *m_journal, *m_wave, this);
    m_load->onLoading = [this](const Timing::Step& step) { apply(step); };
    m_load->onLoaded = [this](const Timing::Step&) { showMediaLoaded(); };
    m_load->onFailed = [this](const Timing::Step& step) {
        apply(step);
        // Chosen in the open dialog: it comes again until a file plays or it is cancelled twice.
        if (!m_dialogCancels) return;
        m_services.dialogs.warn(this, kBadMedia);
        // The cancel count goes on from where the dialog left it. If the user cancelled once and
        // then chose a file that fails, the dialog returns with 1, and one more cancel ends it.
        openMedia(*m_dialogCancels);
    };
    // Comes after the wiring, because the refresh that follows reads the session together with the
    // wave strip, clock and player.
    m_session.load(step1Lines);
    refresh();
    m_hotKeys->start();
    m_timerHotkey->start();
}

FrmSrt_2::~FrmSrt_2() = default;

FrmSrt_2* FrmSrt_2::resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                            const QStringList& lines, const QStringList& traceLines, const QString& media) {
    // The window starts with no lines, and restore then fills its session. The caller gets a
    // window only when restore accepts the trace; otherwise it is deleted here.
    auto* w = new FrmSrt_2(services, journal, {});
    if (!w->m_session.restore(lines, traceLines)) {
        delete w;
        return nullptr;
    }
    // The lines came back from the trace alone: the line journal holds them again.
    if (lines.isEmpty() && !w->m_journal->lines().replace(w->m_session.table().lines()))
        services.dialogs.warn(w, kDiskWriteError);
    // Media that no longer plays is not mentioned: 打开视频文件 is there to choose another.
    if (!media.isEmpty()) w->loadMedia(media, std::nullopt);
    // The constructor drew an empty session, so the restored lines and marks have to be drawn now.
    w->refresh();
    return w;
}

void FrmSrt_2::loadMedia(const QString& path, std::optional<int> cancels) {
    // Set before the load starts, because onFailed reads it to decide between reopening the dialog
    // and staying silent. Without a value, as for resumed media, a failure brings no warning and
    // no dialog.
    m_dialogCancels = cancels;
    // There is nothing to play until the player has answered; showMediaLoaded switches these on
    // again.
    for (QPushButton* b : {m_cmdStart, m_cmdStop})
        b->setEnabled(false);
    m_load->start(path);
    // The new file waits at its beginning until the user starts it.
    m_player->stop();
}

void FrmSrt_2::showMediaLoaded() {
    for (QPushButton* b : {m_cmdStart, m_cmdStop})
        b->setEnabled(true);
    // Must follow the enabling above: when resumed work is already complete, refresh switches the
    // play buttons off again.
    refresh();
}

void FrmSrt_2::refresh() {
    const LineView v = m_session.view();
    m_lines[0]->setText(v.previous);
    m_lines[1]->setText(v.current);
    m_lines[2]->setText(v.next);
    // Black text on the middle line tells the user that its start is set and its end is awaited;
    // in other phases it is as grey as its neighbours.
    const bool marked = m_session.phase() == Timing::Phase::Marked;
    for (int i = 0; i < 3; ++i)
        setTextColour(m_lines[i], i == 1 && marked ? QColor(Qt::black) : kGrey);
    MakeWave::showTiming(*m_wave, m_session);
    const bool loaded = m_session.isMediaReady();
    m_cmdOpenMedia->setVisible(!loaded);
    m_cmdAdd->setVisible(loaded);
    // The buttons follow the same flags that markStart and markEnd test, so a hot key and its
    // button accept a mark under the same conditions.
    Timing::enableFrom(m_session.enabled(), {{m_cmdAdd, Timing::Action::MarkStart},
                                             {m_cmdAdd2, Timing::Action::MarkEnd},
                                             {m_cmdForward, Timing::Action::SeekForward},
                                             {m_cmdBackward, Timing::Action::SeekBack},
                                             {m_cmdUndo, Timing::Action::Undo},
                                             {m_cmdFinish, Timing::Action::Finish}});
    // Once every line is marked there is nothing left to play for.
    if (m_session.phase() == Timing::Phase::Complete)
        for (QPushButton* b : {m_cmdStart, m_cmdPause, m_cmdStop})
            b->setEnabled(false);
    showStatus();
    showOverlay();
    MakeKeys::showHistory(*m_cmdUndo, m_session);
}

void FrmSrt_2::showOverlay() {
    // The lines marked so far at their times, and the line whose end is awaited from its start
    // on: going back in the video shows what the marks give, and a mark shows at once.
    QList<OverlayCue> cues;
    // Stamps count milliseconds and the overlay wants seconds: 61500 becomes 61.5.
    const auto seconds = [](const SrtStamp& t) { return double(t.totalMs()) / 1000; };
    const auto text = [this](int place) {
        // CRLF pairs are replaced before single CRs. The other way round, each pair would turn
        // into two line breaks.
        QString t = m_session.table().text(place);
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    };
    // A completed session counts all its lines as finished; before that, the stamped count tells
    // how far the marks reach. Places count from 1.
    const int finished = m_session.completed() ? m_session.lineTotal() : m_session.stampedCount();
    for (int place = 1; place <= finished; ++place) {
        const SrtMarks m = m_session.marks(place);
        cues.append({seconds(m.start), seconds(m.end), text(place)});
    }
    if (m_session.awaitingEnd()) {
        const int place = m_session.currentLine();
        // This line has no end yet, so its cue stays open until the end mark brings a refresh with
        // the real time.
        cues.append({seconds(m_session.marks(place).start), MediaPlayer::kOverlayForever, text(place)});
    }
    // The list is built afresh from the session on each call, so a mark taken back by undo is
    // simply not collected again.
    m_player->showSubtitle(cues);
}

void FrmSrt_2::apply(const Timing::Step& step) {
    Timing::applyStep(step, *m_player, m_services.dialogs, this);
    // Redrawing comes before the focus change. Qt does not give focus to a disabled button, and
    // refresh is what enables the next one.
    if (step.changed) refresh();
    // The start button is hidden until media is ready; the focus then stays where it is.
    if (step.focus == Timing::Focus::Start && m_cmdAdd->isVisible()) m_cmdAdd->setFocus();
    if (step.focus == Timing::Focus::End) m_cmdAdd2->setFocus();
}

void FrmSrt_2::showStatus() {
    using Timing::StampAction;
    MakeKeys::showStatus(
        *m_lblStatus, m_services.keys.hotKeys(),
        MakeKeys::entries({StampAction::Start, StampAction::End, StampAction::Undo}), m_session.notice(),
        m_session.currentLine(), m_session.lineTotal(), formatSeconds(roundedToUnit(m_clock->now(), 1000)),
        formatSeconds(roundedToUnit(m_player->duration(), 1000)), m_services.prefs.keyLatencyMs());
}

void FrmSrt_2::openMedia(int cancels) {
    // A first cancel shows the dialog once more; a second one leaves the window waiting for
    // another click.
    while (cancels < 2) {
        const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderMedia)
                                 .openFile(QStringLiteral("打开"), QStringLiteral("所有文件|*.*"));
        // The count goes along with the path, so that a failed load can continue it.
        if (!path.isEmpty()) return loadMedia(path, cancels);
        ++cancels;
    }
}

void FrmSrt_2::playFailed() {
    m_services.dialogs.warn(this, kBadMedia);
    m_play->showStart();
    // Starting again from 0 gives the user both cancels, since this dialog follows a failed
    // playback and not an earlier cancel.
    openMedia(0);
}

void FrmSrt_2::startOrContinue() {
    // The player may report its new state while start is still running. The flag keeps
    // followPlayer from calling back into this method, and it is cleared before playFailed opens
    // any dialog.
    m_starting = true;
    const bool started = m_play->start();
    m_starting = false;
    if (!started) playFailed();
}

void FrmSrt_2::pause() {
    // A pause that fails is handled like a failed start: the user is warned and asked for another
    // file.
    if (!m_play->pause()) playFailed();
}

void FrmSrt_2::stop() {
    // Reset by hand, because frames come only while the media plays and none would bring the label
    // back to zero.
    m_lblNow->setText(kZeroTime);
    m_play->stop();
}

void FrmSrt_2::frameTick() {
    showFrame(m_clock->now());
}

void FrmSrt_2::showFrame(double seconds) {
    m_lblNow->setText(m_session.clock(seconds));
    // The status line shows the position too, so it has to move with each frame.
    showStatus();
}

void FrmSrt_2::followPlayer() {
    // Our own 开始 is under way when the player says it plays: nothing to follow then.
    if (m_starting || m_player->state() != MediaPlayer::State::Playing || m_play->canPause()) return;
    // In these two states our own start button is disabled as well, so playback started in the
    // player is not followed.
    if (!m_session.isMediaReady() || m_session.phase() == Timing::Phase::Complete) return;
    // The media already plays; going through the usual start brings the play buttons into their
    // playing state.
    startOrContinue();
}

void FrmSrt_2::timerHotkeyTick() {
    // Every press is taken, in the order made, each at its own instant; a key whose button is
    // disabled at that point does nothing.
    for (const Timing::HotKeyPress& press : m_hotKeys->poll()) {
        // F9 marks a start, and any other key the poller reports marks an end.
        if (press.key == KeyState::Key::F9)
            markStart(press.at);
        else
            markEnd(press.at);
    }
}

void FrmSrt_2::markStart(double pressAt) {
    // Nothing plays before a file is open: no time to mark.
    if (!m_session.enabled().testFlag(Timing::Action::MarkStart)) return;
    // The mark is worked out from the instant of the press and the key latency preference, not
    // from the moment the poll noticed the key.
    apply(m_session.handle(
        {Timing::Action::MarkStart, Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs())}));
}

void FrmSrt_2::markEnd(double pressAt) {
    if (!m_session.enabled().testFlag(Timing::Action::MarkEnd)) return;
    Timing::Input in{Timing::Action::MarkEnd,
                     Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs())};
    // The input carries two times: the mark belongs to the press, while position is where the
    // media stands now. They drift apart by as long as the press waited to be handled.
    in.position = m_clock->now();
    apply(m_session.handle(in));
}

void FrmSrt_2::undo() {
    // The line waits for the mark that was taken back; the media stays where it is.
    apply(m_session.handle({Timing::Action::Undo}));
}

void FrmSrt_2::forward() {
    // Seeks go through the session and not straight to the player, because it decides whether they
    // are allowed and answers with the step to carry out.
    apply(m_session.handle({Timing::Action::SeekForward, m_clock->now(), 5}));
}

void FrmSrt_2::backward() {
    apply(m_session.handle({Timing::Action::SeekBack, m_clock->now(), 5}));
}

void FrmSrt_2::editLines(LineEdit edit) {
    if (m_play->canPause()) pause();  // the media waits while the user answers
    // The edit is made in the session itself. False means there is no new list, so the journal is
    // left as it is.
    if (!editLinesAhead(edit, m_session, m_services.dialogs, this, kLineTexts)) return;
    // The edited list is what a resumed Step 2 must find.
    if (!m_journal->lines().replace(m_session.table().lines()))
        m_services.dialogs.warn(this, kDiskWriteError);
    // The edit holds in the session even when the journal could not be written, so it is shown
    // either way.
    refresh();
}

void FrmSrt_2::chooseFont() {
    // The middle line stands for all three, as they are always given the same font.
    const QFont current = m_lines[1]->font();
    const DialogService::Font chosen =
        m_services.dialogs.chooseFont(this, {current.family(), current.pointSizeF(), false, false});
    // An empty name or a size of 0 keeps what the label has, for example its 18 points. Bold and
    // italic are taken over as they come.
    for (QLabel* l : m_lines) {
        QFont font = l->font();
        if (!chosen.name.isEmpty()) font.setFamily(chosen.name);
        if (chosen.size > 0) font.setPointSizeF(chosen.size);
        font.setBold(chosen.bold);
        font.setItalic(chosen.italic);
        l->setFont(font);
    }
}

void FrmSrt_2::finish() {
    QString path;
    // Answering no to the overwrite question brings the dialog back; cancelling the dialog leaves
    // the method.
    while (true) {
        path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                   .saveFile(QStringLiteral("另存为"), QStringLiteral("SRT字幕文件 (*.srt)|*.srt"), QString(),
                             Kit::nameFromSource(m_load->loaded(), QStringLiteral("srt")));
        if (path.isEmpty()) return;  // nothing written, the window stays
        // A new name needs no question, because the message box is asked only when the file
        // exists.
        if (!QFileInfo::exists(path) ||
            m_services.dialogs.messageBox(this, QStringLiteral("文件已存在，是否覆盖？"),
                                          DialogService::Icon::Warning,
                                          DialogService::Buttons::YesNo) == DialogService::Yes)
            break;
    }
    if (!Kit::mayReplaceReadOnly(m_services.dialogs, this, path)) return;
    // When the write fails the window stays open with all its marks, so the user can save again
    // under another name.
    if (!m_journal->saveUserFile(path, m_session.srtLines(), m_services.prefs.outputEncoding()).ok) {
        m_services.dialogs.warn(this, kSrtWriteError);
        return;
    }
    m_services.dialogs.messageBox(this, QStringLiteral("保存成功！"), DialogService::Icon::Information,
                                  DialogService::Buttons::Ok);
    // Reached only after a successful save; every earlier exit keeps the window.
    closeQuietly();
}

QString FrmSrt_2::quitQuestion() const {
    return QStringLiteral("您确认要放弃制作字幕吗？");
}

void FrmSrt_2::closed() {
    // Frames stop first, so that none redraws the window while playback and the hot key timer are
    // being shut down.
    m_ticker->halt();
    Timing::stopPlayback(*m_player, {m_timerHotkey});
}
