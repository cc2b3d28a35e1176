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
#include "make/makefiles.h"
#include "make/maketime.h"
#include "make/ui/lineediting.h"
#include "make/ui/playbuttons.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/timing.h"
#include "uikit/twips.h"

namespace {

const QString kZeroTime = QStringLiteral("00:00:00.000");
const QString kBadMedia = QStringLiteral("非法视频/音频文件!");
const QColor kGrey(192, 192, 192);
const LineEditTexts kLineTexts{kSrtInsertPrompt, kSrtInsertTitle, kSrtCannotDelete};

}  // namespace

FrmSrt_2::FrmSrt_2(Services& services, QWidget* parent)
    : WizardWindow(services, {}, QStringLiteral("FrmSrt_2"),
                   QStringLiteral("SRT制作向导 - Step 2 - Tonvelle"), 11880, 6360, Sizing::Resizable, parent),
      m_session(services.folder.filePath(MakeFiles::kSrtTrace)) {
    QPushButton* cmdFont = button("CmdFont", QStringLiteral("字体设置"), twipsRect(120, 120, 1335, 495));
    QPushButton* cmdSrtAdd =
        button("CmdSrtAdd", QStringLiteral("在当前行后添加字幕"), twipsRect(1560, 120, 2400, 495));
    QPushButton* cmdSrtDel =
        button("CmdSrtDel", QStringLiteral("删除下一行字幕"), twipsRect(4080, 120, 2040, 495));
    label("Lbl1", QStringLiteral("当前位置："), twipsRect(8160, 210, 1440, 300), 12);
    m_lblNow = label("LblNow", kZeroTime, twipsRect(9600, 210, 2160, 300), 12);

    m_player = Timing::addPlayer(m_services.media, MediaPlayer::Mode::Visible, this,
                                 twipsRect(120, 840, 5400, 4320));
    const char* names[3] = {"Label1", "Label2", "Label3"};
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = label(names[i], QString(), twipsRect(6000, 960 + 1380 * i, 5760, 1200));
        m_lines[i]->setFont(QFont(QStringLiteral("黑体"), 18));
        m_lines[i]->setAlignment(Qt::AlignCenter);
        m_lines[i]->setWordWrap(true);
    }
    QLabel* arrow = label("Label4", QStringLiteral("->"), twipsRect(5640, 2340 + 360, 360, 480), 14);
    setTextColour(arrow, Qt::red);

    m_cmdOpenMedia =
        button("CmdOpenMedia", QStringLiteral("打开音、视频文件"), twipsRect(120, 5400, 2160, 615));
    m_cmdAdd = button("CmdAdd", QStringLiteral("本句开始F9"), twipsRect(120, 5400, 2160, 615));
    m_cmdAdd->hide();
    m_cmdAdd2 = button("CmdAdd2", QStringLiteral("本句结束F10"), twipsRect(2400, 5400, 1920, 615));
    m_cmdAdd2->setEnabled(false);
    m_cmdStart = button("CmdStart", QStringLiteral("开始"), twipsRect(4440, 5400, 1095, 615));
    m_cmdPause = button("CmdPause", QStringLiteral("暂停"), twipsRect(4440, 5400, 1095, 615));
    m_cmdPause->hide();
    m_cmdStop = button("CmdStop", QStringLiteral("停止"), twipsRect(5640, 5400, 1095, 615));
    m_cmdForward = button("CmdForward", QStringLiteral("快进5s"), twipsRect(6840, 5400, 1095, 615));
    m_cmdBackward = button("CmdBackward", QStringLiteral("快退5s"), twipsRect(8040, 5400, 1095, 615));
    m_cmdFinish = button("CmdFinish", QStringLiteral("完成"), twipsRect(9240, 5400, 1095, 615));
    m_cmdFinish->setEnabled(false);
    for (QPushButton* b : {m_cmdStart, m_cmdStop, m_cmdForward, m_cmdBackward})
        b->setEnabled(false);
    m_play = std::make_unique<PlayButtons>(m_cmdStart, m_cmdPause, m_cmdStop, *m_player);

    connect(cmdFont, &QPushButton::clicked, this, &FrmSrt_2::chooseFont);
    connect(cmdSrtAdd, &QPushButton::clicked, this, [this] { editLines(LineEdit::InsertAfterCurrent); });
    connect(cmdSrtDel, &QPushButton::clicked, this, [this] { editLines(LineEdit::DeleteNext); });
    connect(m_cmdOpenMedia, &QPushButton::clicked, this, &FrmSrt_2::openMedia);
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] {
        refreshClock();
        markStart();
    });
    connect(m_cmdAdd2, &QPushButton::clicked, this, [this] {
        refreshClock();
        markEnd();
    });
    connect(m_cmdStart, &QPushButton::clicked, this, &FrmSrt_2::startOrContinue);
    connect(m_cmdPause, &QPushButton::clicked, this, &FrmSrt_2::pause);
    connect(m_cmdStop, &QPushButton::clicked, this, &FrmSrt_2::stop);
    connect(m_cmdForward, &QPushButton::clicked, this, &FrmSrt_2::forward);
    connect(m_cmdBackward, &QPushButton::clicked, this, &FrmSrt_2::backward);
    connect(m_cmdFinish, &QPushButton::clicked, this, &FrmSrt_2::finish);

    m_timer1 = Timing::addTimer(this, "Timer1", [this] { timer1Tick(); });
    m_timer2 = Timing::addTimer(this, "Timer2", [this] { timer2Tick(); });
    m_timerHotkey = Timing::addTimer(this, "Timer_Hotkey", [this] { timerHotkeyTick(); });

    if (!m_session.loadHandOver(m_services.folder.filePath(MakeFiles::kSrtHandOver)))
        m_services.dialogs.warn(this, kTextFileReadError);
    showLines();
    m_timer2->start();
    m_timerHotkey->start();
}

FrmSrt_2::~FrmSrt_2() = default;

void FrmSrt_2::showLines() {
    const LineView v = m_session.view();
    m_lines[0]->setText(v.previous);
    m_lines[1]->setText(v.current);
    m_lines[2]->setText(v.next);
    for (int i = 0; i < 3; ++i)
        setTextColour(m_lines[i], i == 1 && m_session.awaitingEnd() ? QColor(Qt::black) : kGrey);
}

void FrmSrt_2::openMedia() {
    // A first cancel shows the dialog once more; a second one leaves the window waiting for
    // another click.
    int cancels = 0;
    while (true) {
        const QString path =
            m_services.dialogs.openFile(this, QStringLiteral("打开"), QStringLiteral("所有文件|*.*"));
        if (path.isEmpty()) {
            if (++cancels == 2) return;
            continue;
        }
        m_mediaPath = path;
        if (!m_player->setUrl(path)) {
            m_services.dialogs.warn(this, kBadMedia);
            continue;
        }
        break;
    }
    m_player->stop();
    m_mediaLoaded = true;
    m_cmdOpenMedia->hide();
    m_cmdAdd->show();
    for (QPushButton* b : {m_cmdStart, m_cmdStop, m_cmdForward, m_cmdBackward})
        b->setEnabled(true);
}

void FrmSrt_2::playFailed() {
    m_services.dialogs.warn(this, kBadMedia);
    m_play->showStart();
    openMedia();
}

void FrmSrt_2::startOrContinue() {
    m_timer1->start();
    if (!m_play->start(m_mediaPath)) playFailed();
}

void FrmSrt_2::pause() {
    if (!m_play->pause()) return playFailed();
    m_lastSeen = m_player->currentPosition();
}

void FrmSrt_2::stop() {
    m_lblNow->setText(kZeroTime);
    m_play->stop();
    m_player->setCurrentPosition(-1);
}

void FrmSrt_2::timer1Tick() {
    m_lblNow->setText(m_session.tick(m_player->currentPosition()));
}

void FrmSrt_2::refreshClock() {
    // A mark takes the displayed time. The position timer's last tick can be 50 ms old, and the
    // player's position itself moves on in steps of up to 50 ms, so together a mark could land
    // 100 ms early; reading the position at the press keeps it within one step.
    if (m_timer1->isActive()) timer1Tick();
}

void FrmSrt_2::timer2Tick() {
    const double p = m_player->currentPosition();
    // Playback started with the player's own buttons: the window follows into playing.
    if (p != -1 && p != m_lastSeen && !m_cmdStart->isHidden() && m_cmdStart->isEnabled() && m_mediaLoaded) {
        m_timer1->start();
        startOrContinue();
    }
    m_lastSeen = p;
}

void FrmSrt_2::timerHotkeyTick() {
    const Timing::HotKeys keys = Timing::pollHotKeys(m_services.keys);
    if (!m_mediaLoaded) return;  // nothing plays yet: no time to mark
    if (keys.any()) refreshClock();
    if (keys.f9 && m_cmdAdd->isEnabled()) markStart();
    if (keys.f10 && m_cmdAdd2->isEnabled()) markEnd();
}

void FrmSrt_2::markStart() {
    m_cmdAdd2->setEnabled(true);
    m_cmdAdd->setEnabled(false);
    m_cmdAdd2->setFocus();
    m_session.markStart();
    showLines();
}

void FrmSrt_2::markEnd() {
    m_cmdAdd->setEnabled(true);
    m_cmdAdd2->setEnabled(false);
    if (!m_cmdAdd->isHidden()) m_cmdAdd->setFocus();
    const SrtTimingSession::EndResult r = m_session.markEnd();
    if (r.completed) {
        showLines();
        return m_play->allTimed(m_services.dialogs, kSrtTimingDone, {m_cmdAdd, m_cmdForward, m_cmdBackward},
                                m_cmdFinish);
    }
    // A trace that could not be written is retried at the next end mark; the marks themselves
    // are safe in the window.
    showLines();
    m_player->setCurrentPosition(twoSecondsBack(m_player->currentPosition()));
}

void FrmSrt_2::forward() {
    m_player->setCurrentPosition(m_player->currentPosition() + 5);
}

void FrmSrt_2::backward() {
    const double target = std::max(0.0, m_player->currentPosition() - 5);
    m_player->setCurrentPosition(target);
    // The target rather than a read-back: right after a seek the player may still report the
    // old place for a moment.
    m_session.rewind(target);
    showLines();
    m_cmdAdd->setEnabled(true);
    m_cmdAdd2->setEnabled(false);
}

void FrmSrt_2::editLines(LineEdit edit) {
    if (m_play->canPause()) pause();  // the media waits while the user answers
    if (editLinesAhead(edit, m_session, m_services.dialogs, this, kLineTexts)) showLines();
}

void FrmSrt_2::chooseFont() {
    const QFont current = m_lines[1]->font();
    const DialogService::Font chosen =
        m_services.dialogs.chooseFont(this, {current.family(), current.pointSizeF(), false, false});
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
    while (true) {
        path = m_services.dialogs.saveFile(this, QStringLiteral("另存为"),
                                           QStringLiteral("SRT字幕文件 (*.srt)|*.srt"));
        if (path.isEmpty()) return;  // nothing written, the window stays
        if (!QFileInfo::exists(path) ||
            m_services.dialogs.messageBox(this, QStringLiteral("文件已存在，是否覆盖？"),
                                          DialogService::Icon::Warning,
                                          DialogService::Buttons::YesNo) == DialogService::Yes)
            break;
    }
    if (!MakeFiles::saveUserFile(path, m_session.srtLines(), m_services.prefs.outputEncoding()).ok) {
        m_services.dialogs.warn(this, kSrtWriteError);
        return;
    }
    QFile::remove(m_services.folder.filePath(MakeFiles::kSrtTrace));
    m_services.dialogs.messageBox(this, QStringLiteral("保存成功！"), DialogService::Icon::Information,
                                  DialogService::Buttons::Ok);
    closeQuietly();
}

QString FrmSrt_2::quitQuestion() const {
    return QStringLiteral("您确认要放弃制作字幕吗？");
}

void FrmSrt_2::closed() {
    Timing::stopPlayback(*m_player, {m_timer1, m_timer2, m_timerHotkey});
}
