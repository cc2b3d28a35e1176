/*
 * Tests the window that gives lyric lines their times while the song plays, from loading the lines
 * to handing them to Step 3. Step2 bundles a fixture, the window and a song, and its helpers stand
 * in for the user and the timers: the fake player is moved by hand, a tick is called, then a
 * button or key is pressed. Stamps are read from the window's session, the three labels and the
 * journal makelrc2.tmp. Order matters: dialog answers are queued before the click that needs them,
 * a song must be open before a line can be stamped, and clearCalls() comes before the action whose
 * player calls are compared.
 */
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "make/lrctap.h"
#include "make/makefiles.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrc_3.h"
#include "makeuifixture.h"
#include "uikit/timing/frameticker.h"

using namespace MakeUi;

namespace {

// Step 2 over Step 1's lines, with a song opened when asked.
struct Step2 {
    // The window is a pointer because it is built in the constructor body and has to go before the
    // fixture: the destructor body deletes it, and f, with the services the window uses, is
    // destroyed after that.
    WindowFixture f;
    Window<FrmLrc_2>* w = nullptr;
    QString song;

    // The window is given a journal whose lock is already held, as it is by Step 1. The song file
    // holds just a few bytes; the fake player takes it unless a test sets a failure.
    explicit Step2(const QStringList& lines) {
        song = f.write("我的 歌,1.mp3", "ID3");
        w = new Window<FrmLrc_2>(new FrmLrc_2(f.services, journal(f.folder, MakeWizard::LrcTyping), lines));
    }
    ~Step2() { delete w; }
    FrmLrc_2& win() { return **w; }
    FakeMediaPlayer* player() { return f.media.last(); }
    QPushButton* cmd(const char* name) { return child<QPushButton>(win(), name); }
    // Label2 shows the line stamped last and Label1 the one before it; Label3 shows the line the
    // next press will stamp. With a stamped out of a, b the view is "", "a", "b".
    QStringList view() { return {text(win(), "Label1"), text(win(), "Label2"), text(win(), "Label3")}; }
    void openSong() {
        f.dialogs.answerOpenFile(song);
        click(win(), "CmdOpenMedia");
    }
    void start() {
        openSong();
        click(win(), "CmdStart");
    }
    // The position timer sees seconds, then 下一句 is pressed.
    void stampAt(double seconds) {
        player()->setPosition(seconds);
        win().frameTick();
        click(win(), "CmdAdd");
    }
    // The journal has four lines for each stamp: minutes, seconds, hundredths and the text. A
    // stamp at 3.5 s on line a is 0, 3, 50, a.
    QByteArray stampFile() { return readBytes(f.folder.filePath("makelrc2.tmp")); }
};

}  // namespace

class TstFrmLrc_2 : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void loadingFoldsBlankLines();
    void openSong_data();
    void openSong();
    void songLoadsWithoutWaiting_data();
    void songLoadsWithoutWaiting();
    void playPauseStop();
    void playFailureOffersTheDialogAgain();
    void stampsThePressInstantAndRewritesTheFile();
    void stampKeysWhateverHasTheFocus_data();
    void stampKeysWhateverHasTheFocus();
    void f9StampsFromAnywhere();
    void pressesBeforeTheWindowDoNotStamp();
    void undoTheLastStamp();
    void statusLine();
    void chosenKeysForTheOtherActions_data();
    void chosenKeysForTheOtherActions();
    void pressOnTheEndMarkerCompletes();
    void backward_data();
    void backward();
    void insertAndDelete();
    void fontAppliesToTheThreeLines();
    void closeQuestion_data();
    void closeQuestion();
    void onlyEmptyLinesReachNothingStamped();
    void nextOpensStep3();
    void nextRewritesAStaleStampJournal_data();
    void nextRewritesAStaleStampJournal();
};

void TstFrmLrc_2::loadingFoldsBlankLines() {
    // The two blank lines at the start are dropped and the three in the middle shrink to one, so
    // seven lines become three. No line is stamped yet, so Label3 alone has text.
    Step2 s({"", "", "第一句", "", "", "", "第二句"});
    FrmLrc_2& w = s.win();
    QCOMPARE(w.windowTitle(), QStringLiteral("LRC文件制作 - Step 2 - Tonvelle"));
    QCOMPARE(w.session().table().lines(), (QStringList{"第一句", "", "第二句"}));
    QCOMPARE(s.view(), (QStringList{"", "", "第一句"}));
    QCOMPARE(text(w, "LblNow"), QStringLiteral("00:00.00"));
    QCOMPARE(s.player()->mode(), MediaPlayer::Mode::Hidden);
    // One frame driver, still until a song plays.
    QVERIFY(!w.findChild<QTimer*>("Timer1"));
    QVERIFY(!FrameTicker::find(&w)->isRunning());
    for (const char* name : {"CmdStart", "CmdStop", "CmdForward", "CmdBackward", "CmdNext"})
        QVERIFY2(!s.cmd(name)->isEnabled(), name);
    for (const char* name : {"CmdFont", "CmdLrcAdd", "CmdLrcDel", "CmdOpenMedia"})
        QVERIFY2(s.cmd(name)->isEnabled() && s.cmd(name)->isVisible(), name);
    QVERIFY(s.cmd("CmdAdd")->isHidden());
    QVERIFY(s.cmd("CmdPause")->isHidden());
    // CmdOpenMedia and CmdAdd share one place, as do CmdStart and CmdPause, so one of each pair
    // has to be hidden. captionProblems() skips hidden buttons and would report the two as lying
    // over each other if both were shown.
    QCOMPARE(s.cmd("CmdAdd")->geometry().topLeft(), s.cmd("CmdOpenMedia")->geometry().topLeft());
    QCOMPARE(s.cmd("CmdPause")->geometry(), s.cmd("CmdStart")->geometry());
    QCOMPARE(child<QLabel>(w, "Label2")->font().family(), QStringLiteral("楷体_GB2312"));
    QCOMPARE(child<QLabel>(w, "Label2")->font().pointSize(), 18);
    QCOMPARE(captionProblems(w), QString());
    s.openSong();
    QCOMPARE(captionProblems(w), QString());  // 下一句 where 打开音频文件 was
}

void TstFrmLrc_2::openSong_data() {
    QTest::addColumn<QStringList>("answers");  // "" a cancel, else a file
    QTest::addColumn<bool>("failing");         // every load fails
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("first") << QStringList{"ok"} << false << true << QStringList{};
    QTest::newRow("cancel then file") << QStringList{"", "ok"} << false << true << QStringList{};
    // One click shows the dialog at most twice. A cancel and a file that will not load both use up
    // a try, but just the bad file brings a message.
    QTest::newRow("cancel twice") << QStringList{"", ""} << false << false << QStringList{};
    QTest::newRow("bad twice") << QStringList{"ok", "ok"} << true << false
                               << QStringList{"非法音频文件!", "非法音频文件!"};
    QTest::newRow("cancel then bad") << QStringList{"", "ok"} << true << false
                                     << QStringList{"非法音频文件!"};
}

void TstFrmLrc_2::openSong() {
    QFETCH(QStringList, answers);
    QFETCH(bool, failing);
    QFETCH(bool, loaded);
    Step2 s({"a", "b"});
    if (failing) s.player()->setLoadFailure(QStringLiteral("unknown format"));
    for (const QString& a : answers) {
        s.f.dialogs.answerOpenFile(a.isEmpty() ? QString() : s.song);
        if (failing && !a.isEmpty()) s.f.dialogs.answerMessage();
    }
    click(s.win(), "CmdOpenMedia");
    QVERIFY(s.f.dialogs.allAnswered());  // the dialog came back exactly as often as expected
    QCOMPARE(s.cmd("CmdOpenMedia")->isVisible(), !loaded);
    QCOMPARE(s.cmd("CmdAdd")->isVisible(), loaded);
    for (const char* name : {"CmdStart", "CmdStop", "CmdForward", "CmdBackward"})
        QCOMPARE(s.cmd(name)->isEnabled(), loaded);
    QTEST(s.f.dialogs.messages(), "messages");
    QVERIFY(!s.w->closed());
    if (loaded) {
        QCOMPARE(s.player()->url(), s.song);
        QCOMPARE(s.player()->calls().last(), QStringLiteral("stop"));  // not playing by itself
        QCOMPARE(
            s.f.dialogs.prompts().first().filter,
            QStringLiteral(
                "所有文件|*.*|WAV（*.wav）|*.wav|MP3（*.mp3）|*.mp3|WMA（.wma）|*.wma|MIDI（*.mid）|*.mid"));
    }
}

void TstFrmLrc_2::songLoadsWithoutWaiting_data() {
    QTest::addColumn<bool>("plays");
    QTest::newRow("plays") << true;
    QTest::newRow("cannot be played") << false;
}

void TstFrmLrc_2::songLoadsWithoutWaiting() {
    QFETCH(bool, plays);
    Step2 s({"a", "b"});
    // The fake keeps the load pending until deliverLoad(), so the state in between can be looked
    // at.
    s.player()->setHoldLoads(true);
    s.openSong();
    // The window answers while the player loads, but nothing can be stamped yet.
    QVERIFY(text(s.win(), "LblStatus").contains(QStringLiteral("正在载入…")));
    for (const char* name : {"CmdAdd", "CmdStart", "CmdStop"})
        QVERIFY2(!s.cmd(name)->isEnabled(), name);
    s.player()->setPosition(2);
    // The slot is called directly because a click on a disabled button does nothing: the slot
    // itself has to refuse a stamp while the song loads.
    s.win().cmdAddClick();
    QCOMPARE(s.win().session().stampedCount(), 0);
    QCOMPARE(s.player()->calls(), (QStringList{"open " + s.song, "stop"}));

    if (!plays) {
        // The message and the second dialog come up inside deliverLoad(), so the failure and both
        // answers are set up before it. The failed load and the cancel are the two tries one click
        // allows.
        s.player()->setLoadFailure(QStringLiteral("unknown format"));
        s.f.dialogs.answerMessage();     // 非法音频文件!
        s.f.dialogs.answerOpenFile({});  // the dialog once more, cancelled
    }
    s.player()->deliverLoad();
    QVERIFY(s.f.dialogs.allAnswered());
    QCOMPARE(s.f.dialogs.messages(), plays ? QStringList() : QStringList{QStringLiteral("非法音频文件!")});
    QVERIFY(!text(s.win(), "LblStatus").contains(QStringLiteral("正在载入…")));
    QCOMPARE(s.cmd("CmdAdd")->isVisible(), plays);
    QCOMPARE(s.cmd("CmdOpenMedia")->isVisible(), !plays);
    QCOMPARE(s.cmd("CmdStart")->isEnabled(), plays);
    // Only a song that plays goes into the media journal.
    QCOMPARE(readBytes(s.f.folder.filePath("makelrc.media")).isEmpty(), !plays);
    if (plays) {
        s.stampAt(3.5);
        QCOMPARE(s.win().session().stampedCount(), 1);
    }
}

void TstFrmLrc_2::playPauseStop() {
    Step2 s({"a", "b", "c"});
    s.openSong();
    // Drops the calls made by loading, so that what remains is what the button did: a first start
    // seeks to 0 and plays, while 继续 after a pause sends play without a seek.
    s.player()->clearCalls();
    click(s.win(), "CmdStart");
    QCOMPARE(s.player()->calls(), (QStringList{"seek 0", "play"}));
    QVERIFY(FrameTicker::find(&s.win())->isRunning());
    QVERIFY(s.cmd("CmdStart")->isHidden());
    QVERIFY(s.cmd("CmdPause")->isVisible());
    QCOMPARE(s.cmd("CmdStart")->text(), QStringLiteral("继续"));
    QCOMPARE(s.win().focusWidget(), s.cmd("CmdAdd"));

    s.stampAt(3.5);
    click(s.win(), "CmdPause");
    QVERIFY(s.cmd("CmdStart")->isVisible());
    s.player()->clearCalls();
    click(s.win(), "CmdStart");  // 继续: no new load
    QCOMPARE(s.player()->calls(), QStringList{"play"});

    click(s.win(), "CmdStop");
    QCOMPARE(text(s.win(), "LblNow"), QStringLiteral("00:00.00"));
    QVERIFY(!s.cmd("CmdStop")->isEnabled());
    QCOMPARE(s.cmd("CmdStart")->text(), QStringLiteral("开始"));
    QVERIFY(!FrameTicker::find(&s.win())->isRunning());  // nothing runs while stopped
    // 开始 again replays from the top while stamping goes on with the next line.
    s.player()->clearCalls();
    click(s.win(), "CmdStart");
    QCOMPARE(s.player()->calls(), (QStringList{"seek 0", "play"}));
    // Stopping resets the position, not the stamps. Line a has 3.50 s, so this press gives b the
    // time 1.25 s although it is earlier than a's, and the file keeps the lines in list order.
    s.stampAt(1.25);
    QCOMPARE(s.win().session().stampedCount(), 2);
    QCOMPARE(s.stampFile(), crlf({"0", "3", "50", "a", "0", "1", "25", "b"}));
}

void TstFrmLrc_2::playFailureOffersTheDialogAgain() {
    Step2 s({"a", "b"});
    s.openSong();
    // The song was opened before the failures are set, so it is playing that fails. That brings
    // one message and then the dialog, for which the two cancels use up both tries.
    s.player()->setPlayFailure(QStringLiteral("gone"));
    s.player()->setLoadFailure(QStringLiteral("gone"));
    s.f.dialogs.answerMessage();     // 非法音频文件!
    s.f.dialogs.answerOpenFile({});  // the dialog again: cancelled twice
    s.f.dialogs.answerOpenFile({});
    click(s.win(), "CmdStart");
    QVERIFY(s.f.dialogs.allAnswered());
    QCOMPARE(s.f.dialogs.messages(), QStringList{"非法音频文件!"});
    QVERIFY(!s.w->closed());
    // No song any more: 打开音频文件 can be pressed again.
    QVERIFY(s.cmd("CmdOpenMedia")->isVisible());
    QVERIFY(!s.cmd("CmdStart")->isEnabled());
    QVERIFY(s.cmd("CmdPause")->isHidden());
}

void TstFrmLrc_2::stampsThePressInstantAndRewritesTheFile() {
    Step2 s({"第一句", "第二句", "第三句"});
    s.start();
    // 72.344 s is 1 min 12.344 s, shown as 01:12.34.
    s.player()->setPosition(72.344);
    s.win().frameTick();
    QCOMPARE(text(s.win(), "LblNow"), QStringLiteral("01:12.34"));
    s.player()->setPosition(72.9);  // moved since the last tick: the press takes the time it happened
    click(s.win(), "CmdAdd");
    QCOMPARE(s.view(), (QStringList{"", "第一句", "第二句"}));
    QCOMPARE(s.stampFile(), crlf({"1", "12", "90", "第一句"}));
    // Playing: the media time at the press, between two of the player's reports, rounded.
    s.player()->report(80.000, 50.000);
    s.player()->report(80.040, 50.040);
    // The press at 50.027 s lies between the reports at 50.000 and 50.040, so the media time is
    // 80.000 + 0.027 = 80.027 s, rounded to 1:20.03. The clock is moved on past the press first,
    // so a stamp taken from the moment the event is handled would differ. The event is built by
    // hand to carry its own timestamp.
    s.f.clock.advance(50.1);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    space.setTimestamp(50027);  // ms of the fake clock
    QApplication::sendEvent(s.cmd("CmdForward"), &space);
    QCOMPARE(s.stampFile(), crlf({"1", "12", "90", "第一句", "1", "20", "3", "第二句"}));
    // With a key latency the mark is taken that much earlier.
    s.f.prefs.keyLatency = 30;
    // 50.060 s less the latency of 30 ms is 50.030 s, which gives 80.030 s and so the mark 1:20.03
    // again.
    space.setTimestamp(50060);
    QApplication::sendEvent(s.cmd("CmdForward"), &space);
    QCOMPARE(s.win().session().stamps().constLast(), (LrcStamp{1, 20, 3}));
}

void TstFrmLrc_2::stampKeysWhateverHasTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    for (const char* focus : {"CmdAdd", "CmdForward", "CmdBackward", "CmdStop", "CmdFont", "CmdLrcAdd"}) {
        QTest::addRow("Space on %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Space);
        QTest::addRow("Enter on %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Return);
        QTest::addRow("keypad Enter on %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Enter);
    }
}

void TstFrmLrc_2::stampKeysWhateverHasTheFocus() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    Step2 s({"a", "b", "c"});
    s.start();
    s.player()->setPosition(12.5);
    s.player()->clearCalls();
    QPushButton* target = s.cmd(focus.toLatin1().constData());
    target->setFocus();
    // keyClick() sends the press and the release. A button normally clicks itself when Space is
    // released, so the window has to keep the release from it as well as the press.
    QTest::keyClick(target, Qt::Key(key));
    // Stamped at the press; the focused button did nothing (no seek, no stop, no dialog).
    QCOMPARE(s.win().session().stampedCount(), 1);
    QCOMPARE(s.win().session().stamps().constFirst(), (LrcStamp{0, 12, 50}));
    QCOMPARE(s.player()->calls(), QStringList{});
    QVERIFY(s.f.dialogs.prompts().size() == 1);  // only the open dialog of start()
}

void TstFrmLrc_2::f9StampsFromAnywhere() {
    Step2 s({"a", "b"});
    s.start();
    s.player()->setPosition(3.25);
    // The clock moves on so that the tap comes after the window was opened; an older press is
    // ignored, as the next test shows. The tick reads the key state and not key events, so the
    // focus plays no part.
    s.f.clock.advance(1);
    s.f.keys.tap(KeyState::Key::F9);
    s.win().timerHotkeyTick();
    QCOMPARE(s.win().session().stamps(), (QList<LrcStamp>{{0, 3, 25}}));
    // F10 is not a key of this window.
    s.f.clock.advance(1);
    s.f.keys.tap(KeyState::Key::F10);
    s.win().timerHotkeyTick();
    QCOMPARE(s.win().session().stampedCount(), 1);
}

void TstFrmLrc_2::pressesBeforeTheWindowDoNotStamp() {
    // F9 pressed in the main window just before Step 2 opened is not taken for a stamp.
    WindowFixture f;
    // Step2 cannot be used here, as the tap must come before the window exists. It is dated 9.5 s,
    // while the clock has moved on by 10 s when the window is built, so the first hot-key tick
    // finds a press older than the window and has to pass over it.
    f.clock.advance(10);
    f.keys.tap(KeyState::Key::F9, 9.5);
    const QString song = f.write("a.mp3", "ID3");
    Window<FrmLrc_2> w(new FrmLrc_2(f.services, journal(f.folder, MakeWizard::LrcTyping), {"a"}));
    f.dialogs.answerOpenFile(song);
    click(*w, "CmdOpenMedia");
    click(*w, "CmdStart");
    w->timerHotkeyTick();
    QCOMPARE(w->session().stampedCount(), 0);
}

void TstFrmLrc_2::undoTheLastStamp() {
    Step2 s({"a", "b", "c"});
    s.start();
    QVERIFY(!s.cmd("CmdUndo")->isEnabled());
    s.stampAt(1);
    s.stampAt(2);
    s.player()->clearCalls();
    QVERIFY(s.cmd("CmdUndo")->isEnabled());
    // Backspace takes back the stamp of b, and the button then that of a. Each removes one stamp
    // and steps the view back by one line; with none left the button is disabled again.
    QTest::keyClick(s.cmd("CmdAdd"), Qt::Key_Backspace);
    QCOMPARE(s.win().session().stampedCount(), 1);
    QCOMPARE(s.view(), (QStringList{"", "a", "b"}));  // b is the next to stamp again
    click(s.win(), "CmdUndo");
    QCOMPARE(s.win().session().stampedCount(), 0);
    QCOMPARE(s.view(), (QStringList{"", "", "a"}));
    QVERIFY(!s.cmd("CmdUndo")->isEnabled());
    QCOMPARE(s.player()->calls(), QStringList{});  // the song was not moved
    s.stampAt(4);
    QCOMPARE(s.win().session().stamps(), (QList<LrcStamp>{{0, 4, 0}}));
}

void TstFrmLrc_2::statusLine() {
    Step2 s({"a", "b", "c"});
    s.start();
    s.player()->setDuration(215.5);
    s.stampAt(61.254);
    QCOMPARE(text(s.win(), "LblStatus"),
             QStringLiteral("空格/回车/F9：下一句 · 退格：撤销上一句 · 第 1 / 3 句 · 01:01.25 / 03:35.50"));
    s.f.prefs.keyLatency = -20;
    s.win().frameTick();
    QVERIFY(text(s.win(), "LblStatus").endsWith(QStringLiteral(" · 按键延迟补偿：-20毫秒")));
    // Keys chosen in 选项设置 show at the next refresh; an action left without keys is left out.
    Timing::HotKeys chosen = Timing::HotKeys::defaults();
    // The status line puts the keys of Next and Start together under 下一句, Next's first and Start's
    // J last. Undo is given an empty list, which setKeys() accepts, and its part of the text
    // disappears.
    QVERIFY(chosen.setKeys(Timing::StampAction::Start, {QStringLiteral("J")}));
    QVERIFY(chosen.setKeys(Timing::StampAction::Next, {QStringLiteral("N"), QStringLiteral("Ctrl+Return")}));
    QVERIFY(chosen.setKeys(Timing::StampAction::Undo, {}));
    s.f.keys.setHotKeys(chosen);
    s.win().frameTick();
    QVERIFY2(text(s.win(), "LblStatus").startsWith(QStringLiteral("N/Ctrl+回车/J：下一句 · 第 1 / 3 句 · ")),
             qPrintable(text(s.win(), "LblStatus")));
}

void TstFrmLrc_2::chosenKeysForTheOtherActions_data() {
    QTest::addColumn<QString>("key");  // as chosen in 选项设置
    QTest::addColumn<int>("action");   // Timing::StampAction
    QTest::addColumn<double>("rate");  // the player's rate before
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("stamped");
    using A = Timing::StampAction;
    // The stamps are at 3 and 8 s and the song is at 10 s. Five seconds back is 5 s, which drops
    // the stamp at 8 and leaves one; five seconds forward is 15 s and leaves both.
    QTest::newRow("快退 drops the stamps it passes")
        << "Ctrl+Left" << int(A::SeekBack) << 1.0 << QStringList{"seek 5"} << 1;
    QTest::newRow("快进 keeps them") << "Ctrl+Right" << int(A::SeekForward) << 1.0 << QStringList{"seek 15"}
                                     << 2;
    QTest::newRow("a chosen key for 快进")
        << "K" << int(A::SeekForward) << 1.0 << QStringList{"seek 15"} << 2;
    // The speed moves along steps: 1 goes down to 0.8, and 2 goes up to 4, which is the top, so no
    // call is made from there. From 0.7, between two steps, slower goes to the next one below,
    // 0.6.
    QTest::newRow("减速") << "Ctrl+Down" << int(A::SpeedDown) << 1.0 << QStringList{"rate 0.8"} << 2;
    QTest::newRow("加速") << "Ctrl+Up" << int(A::SpeedUp) << 2.0 << QStringList{"rate 4"} << 2;
    QTest::newRow("加速 at the top does nothing")
        << "Ctrl+Up" << int(A::SpeedUp) << 4.0 << QStringList{} << 2;
    QTest::newRow("减速 from between two speeds")
        << "Ctrl+Down" << int(A::SpeedDown) << 0.7 << QStringList{"rate 0.6"} << 2;
    // The test clicks CmdUndo first, which leaves one stamp. The key brings the other back, so two
    // are expected and the player is not touched.
    QTest::newRow("重做 after 撤销") << "Ctrl+Y" << int(A::Redo) << 1.0 << QStringList{} << 2;
}

void TstFrmLrc_2::chosenKeysForTheOtherActions() {
    QFETCH(QString, key);
    QFETCH(int, action);
    QFETCH(double, rate);
    QFETCH(QStringList, calls);
    QFETCH(int, stamped);
    Step2 s({"a", "b", "c"});
    Timing::HotKeys chosen = Timing::HotKeys::defaults();
    QVERIFY(chosen.setKeys(Timing::StampAction(action), {key}));
    s.f.keys.setHotKeys(chosen);
    s.start();
    s.stampAt(3);
    s.stampAt(8);
    if (Timing::StampAction(action) == Timing::StampAction::Redo) click(s.win(), "CmdUndo");
    s.player()->setRate(rate);
    s.player()->setPosition(10);
    s.win().frameTick();
    // Cleared after the rate and position are set, so that just what the key caused is compared.
    s.player()->clearCalls();
    const QKeySequence sequence(key);
    QTest::keyClick(s.cmd("CmdFont"), Qt::Key(sequence[0].key()), sequence[0].keyboardModifiers());
    QCOMPARE(s.player()->calls(), calls);
    QCOMPARE(s.win().session().stampedCount(), stamped);
    // Every key the window takes is named in the status line's tooltip.
    QVERIFY2(child<QLabel>(s.win(), "LblStatus")
                 ->toolTip()
                 .contains(Timing::stampActionCaption(Timing::StampAction(action))),
             qPrintable(child<QLabel>(s.win(), "LblStatus")->toolTip()));
}

void TstFrmLrc_2::pressOnTheEndMarkerCompletes() {
    Step2 s({"a", "b"});
    s.start();
    s.stampAt(1);
    s.stampAt(2);
    // Both lines are stamped, so (结束) is next. Another press there ends the work: it stops the
    // song and reports completion without adding a third stamp. After that 下一步 can be pressed,
    // while stamping, playing and seeking are disabled.
    QCOMPARE(s.view(), (QStringList{"a", "b", "(结束)"}));
    s.f.dialogs.answerMessage();
    s.player()->clearCalls();
    click(s.win(), "CmdAdd");
    QCOMPARE(s.f.dialogs.messages(), QStringList{"LRC歌词文件同步制作完成，请进入下一步"});
    QCOMPARE(s.f.dialogs.prompts().last().icon, DialogService::Icon::Information);
    QCOMPARE(s.player()->calls(), QStringList{"stop"});
    QCOMPARE(s.win().session().stampedCount(), 2);  // the marker gets no time
    for (const char* name : {"CmdAdd", "CmdStart", "CmdPause", "CmdStop", "CmdForward", "CmdBackward"})
        QVERIFY2(!s.cmd(name)->isEnabled(), name);
    for (const char* name : {"CmdNext", "CmdFont", "CmdLrcAdd", "CmdLrcDel"})
        QVERIFY2(s.cmd(name)->isEnabled(), name);
}

void TstFrmLrc_2::backward_data() {
    QTest::addColumn<double>("position");  // before 快退5s
    QTest::addColumn<int>("kept");
    QTest::addColumn<QStringList>("view");
    // Stamps at 1.00, 3.00 and 6.50 s.
    QTest::newRow("before every stamp") << 5.5 << 0 << QStringList{"", "", "a"};
    // 8.0 - 5 is 3.0, exactly the stamp of b. A line stamped at the target itself is dropped, so 1
    // is kept. 11.0 goes to 6.0, before c's 6.50, and keeps two; 20.0 goes to 15.0 and keeps all
    // three.
    QTest::newRow("equal drops that line") << 8.0 << 1 << QStringList{"", "a", "b"};
    QTest::newRow("keeps earlier") << 11.0 << 2 << QStringList{"a", "b", "c"};
    QTest::newRow("after all") << 20.0 << 3 << QStringList{"b", "c", "d"};
}

void TstFrmLrc_2::backward() {
    QFETCH(double, position);
    QFETCH(int, kept);
    Step2 s({"a", "b", "c", "d"});
    s.start();
    s.stampAt(1);
    s.stampAt(3);
    s.stampAt(6.5);
    s.player()->setPosition(position);
    s.player()->clearCalls();
    click(s.win(), "CmdBackward");
    // The seek is counted from the player's present position, which has changed since the last
    // tick. Stamps are dropped from the end and leave no gaps, so the number kept is also the
    // current line.
    QCOMPARE(s.player()->calls(), QStringList{"seek " + QString::number(position - 5)});
    QCOMPARE(s.win().session().stampedCount(), kept);
    QCOMPARE(s.win().session().currentLine(), kept);
    QTEST(s.view(), "view");
    // Stamping goes on after the last line kept, and the file follows.
    s.stampAt(position - 4);
    QCOMPARE(s.win().session().stampedCount(), kept + 1);
    // Four journal lines make a stamp: with one kept and one new the file has 8, so the dropped
    // stamps are gone from the disk as well.
    QCOMPARE(MakeFiles::readOwnFile(s.f.folder.filePath("makelrc2.tmp")).lines.size(), 4 * (kept + 1));
    // 快进5s keeps the stamps.
    click(s.win(), "CmdForward");
    QCOMPARE(s.win().session().stampedCount(), kept + 1);
}

void TstFrmLrc_2::insertAndDelete() {
    Step2 s({"a", "b"});
    s.start();
    s.stampAt(1);
    s.player()->clearCalls();
    // The marker for an empty line is matched without regard to case. The new line goes in after
    // a, the current line, and before b, which had been next.
    s.f.dialogs.answerInput(QStringLiteral("<bR>"));
    click(s.win(), "CmdLrcAdd");
    QCOMPARE(s.player()->calls(), QStringList{"pause"});  // paused first while playing
    QCOMPARE(s.f.dialogs.prompts().last().text,
             QStringLiteral("请输入要在当前行后添加的歌词\n如需添加空行请输入“<BR>”"));
    QCOMPARE(s.f.dialogs.prompts().last().title, QStringLiteral("请输入歌词"));
    QCOMPARE(s.win().session().table().lines(), (QStringList{"a", "", "b"}));
    QCOMPARE(s.view(), (QStringList{"", "a", ""}));
    s.f.dialogs.answerInput({});  // a cancel inserts nothing
    click(s.win(), "CmdLrcAdd");
    QCOMPARE(s.win().session().lineTotal(), 3);

    s.f.dialogs.answerMessage(DialogService::No);
    click(s.win(), "CmdLrcDel");
    QCOMPARE(s.f.dialogs.prompts().last().text, QStringLiteral("确定要删除下一行歌词？\n"));
    QCOMPARE(s.win().session().lineTotal(), 3);
    s.f.dialogs.answerMessage(DialogService::Yes);
    click(s.win(), "CmdLrcDel");
    QCOMPARE(s.win().session().table().lines(), (QStringList{"a", "b"}));
    QCOMPARE(s.view(), (QStringList{"", "a", "b"}));
    // A resumed Step 2 finds the list as edited.
    QCOMPARE(readBytes(s.f.folder.filePath("makelrc.sav")), crlf({"a", "b"}));
    // Stamping b makes the last line the current one, so there is no line below it. The window
    // then gives a message and leaves the list alone.
    s.stampAt(2);
    // The current line is the last one: nothing to delete.
    s.f.dialogs.answerMessage();
    click(s.win(), "CmdLrcDel");
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("无法删除下一行歌词"));
    QCOMPARE(s.win().session().lineTotal(), 2);
}

void TstFrmLrc_2::fontAppliesToTheThreeLines() {
    Step2 s({"a"});
    s.f.dialogs.answerFont(DialogService::Font{QStringLiteral("黑体"), 24, true, true});
    click(s.win(), "CmdFont");
    const ScriptedDialogs::Prompt& p = s.f.dialogs.prompts().first();
    QCOMPARE(p.kind, ScriptedDialogs::Kind::Font);
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        const QFont font = child<QLabel>(s.win(), name)->font();
        QCOMPARE(font.family(), QStringLiteral("黑体"));
        QCOMPARE(font.pointSizeF(), 24.0);
        QVERIFY(font.bold() && font.italic());
    }
}

void TstFrmLrc_2::closeQuestion_data() {
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("answer");
    QTest::newRow("playing, no") << true << int(DialogService::No);
    QTest::newRow("stopped, no") << false << int(DialogService::No);
    QTest::newRow("playing, yes") << true << int(DialogService::Yes);
}

void TstFrmLrc_2::closeQuestion() {
    QFETCH(bool, playing);
    QFETCH(int, answer);
    Step2 s({"a", "b"});
    s.openSong();
    if (playing) click(s.win(), "CmdStart");
    s.player()->clearCalls();
    s.f.dialogs.answerMessage(answer);
    s.win().close();
    QCOMPARE(s.f.dialogs.messages(), QStringList{"现在退出将丢失所有歌词同步信息，\n您确定要退出么？"});
    QCOMPARE(s.f.dialogs.prompts().last().buttons, DialogService::Buttons::YesNo);
    QCOMPARE(s.w->closed(), answer == DialogService::Yes);
    // The song is paused while the question is up. After No it goes on if it had been playing; a
    // song that was not playing gets no play call.
    if (answer == DialogService::No)
        QCOMPARE(s.player()->calls(), playing ? (QStringList{"pause", "play"}) : QStringList{"pause"});
}

void TstFrmLrc_2::onlyEmptyLinesReachNothingStamped() {
    // Blank lines at the start are dropped, so nothing is left and the end marker is next at once.
    // The first press therefore completes the work with no stamp, and 下一步 gives a message and
    // closes the window without opening Step 3.
    Step2 s({"", "", ""});
    QCOMPARE(s.view(), (QStringList{"", "", "(结束)"}));
    s.start();
    s.f.dialogs.answerMessage();
    s.stampAt(1);
    QVERIFY(s.cmd("CmdNext")->isEnabled());
    s.f.dialogs.answerMessage();
    click(s.win(), "CmdNext");
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("您还未同步任何歌词！"));
    QVERIFY(s.w->closed());
    QVERIFY(!openWindow<FrmLrc_3>());
}

void TstFrmLrc_2::nextOpensStep3() {
    // Filled by the callback passed to the window, which receives the new step and has to show it
    // itself. The list is declared before the window, so the reference the callback holds stays
    // valid for the window's whole life.
    QList<QWidget*> opened;
    WindowFixture f;
    f.dialogs.answerOpenFile(f.write("s.mp3", "x"));
    Window<FrmLrc_2> w(
        new FrmLrc_2(f.services, journal(f.folder, MakeWizard::LrcTyping), {"a"}, [&opened](QWidget* step) {
            opened << step;
            step->show();
        }));
    click(*w, "CmdOpenMedia");
    click(*w, "CmdStart");
    f.media.last()->setPosition(2);
    w->frameTick();
    click(*w, "CmdAdd");
    f.dialogs.answerMessage();
    click(*w, "CmdAdd");
    click(*w, "CmdNext");  // no question: the work is complete
    QVERIFY(w.closed());
    QCOMPARE(opened.size(), 1);
    // opened holds a bare pointer, so the test takes ownership of Step 3 here. A window of another
    // class would give null and fail the next check.
    std::unique_ptr<FrmLrc_3> step3(qobject_cast<FrmLrc_3*>(opened.first()));
    QVERIFY(step3);
    QCOMPARE(step3->lines(), (QList<StampedLine>{{{0, 2, 0}, "a"}}));
    // The stamps stay on the disk until Step 3 has written the LRC.
    QVERIFY(QFile::exists(f.folder.filePath("makelrc2.tmp")));
}

void TstFrmLrc_2::nextRewritesAStaleStampJournal_data() {
    QTest::addColumn<bool>("diskBack");  // the disk takes the journal again before 下一步
    QTest::newRow("disk back") << true;
    QTest::newRow("still refused") << false;
}

// A stamp the journal could not take is written by 下一步 before Step 3 may start from it; while
// the disk still refuses, the window stays with every stamp.
void TstFrmLrc_2::nextRewritesAStaleStampJournal() {
    QFETCH(bool, diskBack);
    Step2 s({"a", "b"});
    const QString stamps = s.f.folder.filePath("makelrc2.tmp");
    s.start();
    s.stampAt(1);
    // The first stamp created the journal, so remove() succeeds; the folder put in its place then
    // makes the write of the second stamp fail. That stamp stays in the session, which is what 下一步
    // can write from later.
    QVERIFY(QFile::remove(stamps));
    QVERIFY(QDir().mkpath(stamps));  // a folder where the journal goes: writing it fails
    s.f.dialogs.answerMessage();
    s.stampAt(2);
    QCOMPARE(s.f.dialogs.messages(), QStringList{"磁盘读取/写入错误!"});
    // This answers the completion message: the press on the end marker adds no stamp and brings no
    // further disk error.
    s.f.dialogs.answerMessage();
    s.stampAt(3);  // the end marker
    QVERIFY(s.cmd("CmdNext")->isEnabled());
    if (diskBack) QVERIFY(QDir(stamps).removeRecursively());
    if (!diskBack) s.f.dialogs.answerMessage();
    click(s.win(), "CmdNext");
    if (!diskBack) {
        QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("磁盘读取/写入错误!"));
        QVERIFY(!s.w->closed());
        QVERIFY(!openWindow<FrmLrc_3>());
        return;
    }
    QVERIFY(s.w->closed());
    std::unique_ptr<FrmLrc_3> step3(openWindow<FrmLrc_3>());
    QVERIFY(step3);
    // Both stamps are in the file, although the second could not be written when it was made: 下一步
    // wrote the whole journal again.
    QCOMPARE(readBytes(stamps), crlf({"0", "1", "0", "a", "0", "2", "0", "b"}));
}

QTEST_MAIN(TstFrmLrc_2)
#include "tst_frmlrc_2.moc"
