/*
 * Turns buttons, keys and media events into inputs for a tapping session and shows what the
 * session makes of them. An input goes to m_session.handle(), and the step it returns goes through
 * apply() to the player and the dialogs and, when something changed, to refresh(), which reads
 * lines and enabled states back from the session. Songs load asynchronously through m_load:
 * loadSong() starts, and the callbacks set in the constructor end in showSongButtons() or
 * songFailed(). Step 3 opens only with at least one stamp and a journal that holds them all.
 */
#include "make/ui/frmlrc_2.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "make/makefiles.h"
#include "make/makejournal.h"
#include "make/ui/frmlrc_3.h"
#include "make/ui/lineediting.h"
#include "make/ui/makekeys.h"
#include "make/ui/makewave.h"
#include "make/ui/medialoading.h"
#include "make/ui/playbuttons.h"
#include "uikit/services/clock.h"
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
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/filedialogs.h"

namespace {

const QString kBadSong = QStringLiteral("非法音频文件!");
const QString kZeroTime = QStringLiteral("00:00.00");
const QString kMediaFilter = QStringLiteral(
    "所有文件|*.*|WAV（*.wav）|*.wav|MP3（*.mp3）|*.mp3|WMA（.wma）|*.wma|MIDI（*.mid）|*.mid");
const QString kQuitQuestion = QStringLiteral("现在退出将丢失所有歌词同步信息，\n您确定要退出么？");

const LineEditTexts kLineTexts{kLrcInsertPrompt, kLrcInsertTitle, kLrcCannotDelete};

}  // namespace

FrmLrc_2::FrmLrc_2(Services& services, std::shared_ptr<MakeJournal> journal, const QStringList& step1Lines,
                   StepOpener opener, QWidget* parent)
    : WizardWindow(services, std::move(opener), QStringLiteral("FrmLrc_2"),
                   QStringLiteral("LRC文件制作 - Step 2 - Tonvelle"), 9000, 5400, Sizing::Fixed, parent),
      m_session(&journal->stamps()) {
    // Moved only now, because the initializer above still needed journal to reach its stamps; it
    // must therefore not be null. From here on m_journal keeps alive the stamp journal whose
    // address the session was given.
    m_journal = std::move(journal);
    auto* cmdFont = button("CmdFont", QStringLiteral("字体设置"), twipsRect(240, 180, 1335, 390));
    auto* cmdLrcAdd =
        button("CmdLrcAdd", QStringLiteral("在当前行后添加歌词"), twipsRect(1695, 180, 2280, 390));
    auto* cmdLrcDel = button("CmdLrcDel", QStringLiteral("删除下一行歌词"), twipsRect(4095, 180, 1935, 390));
    auto* lbl1 = label("Lbl1", QStringLiteral("当前位置："), twipsRect(6240, 240, 1215, 300), 12);
    m_lblNow = label("LblNow", kZeroTime, twipsRect(7560, 240, 1320, 300), 12);
    for (QLabel* l : {lbl1, m_lblNow})
        l->setStyleSheet(QStringLiteral("color: black;"));

    m_label1 = lineLabel("Label1", 1080, QColor(192, 192, 192));
    m_label2 = lineLabel("Label2", 2040, palette().color(QPalette::WindowText));
    m_label3 = lineLabel("Label3", 3000, QColor(192, 192, 192));

    const int row = 4560;
    // CmdOpenMedia and CmdAdd share one place, and so do CmdStart and CmdPause. refresh() shows
    // the first of the first pair without a song and the second with one; m_play looks after the
    // other pair.
    m_cmdOpenMedia = button("CmdOpenMedia", QStringLiteral("打开音频文件"), twipsRect(240, row, 1560, 450));
    m_cmdAdd = button("CmdAdd", QStringLiteral("下一句"), twipsRect(240, row, 1560, 450));
    m_cmdStart = button("CmdStart", QStringLiteral("开始"), twipsRect(1920, row, 1140, 450));
    m_cmdPause = button("CmdPause", QStringLiteral("暂停"), twipsRect(1920, row, 1140, 450));
    m_cmdStop = button("CmdStop", QStringLiteral("停止"), twipsRect(3180, row, 1140, 450));
    m_cmdForward = button("CmdForward", QStringLiteral("快进5s"), twipsRect(4440, row, 1140, 450));
    m_cmdBackward = button("CmdBackward", QStringLiteral("快退5s"), twipsRect(5700, row, 1140, 450));
    m_cmdNext = button("CmdNext", QStringLiteral("下一步"), twipsRect(7620, row, 1140, 450));
    // Which keys stamp, where the work stands, and the way back from a wrong tap.
    m_lblStatus = label("LblStatus", QString(), twipsRect(240, 5070, 7260, 285), 9);
    m_lblStatus->setStyleSheet(QStringLiteral("color: black;"));
    m_cmdUndo = button("CmdUndo", QStringLiteral("撤销上一句"), twipsRect(7620, 5025, 1140, 330));
    m_cmdAdd->hide();
    m_cmdPause->hide();
    // Start and Stop are enabled by showSongButtons() once a song is loaded; the other three
    // follow the session's enabled actions in refresh().
    for (QPushButton* b : {m_cmdStart, m_cmdStop, m_cmdForward, m_cmdBackward, m_cmdNext})
        b->setEnabled(false);

    // The player has to come first: the play buttons, the clock, the ticker, the keys, the wave
    // and the loader below are all built on it.
    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Hidden, this);
    m_play = std::make_unique<PlayButtons>(m_cmdStart, m_cmdPause, m_cmdStop, *m_player);
    m_clock = Timing::addClock(*m_player, m_services.clock, this);
    // The time shown moves with the frames, at the screen's rate while the song plays; still
    // while it does not.
    m_ticker = FrameTicker::of(this, *m_player, *m_clock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmLrc_2::showFrame);
    m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });
    // Space, Enter and F9 stamp wherever the focus is; 下一句 stamps at its press.
    m_stampKeys = new Timing::StampKeys(this, m_services.keys, m_services.clock);
    m_stampKeys->setStampKeys([this](double at) { stampAt(at); });
    // The button stamps through m_stampKeys at the instant of the press, so its clicked signal is
    // not connected below. A connection to cmdAddClick() would stamp a second line when the button
    // is released.
    m_stampKeys->addMarkButton(m_cmdAdd, [this](double at) { stampAt(at); });
    m_stampKeys->setUndoKey([this] { cmdUndoClick(); });
    MakeKeys::add(
        *m_stampKeys, *m_player,
        {[this] { apply(m_session.handle({Timing::Action::Redo})); },
         [this](double by) {
             // The sign of by chooses the action and its size becomes the amount: -5 is SeekBack
             // by 5, and 5 is SeekForward by 5.
             apply(m_session.handle({by < 0 ? Timing::Action::SeekBack : Timing::Action::SeekForward,
                                     m_clock->now(), std::abs(by)}));
         }});

    connect(cmdFont, &QPushButton::clicked, this, &FrmLrc_2::cmdFontClick);
    connect(cmdLrcAdd, &QPushButton::clicked, this, &FrmLrc_2::cmdLrcAddClick);
    connect(cmdLrcDel, &QPushButton::clicked, this, &FrmLrc_2::cmdLrcDelClick);
    connect(m_cmdOpenMedia, &QPushButton::clicked, this, &FrmLrc_2::cmdOpenMediaClick);
    connect(m_cmdUndo, &QPushButton::clicked, this, &FrmLrc_2::cmdUndoClick);
    connect(m_cmdStart, &QPushButton::clicked, this, &FrmLrc_2::cmdStartClick);
    connect(m_cmdPause, &QPushButton::clicked, this, &FrmLrc_2::cmdPauseClick);
    connect(m_cmdStop, &QPushButton::clicked, this, &FrmLrc_2::cmdStopClick);
    connect(m_cmdForward, &QPushButton::clicked, this, &FrmLrc_2::cmdForwardClick);
    connect(m_cmdBackward, &QPushButton::clicked, this, &FrmLrc_2::cmdBackwardClick);
    connect(m_cmdNext, &QPushButton::clicked, this, &FrmLrc_2::cmdNextClick);

    m_wave = MakeWave::add(this, m_services, *m_player, *m_clock, MakeWave::Format::Lrc);
    // Needs m_wave, so it is made after it. The callbacks must be set before the first loadSong(),
    // which resumed() may call as soon as the constructor is done.
    m_load = new MediaLoading(*m_player, m_session, *m_journal, *m_wave, this);
    m_load->onLoading = [this](const Timing::Step& step) { apply(step); };
    m_load->onLoaded = [this](const Timing::Step&) {
        m_play->resetCaption();
        showSongButtons(true);
    };
    m_load->onFailed = [this](const Timing::Step&) { songFailed(); };
    // resumed() passes no lines here and fills the session afterwards with restore(). refresh()
    // may run from here on, as every control it touches exists.
    m_session.load(step1Lines);
    refresh();
    m_hotKeys->start();
    m_timerHotkey->start();
}

// Builds an empty window first and then puts the recovered state into its session. When restore()
// refuses the stamps, the window is deleted and the caller gets nullptr, never a half filled
// window.
FrmLrc_2* FrmLrc_2::resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                            const QStringList& lines, const QStringList& stampLines, const QString& media,
                            StepOpener opener) {
    auto* w = new FrmLrc_2(services, std::move(journal), {}, std::move(opener));
    if (!w->m_session.restore(lines, stampLines)) {
        delete w;
        return nullptr;
    }
    // The lines came back from the stamps alone: the line journal holds them again.
    if (lines.isEmpty() && !w->m_journal->lines().replace(w->m_session.table().lines()))
        services.dialogs.warn(w, kDiskWriteError);
    // A song that no longer plays is not mentioned: 打开音频文件 is there to choose another.
    if (!media.isEmpty()) w->loadSong(media, 0);
    // Shows the recovered lines at once, without waiting for the song, whose answer comes later
    // or, with no media path, not at all.
    w->refresh();
    return w;
}

void FrmLrc_2::loadSong(const QString& path, int shown) {
    // Remembered because the player answers later, when the caller's count is gone; songFailed()
    // needs it. It is set before start() so that even an immediate failure finds the right value.
    m_songShown = shown;
    for (QPushButton* b : {m_cmdStart, m_cmdStop})
        b->setEnabled(false);
    m_load->start(path);
    m_player->stop();  // assigning a file starts it
}

void FrmLrc_2::songFailed() {
    // From the open dialog: it comes once more; after a resume the song is simply not there.
    if (m_songShown > 0) {
        m_services.dialogs.warn(this, kBadSong);
        // A bad file uses up one of the two showings. The first dialog loads with a count of 1; if
        // that file fails, chooseSong(1) shows the dialog again and loads with 2. If that one
        // fails too, chooseSong(2) returns false without a dialog and the window stays without a
        // song.
        if (chooseSong(m_songShown)) return;
    }
    showSongButtons(false);
}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// deleting them needs the full types.
FrmLrc_2::~FrmLrc_2() = default;

QLabel* FrmLrc_2::lineLabel(const char* name, int top, const QColor& colour) {
    QLabel* l = label(name, QString(), twipsRect(120, top, 8760, 720));
    l->setFont(QFont(QStringLiteral("楷体_GB2312"), 18));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(false);
    // The colour is kept in a style sheet, apart from the font, so cmdFontClick() can replace the
    // font and the neighbouring lines stay grey.
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return l;
}

void FrmLrc_2::paintEvent(QPaintEvent*) {
    // Paper behind the lyrics: the grey lines must stay readable.
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Paper);
}

// Can be called at any time, since it takes everything from the session and keeps nothing of its
// own. Code that changes the session without going through apply() has to call it, as editLines()
// does.
void FrmLrc_2::refresh() {
    const LineView v = m_session.view();
    m_label1->setText(v.previous);
    m_label2->setText(v.current);
    m_label3->setText(v.next);
    MakeWave::showTap(*m_wave, m_session);
    // Exactly one of 打开音频文件 and 下一句 is visible, as both occupy the same place.
    const bool loaded = m_session.isMediaReady();
    m_cmdOpenMedia->setVisible(!loaded);
    m_cmdAdd->setVisible(loaded);
    Timing::enableFrom(m_session.enabled(), {{m_cmdAdd, Timing::Action::Next},
                                             {m_cmdForward, Timing::Action::SeekForward},
                                             {m_cmdBackward, Timing::Action::SeekBack},
                                             {m_cmdUndo, Timing::Action::Undo},
                                             {m_cmdNext, Timing::Action::Finish}});
    // The song's own buttons follow the player while it plays; once every line is stamped there
    // is nothing left to play for.
    if (m_session.phase() == Timing::Phase::Complete)
        for (QPushButton* b : {m_cmdStart, m_cmdPause, m_cmdStop})
            b->setEnabled(false);
    showStatus();
    MakeKeys::showHistory(*m_cmdUndo, m_session);
}

// The player and the dialogs are served before the labels, so refresh() shows the state after the
// step. A step without a change leaves the labels alone.
void FrmLrc_2::apply(const Timing::Step& step) {
    Timing::applyStep(step, *m_player, m_services.dialogs, this);
    if (step.changed) refresh();
}

// Runs for each frame as well as from refresh(), so position and progress stay current while the
// song plays. A lyric line has a single mark, which is why the keys for Next and Start share one
// caption.
void FrmLrc_2::showStatus() {
    MakeKeys::showStatus(*m_lblStatus, m_services.keys.hotKeys(),
                         {{{Timing::StampAction::Next, Timing::StampAction::Start}, QStringLiteral("下一句")},
                          {{Timing::StampAction::Undo}, QStringLiteral("撤销上一句")}},
                         m_session.notice(), m_session.currentLine(), m_session.lineTotal(),
                         lrcClockText(roundedToUnit(m_clock->now(), 100)),
                         lrcClockText(roundedToUnit(m_player->duration(), 100)),
                         m_services.prefs.keyLatencyMs());
}

void FrmLrc_2::showSongButtons(bool loaded) {
    // The session is told before refresh() below, which then finds no media and brings 打开音频文件
    // back.
    if (!loaded) m_session.mediaFailed({});
    for (QPushButton* b : {m_cmdStart, m_cmdStop})
        b->setEnabled(loaded);
    if (!loaded) m_play->resetCaption();
    // Has to come after the buttons were enabled above: when the work is complete, refresh()
    // switches Start and Stop off again.
    refresh();
}

bool FrmLrc_2::chooseSong(int shown) {
    // Shown at most twice in a row: a second cancel or failure leaves the window without a song,
    // and 打开音频文件 can be pressed again.
    for (; shown < 2; ++shown) {
        const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderMedia)
                                 .openFile(QStringLiteral("打开"), kMediaFilter);
        // A cancel counts as a showing too: from 0, one cancel brings the dialog up again with
        // shown at 1, and a second one ends the loop with false.
        if (path.isEmpty()) continue;
        loadSong(path, shown + 1);
        // Only says that loading has begun. Whether the file plays is known later, in onLoaded or
        // onFailed.
        return true;
    }
    return false;
}

void FrmLrc_2::cmdOpenMediaClick() {
    // The result does not matter here: without a chosen path no load was started, so the window is
    // still as it was before the press.
    chooseSong(0);
}

// For a song that was loaded but refuses to start or pause. The dialog gets its two showings
// afresh, and only if both are cancelled is the session told that it has no media.
void FrmLrc_2::playFailed() {
    m_services.dialogs.warn(this, kBadSong);
    m_play->showStart();
    if (!chooseSong(0)) showSongButtons(false);
}

void FrmLrc_2::cmdStartClick() {
    if (!m_play->start()) return playFailed();
    m_cmdAdd->setFocus();  // Space or Enter stamps
}

void FrmLrc_2::cmdPauseClick() {
    if (!m_play->pause()) playFailed();
}

void FrmLrc_2::cmdStopClick() {
    // Set by hand, because no frames arrive once the song has stopped and the last time would stay
    // on display.
    m_lblNow->setText(kZeroTime);
    m_play->stop();
}

void FrmLrc_2::frameTick() {
    showFrame(m_clock->now());
}

void FrmLrc_2::showFrame(double seconds) {
    m_lblNow->setText(m_session.clock(seconds));
    showStatus();
}

// One tick may bring several presses. Each is stamped with its own instant, so the timer's
// interval does not blur the times; keys other than F9 are passed over.
void FrmLrc_2::timerHotkeyTick() {
    for (const Timing::HotKeyPress& press : m_hotKeys->poll())
        if (press.key == KeyState::Key::F9) stampAt(press.at);
}

void FrmLrc_2::cmdAddClick() {
    // stampAt() expects an instant of the monotonic clock, not a media time.
    stampAt(m_services.clock.monotonicSeconds());
}

void FrmLrc_2::stampAt(double pressAt) {
    // Only while 下一句 is there to press: a song is open and the work is not complete.
    if (!m_session.enabled().testFlag(Timing::Action::Next)) return;
    // The handler may run some time after the press, so the media time is worked out for the
    // instant pressAt, with the user's key latency taken into account, instead of being read from
    // the clock now.
    const double mark = Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs());
    apply(m_session.handle({Timing::Action::Next, mark}));
}

void FrmLrc_2::cmdUndoClick() {
    apply(m_session.handle({Timing::Action::Undo}));
}

void FrmLrc_2::cmdForwardClick() {
    // The session decides where the seek ends and what it means for the stamps; the player moves
    // only when apply() carries out the returned step.
    apply(m_session.handle({Timing::Action::SeekForward, m_clock->now(), 5}));
}

void FrmLrc_2::cmdBackwardClick() {
    apply(m_session.handle({Timing::Action::SeekBack, m_clock->now(), 5}));
}

// Pauses, lets the user edit, saves and shows, in this order. When the edit is cancelled or
// refused, the line journal is not rewritten, and the song stays paused either way. A failed write
// only warns: the edit remains in the session and is still shown.
void FrmLrc_2::editLines(LineEdit edit) {
    if (m_play->canPause()) cmdPauseClick();  // the song waits while the user answers
    if (!editLinesAhead(edit, m_session, m_services.dialogs, this, kLineTexts)) return;
    // The edited list is what a resumed Step 2 must find.
    if (!m_journal->lines().replace(m_session.table().lines()))
        m_services.dialogs.warn(this, kDiskWriteError);
    refresh();
}

void FrmLrc_2::cmdLrcAddClick() {
    editLines(LineEdit::InsertAfterCurrent);
}

void FrmLrc_2::cmdLrcDelClick() {
    editLines(LineEdit::DeleteNext);
}

void FrmLrc_2::cmdFontClick() {
    const QFont current = m_label2->font();
    DialogService::Font preset{current.family(), current.pointSizeF(), false, false};
    const DialogService::Font chosen = m_services.dialogs.chooseFont(this, preset);
    // An empty name or a size that is not positive leaves the fonts as they are.
    if (chosen.name.isEmpty() || chosen.size <= 0) return;
    QFont font(chosen.name);
    font.setPointSizeF(chosen.size);
    font.setBold(chosen.bold);
    font.setItalic(chosen.italic);
    // All three lines change together, so the current one differs from its neighbours by colour
    // alone.
    for (QLabel* l : {m_label1, m_label2, m_label3})
        l->setFont(font);
}

void FrmLrc_2::cmdNextClick() {
    // With nothing stamped there is nothing for Step 3 to work on, so the wizard ends here after
    // the message.
    if (m_session.stampedCount() == 0) {
        m_services.dialogs.warn(this, kLrcNothingStamped);
        closeQuietly();
        return;
    }
    // A stamp the journal missed is written now: Step 3 must not start from a journal that
    // lacks the last lines.
    if (!m_session.journalInStep() && !m_session.rewriteJournal()) {
        m_services.dialogs.warn(this, kDiskWriteError);
        return;
    }
    // The stamped lines are taken from the session while this window still exists, and Step 3
    // shares the journal, so both outlast the close below.
    openStep(m_opener, new FrmLrc_3(m_services, m_journal, m_session.stampedLines()));
    closeQuietly();
}

QString FrmLrc_2::quitQuestion() const {
    return kQuitQuestion;
}

MediaPlayer* FrmLrc_2::playerToPause() const {
    return m_player.get();
}

void FrmLrc_2::closed() {
    // The frames halt first, so that showFrame() is not called while the player is being stopped.
    // The hot key timer goes along with the playback, so that a later F9 no longer reaches the
    // session.
    m_ticker->halt();
    Timing::stopPlayback(*m_player, {m_timerHotkey});
}
