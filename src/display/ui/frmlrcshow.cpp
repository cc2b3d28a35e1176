#include "display/ui/frmlrcshow.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "convert/formattable.h"
#include "timing/session.h"
#include "uikit/layout/proportionallayout.h"
#include "uikit/services/clock.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/mediaclock.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/services.h"
#include "uikit/timing/frameticker.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"
#include "uikit/widgets/placement.h"
#include "uikit/widgets/sunglabel.h"

namespace {

const QString kStartCaption = QStringLiteral("开始");
const QString kResumeCaption = QStringLiteral("继续");
const QString kBadLyrics = QStringLiteral("非法LRC文件或磁盘写入错误!");
const QString kBadSong = QStringLiteral("非法音频文件!");
const QString kZeroTime = QStringLiteral("00:00.00");
const QString kLyricFont = QStringLiteral("楷体_GB2312");

// The stretched background picture; its height drives the font sizes.
class Background : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBackdrop(painter, rect(), Backdrop::Paper);
    }
};

void setPointSize(QWidget* widget, int points) {
    if (points < 1) return;  // a tiny window keeps the last usable size
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

FrmLrcShow::FrmLrcShow(Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_session(services.clock) {
    setObjectName(QStringLiteral("FrmLrcShow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("LRC同步显示 - Tonvelle"));
    resize(twips(9075), twips(5040));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Created first so that it stays behind every other control.
    m_image1 = new Background(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(twipsRect(0, 0, 9135, 5055));

    auto* cmdJump = button("CmdJump", QStringLiteral("跳转到..."), 240, 120, 1335);
    auto* cmdForward1s = button("CmdForward1s", QStringLiteral("快进1s"), 1800, 120, 975);
    auto* cmdBackward1s = button("CmdBackward1s", QStringLiteral("快退1s"), 3000, 120, 975);
    m_player = m_services.media.create(MediaPlayer::Mode::Hidden, this);
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    m_mediaClock = std::make_unique<MediaClock>(*m_player, m_services.clock);

    m_lbl1 = label("Lbl1", QStringLiteral("当前位置："), 6240, 240, 1215, 255);
    m_lblNow = label("LblNow", kZeroTime, 7680, 240, 1215, 255);
    for (QLabel* l : {m_lbl1, m_lblNow})
        l->setFont(QFont(QStringLiteral("宋体"), 12));
    const char* names[3] = {"Label1", "Label2", "Label3"};
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new SungLabel(QString(), this);
        m_lines[i]->setObjectName(QString::fromLatin1(names[i]));
        m_lines[i]->setGeometry(twipsRect(480, 840 + 1080 * i, 7935, 855));
        m_lines[i]->setAlignment(Qt::AlignCenter);
        m_lines[i]->setFont(QFont(kLyricFont, 18, i == 1 ? QFont::Bold : QFont::Normal));
        setColour(m_lines[i], i == 1 ? QColor(Qt::black) : QColor(0xc0, 0xc0, 0xc0));
    }
    m_lines[1]->setText(QStringLiteral("请选择一个歌词文件"));

    m_cmdOpenLrc = button("CmdOpenLrc", QStringLiteral("打开歌词"), 240, 4200, 1095);
    m_cmdOpenMedia = button("CmdOpenMedia", QStringLiteral("打开音频"), 1320, 4200, 1095);
    auto* cmdFont = button("CmdFont", QStringLiteral("字体设置"), 2400, 4200, 1095);
    m_cmdStart = button("CmdStart", kStartCaption, 3600, 4200, 975);
    m_cmdPause = button("CmdPause", QStringLiteral("暂停"), 3600, 4200, 975);
    m_cmdPause->hide();
    m_cmdStop = button("CmdStop", QStringLiteral("停止"), 4680, 4200, 975);
    m_cmdStop->setEnabled(false);
    m_cmdForward = button("CmdForward", QStringLiteral("快进5s"), 5760, 4200, 975);
    m_cmdBackward = button("CmdBackward", QStringLiteral("快退5s"), 6840, 4200, 975);
    auto* cmdExit = button("CmdExit", QStringLiteral("返回"), 7920, 4200, 975);

    const auto timer = [this](const char* name, int ms, void (FrmLrcShow::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, tick);
        return t;
    };
    // One driver for the time label, the lines and the sung colour, at the screen's rate while
    // the song plays or the clock runs (the player is hidden: a repaint costs only the labels).
    m_ticker = FrameTicker::of(this, *m_player, *m_mediaClock);
    connect(m_ticker, &FrameTicker::frame, this, &FrmLrcShow::showFrame);
    m_timer3 = timer("Timer3", 100, &FrmLrcShow::timer3Tick);
    // The frames keep the time label going; a line changes when its tag is reached, not at the
    // first frame after it (and not earlier than the tag when the position read was stale).
    m_lineTimer = timer("LineTimer", 0, &FrmLrcShow::lineTimerFired);
    m_lineTimer->setSingleShot(true);
    m_lineTimer->setTimerType(Qt::PreciseTimer);

    connect(m_cmdOpenLrc, &QPushButton::clicked, this, &FrmLrcShow::cmdOpenLrcClick);
    connect(m_cmdOpenMedia, &QPushButton::clicked, this, &FrmLrcShow::cmdOpenMediaClick);
    connect(m_cmdStart, &QPushButton::clicked, this, &FrmLrcShow::cmdStartClick);
    connect(m_cmdPause, &QPushButton::clicked, this, &FrmLrcShow::cmdPauseClick);
    connect(m_cmdStop, &QPushButton::clicked, this, &FrmLrcShow::cmdStopClick);
    connect(cmdJump, &QPushButton::clicked, this, &FrmLrcShow::cmdJumpClick);
    connect(cmdFont, &QPushButton::clicked, this, &FrmLrcShow::cmdFontClick);
    connect(m_cmdForward, &QPushButton::clicked, this, [this] { seek(5); });
    connect(cmdForward1s, &QPushButton::clicked, this, [this] { seek(1); });
    connect(m_cmdBackward, &QPushButton::clicked, this, [this] { seek(-5); });
    connect(cmdBackward1s, &QPushButton::clicked, this, [this] { seek(-1); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // The song loads through the player's events: the window answers meanwhile, and a start
    // made before the song is there plays it once it is.
    connect(m_player.get(), &MediaPlayer::mediaLoaded, this, [this](double length) {
        m_session.mediaReady(length);
        m_lblNow->setText(formatDisplayTime(m_mediaClock->now()));
    });
    connect(m_player.get(), &MediaPlayer::loadFailed, this, [this] {
        m_session.mediaFailed({});
        playerFailed();
    });
    connect(m_player.get(), &MediaPlayer::errorOccurred, this, [this] {
        if (m_session.mediaMode()) playerFailed();
    });
    connect(m_player.get(), &MediaPlayer::stateChanged, this, &FrmLrcShow::playerStateChanged);
    // The clock starts to run at the player's first report after a start or seek: aim at the
    // next line from then on rather than from the next tick.
    connect(m_player.get(), &MediaPlayer::positionReported, this, [this] {
        if (m_session.mediaMode() && !m_lineTimer->isActive()) scheduleNextLine();
    });
    Kit::centreOnFirstShow(this, parent);
}

FrmLrcShow::~FrmLrcShow() = default;

QPushButton* FrmLrcShow::button(const char* name, const QString& caption, int left, int top, int width) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twipsRect(left, top, width, 495));
    b->setFont(Kit::font(QStringLiteral("宋体"), 10.5));
    m_buttons.append(b);
    return b;
}

QLabel* FrmLrcShow::label(const char* name, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(twipsRect(left, top, width, height));
    return l;
}

bool FrmLrcShow::openLRC(const QString& path) {
    DisplayLyrics lyrics;
    // A file without a single time tag (an empty or binary one) is no lyric either.
    if (!lyrics.open(path) || lyrics.entryCount() == 0) {
        const QString message = lyrics.message().isEmpty() ? kBadLyrics : lyrics.message();
        m_services.dialogs.warn(this, message);
        return false;
    }
    m_session.setLyrics(std::move(lyrics));
    m_cmdOpenLrc->hide();  // one lyric file per opening of the window
    showLines();
    m_cmdStart->setEnabled(true);
    m_cmdStop->setEnabled(true);
    return true;
}

bool FrmLrcShow::loadSong(const QString& path) {
    m_mediaPath = path;
    m_cmdOpenMedia->hide();  // one song per opening of the window
    m_session.useMedia();
    m_session.mediaLoading();
    m_lblNow->setText(Timing::kLoadingMedia);
    // The answer may come before open() returns: a file that cannot be played closes the window.
    m_player->open(m_mediaPath);
    m_player->stop();  // held until the song is there, then it waits for 开始
    return !m_failed;
}

void FrmLrcShow::playerFailed() {
    m_failed = true;
    m_session.close();
    m_ticker->halt();
    m_services.dialogs.warn(this, kBadSong);
    close();
}

void FrmLrcShow::cmdOpenLrcClick() {
    const QString path =
        Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
            .openFile(QStringLiteral("打开歌词"),
                      QStringLiteral("LRC歌词文件(*.lrc)|*.lrc|") + Formats::sourceFilter(), m_mediaPath);
    if (path.isEmpty() || !openLRC(path) || m_cmdOpenMedia->isHidden()) return;
    const QString song =
        companionFile(path, {QStringLiteral("mp3"), QStringLiteral("wma"), QStringLiteral("wav")});
    if (song.isEmpty()) return;
    if (m_services.dialogs.messageBox(this, QStringLiteral("找到对应音频文件，是否需要播放？"),
                                      DialogService::Icon::Question,
                                      DialogService::Buttons::YesNo) == DialogService::Yes)
        loadSong(song);
}

void FrmLrcShow::cmdOpenMediaClick() {
    const QString path = Kit::FileDialogs(m_services, this, SettingsKeys::FolderMedia)
                             .openFile(QStringLiteral("打开音频"),
                                       QStringLiteral("所有文件|*.*|WAV（*.wav）|*.wav|MP3（*.mp3）|*.mp3|"
                                                      "WMA（.wma）|*.wma|MIDI（*.mid）|*.mid"));
    if (path.isEmpty() || !loadSong(path) || m_cmdOpenLrc->isHidden()) return;
    // An LRC beside the song first, then any other lyric the converter reads.
    QStringList kinds = Formats::readableExtensions();
    kinds.removeAll(QStringLiteral("lrc"));
    kinds.prepend(QStringLiteral("lrc"));
    const QString lyrics = companionFile(path, kinds);
    if (!lyrics.isEmpty()) openLRC(lyrics);
}

void FrmLrcShow::setWaitingButtons(bool enabled) {
    for (QPushButton* b : {m_cmdStart, m_cmdStop, m_cmdPause, m_cmdForward, m_cmdBackward})
        b->setEnabled(enabled);
}

void FrmLrcShow::cmdStartClick() {
    if (m_session.delaying()) return;  // one start at a time
    if (!m_session.hasLyrics()) {
        m_services.dialogs.warn(this, m_session.start(0).message.text);
        return;
    }
    const QString prompt =
        !m_session.resuming()
            ? QStringLiteral("请输入延迟时间（0-1000 秒），歌词同步显示将于此后开始。（此功能用于翻唱对照）")
            : QStringLiteral("请输入延迟时间（0-1000 秒），歌词将于此后继续。");
    const double delay = Numbers::leadingNumber(m_services.dialogs.inputBox(this, prompt, QString()));
    const Timing::Step step = m_session.start(delay);
    if (!m_session.delaying()) return began(step);
    // The wait is a state: Timer3 counts down and ends it, while the window goes on handling
    // events (seeks, the jump, the font and the return button stay usable).
    setWaitingButtons(false);
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown) show();
    }
    m_timer3->start();
}

void FrmLrcShow::timer3Tick() {
    if (!m_session.delaying()) {
        m_timer3->stop();
        return;
    }
    const int r = m_session.countdown();
    QLabel* current = m_lines[1];
    if (r > 0) {
        current->setText(QStringLiteral("歌词将在 ") + QString::number(r) + QStringLiteral(" 秒后开始显示"));
        setColour(current, r <= 3 ? QColor(Qt::red) : QColor(Qt::black));
    } else if (!current->text().isEmpty()) {
        setColour(current, Qt::black);
        current->clear();
    }
    const Timing::Step step = m_session.delayTick();
    if (!step.changed) return;
    m_timer3->stop();
    began(step);
}

void FrmLrcShow::began(const Timing::Step& step) {
    setWaitingButtons(true);
    if (m_session.mediaMode()) {
        // A start from the top: after the end the lines still show the last ones.
        if (step.seek) {
            showLines();
            m_player->setCurrentPosition(*step.seek);
        }
        if (!m_player->play()) return playerFailed();
    } else {
        m_ticker->setFreeRunning(true);
    }
    m_cmdStart->setText(kResumeCaption);
    m_cmdStart->hide();
    m_cmdPause->show();
    m_cmdPause->setEnabled(true);
    m_cmdStop->setEnabled(true);
}

void FrmLrcShow::cmdPauseClick() {
    m_session.pause();
    m_lineTimer->stop();
    if (m_session.mediaMode()) {
        // One more frame shows the held position.
        if (!m_player->pause()) return playerFailed();
    } else {
        m_ticker->setFreeRunning(false);
    }
    m_cmdPause->hide();
    m_cmdStart->show();
    m_cmdStart->setEnabled(true);
}

void FrmLrcShow::cmdStopClick() {
    m_session.stop();  // before the player reports its stop, which is no end of the song
    if (m_session.mediaMode())
        m_player->stop();
    else
        m_ticker->setFreeRunning(false);
    showStopped();
}

void FrmLrcShow::playerStateChanged() {
    // The player stands stopped while it loads: that is no end of the song.
    if (m_session.isMediaLoading()) return;
    if (m_session.mediaMode() && m_session.state() == State::Playing &&
        m_player->state() == MediaPlayer::State::Stopped)
        showEnded();
}

void FrmLrcShow::showEnded() {
    m_session.ended();
    showStopped();
}

void FrmLrcShow::showStopped() {
    m_lineTimer->stop();
    m_cmdStop->setEnabled(false);
    m_cmdPause->hide();
    m_cmdStart->setText(kStartCaption);
    m_cmdStart->show();
    m_cmdStart->setEnabled(true);
    m_lblNow->setText(kZeroTime);
    showLines();
}

void FrmLrcShow::showLines() {
    const LyricSync& sync = m_session.lines();
    m_lines[0]->setText(sync.previousText());
    m_lines[1]->setText(sync.currentText());
    m_lines[2]->setText(sync.nextText());
    // A word-timed line's words: the previous line stands sung, the next one waits.
    for (int i = 0; i < 3; ++i)
        m_lines[i]->setSyllables(m_session.lyrics().entry(sync.currentLine() - 1 + i).pieces);
    sweep();
}

void FrmLrcShow::sweep() {
    const qint64 ms = std::llround(lyricTime() * 1000);
    for (SungLabel* l : m_lines)
        l->setTime(ms);
}

double FrmLrcShow::lyricTime() const {
    return m_session.lyricTime(m_mediaClock->now());
}

void FrmLrcShow::showFrame(double seconds) {
    if (!m_session.following()) return;
    // The end of the song may come between frames without a state report reaching us first.
    if (m_session.mediaMode() && m_session.state() == State::Playing &&
        m_player->state() == MediaPlayer::State::Stopped)
        return showEnded();
    const Timing::Step step = m_session.frame(seconds);
    m_lblNow->setText(formatDisplayTime(m_session.frameTime()));
    if (step.changed) showLines();
    scheduleNextLine();
    sweep();
}

void FrmLrcShow::lineTimerFired() {
    if (m_session.state() != State::Playing) return;
    // Aimed at the tag, but the clock has the last word: a shot a little early is aimed again.
    showFrame(m_mediaClock->now());
}

void FrmLrcShow::scheduleNextLine() {
    m_lineTimer->stop();
    const std::optional<double> next = m_session.nextLineTime();
    if (!next) return;
    double rate = 1;
    if (m_session.mediaMode()) {
        if (!m_mediaClock->running()) return;  // starting or seeking: nothing to aim from yet
        rate = m_player->rate();
    }
    const double ahead = *next - lyricTime();
    // A line already due (after a jump ahead, or a second tag at the same time) waits for the
    // next frame: the lines catch up one per frame.
    if (!(ahead > 0) || !(rate > 0)) return;
    m_lineTimer->start(int(std::ceil(ahead / rate * 1000)));
}

void FrmLrcShow::seek(double step) {
    Timing::Input in{step < 0 ? Timing::Action::SeekBack : Timing::Action::SeekForward};
    in.amount = std::abs(step);
    in.seconds = m_mediaClock->now();
    const Timing::Step s = m_session.handle(in);
    if (s.seek) m_player->setCurrentPosition(*s.seek);
    if (s.changed) showLines();
    scheduleNextLine();
}

void FrmLrcShow::cmdJumpClick() {
    const QString answer = m_services.dialogs.inputBox(
        this, QStringLiteral("请输入您要跳转到的时间，单位为秒(s)"), QStringLiteral("请输入跳转到的位置"));
    // Taken at single precision on purpose: 12.3 becomes 12.30000019, a hair past the typed time,
    // so that a line tagged [00:12.30] counts as reached rather than as the next one.
    const double t = float(Numbers::leadingNumber(answer));
    const Timing::Step step = m_session.jump(t);
    if (step.refused) return;  // a jump to 0 is made with Stop
    if (step.seek) m_player->setCurrentPosition(*step.seek);
    m_lblNow->setText(formatDisplayTime(m_session.frameTime()));
    showLines();
    scheduleNextLine();
}

void FrmLrcShow::cmdFontClick() {
    // The face actually drawn: "楷体_GB2312" is only a substitution name, which the dialog does
    // not list and would replace with its default face.
    const QFont current = m_lines[0]->font();
    const DialogService::Font chosen = m_services.dialogs.chooseFont(
        this, {QFontInfo(current).family(), current.pointSizeF(), current.bold(), current.italic()});
    for (QLabel* l : m_lines) {
        QFont font = l->font();
        if (!chosen.name.isEmpty()) font.setFamily(chosen.name);
        if (chosen.size > 0) font.setPointSizeF(chosen.size);
        // The current line stays bold whatever is chosen: it is how it stands out.
        font.setBold(chosen.bold || l == m_lines[1]);
        font.setItalic(chosen.italic);
        l->setFont(font);
    }
}

void FrmLrcShow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeControls(this);
    const int h = m_image1->height() * 15;  // the picture's height in twips
    for (QLabel* l : m_lines)
        setPointSize(l, h / 200);
    for (QPushButton* b : std::as_const(m_buttons))
        setPointSize(b, h / 500);
    setPointSize(m_lbl1, h / 400);
    setPointSize(m_lblNow, h / 400);
}

void FrmLrcShow::closeEvent(QCloseEvent* event) {
    // Closing during a start delay ends the wait; nothing runs on after the window is gone.
    m_session.close();
    m_ticker->halt();
    m_timer3->stop();
    m_lineTimer->stop();
    if (m_player) m_player->stop();
    event->accept();
}
