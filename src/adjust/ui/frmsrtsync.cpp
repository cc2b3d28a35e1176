#include "adjust/ui/frmsrtsync.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "adjust/adjustmessages.h"
#include "adjust/adjusttime.h"
#include "adjust/ui/frmsrtsync_load.h"
#include "timing/journalsink.h"
#include "timing/session.h"
#include "uikit/layout/proportionallayout.h"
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
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"
#include "uikit/widgets/replacereadonly.h"

using Adjust::AdjustSession;
using Adjust::formatSeconds;
using Timing::Action;
using Timing::Focus;
using Timing::Step;

namespace {

const QString kBadMedia = QStringLiteral("非法视频/音频文件!");
const QString kAutoOn = QStringLiteral("播放器自动重复模式开启");
const QString kAutoOff = QStringLiteral("播放器自动重复模式关闭");

QFont song(double points, bool bold = false) {
    QFont font(QStringLiteral("宋体"), 1);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A clock value as the window writes it: rounded to the millisecond, not cut.
QString clockText(double seconds) {
    // formatSeconds() cuts the milliseconds, so the rounding has to come first: 1.9996 shows as
    // 2.000 here, where cutting alone would give 1.999.
    return formatSeconds(float(std::round(seconds * 1000) / 1000));
}

// The steps of the history under the undo and redo buttons' captions, the last done marked.
QString historyTip(const QStringList& steps, qsizetype done) {
    QString tip = QStringLiteral("\n\n历史：");
    // The newest steps only: a long session would make a tooltip taller than the screen.
    constexpr qsizetype kShown = 12;
    const qsizetype from = std::max<qsizetype>(0, steps.size() - kShown);
    if (from > 0) tip += QStringLiteral("\n…");
    for (qsizetype i = from; i < steps.size(); ++i)
        tip += (i == done - 1 ? QStringLiteral("\n▶ ") : QStringLiteral("\n   ")) + steps.at(i) +
               (i >= done ? QStringLiteral("（已撤销）") : QString());
    return tip;
}

// "-0.01s" / "+0.5s"
QString nudgeCaption(double step) {
    // The sign is written by hand and the number taken absolute, so a negative step doesn't get
    // two minus signs and a positive one still shows its plus.
    return (step < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(step)) + u's';
}

}  // namespace

FrmSrtSync::FrmSrtSync(Services& services, const QString& mediaPath, const QString& targetPath,
                       AdjustSession session, std::shared_ptr<Adjust::AdjustJournal> journal, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_session(std::move(session)) {
    if (journal) m_journalName = journal->path().section(u'/', -1);
    m_session.setJournal(std::move(journal));
    setObjectName(QStringLiteral("FrmSrtSync"));
    setWindowTitle(QStringLiteral("SRT字幕调校 - Step 2 - Tonvelle"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The status row under the controls makes the window taller than its 7215 twips.
    resize(twips(10455), twips(7515));

    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Visible, this,
                                 twipsRect(240, 120, 6495, 5535));

    m_txtLyric = Kit::addControl<QPlainTextEdit>(this, "TxtLyric", twipsRect(240, 5640, 6495, 975));
    m_txtLyric->setFont(song(12));
    m_txtLyric->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // What is typed is the line's text, kept, journaled and undone as its times are.
    connect(m_txtLyric, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingText) return;
        Timing::Input in{Action::EditText};
        in.text = m_txtLyric->toPlainText();
        send(in);
    });
    m_chkAuto = Kit::addToggle(this, "ChkAuto", kAutoOn, kAutoOff, twipsRect(240, 6645, 2295, 375));
    m_chkAuto->setToolTip(QStringLiteral("自动模式下，播放器会自动重复当前字幕。"));
    m_chkAuto->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
    Kit::addLabel(this, "LblSpeedTip", QStringLiteral("播放速度"), twipsRect(2640, 6750, 855, 255), font())
        ->setAlignment(Qt::AlignCenter);
    Timing::addSpeedButtons(m_player.get(), [this](int i, const char* name, const QString& caption) {
        static constexpr int kLefts[] = {3480, 4080, 4680, 5280, 5760, 6240};
        return Kit::addButton(this, name, caption, twipsRect(kLefts[i], 6720, i < 3 ? 615 : 495, 255));
    });

    auto* lblTimeTip = Kit::addLabel(this, "LblTimeTip", QStringLiteral("当前位置："),
                                     twipsRect(7080, 270, 1215, 255), song(10.5));
    lblTimeTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont courier(QStringLiteral("Courier New"), 12);
    courier.setBold(true);
    m_lblTime = Kit::addLabel(this, "LblTime", formatSeconds(0), twipsRect(8400, 240, 2055, 255), courier);

    // The two halves, start and end, are built alike: eight nudges, the box, its label and button.
    // Tops of the nudges, the box, the label and the button.
    struct Rows {
        int nudges, box, tip, cmd;
    };
    const auto half = [this](Rows top, int which, QLineEdit*& box, const char* tipName, const QString& tip,
                             const char* cmdName, const QString& caption) {
        static constexpr int kLefts[] = {7200, 8040, 8880, 9600};
        static constexpr int kWidths[] = {735, 735, 615, 615};
        for (int sign : {-1, 1}) {
            for (int i = 0; i < 4; ++i) {
                const double step = sign * AdjustSession::kNudgeSteps[i];
                const QByteArray name =
                    (sign < 0 ? "CmdBack" : "CmdForward") + QByteArray::number(which * 10 + i + 1);
                auto* b = Kit::addButton(
                    this, name.constData(), nudgeCaption(step),
                    twipsRect(kLefts[i], sign < 0 ? top.nudges : top.nudges + 300, kWidths[i], 255));
                // Small type: "+0.01s" is wider than the 41-pixel buttons at the usual size.
                QFont small = b->font();
                small.setPointSizeF(8);
                b->setFont(small);
                connect(b, &QPushButton::clicked, this, [this, which, step] {
                    Timing::Input in{which == 1 ? Action::NudgeStart : Action::NudgeEnd};
                    in.amount = step;
                    send(in);
                });
            }
        }
        box = Kit::addControl<QLineEdit>(this, which == 1 ? "TxtStart" : "TxtEnd",
                                         twipsRect(7200, top.box, 3015, 525));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(QFont(QStringLiteral("Arial"), 18));
        box->setText(formatSeconds(0));
        Kit::addLabel(this, tipName, tip, twipsRect(7200, top.tip, 1695, 255), song(12, true))
            ->setAlignment(Qt::AlignCenter);
        auto* cmd = Kit::addButton(this, cmdName, caption, twipsRect(8880, top.cmd, 1335, 375));
        // At the given 12 points the caption is wider than the button in this platform's Song face.
        cmd->setFont(song(10, true));
        return cmd;
    };
    m_cmdStart = half({840, 1440, 2040, 1995}, 1, m_txtStart, "LblStartTip", QStringLiteral("本句起始时间"),
                      "CmdStart", QStringLiteral("记录时间 F9"));
    m_cmdEnd = half({2670, 3240, 3840, 3795}, 2, m_txtEnd, "LblEndTip", QStringLiteral("本句终止时间"),
                    "CmdEnd", QStringLiteral("记录时间F10"));
    // Recorded at the press, not at the release; F9 and F10 wherever the focus is (Timer_Hotkey).
    m_clock = Timing::addClock(*m_player, m_services.clock, this);
    m_hotKeys = std::make_unique<Timing::HotKeyPoller>(m_services.keys, m_services.clock);
    auto* keys = new Timing::StampKeys(this, m_services.keys, m_services.clock);
    keys->addMarkButton(m_cmdStart, [this](double at) { send({Action::MarkStart, markAt(at)}); });
    keys->addMarkButton(m_cmdEnd, [this](double at) { send({Action::MarkEnd, markAt(at)}); });
    keys->setUndoKey([this] { send({Action::Undo}); });
    keys->setRedoKey([this] { send({Action::Redo}); });

    auto* lblBack = Kit::addLabel(this, "LblBack", QString(), twipsRect(7080, 4560, 3135, 495), song(10.5));
    lblBack->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblNumber = Kit::addLabel(this, "LblNumber", QStringLiteral("第 0 条 / 共 0 条"),
                                twipsRect(7200, 4680, 2895, 255), song(10.5));
    m_lblNumber->setAlignment(Qt::AlignCenter);

    const auto wide = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* b = Kit::addButton(this, name, caption, twipsRect(left, top, width, 495));
        b->setFont(song(12));
        return b;
    };
    m_cmdDown = wide("CmdDown", QStringLiteral("下一条字幕"), 7080, 5280, 1455);
    m_cmdUp = wide("CmdUp", QStringLiteral("上一条字幕"), 8760, 5280, 1455);
    auto* cmdCancel = wide("CmdCancel", QStringLiteral("还原本句"), 7080, 5880, 1455);
    auto* cmdJump = wide("CmdJump", QStringLiteral("跳转到..."), 8760, 5880, 1455);
    auto* cmdFinish = wide("CmdFinish", QStringLiteral("全部调校完成 保存退出"), 7080, 6480, 3135);

    m_lblStatus = Kit::addLabel(this, "LblStatus", QString(), twipsRect(240, 7140, 8415, 255), font());
    m_cmdUndo = Kit::addButton(this, "CmdUndo", QStringLiteral("撤销"), twipsRect(8760, 7080, 705, 375));
    m_cmdRedo = Kit::addButton(this, "CmdRedo", QStringLiteral("重做"), twipsRect(9510, 7080, 705, 375));
    connect(m_cmdUndo, &QPushButton::clicked, this, [this] { send({Action::Undo}); });
    connect(m_cmdRedo, &QPushButton::clicked, this, [this] { send({Action::Redo}); });

    m_txtSavefile = Kit::addControl<QLineEdit>(this, "TxtSavefile", QRect());
    m_txtSavefile->setText(targetPath);
    m_txtSavefile->hide();

    const auto goTo = [this](int line) {
        Timing::Input in{Action::GoTo};
        in.line = line;
        send(in);
    };
    connect(m_cmdDown, &QPushButton::clicked, this, [this, goTo] { goTo(m_session.currentLine() + 1); });
    connect(m_cmdUp, &QPushButton::clicked, this, [this, goTo] { goTo(m_session.currentLine() - 1); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        send({Action::Restore});
        showFrame(m_clock->now());
    });
    connect(cmdJump, &QPushButton::clicked, this, &FrmSrtSync::cmdJumpClick);
    connect(cmdFinish, &QPushButton::clicked, this, &FrmSrtSync::cmdFinishClick);
    connect(m_chkAuto, &QPushButton::toggled, this, [this](bool on) { apply(m_session.setAutoRepeat(on)); });

    // One driver for everything that moves with the video; nothing runs while it is still.
    m_ticker = FrameTicker::of(this, *m_player, *m_clock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmSrtSync::showFrame);
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });
    m_mediaPath = mediaPath;

    // The waveform under everything: the shown line's start and end can be dragged on it.
    m_wave = new WaveformPanel(this, m_services.peaks, m_services.settings, *m_player, *m_clock,
                               [](double seconds) { return clockText(seconds); });
    m_wave->addSnapSwitch();
    if (WaveformStrip* strip = m_wave->strip()) {
        connect(strip, &WaveformStrip::edgeDragged, this, [this](WaveformStrip::Edge edge, double seconds) {
            send({edge == WaveformStrip::Edge::Start ? Action::DragStart : Action::DragEnd, seconds});
        });
    }
}

// Defined here and not in the header, where HotKeyPoller and MediaPlayer are only declared:
// unique_ptr needs the complete types to delete them.
FrmSrtSync::~FrmSrtSync() = default;

void FrmSrtSync::startUp() {
    // Each step goes on when one fails: without a playable video the text can still be worked on.
    m_player->setRate(1);
    // The window answers at once; records wait for the video, the rest of the work does not.
    connect(m_player.get(), &MediaPlayer::mediaLoaded, this, [this](double duration) {
        apply(m_session.mediaReady(duration));
        // Decoding the waveform would compete with the player's load for the processor.
        m_wave->open(m_mediaPath);
    });
    connect(m_player.get(), &MediaPlayer::loadFailed, this,
            [this] { apply(m_session.mediaFailed(kBadMedia)); });
    m_session.mediaLoading();
    m_player->open(m_mediaPath);
    m_player->stop();
    m_player->play();
    apply(m_session.start(m_firstLine));
    m_hotKeys->start();
    m_timerHotkey->start();
}

double FrmSrtSync::markAt(double pressAt) const {
    // Onto a silence edge close by when snapping is on; to the nearest millisecond, as it is
    // shown and stored.
    return m_wave->snapped(Timing::markTime(*m_clock, pressAt, m_services.prefs.keyLatencyMs()));
}

void FrmSrtSync::send(Timing::Input input) {
    input.position = m_clock->now();
    apply(m_session.handle(input));
}

void FrmSrtSync::showText() {
    // Set only when it differs: the cursor stays where the user types.
    QString text = m_session.lyricText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_txtLyric->toPlainText() == text) return;
    m_showingText = true;
    m_txtLyric->setPlainText(text);
    m_showingText = false;
}

void FrmSrtSync::apply(const Step& step) {
    // A refused input (a record while the video loads, the line before the first) changes
    // nothing and says nothing.
    if (step.refused && step.message.isEmpty()) return;
    // The seek first: the position shown is where the line plays from. A message comes up over
    // the window as it now stands.
    Step then = step;
    if (then.seek) m_player->setCurrentPosition(*std::exchange(then.seek, std::nullopt));
    if (step.changed) refresh();
    Timing::applyStep(then, *m_player, m_services.dialogs, this);
    switch (step.focus) {
        case Focus::Start:
            m_cmdStart->setFocus();
            break;
        case Focus::End:
            m_cmdEnd->setFocus();
            break;
        case Focus::NextLine:
            m_cmdDown->setFocus();
            break;
        default:
            break;
    }
    sayJournalError();
}

void FrmSrtSync::refresh() {
    showText();
    m_txtStart->setText(m_session.startBox());
    m_txtEnd->setText(m_session.endBox());
    m_lblNumber->setText(m_session.counterText());
    m_cmdUp->setEnabled(m_session.canGoUp());
    m_cmdDown->setEnabled(m_session.canGoDown());
    const Timing::Actions can = m_session.enabled();
    m_cmdStart->setEnabled(can.testFlag(Action::MarkStart));
    m_cmdEnd->setEnabled(can.testFlag(Action::MarkEnd));
    m_cmdUndo->setEnabled(can.testFlag(Action::Undo));
    m_cmdRedo->setEnabled(can.testFlag(Action::Redo));
    // The history: what each button takes back or does again, and every step before it.
    const QStringList steps = m_session.historyCaptions();
    const qsizetype done = m_session.historyDone();
    // The status line has no room for the redo key: each button's tip names its keys.
    const Timing::HotKeys& keys = m_services.keys.hotKeys();
    const QString undoKeys = keys.legend({{{Timing::StampAction::Undo}, QStringLiteral("撤销")}});
    const QString redoKeys = keys.legend({{{Timing::StampAction::Redo}, QStringLiteral("重做")}});
    m_cmdUndo->setToolTip((done > 0 ? QStringLiteral("撤销：") + steps.at(done - 1) + historyTip(steps, done)
                                    : QStringLiteral("撤销上一次改动（记录、微调、拖动、输入文字或还原）")) +
                          u'\n' + undoKeys);
    m_cmdRedo->setToolTip((done < steps.size()
                               ? QStringLiteral("重做：") + steps.at(done) + historyTip(steps, done)
                               : QStringLiteral("重做撤销的改动")) +
                          u'\n' + redoKeys);
    showStatus(m_clock->now());
    showOnWave();
    showOverlay(m_clock->now());
}

void FrmSrtSync::sayJournalError() {
    const QString& error = m_session.journal().lastError();
    if (error.isEmpty()) {
        m_journalSaid = false;
        return;
    }
    if (m_journalSaid) return;
    m_journalSaid = true;
    m_services.dialogs.warn(this, Adjust::Text::journalNotWritten(m_journalName, error));
}

void FrmSrtSync::showStatus(double seconds) {
    using Timing::StampAction;
    QString keys = m_services.keys.hotKeys().legend(
        canRecord() ? QList<Timing::HotKeys::LegendEntry>{{{StampAction::Start}, QStringLiteral("记录起始")},
                                                          {{StampAction::End}, QStringLiteral("记录终止")},
                                                          {{StampAction::Undo}, QStringLiteral("撤销")}}
                    : QList<Timing::HotKeys::LegendEntry>{{{StampAction::Undo}, QStringLiteral("撤销")}});
    keys = Timing::keysWithNotice(keys, m_session.notice());
    m_lblStatus->setText(Timing::statusLine(keys, m_session.currentLine(), m_session.lineCount(),
                                            clockText(seconds), clockText(m_player->duration()),
                                            m_services.prefs.keyLatencyMs()));
}

void FrmSrtSync::showOnWave() {
    const int k = m_session.currentLine();
    if (k < 1) return;
    const auto stored = [this](int line) -> WaveformStrip::Segment {
        if (line < 1 || line > m_session.lineCount()) return {};
        const auto [start, end] = m_session.storedSpan(line);
        return {start, end, {}};
    };
    m_wave->showLines(stored(k - 1), {m_session.workStart(), m_session.workEnd(), m_session.shownText(k)},
                      stored(k + 1));
}

void FrmSrtSync::showOverlay(double around) {
    // The lines at their times as they stand, the shown one with its working times and its text
    // as the box holds it: the picture shows what saving would write. Only the lines near where
    // the video is: the player reads the whole overlay again at every change, which for 5,000
    // lines froze the window some 200 ms after each mark. A frame outside the span brings the
    // lines there (showFrame).
    const int k = m_session.currentLine();
    if (k < 1) return;
    // The span moves only when the video has left it: a line change inside it hands the player
    // the same cues, which it does not read again.
    if (around < m_overlayFrom || around > m_overlayTo) {
        m_overlayFrom = around - kOverlayBefore;
        m_overlayTo = around + kOverlayAfter;
    }
    // Times are whole milliseconds; the session keeps them in single precision.
    const auto ms = [](double seconds) { return std::round(seconds * 1000) / 1000; };
    QList<OverlayCue> cues;
    for (int line = 1; line <= m_session.lineCount(); ++line) {
        const auto [start, end] = line == k
                                      ? std::pair<double, double>(m_session.workStart(), m_session.workEnd())
                                      : m_session.storedSpan(line);
        if (line != k && (end < m_overlayFrom || start > m_overlayTo)) continue;
        cues.append({ms(start), ms(end), m_session.shownText(line)});
    }
    m_player->showSubtitle(cues);
}

void FrmSrtSync::showFrame(double seconds) {
    m_lblTime->setText(clockText(seconds));
    showStatus(seconds);
    if (seconds < m_overlayFrom || seconds > m_overlayTo) showOverlay(seconds);
    const Step step = m_session.tick(seconds);
    if (step.seek) m_player->setCurrentPosition(*step.seek);
}

void FrmSrtSync::timerHotkeyTick() {
    // Each press in the order made, at its own instant.
    const QList<Timing::HotKeyPress> presses = m_hotKeys->poll();
    // A press while the video loads has no media time to take: the session refuses it, like
    // one on a disabled button.
    for (const Timing::HotKeyPress& press : presses)
        send({press.key == KeyState::Key::F9 ? Action::MarkStart : Action::MarkEnd, markAt(press.at)});
}

void FrmSrtSync::cmdJumpClick() {
    for (;;) {
        const QString answer = m_services.dialogs.inputBox(
            this, Adjust::Text::jumpPrompt(m_session.lineCount()), Adjust::Text::kJumpTitle);
        const Adjust::JumpRequest request = m_session.parseJump(answer);
        if (request.kind == Adjust::JumpRequest::Stay) return;
        if (request.kind == Adjust::JumpRequest::Go) {
            Timing::Input in{Action::GoTo};
            in.line = request.line;
            return send(in);
        }
    }
}

void FrmSrtSync::cmdFinishClick() {
    m_player->pause();
    // One answer to the overlap question for the whole save, also when a failed write is retried
    // under another name.
    std::optional<Adjust::OverlapChoice> choice;
    const auto ask = [this, &choice] {
        if (!choice) {
            const int answer = m_services.dialogs.messageBox(this, Adjust::Text::kOverlapQuestion,
                                                             DialogService::Icon::Information,
                                                             DialogService::Buttons::YesNoCancel);
            choice = answer == DialogService::Yes  ? Adjust::OverlapChoice::DelayLater
                     : answer == DialogService::No ? Adjust::OverlapChoice::EndEarlier
                                                   : Adjust::OverlapChoice::Keep;
        }
        return *choice;
    };
    QString target = m_txtSavefile->text();
    for (;;) {
        if (saveTo(target, ask)) return;
        // Nothing is thrown away: the window stays with every adjustment, and another file may
        // be chosen.
        target = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                     .saveFile(QStringLiteral("另存为"), FrmSrtSync_load::kTargetFilter, target, {}, true);
        if (target.isEmpty()) return;
        m_txtSavefile->setText(target);
    }
}

bool FrmSrtSync::saveTo(const QString& target, const std::function<Adjust::OverlapChoice()>& ask) {
    if (!Kit::mayReplaceReadOnly(m_services.dialogs, this, target)) return false;
    QString error;
    QList<int> clamped;
    const bool saved = m_session.save(target, m_services.prefs.outputEncoding(), ask, &error, &clamped);
    refresh();
    if (!saved) {
        m_services.dialogs.warn(this, error, Adjust::Text::kErrorTitle);
        return false;
    }
    QString done = Adjust::Text::savedMessage(target);
    if (!clamped.isEmpty()) done += u'\n' + Adjust::Text::clampedMessage(clamped);
    m_services.dialogs.messageBox(this, done, DialogService::Icon::Information, DialogService::Buttons::Ok);
    close();
    return true;
}

void FrmSrtSync::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeControls(this);
}

void FrmSrtSync::closeEvent(QCloseEvent* event) {
    const QString question = m_session.finished() ? QString() : Adjust::Text::kAbandonQuestion;
    if (Timing::confirmClose(event, m_services.dialogs, this, question)) {
        m_ticker->halt();
        Timing::stopPlayback(*m_player, {m_timerHotkey});
    }
}

void FrmSrtSync::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackdrop(painter, rect(), Backdrop::Sky);
}

void FrmSrtSync::showEvent(QShowEvent* event) {
    const bool first = !m_placed;
    // Set before startUp(), which may open a dialog and so let further events in. Later show
    // events, such as after the window was hidden, neither centre it again nor reload the video.
    m_placed = true;
    if (first) Kit::centreWindow(this, QApplication::activeWindow());
    QWidget::showEvent(event);
    // Started when first shown: the picture has its place, and a message about the video comes up
    // over this window.
    if (first) startUp();
}
