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
#include "make/maketime.h"
#include "make/ui/frmsrtmake_3.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"

namespace {

const QString kZeroTime = QStringLiteral("00:00:00.000");
const QString kBadMedia = QStringLiteral("非法视频/音频文件!");

struct Nudge {
    const char* name;
    const char* caption;
    double delta;
    int left;
};
constexpr Nudge kStartNudges[] = {{"CmdBack1", "-1s", -1, 6360},
                                  {"CmdBack2", "-0.1s", -0.1, 7080},
                                  {"CmdForward1", "+0.1s", 0.1, 7800},
                                  {"CmdForward2", "+1s", 1, 8520}};
constexpr Nudge kEndNudges[] = {{"CmdBack3", "-1s", -1, 6360},
                                {"CmdBack4", "-0.1s", -0.1, 7080},
                                {"CmdForward3", "+0.1s", 0.1, 7800},
                                {"CmdForward4", "+1s", 1, 8520}};

struct Speed {
    const char* name;
    const char* caption;
    double rate;
};
constexpr Speed kSpeeds[] = {{"CmdSpeed05", "0.5x", 0.5}, {"CmdSpeed06", "0.6x", 0.6},
                             {"CmdSpeed08", "0.8x", 0.8}, {"CmdSpeed1", "1x", 1},
                             {"CmdSpeed2", "2x", 2},      {"CmdSpeed4", "4x", 4}};

}  // namespace

FrmSrtMake_2::FrmSrtMake_2(Services& services, Resuming, StepOpener opener)
    : SrtWindow(services, QStringLiteral("FrmSrtMake_2"), QStringLiteral("SRT边听边做 - Step 2 - Tonvelle"),
                11400, 7500, true),
      m_opener(std::move(opener)),
      m_work(services.folder.filePath(MakeFiles::kSrtWork)) {
    build();
}

FrmSrtMake_2::FrmSrtMake_2(Services& services, const QString& mediaPath, StepOpener opener,
                           QWidget* parent)
    : FrmSrtMake_2(services, Resuming{}, std::move(opener)) {
    if (parent) setParent(parent, windowFlags());
    // A file Step 1 could not play is reported there; here the user may still open one with
    // the player's own controls.
    if (m_player->setUrl(mediaPath)) m_player->stop();
    if (!m_work.create().ok) m_services.dialogs.warn(this, kDiskWriteError);
}

FrmSrtMake_2::~FrmSrtMake_2() = default;

void FrmSrtMake_2::build() {
    m_player = m_services.media.create(MediaPlayer::Mode::Visible, this);
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    if (QWidget* picture = m_player->widget()) {
        picture->setParent(this);
        picture->setObjectName(QStringLiteral("MediaPlayer1"));
        picture->setGeometry(twipsRect(120, 120, 6000, 4440));
    }
    label("LblSpeedTip", QStringLiteral("播放速度"), twipsRect(120, 4740, 960, 300));
    int left = 1080;
    for (const Speed& s : kSpeeds) {
        QPushButton* b = button(s.name, QString::fromLatin1(s.caption), twipsRect(left, 4680, 780, 420));
        const double rate = s.rate;
        connect(b, &QPushButton::clicked, this, [this, rate] { m_player->setRate(rate); });
        left += 840;
    }
    QLabel* tip2 =
        label("LblTip2",
              QStringLiteral("操作说明：当视频播放到某一行字幕开始时，单击“本句开始”；当该句字幕结束时，单击“"
                             "本句结束”。软件会自动重复播放该段视频，您在此时只需要录入字幕内容即可。录入完成"
                             "后，单击“本句完成”按钮，进行下一句字幕的制作。"),
              twipsRect(120, 5280, 6000, 1980), 10.5);
    tip2->setWordWrap(true);
    tip2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label("LblTimeTip", QStringLiteral("当前位置："), twipsRect(6360, 180, 1440, 300), 12);
    m_lblTime = label("LblTime", kZeroTime, twipsRect(7920, 180, 2400, 300), 12);

    const QFont large(QStringLiteral("宋体"), 20);
    label("LblStartTip", QStringLiteral("本句起始时间"), twipsRect(6360, 660, 1800, 300));
    for (const Nudge& n : kStartNudges) {
        QPushButton* b = button(n.name, QString::fromLatin1(n.caption), twipsRect(n.left, 960, 660, 375));
        const double delta = n.delta;
        connect(b, &QPushButton::clicked, this, [this, delta] {
            const double target = m_session.nudgeStart(delta);
            m_txtStart->setText(formatSeconds(m_session.span().start));
            seek(target);
        });
    }
    m_txtStart = Kit::addControl<QLineEdit>(this, "TxtStart", twipsRect(6360, 1380, 2880, 600));
    m_txtStart->setText(kZeroTime);
    m_txtStart->setFont(large);
    m_cmdStart = button("CmdStart", QStringLiteral("本句开始 F9"), twipsRect(9360, 1380, 1800, 600));

    label("LblEndTip", QStringLiteral("本句终止时间"), twipsRect(6360, 2160, 1800, 300));
    for (const Nudge& n : kEndNudges) {
        QPushButton* b = button(n.name, QString::fromLatin1(n.caption), twipsRect(n.left, 2460, 660, 375));
        const double delta = n.delta;
        connect(b, &QPushButton::clicked, this, [this, delta] {
            const double target = m_session.nudgeEnd(delta);
            m_txtEnd->setText(formatSeconds(m_session.span().end));
            seek(target);
        });
    }
    m_txtEnd = Kit::addControl<QLineEdit>(this, "TxtEnd", twipsRect(6360, 2880, 2880, 600));
    m_txtEnd->setText(kZeroTime);
    m_txtEnd->setFont(large);
    m_cmdEnd = button("CmdEnd", QStringLiteral("本句结束F10"), twipsRect(9360, 2880, 1800, 600));

    label("LblBrTip", QStringLiteral("按 Enter 键等同于单击“本句完成”，换行请按 Ctrl+Enter"),
          twipsRect(6360, 3540, 4800, 300), 9);
    m_txtLyric = Kit::addControl<QPlainTextEdit>(this, "TxtLyric", twipsRect(6360, 4020, 4800, 1140));
    m_txtLyric->setFont(QFont(QStringLiteral("宋体"), 12));
    m_txtLyric->setTabChangesFocus(true);
    m_txtLyric->installEventFilter(this);
    QLabel* tip1 = label("LblTip1", QStringLiteral("提示：字幕中出现的逗号请使用全角逗号"),
                         twipsRect(6360, 5280, 4800, 300), 10.5);
    setTextColour(tip1, Qt::red);
    m_cmdLyricOK = button("CmdLyricOK", QStringLiteral("本句完成"), twipsRect(6360, 5700, 2040, 495));
    m_cmdLyricOK->setEnabled(false);
    QPushButton* cmdCancel =
        button("CmdCancel", QStringLiteral("取消本句"), twipsRect(8520, 5700, 1560, 495));
    QPushButton* cmdSave = button("CmdSave", QStringLiteral("保存进度"), twipsRect(6360, 6600, 1560, 495));
    QPushButton* cmdNext =
        button("CmdNext", QStringLiteral("全部制作完成 进入下一步"), twipsRect(8040, 6600, 3120, 495));

    connect(m_cmdStart, &QPushButton::clicked, this, &FrmSrtMake_2::markStart);
    connect(m_cmdEnd, &QPushButton::clicked, this, &FrmSrtMake_2::markEnd);
    connect(m_cmdLyricOK, &QPushButton::clicked, this, &FrmSrtMake_2::finishSubtitle);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSrtMake_2::cancelSubtitle);
    connect(cmdSave, &QPushButton::clicked, this, &FrmSrtMake_2::saveProgress);
    connect(cmdNext, &QPushButton::clicked, this, &FrmSrtMake_2::goToStep3);

    m_timer1 = timer("Timer1", [this] { timer1Tick(); });
    m_timer2 = timer("Timer2", [this] { timer2Tick(); });
    m_timerHotkey = timer("Timer_Hotkey", [this] { timerHotkeyTick(); });
    m_timer1->start();
    m_timerHotkey->start();
}

FrmSrtMake_2* FrmSrtMake_2::resume(Services& services, const QString& progressPath, QString* message,
                                   QWidget* owner, StepOpener opener) {
    const ProgressRead read = readProgressFile(progressPath);
    if (read.status == ProgressRead::KindOne) return nullptr;
    if (read.status != ProgressRead::Resume) {
        services.dialogs.warn(owner, kProgressFormatError);
        return nullptr;
    }
    auto* step2 = new FrmSrtMake_2(services, Resuming{}, std::move(opener));
    // A media file that moved since the save: the user may point at its new place.
    QString media = read.progress.mediaPath;
    while (!step2->m_player->setUrl(media)) {
        services.dialogs.warn(owner, kBadMedia);
        media = services.dialogs.openFile(owner, QStringLiteral("打开"), QStringLiteral("所有文件|*.*"));
        if (media.isEmpty()) {
            delete step2;
            return nullptr;
        }
    }
    step2->m_player->pause();
    step2->m_player->setCurrentPosition(read.progress.position);
    // The work file is replaced only now, when the work can go on.
    if (!step2->m_work.create(read.progress.workLines).ok) {
        services.dialogs.warn(owner, kDiskWriteError);
        delete step2;
        return nullptr;
    }
    step2->m_session.resumeAt(read.progress.blockNumber, read.progress.position);
    step2->m_txtStart->setText(formatSeconds(step2->m_session.span().start));
    step2->m_player->pause();
    if (message) *message = progressLoadedMessage(read);
    return step2;
}

double FrmSrtMake_2::position() const {
    // Single precision, as the clock and the marks have always used.
    return float(m_player->currentPosition());
}

void FrmSrtMake_2::seek(double seconds) {
    m_player->setCurrentPosition(std::max(0.0, seconds));
}

void FrmSrtMake_2::timer1Tick() {
    m_lblTime->setText(formatSeconds(position()));
}

void FrmSrtMake_2::timer2Tick() {
    const double target = m_session.span().repeatTarget(position());
    if (target >= 0) seek(target);
}

void FrmSrtMake_2::timerHotkeyTick() {
    // Both keys are polled at every tick, so that a tap made while its button was disabled is
    // not remembered until the button comes back.
    const bool f9 = m_services.keys.poll(KeyState::Key::F9);
    const bool f10 = m_services.keys.poll(KeyState::Key::F10);
    if (f9 && m_cmdStart->isEnabled()) markStart();
    if (f10 && m_cmdEnd->isEnabled()) markEnd();
}

void FrmSrtMake_2::markStart() {
    m_txtStart->setText(m_lblTime->text());
    m_session.markStart(position());
    m_cmdEnd->setFocus();
}

void FrmSrtMake_2::markEnd() {
    m_txtEnd->setText(m_lblTime->text());
    const QString atEnd = m_session.markEnd(position(), m_player->duration());
    if (!atEnd.isNull()) m_txtEnd->setText(atEnd);
    m_cmdStart->setEnabled(false);
    m_cmdEnd->setEnabled(false);
    m_cmdLyricOK->setEnabled(true);
    m_timer2->start();
}

void FrmSrtMake_2::waitingForStart() {
    m_timer2->stop();
    m_cmdStart->setEnabled(true);
    m_cmdEnd->setEnabled(true);
    m_cmdLyricOK->setEnabled(false);
}

void FrmSrtMake_2::restartSpan(double at, QPushButton* focus) {
    seek(at);
    timer1Tick();
    m_txtStart->setText(m_lblTime->text());
    m_session.restartAt(position());
    m_txtLyric->clear();
    m_txtEnd->setText(kZeroTime);
    focus->setFocus();
}

void FrmSrtMake_2::finishSubtitle() {
    if (!m_cmdLyricOK->isEnabled()) return;
    const SrtListenSession before = m_session;
    const QStringList block = m_session.finishBlock(m_txtLyric->toPlainText());
    QString error;
    if (!m_work.append(block, &error)) {
        // Nothing was added: the subtitle stays typed and marked, ready for another try.
        m_session = before;
        m_services.dialogs.warn(this, kSrtWriteError);
        return;
    }
    waitingForStart();
    restartSpan(m_session.span().end, m_cmdStart);
    seek(twoSecondsBack(position()));
}

void FrmSrtMake_2::cancelSubtitle() {
    waitingForStart();
    restartSpan(m_session.span().start, m_cmdEnd);
}

void FrmSrtMake_2::saveProgress() {
    m_player->pause();
    const QString path = m_services.dialogs.saveFile(this, QStringLiteral("请选择进度文件保存位置"),
                                                     QStringLiteral("Subvelle 进度文件 (*.hb)|*.hb"));
    if (path.isEmpty()) return;
    const SrtWorkFile::Read work = m_work.read();
    if (!work.ok) {
        m_services.dialogs.warn(this, kSrtWorkFileMissing);
        return;
    }
    const SrtProgress progress{2, m_player->url(), m_session.blockNumber(), m_player->currentPosition(),
                               work.lines};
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
    m_handOver = true;
    openStep(m_opener, new FrmSrtMake_3(m_services));
    close();
}

bool FrmSrtMake_2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtLyric && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                m_txtLyric->insertPlainText(QStringLiteral("\n"));
            else
                finishSubtitle();
            return true;
        }
    }
    return SrtWindow::eventFilter(watched, event);
}

void FrmSrtMake_2::closeEvent(QCloseEvent* event) {
    if (!m_handOver && m_services.dialogs.messageBox(this, QStringLiteral("您确认要放弃制作字幕么？"),
                                                     DialogService::Icon::Warning,
                                                     DialogService::Buttons::YesNo) != DialogService::Yes) {
        event->ignore();
        return;
    }
    m_timer1->stop();
    m_timer2->stop();
    m_timerHotkey->stop();
    m_player->stop();
    event->accept();
}
