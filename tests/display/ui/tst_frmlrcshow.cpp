/*
 * Drives the lyric display window through its buttons, with scripted dialog answers, a clock moved
 * by hand and a fake player. A test queues its answers, clicks, moves the time, takes a frame and
 * then reads the labels, buttons and state. In clock mode the time comes from f.clock, while with
 * a song loaded it comes from the player's position. Answers have to be queued before the click
 * that uses them, and a frame moves the lyrics by at most one line, so a jump in time may need
 * several frames.
 */
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include "lrcshowfixture.h"
#include "uikit/widgets/sunglabel.h"

namespace {
// Asked for a first start and again after a stop or the song's end. The second prompt is for going
// on after a pause.
const QString kStartPrompt =
    QStringLiteral("请输入延迟时间（0-1000 秒），歌词同步显示将于此后开始。（此功能用于翻唱对照）");
const QString kResumePrompt = QStringLiteral("请输入延迟时间（0-1000 秒），歌词将于此后继续。");
}  // namespace

class TstFrmLrcShow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void controlsAndFonts();
    void wordTimedLinesSweep();
    void opensOtherFormats();
    void startNeedsLyrics();
    void twoTagsFirstAndLastLine();
    void mediaSeeksShowLineAtOnce();
    void clockSeeksCatchUpPerTick();
    void delayCountdown();
    void closingDuringWait();
    void jump_data();
    void jump();
    void companionSongAsked_data();
    void companionSongAsked();
    void companionLyricsLoadedWithoutAsking();
    void tagLimit_data();
    void tagLimit();
    void pauseAndStopLeaveUsableStart_data();
    void pauseAndStopLeaveUsableStart();
    void playerFailureClosesWindow();
    void songLoadsWithoutWaiting_data();
    void songLoadsWithoutWaiting();
    void fontDialogAppliesToAllLines();
    void songEndShowsEndedState();
    void nonLyricFileKeepsWindowUsable_data();
    void nonLyricFileKeepsWindowUsable();
    void fontDialogOpensOnLyricFont();
};

void TstFrmLrcShow::controlsAndFonts() {
    LrcShowFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("LRC同步显示 - Tonvelle"));
    QCOMPARE(f.text("Label2"), QStringLiteral("请选择一个歌词文件"));
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:00.00"));
    QCOMPARE(f.cmd("CmdStart")->text(), QStringLiteral("开始"));
    // isHidden() and not isVisible(): the window is not shown yet, so isVisible() would be false
    // for each of its children.
    QVERIFY(f.cmd("CmdPause")->isHidden());
    QVERIFY(!f.cmd("CmdStop")->isEnabled());
    // The two buttons share one place, and the window shows one or the other.
    QCOMPARE(f.cmd("CmdPause")->geometry(), f.cmd("CmdStart")->geometry());
    QCOMPARE(f.media.last()->mode(), MediaPlayer::Mode::Hidden);
    // One frame driver for the time, the lines and the sung colour; the countdown keeps its timer.
    QVERIFY(FrameTicker::find(f.window));
    // These names must find no timer, as the frame driver does their work.
    for (const char* name : {"Timer1", "Timer2", "TimerSweep"})
        QVERIFY2(!f.timer(name), name);
    QCOMPARE(f.timer("Timer3")->interval(), 100);
    QVERIFY(f.lbl("Label2")->font().bold());
    QVERIFY(!f.lbl("Label1")->font().bold());

    // The first resize sets the design sizes from the background's 5055 twips.
    f.window->show();
    QCOMPARE(f.lbl("Label1")->font().pointSize(), 25);
    QCOMPARE(f.lbl("Label3")->font().pointSize(), 25);
    QCOMPARE(f.cmd("CmdExit")->font().pointSize(), 10);
    QCOMPARE(f.lbl("LblNow")->font().pointSize(), 12);
    const QSize first = f.window->size();
    f.window->resize(first * 2);
    // Height times 15 gives twips: 337 pixels are 5055, and 5055 / 200 = 25, the size checked
    // above. Doubled, 674 * 15 / 200 = 50.
    QTRY_COMPARE(f.lbl("Label2")->font().pointSize(),
                 f.window->findChild<QWidget*>("Image1")->height() * 15 / 200);
    QVERIFY(f.lbl("Label2")->font().pointSize() >= 49);
    // Buttons divide by 500 where the lyrics divide by 200: 5055 / 500 = 10, as CmdExit showed at
    // the first size.
    QCOMPARE(f.cmd("CmdJump")->font().pointSize(),
             f.window->findChild<QWidget*>("Image1")->height() * 15 / 500);
}

// An enhanced LRC shows its words without their tags, and the line being sung fills with the
// sung colour as the song goes: the front stands inside the word being sung.
void TstFrmLrcShow::wordTimedLinesSweep() {
    LrcShowFixture f;
    f.window->show();
    f.openLyrics(f.file(QStringLiteral("逐字.lrc"), {"[00:01.00]<00:01.00>夜<00:01.50>风<00:02.00>",
                                                     "[00:03.00]<00:03.00>吹<00:04.00>"}));
    // Before the start no line is current, so the first lyric waits in the lower label.
    QCOMPARE(f.lines(), (QStringList{QString(), QString(), QStringLiteral("夜风")}));
    auto* next = qobject_cast<SungLabel*>(f.lbl("Label3"));
    // The cast gives null for a plain label, so it is checked before front() is used.
    QVERIFY(next && next->hasSyllables());
    QCOMPARE(next->front(), 0.0);
    f.start();
    // 夜 lasts from 1.0 to 1.5 s, so at 1.25 s the front stands at half its width.
    f.clock.advance(1.25);
    // The argument is the media time. In clock mode the window reads its own clock, so 0 does
    // here.
    f.window->showFrame(0);
    auto* current = qobject_cast<SungLabel*>(f.lbl("Label2"));
    QCOMPARE(current->text(), QStringLiteral("夜风"));
    QVERIFY(FrameTicker::find(f.window)->isRunning());  // against the clock: frames while it runs
    // This width also serves for 风 below, since both are full-width characters.
    const double word = QFontMetricsF(current->font()).horizontalAdvance(QStringLiteral("夜"));
    QVERIFY(qAbs(current->front() - word / 2) < 1);
    // Further into the line: 风 half sung.
    f.clock.advance(0.5);
    f.window->showFrame(0);
    QVERIFY(qAbs(current->front() - word * 1.5) < 1);
    // Paused: no frames, and a frame that comes (a seek, a show) moves nothing.
    f.cmd("CmdPause")->click();
    QVERIFY(!FrameTicker::find(f.window)->isRunning());
    // The clock moves on to 2.0 s, where a running line would be full. The front must stay where
    // the pause left it.
    f.clock.advance(0.25);
    f.frame();
    QVERIFY(qAbs(current->front() - word * 1.5) < 1);
}

// Any lyric the converter reads: a KRC text opens from the same dialog (which offers every
// format after LRC) and its words are timed as an enhanced LRC's.
void TstFrmLrcShow::opensOtherFormats() {
    LrcShowFixture f;
    // The line starts at 1000 ms, and its words start 0 and 500 ms into it.
    f.openLyrics(f.file(QStringLiteral("歌 词.krc"), {"[1000,1000]<0,500,0>夜<500,500,0>风"}));
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(f.lines(), (QStringList{QString(), QString(), QStringLiteral("夜风")}));
    QVERIFY(qobject_cast<SungLabel*>(f.lbl("Label3"))->hasSyllables());
    // The first recorded prompt is the open dialog itself, which keeps the filter it was given.
    const QString filter = f.dialogs.prompts().constFirst().filter;
    QVERIFY2(filter.startsWith(QStringLiteral("LRC歌词文件(*.lrc)|*.lrc|")) &&
                 filter.contains(QStringLiteral("*.krc")),
             qPrintable(filter));
}

void TstFrmLrcShow::startNeedsLyrics() {
    LrcShowFixture f;
    // The warning needs an answer ready before the click that raises it.
    f.dialogs.answerMessage();
    f.cmd("CmdStart")->click();
    QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("请先选择歌词文件！")});
    QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Warning);
    QCOMPARE(f.window->state(), FrmLrcShow::State::Idle);
}

void TstFrmLrcShow::twoTagsFirstAndLastLine() {
    LrcShowFixture f;
    // Three entries come out of this: Chorus at 12, Mid at 20 and Chorus again at 90.5.
    f.openLyrics(f.file(QStringLiteral("a.lrc"),
                        {QStringLiteral("[ti:Song]"), QStringLiteral("[00:12.00][01:30.50]Chorus"),
                         QStringLiteral("[00:20.00]Mid")}));
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("Chorus")}));
    QVERIFY(f.cmd("CmdOpenLrc")->isHidden());
    // The empty answer means no delay, so the state is Playing right after the click.
    f.start();
    QCOMPARE(f.dialogs.prompts().last().text, kStartPrompt);
    QCOMPARE(f.window->state(), FrmLrcShow::State::Playing);

    // One hundredth before the first tag: the time shows, but the line does not come yet. At
    // exactly 12 s it does.
    f.clock.advance(11.99);
    f.window->showFrame(0);
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("Chorus")}));
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:11.99"));
    f.clock.advance(0.01);
    f.window->showFrame(0);
    QCOMPARE(f.lines(), (QStringList{{}, QStringLiteral("Chorus"), QStringLiteral("Mid")}));
    f.clock.advance(8);
    f.window->showFrame(0);
    QCOMPARE(f.lines(),
             (QStringList{QStringLiteral("Chorus"), QStringLiteral("Mid"), QStringLiteral("Chorus")}));
    // 20 + 70.5 = 90.5, the second time of Chorus. Nothing follows it, so the lower label empties.
    f.clock.advance(70.5);
    f.window->showFrame(0);
    QCOMPARE(f.lines(), (QStringList{QStringLiteral("Mid"), QStringLiteral("Chorus"), {}}));
    QCOMPARE(f.window->currentLine(), 3);
    // Far past the end the last line stays current, and the index does not run beyond it.
    f.clock.advance(100);
    f.window->showFrame(0);
    QCOMPARE(f.window->currentLine(), 3);
    QCOMPARE(f.text("Label2"), QStringLiteral("Chorus"));
}

void TstFrmLrcShow::mediaSeeksShowLineAtOnce() {
    LrcShowFixture f;
    // The lyrics lie beside the song under the same name, so opening the song brings them in
    // without a second dialog.
    f.file(QStringLiteral("song.lrc"), secondLines(20));
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
    f.cmd("CmdOpenMedia")->click();
    f.start();
    FakeMediaPlayer* player = f.media.last();
    QVERIFY(player->calls().contains(QStringLiteral("play")));

    // 3.5 + 5 = 8.5, which makes L8 current with no frame taken in between.
    player->setPosition(3.5);
    f.cmd("CmdForward")->click();
    QCOMPARE(player->calls().last(), QStringLiteral("seek 8.5"));
    QCOMPARE(f.lines(), (QStringList{QStringLiteral("L7"), QStringLiteral("L8"), QStringLiteral("L9")}));
    // 8.5 - 1 = 7.5 gives L7, and the 5 s step after it goes to 2.5 and gives L2.
    f.cmd("CmdBackward1s")->click();
    QCOMPARE(f.lines(), (QStringList{QStringLiteral("L6"), QStringLiteral("L7"), QStringLiteral("L8")}));
    f.cmd("CmdBackward")->click();
    QCOMPARE(f.lines(), (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));
    f.frame();
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:02.50"));
    // Back before the first line.
    f.cmd("CmdBackward")->click();
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));
}

void TstFrmLrcShow::clockSeeksCatchUpPerTick() {
    LrcShowFixture f;
    f.openLyrics(f.file(QStringLiteral("a.lrc"), secondLines(20)));
    f.start();
    f.clock.advance(4);
    // -5 s at 4 s does nothing.
    f.cmd("CmdBackward")->click();
    f.window->showFrame(0);
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:04.00"));
    // 4 s have passed, but one frame brings one line, so L1 is current and not L4.
    QCOMPARE(f.window->currentLine(), 1);

    // The clock goes from 4 to 9 s, and the lines follow one per frame from 2 up to 9.
    f.cmd("CmdForward")->click();
    for (int line = 2; line <= 9; ++line) {
        f.window->showFrame(0);
        QCOMPARE(f.window->currentLine(), line);
    }
    // One frame more at the same time: the line has caught up and must not run ahead.
    f.window->showFrame(0);
    QCOMPARE(f.window->currentLine(), 9);
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:09.00"));

    // Backward when the time is past the step: re-synchronised at once.
    f.cmd("CmdBackward")->click();
    // 9 - 5 = 4, exactly the time of L4. A resync leaves the line before it current, and the next
    // frame brings L4.
    QCOMPARE(f.lines(), (QStringList{QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4")}));
    f.window->showFrame(0);
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:04.00"));
    QCOMPARE(f.text("Label2"), QStringLiteral("L4"));
}

void TstFrmLrcShow::delayCountdown() {
    LrcShowFixture f;
    f.openLyrics(f.file(QStringLiteral("a.lrc"), secondLines(20)));
    f.window->show();
    // The answer 5 makes a wait of 6 s, one second longer than the number typed.
    f.start(QStringLiteral("5"));
    QVERIFY(f.window->waiting());
    QVERIFY(f.window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(f.timer("Timer3")->isActive());
    // These five are locked during the wait. The one-second step and the exit stay usable.
    for (const char* name : {"CmdStart", "CmdStop", "CmdPause", "CmdForward", "CmdBackward"})
        QVERIFY2(!f.cmd(name)->isEnabled(), name);
    QVERIFY(f.cmd("CmdForward1s")->isEnabled());
    QVERIFY(f.cmd("CmdExit")->isEnabled());

    const auto colour = [&] { return f.lbl("Label2")->palette().color(QPalette::WindowText); };
    // Called by hand, because Timer3 runs in real time while the clock here moves only when told
    // to.
    f.window->timer3Tick();
    QCOMPARE(f.text("Label2"), QStringLiteral("歌词将在 6 秒后开始显示"));
    QCOMPARE(colour(), QColor(Qt::black));
    // 6 - 2 = 4 s are left. The text is still black; it turns red once 3 is reached.
    f.clock.advance(2);
    f.window->timer3Tick();
    QCOMPARE(f.text("Label2"), QStringLiteral("歌词将在 4 秒后开始显示"));
    QCOMPARE(colour(), QColor(Qt::black));

    // A second start cannot begin while one waits: no question is asked.
    const qsizetype asked = f.dialogs.prompts().size();
    // Invoked directly, since click() does nothing on a disabled button and would prove nothing
    // about the slot.
    QMetaObject::invokeMethod(f.window, "cmdStartClick");
    QCOMPARE(f.dialogs.prompts().size(), asked);
    QVERIFY(f.window->waiting());

    f.clock.advance(1);
    f.window->timer3Tick();
    QCOMPARE(f.text("Label2"), QStringLiteral("歌词将在 3 秒后开始显示"));
    QCOMPARE(colour(), QColor(Qt::red));
    // 5.5 s have passed. The half second left counts as 0, so the text is blank and black again
    // while the wait goes on.
    f.clock.advance(2.5);
    f.window->timer3Tick();
    QCOMPARE(f.text("Label2"), QString());
    QCOMPARE(colour(), QColor(Qt::black));
    f.clock.advance(0.25);
    f.window->timer3Tick();
    QVERIFY(f.window->waiting());
    // No frames may run before the wait is over.
    QVERIFY(!FrameTicker::find(f.window)->isRunning());

    f.clock.advance(0.25);  // 6 s after the answer
    f.window->timer3Tick();
    QVERIFY(!f.window->waiting());
    QVERIFY(!f.timer("Timer3")->isActive());
    QVERIFY(FrameTicker::find(f.window)->isRunning());
    QVERIFY(!f.cmd("CmdPause")->isHidden());
    QVERIFY(f.window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The lyric time counts from the end of the wait and not from the click, so one second on is
    // 00:01.00 and L1.
    f.clock.advance(1);
    f.window->showFrame(0);
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:01.00"));
    QCOMPARE(f.text("Label2"), QStringLiteral("L1"));
}

void TstFrmLrcShow::closingDuringWait() {
    LrcShowFixture f;
    f.openLyrics(f.file(QStringLiteral("a.lrc"), secondLines(3)));
    f.window->show();
    f.start(QStringLiteral("100"));
    QVERIFY(f.window->waiting());
    f.cmd("CmdExit")->click();
    // Closing ends the wait at once. The window object goes a little later through the event loop,
    // and f.window then turns null by itself.
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.window->waiting());
    QVERIFY(!f.timer("Timer3")->isActive());
    QTRY_VERIFY(f.window.isNull());
    f.clock.advance(200);
    // Longer than the 100 ms interval of Timer3, so a timer left running would fire within it.
    QTest::qWait(150);  // nothing left to tick
}

void TstFrmLrcShow::jump_data() {
    QTest::addColumn<bool>("media");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("current");
    QTest::newRow("clock 7.5") << false << QStringLiteral("7.5") << QStringLiteral("00:07.50")
                               << QStringLiteral("L7");
    QTest::newRow("media 7.5") << true << QStringLiteral("7.5") << QStringLiteral("00:07.50")
                               << QStringLiteral("L7");
    // 0 does not jump to the beginning; like a negative number or a cancel it leaves time and line
    // as they were.
    QTest::newRow("clock 0 ignored") << false << QStringLiteral("0") << QStringLiteral("00:02.00")
                                     << QStringLiteral("L2");
    QTest::newRow("media negative ignored")
        << true << QStringLiteral("-3") << QStringLiteral("00:02.00") << QStringLiteral("L2");
    QTest::newRow("cancel ignored") << false << QString() << QStringLiteral("00:02.00")
                                    << QStringLiteral("L2");
}

void TstFrmLrcShow::jump() {
    QFETCH(bool, media);
    LrcShowFixture f;
    f.file(QStringLiteral("song.lrc"), secondLines(20));
    if (media) {
        f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
        f.cmd("CmdOpenMedia")->click();
    } else {
        f.openLyrics(f.dir.filePath(QStringLiteral("song.lrc")));
    }
    f.start();
    // Clock and player are both set to 2 s, so the same expected values hold in either mode.
    f.clock.advance(2);
    f.media.last()->setPosition(2);
    // Two frames, because each brings one line: L1 and then L2.
    for (int i = 0; i < 2; ++i)
        f.frame();

    QFETCH(QString, answer);
    f.dialogs.answerInput(answer);
    f.cmd("CmdJump")->click();
    QCOMPARE(f.dialogs.prompts().last().text, QStringLiteral("请输入您要跳转到的时间，单位为秒(s)"));
    QCOMPARE(f.dialogs.prompts().last().title, QStringLiteral("请输入跳转到的位置"));
    // Read without another frame, so the jump itself has to update both the time and the line.
    QTEST(f.text("LblNow"), "time");
    QTEST(f.text("Label2"), "current");
}

void TstFrmLrcShow::companionSongAsked_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("taken");
    QTest::newRow("yes") << int(DialogService::Yes) << true;
    QTest::newRow("no") << int(DialogService::No) << false;
}

void TstFrmLrcShow::companionSongAsked() {
    QFETCH(int, answer);
    QFETCH(bool, taken);
    LrcShowFixture f;
    // song.wma must be offered although song.wav lies there too.
    const QString wma = f.file(QStringLiteral("song.wma"));
    f.file(QStringLiteral("song.wav"));
    // Queued in the order they are asked for: first the file, then the yes or no about the song.
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.lrc"), secondLines(2)));
    f.dialogs.answerMessage(answer);
    f.cmd("CmdOpenLrc")->click();
    const ScriptedDialogs::Prompt& asked = f.dialogs.prompts().last();
    QCOMPARE(asked.text, QStringLiteral("找到对应音频文件，是否需要播放？"));
    QCOMPARE(asked.icon, DialogService::Icon::Question);
    QCOMPARE(asked.buttons, DialogService::Buttons::YesNo);
    QCOMPARE(asked.title, QStringLiteral("Tonvelle"));  // no title of its own
    QCOMPARE(f.window->mediaLoaded(), taken);
    QCOMPARE(f.cmd("CmdOpenMedia")->isHidden(), taken);
    // Accepting the song opens it and leaves it stopped, so nothing plays before 开始. Refusing it
    // must not touch the player.
    if (taken)
        QCOMPARE(f.media.last()->calls(),
                 (QStringList{QStringLiteral("open ") + wma, QStringLiteral("stop")}));
    else
        QVERIFY(f.media.last()->calls().isEmpty());
}

void TstFrmLrcShow::companionLyricsLoadedWithoutAsking() {
    LrcShowFixture f;
    f.file(QStringLiteral("song.lrc"), secondLines(2));
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
    f.cmd("CmdOpenMedia")->click();
    QCOMPARE(f.dialogs.messages(), QStringList());
    QVERIFY(f.window->mediaLoaded());
    QVERIFY(f.cmd("CmdOpenLrc")->isHidden());
    QVERIFY(f.cmd("CmdOpenMedia")->isHidden());
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));
    // With a song loaded 停止 can be used before anything has played, unlike in the empty window.
    QVERIFY(f.cmd("CmdStop")->isEnabled());
}

void TstFrmLrcShow::tagLimit_data() {
    QTest::addColumn<int>("tags");
    QTest::addColumn<bool>("loads");
    QTest::newRow("4998") << 4998 << true;
    QTest::newRow("4999") << 4999 << false;
}

void TstFrmLrcShow::tagLimit() {
    QFETCH(int, tags);
    QFETCH(bool, loads);
    LrcShowFixture f;
    QStringList lines;
    for (int i = 0; i < tags; ++i)
        lines << QStringLiteral("[%1:%2.00]x")
                     .arg(i / 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'));
    f.window->show();
    f.dialogs.answerOpenFile(f.file(QStringLiteral("big.lrc"), lines));
    // Just the refused file raises a message, so just that case gets an answer.
    if (!loads) f.dialogs.answerMessage();
    f.cmd("CmdOpenLrc")->click();
    if (loads) {
        QCOMPARE(f.dialogs.messages(), QStringList());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.text("Label3"), QStringLiteral("x"));
    } else {
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法LRC文件或磁盘写入错误!")});
        QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Warning);
        QVERIFY(f.window->isVisible());
        // The open button has to stay after a refusal, so that another file can be chosen.
        QVERIFY(!f.cmd("CmdOpenLrc")->isHidden());
    }
}

void TstFrmLrcShow::pauseAndStopLeaveUsableStart_data() {
    QTest::addColumn<bool>("media");
    QTest::newRow("clock") << false;
    QTest::newRow("media") << true;
}

void TstFrmLrcShow::pauseAndStopLeaveUsableStart() {
    QFETCH(bool, media);
    LrcShowFixture f;
    f.file(QStringLiteral("song.lrc"), secondLines(5));
    if (media) {
        f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
        f.cmd("CmdOpenMedia")->click();
    } else {
        f.openLyrics(f.dir.filePath(QStringLiteral("song.lrc")));
    }
    FakeMediaPlayer* player = f.media.last();
    QCOMPARE(f.window->state(), FrmLrcShow::State::Idle);
    // The answer 1 means a wait of 2 s, which the step of 2 below ends exactly.
    f.start(QStringLiteral("1"));
    QCOMPARE(f.window->state(), FrmLrcShow::State::Delaying);
    f.clock.advance(2);
    f.window->timer3Tick();
    QVERIFY(!f.window->waiting());
    QCOMPARE(f.window->state(), FrmLrcShow::State::Playing);

    // The clock and the player move together, so the checks on 00:01.50 hold in both modes.
    f.clock.advance(1.5);
    player->setPosition(1.5);
    f.frame();
    f.cmd("CmdPause")->click();
    QVERIFY(f.cmd("CmdPause")->isHidden());
    QVERIFY(!f.cmd("CmdStart")->isHidden() && f.cmd("CmdStart")->isEnabled());
    QCOMPARE(f.cmd("CmdStart")->text(), QStringLiteral("继续"));
    QCOMPARE(f.window->state(), FrmLrcShow::State::Paused);
    // Nothing moves while paused: media mode shows the held position, the clock stands.
    f.clock.advance(3);
    f.frame();
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:01.50"));
    if (media) QCOMPARE(player->calls().last(), QStringLiteral("pause"));

    // Clock mode resumes where it paused.
    f.clock.advance(10);
    // 3 + 10 s went by while paused. In clock mode they must not count, so the time is still
    // 00:01.50.
    f.start();
    QCOMPARE(f.dialogs.prompts().last().text, kResumePrompt);
    QVERIFY(!f.cmd("CmdPause")->isHidden());
    if (!media) {
        f.window->showFrame(0);
        QCOMPARE(f.text("LblNow"), QStringLiteral("00:01.50"));
    } else {
        QCOMPARE(player->calls().last(), QStringLiteral("play"));
    }

    f.cmd("CmdStop")->click();
    QCOMPARE(f.window->state(), FrmLrcShow::State::Stopped);  // the player's stop is no end of the song
    QVERIFY(!f.cmd("CmdStop")->isEnabled());
    QVERIFY(f.cmd("CmdPause")->isHidden());
    QVERIFY(!f.cmd("CmdStart")->isHidden() && f.cmd("CmdStart")->isEnabled());
    QCOMPARE(f.cmd("CmdStart")->text(), QStringLiteral("开始"));
    // Stopping puts the time and the lines back to the beginning without waiting for a frame.
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:00.00"));
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));
    QCOMPARE(f.window->currentLine(), 0);
    f.start();
    QCOMPARE(f.dialogs.prompts().last().text, kStartPrompt);
    // After a stop the song is wound back before it plays, so the last two calls must come in this
    // order.
    if (media)
        QCOMPARE(player->calls().mid(player->calls().size() - 2),
                 (QStringList{QStringLiteral("seek 0"), QStringLiteral("play")}));
    QVERIFY(!f.cmd("CmdPause")->isHidden());
}

void TstFrmLrcShow::playerFailureClosesWindow() {
    LrcShowFixture f;
    f.file(QStringLiteral("song.lrc"), secondLines(2));
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
    f.cmd("CmdOpenMedia")->click();
    f.window->show();
    // The song loads normally and fails on play, so the message has to come from 开始 and not from
    // opening.
    f.media.last()->setPlayFailure(QStringLiteral("broken"));
    // The delay question comes before the failure message, so its answer is queued first.
    f.dialogs.answerInput(QString());
    f.dialogs.answerMessage();
    f.cmd("CmdStart")->click();
    QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法音频文件!")});
    // The window closes and deletes itself through the event loop, so the check waits for the
    // pointer to turn null.
    QTRY_VERIFY(f.window.isNull());
}

void TstFrmLrcShow::songLoadsWithoutWaiting_data() {
    QTest::addColumn<bool>("plays");
    QTest::newRow("loads") << true;
    QTest::newRow("cannot be played") << false;
}

// The song loads through the player's events: the window answers meanwhile and says so, a
// start made during the load plays the song once it is there, and a song that cannot be played
// closes the window as before.
void TstFrmLrcShow::songLoadsWithoutWaiting() {
    QFETCH(bool, plays);
    LrcShowFixture f;
    f.file(QStringLiteral("song.lrc"), secondLines(3));
    FakeMediaPlayer* player = f.media.last();
    // The fake holds the load back until deliverLoad(). It has to be set before the song is
    // opened.
    player->setHoldLoads(true);
    if (!plays) player->setLoadFailure(QStringLiteral("broken"));
    f.window->show();
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
    f.cmd("CmdOpenMedia")->click();
    QVERIFY(f.window->mediaLoading());
    QCOMPARE(f.text("LblNow"), QStringLiteral("正在载入…"));
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));  // the lyric beside it is in
    f.start();
    f.frame();  // the player stands stopped while it loads: no end of the song
    QCOMPARE(f.window->state(), FrmLrcShow::State::Playing);
    if (!plays) {
        // The failure is reported when the load is delivered, so the answer must be in the queue
        // before that.
        f.dialogs.answerMessage();
        player->deliverLoad();
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法音频文件!")});
        QTRY_VERIFY(f.window.isNull());
        return;
    }
    player->deliverLoad();
    QVERIFY(!f.window->mediaLoading());
    // The start was made during the load, and the delivery alone sets the player going without a
    // second click.
    QCOMPARE(player->state(), MediaPlayer::State::Playing);
    player->setPosition(1.25);
    f.frame();
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:01.25"));
    QCOMPARE(f.lines(), (QStringList{{}, QStringLiteral("L1"), QStringLiteral("L2")}));
}

void TstFrmLrcShow::fontDialogAppliesToAllLines() {
    LrcShowFixture f;
    // Size 20, bold and italic. Here all three lines take the bold style, not just the middle one.
    f.dialogs.answerFont(DialogService::Font{QStringLiteral("宋体"), 20, true, true});
    f.cmd("CmdFont")->click();
    QCOMPARE(f.dialogs.prompts().last().kind, ScriptedDialogs::Kind::Font);
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        const QFont font = f.lbl(name)->font();
        QCOMPARE(font.pointSizeF(), 20.0);
        QVERIFY(font.bold() && font.italic());
        QCOMPARE(font.family(), QStringLiteral("宋体"));
    }
}

void TstFrmLrcShow::songEndShowsEndedState() {
    LrcShowFixture f;
    f.file(QStringLiteral("song.lrc"), secondLines(3));
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
    f.cmd("CmdOpenMedia")->click();
    FakeMediaPlayer* player = f.media.last();
    f.start();
    // 3.2 s lies past L3. Three frames reach it and the fourth shows that nothing comes after.
    player->setPosition(3.2);
    for (int tick = 0; tick < 4; ++tick)  // one line a tick
        f.frame();
    QCOMPARE(f.lines(), (QStringList{QStringLiteral("L2"), QStringLiteral("L3"), {}}));

    // The song runs out: the player reads 0 and reports that it stopped.
    player->setPosition(0);
    player->setState(MediaPlayer::State::Stopped);
    QCOMPARE(f.window->state(), FrmLrcShow::State::Ended);
    QVERIFY(f.cmd("CmdPause")->isHidden());
    QVERIFY(!f.cmd("CmdStart")->isHidden() && f.cmd("CmdStart")->isEnabled());
    QCOMPARE(f.cmd("CmdStart")->text(), QStringLiteral("开始"));
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:00.00"));
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));
    player->setPosition(2.5);  // a frame after the end follows nothing
    f.frame();
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));

    // 开始 plays the song again from the top.
    player->clearCalls();
    f.start();
    QCOMPARE(f.dialogs.prompts().last().text, kStartPrompt);
    // The song is loaded once: it plays again from its beginning.
    QCOMPARE(player->calls(), (QStringList{QStringLiteral("seek 0"), QStringLiteral("play")}));
    QCOMPARE(f.window->state(), FrmLrcShow::State::Playing);
    player->setPosition(1.1);
    f.frame();
    QCOMPARE(f.lines(), (QStringList{{}, QStringLiteral("L1"), QStringLiteral("L2")}));
}

void TstFrmLrcShow::nonLyricFileKeepsWindowUsable_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[\0", 18);
    // A header tag without any time tag is refused just like the empty file and the binary one.
    QTest::newRow("text without times") << QByteArray("[ti:song]\r\njust words\r\n");
}

void TstFrmLrcShow::nonLyricFileKeepsWindowUsable() {
    QFETCH(QByteArray, bytes);
    LrcShowFixture f;
    f.window->show();
    f.dialogs.answerOpenFile(f.write(QStringLiteral("not.lrc"), bytes));
    f.dialogs.answerMessage();
    f.cmd("CmdOpenLrc")->click();
    QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法LRC文件或磁盘写入错误!")});
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.cmd("CmdOpenLrc")->isHidden() && f.cmd("CmdOpenLrc")->isEnabled());
    QCOMPARE(f.window->state(), FrmLrcShow::State::Idle);

    // The next file is taken as usual.
    f.openLyrics(f.file(QStringLiteral("song.lrc"), secondLines(2)));
    // The one message is the earlier refusal; the good file must not add another.
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.lines(), (QStringList{{}, {}, QStringLiteral("L1")}));
    QVERIFY(f.cmd("CmdOpenLrc")->isHidden());
}

void TstFrmLrcShow::fontDialogOpensOnLyricFont() {
    LrcShowFixture f;
    f.window->show();
    const QString face = QFontInfo(f.lbl("Label2")->font()).family();
    // QFontInfo names the font really used. Where 楷体_GB2312 is not installed, both sides resolve
    // to the same substitute and the check still holds.
    QCOMPARE(face, QFontInfo(QFont(QStringLiteral("楷体_GB2312"))).family());
    f.dialogs.answerFont(DialogService::Font{QStringLiteral("宋体"), 30, false, false});
    f.cmd("CmdFont")->click();
    QCOMPARE(f.dialogs.prompts().last().text, face);
    // The chosen font is not bold, yet the middle line keeps its bold and the outer two stay
    // plain.
    QVERIFY(f.lbl("Label2")->font().bold());
    QVERIFY(!f.lbl("Label1")->font().bold() && !f.lbl("Label3")->font().bold());
    // Resizing sets new sizes; the current line stays bold at each.
    for (const QSize size : {QSize(300, 170), QSize(1200, 680), QSize(605, 336)}) {
        f.window->resize(size);
        QVERIFY(f.lbl("Label2")->font().bold());
    }
}

QTEST_MAIN(TstFrmLrcShow)
#include "tst_frmlrcshow.moc"
