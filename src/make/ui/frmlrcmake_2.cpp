#include "make/ui/frmlrcmake_2.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "make/linelist.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "make/maketime.h"
#include "make/ui/frmlrcmake_2_lyric.h"
#include "make/ui/frmlrcmake_3.h"
#include "make/ui/makekeys.h"
#include "make/ui/makewave.h"
#include "make/ui/medialoading.h"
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
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

namespace {

const QString kZeroTime = QStringLiteral("00:00.00");

}  // namespace

FrmLrcMake_2::FrmLrcMake_2(Services& services, std::shared_ptr<MakeJournal> journal, const QString& mediaPath,
                           StepOpener opener, QWidget* parent)
    : WizardWindow(services, std::move(opener), QStringLiteral("FrmLrcMake_2"),
                   QStringLiteral("LRC边听边做 - Step 2 - Tonvelle "), 9600, 7560, Sizing::Fixed, parent),
      m_session(&journal->lines()) {
    m_journal = std::move(journal);
    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Visible, this,
                                 twipsRect(240, 180, 9120, 2880));
    label("LblTimeTip", QStringLiteral("当前位置："), twipsRect(240, 3240, 1215, 300), 12);
    m_lblTime = label("LblTime", kZeroTime, twipsRect(1500, 3240, 1500, 300), 12);

    const QFont large(QStringLiteral("宋体"), 16);
    m_txtStart = lineEdit("TxtStart", twipsRect(240, 3720, 2160, 540));
    m_cmdStart = button("CmdStart", QStringLiteral("本句开始"), twipsRect(2520, 3720, 1560, 540));
    m_txtEnd = lineEdit("TxtEnd", twipsRect(4560, 3720, 2160, 540));
    m_cmdEnd = button("CmdEnd", QStringLiteral("本句结束"), twipsRect(6840, 3720, 1560, 540));
    for (QLineEdit* box : {m_txtStart, m_txtEnd}) {
        box->setFont(large);
        box->setText(kZeroTime);
    }
    label("LblTextTip", QStringLiteral("请在下面的文本框内输入该句歌词：”"), twipsRect(240, 4440, 6000, 300));
    m_txtLyric = lineEdit("TxtLyric", twipsRect(240, 4800, 6960, 390));
    m_cmdLyricOK = button("CmdLyricOK", QStringLiteral("本句完成"), twipsRect(7320, 4785, 2040, 420));
    m_cmdLyricOK->setEnabled(false);
    auto* cmdLyricBrowse =
        button("CmdLyricBrowse", QStringLiteral("从已输入歌词列表中调入"), twipsRect(240, 5340, 3000, 420));
    m_cmdUndo = button("CmdUndo", QStringLiteral("撤销"), twipsRect(3360, 5340, 1320, 420));
    label("LblTip2",
          QStringLiteral(
              "操作说明：当某一句歌词开始时，单击“本句开始”。该句结束时，单击“本句结束”。软件会重复"
              "播放该句，您在此时录入歌词内容即可。录入完成后单击“本句完成”。当全部歌词都制作完成时，"
              "单击“全部制作完成”按钮。"),
          twipsRect(240, 5880, 9120, 840), 9);
    m_lblStatus = label("LblStatus", QString(), twipsRect(240, 6720, 5640, 600), 9);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* cmdNext =
        button("CmdNext", QStringLiteral("全部制作完成！进入下一步"), twipsRect(6000, 6900, 3360, 450));

    m_clock = Timing::addClock(*m_player, m_services.clock, this);
    // The clock, the strip and the repeat of a marked span move with the frames, at the
    // screen's rate while the song plays; nothing runs while it does not.
    m_ticker = FrameTicker::of(this, *m_player, *m_clock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmLrcMake_2::showFrame);
    connect(m_txtLyric, &QLineEdit::textChanged, this, &FrmLrcMake_2::showSpan);
    // F9 and F10 mark wherever the focus is, the buttons at their press; in the lyric box Space
    // and Enter stay text (Enter there is 本句完成).
    m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });
    auto* keys = new Timing::StampKeys(this, m_services.keys, m_services.clock);
    keys->addMarkButton(m_cmdStart, [this](double at) { markStart(at); });
    keys->addMarkButton(m_cmdEnd, [this](double at) { markEnd(at); });
    keys->setUndoKey([this] { cmdUndoClick(); });
    // No marks depend on where the song goes: a seek only moves it.
    MakeKeys::add(*keys, *m_player,
                  {[this] { apply(m_session.handle({Timing::Action::Redo})); },
                   [this](double by) { m_player->setCurrentPosition(std::max(0.0, position() + by)); }});
    // A start edited by hand is the stamp the line gets.
    connect(m_txtStart, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_session.setStartBox(text); });

    connect(m_cmdLyricOK, &QPushButton::clicked, this, &FrmLrcMake_2::cmdLyricOKClick);
    // Enter finishes the line even while 本句完成 is disabled; the box swallows it.
    connect(m_txtLyric, &QLineEdit::returnPressed, this, &FrmLrcMake_2::cmdLyricOKClick);
    connect(m_cmdUndo, &QPushButton::clicked, this, &FrmLrcMake_2::cmdUndoClick);
    connect(cmdLyricBrowse, &QPushButton::clicked, this, &FrmLrcMake_2::cmdLyricBrowseClick);
    connect(cmdNext, &QPushButton::clicked, this, &FrmLrcMake_2::cmdNextClick);

    m_wave = MakeWave::add(this, m_services, *m_player, *m_clock, MakeWave::Format::Lrc);
    m_load = new MediaLoading(*m_player, m_session, *m_journal, *m_wave, this);
    m_load->onLoading = m_load->onLoaded = [this](const Timing::Step& step) { apply(step); };
    m_load->onFailed = [this](const Timing::Step& step) {
        apply(step);
        // A song that moved since: the user may point at its new place.
        const QString other = askForOtherMedia(m_mediaOwner, QStringLiteral("音频文件 (*.*)|*.*"));
        if (!other.isEmpty()) loadMedia(other);
    };
    // Step 1 made sure the file plays; a resumed Step 2 loads its own.
    if (!mediaPath.isEmpty()) loadMedia(mediaPath);
    m_hotKeys->start();
    m_timerHotkey->start();
    m_cmdStart->setFocus();
    refresh();
}

FrmLrcMake_2* FrmLrcMake_2::resumed(Services& services, std::shared_ptr<MakeJournal> journal,
                                    const QStringList& output, const QString& media, QWidget* owner,
                                    StepOpener opener) {
    auto* w = new FrmLrcMake_2(services, std::move(journal), {}, std::move(opener));
    w->m_mediaOwner = owner;
    w->m_session.restore(output);
    // The song waits where the work stopped (a seek during the load is kept for it).
    w->loadMedia(media);
    // A player that answered at once: the user gave up looking for the song.
    if (w->givenUpMedia()) {
        delete w;
        return nullptr;
    }
    w->refresh();
    return w;
}

void FrmLrcMake_2::loadMedia(const QString& path) {
    m_load->start(path);
    m_player->stop();
    if (m_session.span().start > 0) m_player->setCurrentPosition(m_session.span().start);
}

void FrmLrcMake_2::refresh() {
    m_txtStart->setText(m_session.startBox());
    m_txtEnd->setText(m_session.endBox());
    const bool marked = m_session.phase() == Timing::Phase::Marked;
    Timing::enableFrom(m_session.enabled(), {{m_cmdStart, Timing::Action::MarkStart},
                                             {m_cmdEnd, Timing::Action::MarkEnd},
                                             {m_cmdUndo, Timing::Action::Undo}});
    // Enter in the words box finishes a line at any time; the button only once both ends are in.
    m_cmdLyricOK->setEnabled(marked);
    showStatus();
    MakeKeys::showHistory(*m_cmdUndo, m_session);
    // A mark or an undo shows on the strip at once, also while paused.
    showSpan();
}

void FrmLrcMake_2::apply(const Timing::Step& step) {
    Timing::applyStep(step, *m_player, m_services.dialogs, this);
    if (step.changed) refresh();
    if (step.focus == Timing::Focus::End) m_cmdEnd->setFocus();
    if (step.focus == Timing::Focus::Text) m_txtLyric->setFocus();
}

FrmLrcMake_2::~FrmLrcMake_2() = default;

double FrmLrcMake_2::position() const {
    return m_clock->now();
}

void FrmLrcMake_2::showSpan() {
    MakeWave::showSpan(*m_wave, m_session.span(), m_session.endMarked(), m_txtLyric->text());
}

void FrmLrcMake_2::frameTick() {
    showFrame(position());
}

void FrmLrcMake_2::showFrame(double seconds) {
    m_lblTime->setText(lrcClockText(roundedToUnit(seconds, 100)));
    showSpan();
    showStatus();
    // The marked span repeats while its words are typed.
    apply(m_session.tick(seconds));
}

void FrmLrcMake_2::showStatus() {
    // The lines are typed as the song goes: there is no count of them to show.
    using Timing::StampAction;
    MakeKeys::showStatus(*m_lblStatus, m_services.keys.hotKeys(),
                         MakeKeys::entries({StampAction::Start, StampAction::End, StampAction::Undo}),
                         m_session.notice(), 0, 0, lrcClockText(roundedToUnit(position(), 100)),
                         lrcClockText(roundedToUnit(m_player->duration(), 100)),
                         m_services.prefs.keyLatencyMs());
}

void FrmLrcMake_2::cmdUndoClick() {
    apply(m_session.handle({Timing::Action::Undo}));
}

void FrmLrcMake_2::timerHotkeyTick() {
    // Each press carries its own time, so the delay until this tick does not shift the mark. Any
    // key other than F9 counts as an end.
    for (const Timing::HotKeyPress& press : m_hotKeys->poll()) {
        if (press.key == KeyState::Key::F9)
            markStart(press.at);
        else
            markEnd(press.at);
    }
}

void FrmLrcMake_2::cmdStartClick() {
    // A call without a press uses the present time, from the same monotonic clock that the presses
    // are measured by.
    markStart(m_services.clock.monotonicSeconds());
}

void FrmLrcMake_2::cmdEndClick() {
    markEnd(m_services.clock.monotonicSeconds());
}

double FrmLrcMake_2::markAt(double pressAt) const {
    return Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs());
}

void FrmLrcMake_2::markStart(double pressAt) {
    if (!m_session.enabled().testFlag(Timing::Action::MarkStart)) return;
    apply(m_session.handle({Timing::Action::MarkStart, markAt(pressAt)}));
}

void FrmLrcMake_2::markEnd(double pressAt) {
    if (!m_session.enabled().testFlag(Timing::Action::MarkEnd)) return;
    apply(m_session.handle({Timing::Action::MarkEnd, markAt(pressAt)}));
}

void FrmLrcMake_2::cmdLyricOKClick() {
    Timing::Input finish{Timing::Action::Next};
    finish.text = m_txtLyric->text();
    apply(m_session.handle(finish));
    frameTick();
    m_txtLyric->clear();
}

void FrmLrcMake_2::cmdLyricBrowseClick() {
    if (m_picker) m_picker->close();
    m_picker = new FrmLrcMake_2_Lyric(
        m_session.finishedTexts(), [this](const QString& text) { m_txtLyric->setText(text); }, this);
    m_picker->show();
}

void FrmLrcMake_2::cmdNextClick() {
    if (m_services.dialogs.messageBox(this, kLrcListenDoneQuestion, DialogService::Icon::Question,
                                      DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    // Step 3 must not start while the journal lacks lines: a crash there would lose them.
    if (!m_session.journalInStep() && !m_session.rewriteJournal()) {
        m_services.dialogs.warn(this, kDiskWriteError);
        return;
    }
    openStep(m_opener, new FrmLrcMake_3(m_services, m_journal, m_session.output()));
    closeQuietly();
}

QString FrmLrcMake_2::quitQuestion() const {
    return kLrcListenQuitQuestion;
}

void FrmLrcMake_2::closed() {
    if (m_picker) m_picker->close();
    m_ticker->halt();
    Timing::stopPlayback(*m_player, {m_timerHotkey});
}
