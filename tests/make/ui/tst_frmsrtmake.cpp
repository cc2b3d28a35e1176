/*
 * Drives the second and third windows of the SRT listening wizard with fake players, keys and
 * dialogs, and checks both what the windows show and what lands on the disk. A typical test sets
 * the player's position, marks a span with F9 and F10, types the text and finishes with Enter; the
 * finished block then goes to the work file, whose text is compared. Dialog answers are queued
 * before the action that opens the dialog and are used up in that order. Step 3 gets its blocks
 * from Step 2 through the opener, or straight from the test. Tests build their own fixtures and
 * share no state.
 */
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "make/makefiles.h"
#include "make/srtlisten.h"
#include "make/ui/frmsrtmake_2.h"
#include "make/ui/frmsrtmake_3.h"
#include "srtmakefixture.h"
#include "uikit/timing/frameticker.h"

using namespace SrtTest;
using Key = KeyState::Key;

namespace {

const QString kGiveUp = QStringLiteral("您确认要放弃制作字幕么？");

// Players that cannot load anything.
struct NothingLoads : FakeMediaPlayerFactory {
    // The failure is set before the player is handed out, so the first load already meets it. The
    // cast is unchecked and relies on the base factory building a FakeMediaPlayer.
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override {
        auto player = FakeMediaPlayerFactory::create(mode, parent);
        static_cast<FakeMediaPlayer*>(player.get())->setLoadFailure(QStringLiteral("cannot open"));
        return player;
    }
};

// Players whose loads wait until the test delivers them.
struct HeldLoads : FakeMediaPlayerFactory {
    // Holding must be switched on before the window gets the player, or the load would be over
    // before a test could look at the waiting state. deliverLoad() ends the wait.
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override {
        auto player = FakeMediaPlayerFactory::create(mode, parent);
        static_cast<FakeMediaPlayer*>(player.get())->setHoldLoads(true);
        return player;
    }
};

// Keeps one Step 2 window with its player, and the Step 3 window that it opens. step3 is a
// QPointer: it owns nothing and turns null once the window is deleted, so a test that reaches Step
// 3 has to take the window over itself.
struct ListenFixture : TimingWindow<FrmSrtMake_2> {
    QPointer<QWidget> step3;

    // Set before a window exists, so the player made for it already has this length. In the clocks
    // of the tests, 95.5 s reads 00:01:35.500.
    ListenFixture() { f.media.setDuration(95.5); }
    // Takes over a window that is already built, by openNew() or by resume(). The player is looked
    // up afterwards, because it is made along with the window.
    void open(FrmSrtMake_2* w) {
        window = std::make_unique<Window<FrmSrtMake_2>>(w);
        player = f.media.last();
    }
    void openNew(const QString& media = QStringLiteral("/影片/第一集.mkv")) {
        open(new FrmSrtMake_2(f.services, MakeUi::journal(f.folder, MakeWizard::SrtListen), media, opener()));
    }
    // The callback keeps a pointer to this fixture, so the fixture must stay alive and in place
    // for as long as the window may call it.
    StepOpener opener() {
        return [this](QWidget* next) {
            step3 = next;
            next->show();
        };
    }
    QString box(const char* name) { return edit(w(), name)->text(); }
    QPlainTextEdit* lyric() { return child<QPlainTextEdit>(w(), "TxtLyric"); }
    // The cursor goes to the end first, so several calls add up to one text. The text is inserted
    // without key events; Enter and Ctrl+Enter have to go through key() to reach the window's key
    // handling.
    void type(const QString& text) {
        lyric()->moveCursor(QTextCursor::End);
        lyric()->insertPlainText(text);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(lyric(), Qt::Key(k), mods);
    }
    // A span marked with F9 at start and F10 at end.
    void mark(double start, double end) {
        // The position comes before the key, since a mark takes the time that holds when the key
        // is seen.
        at(start);
        press(Key::F9);
        at(end);
        press(Key::F10);
    }
    // One subtitle from start to end, typed and finished with Enter.
    void subtitle(double start, double end, const QString& text) {
        // Both marks must be there before Enter: without an end mark Enter writes nothing, as
        // enterBeforeEndWritesNothing() shows.
        mark(start, end);
        type(text);
        key(Qt::Key_Return);
    }
    QString work() { return QString::fromUtf8(readBytes(f.folder.filePath(MakeFiles::kSrtWork))); }
};

}  // namespace

// QTest runs the private slots in the order of their declaration. A slot with the suffix _data
// fills the table for the slot of the same name, which then runs once for each row.
class TstFrmSrtMake : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void loadsMediaAndEmptyWorkFile();
    void mediaLoadsWithoutWaiting_data();
    void mediaLoadsWithoutWaiting();
    void wholePathWritesSrt();
    void finishGoesOnFromEndAndRepeats();
    void endAtMediaEndTakesDuration();
    void eachF9PressMarksTheStartAgain();
    void enterBeforeEndWritesNothing();
    void statusLine_data();
    void statusLine();
    void undoTakesBackTheLastMark();
    void undoKeepsTheBlockWhenTheDiskRefuses();
    void backspaceUndoesOutsideTheSubtitleBox_data();
    void backspaceUndoesOutsideTheSubtitleBox();
    void videoShowsTheSpanAsTyped();
    void nudges_data();
    void nudges();
    void speeds();
    void resumeContinuesNumbering();
    void resumeRefusals_data();
    void resumeRefusals();
    void resumeFindsMovedMedia();
    void saveProgressCancelledWritesNothing();
    void step3Refusals();
    void step3OpensTheBlocksInTheEditor();
    void closingAsks();
};

void TstFrmSrtMake::loadsMediaAndEmptyWorkFile() {
    ListenFixture s;
    // Leftovers from earlier work are put there before the window opens. A new start has to empty
    // the file, not add to it, or the old text would stand before block 1.
    s.f.write(MakeFiles::kSrtWork, "old blocks");
    s.openNew();
    QCOMPARE(s.w().windowTitle(), QStringLiteral("SRT边听边做 - Step 2 - Tonvelle"));
    QCOMPARE(s.player->mode(), MediaPlayer::Mode::Visible);
    // The stop after the open leaves the media loaded but not playing. The resumed session in
    // resumeContinuesNumbering() gets a pause and a seek in its place.
    QCOMPARE(s.player->calls(),
             QStringList({QStringLiteral("open /影片/第一集.mkv"), QStringLiteral("stop")}));
    QVERIFY(QFile::exists(s.f.folder.filePath(MakeFiles::kSrtWork)));
    QCOMPARE(s.work(), QString());
    QVERIFY(!FrameTicker::find(&s.w())->isRunning());  // nothing runs while the media waits
    QVERIFY(!s.w().session().endMarked());
    QVERIFY(timer(s.w(), "Timer_Hotkey")->isActive());
    QVERIFY(!child<QPushButton>(s.w(), "CmdLyricOK")->isEnabled());
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:00.000"));
    QCOMPARE(text(s.w(), "LblTime"), QStringLiteral("00:00:00.000"));
}

void TstFrmSrtMake::mediaLoadsWithoutWaiting_data() {
    QTest::addColumn<bool>("plays");
    QTest::newRow("plays") << true;
    QTest::newRow("cannot be played, no other chosen") << false;
}

void TstFrmSrtMake::mediaLoadsWithoutWaiting() {
    QFETCH(bool, plays);
    // Built by hand, not with ListenFixture, because the load has to stay pending until
    // deliverLoad().
    WindowFixtureOf<HeldLoads> f;
    const QString media = QStringLiteral("/影片/第一集.mkv");
    Window<FrmSrtMake_2> w(
        new FrmSrtMake_2(f.services, MakeUi::journal(f.folder, MakeWizard::SrtListen), media));
    FakeMediaPlayer* player = f.media.last();
    // Up at once; the marks wait for the video.
    QVERIFY(text(*w, "LblStatus").contains(QStringLiteral("正在载入…")));
    QVERIFY(!child<QPushButton>(*w, "CmdStart")->isEnabled());
    // A usable position and an F9 press while the load is pending: if the mark were taken, the
    // start box would show 00:00:04.000 and not zero.
    player->setPosition(4);
    f.clock.advance(0.001);
    f.keys.tap(Key::F9);
    w->timerHotkeyTick();
    QCOMPARE(edit(*w, "TxtStart")->text(), QStringLiteral("00:00:00.000"));

    if (!plays) {
        // The failure and both answers must be in place before deliverLoad(), because the dialogs
        // open while that call runs. The message comes first, then the file dialog, whose empty
        // path stands for Cancel.
        player->setLoadFailure(QStringLiteral("cannot open"));
        f.dialogs.answerMessage();     // 非法视频/音频文件!
        f.dialogs.answerOpenFile({});  // where is it now? cancelled
    }
    player->deliverLoad();
    QVERIFY(f.dialogs.allAnswered());
    if (plays) {
        QVERIFY(!text(*w, "LblStatus").contains(QStringLiteral("正在载入…")));
        QVERIFY(child<QPushButton>(*w, "CmdStart")->isEnabled());
        // The media path is noted down only once the load has succeeded, as one line with CR LF.
        // In the failing row the file must not exist at all.
        QCOMPARE(readBytes(f.folder.filePath(QStringLiteral("srtmake.media"))), MakeUi::crlf({media}));
        return;
    }
    // Given up: the window goes without a question, and the (empty) work file stays.
    QCOMPARE(f.dialogs.messages(), QStringList{kBadMediaFile});
    // The macro keeps the event loop going while it waits, so the window may also close some time
    // after deliverLoad() has returned.
    QTRY_VERIFY(w.closed());
    QVERIFY(QFile::exists(f.folder.filePath(MakeFiles::kSrtWork)));
    QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("srtmake.media"))));
}

// Follows two subtitles from the first mark to the saved SRT file: Step 2 writes the blocks to the
// work file, CmdNext hands them to Step 3, and CmdFinish saves them and removes the journals.
void TstFrmSrtMake::wholePathWritesSrt() {
    ListenFixture s;
    s.openNew();
    s.at(10);
    s.press(Key::F9);
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:10.000"));
    s.at(12.5);
    s.press(Key::F10);
    QCOMPARE(s.box("TxtEnd"), QStringLiteral("00:00:12.500"));
    QVERIFY(child<QPushButton>(s.w(), "CmdLyricOK")->isEnabled());
    QVERIFY(!child<QPushButton>(s.w(), "CmdStart")->isEnabled());
    // With the end marked, the session counts as repeating; frameTick() then jumps back whenever
    // the position passes the end.
    QVERIFY(s.w().session().endMarked());  // the span repeats
    // Two lines: Ctrl+Enter breaks the line, Enter finishes.
    s.type(QStringLiteral("第一行"));
    s.key(Qt::Key_Return, Qt::ControlModifier);
    s.type(QStringLiteral("第二行"));
    // This is the Enter of the number pad, a different key code from the Qt::Key_Return used
    // elsewhere; both have to finish the subtitle.
    s.key(Qt::Key_Enter);
    // A block is its number, the times with a comma before the milliseconds, the text lines and a
    // blank line, each ended by CR LF.
    QCOMPARE(s.work(), QStringLiteral("1\r\n00:00:10,000 --> 00:00:12,500\r\n第一行\r\n第二行\r\n\r\n"));
    QCOMPARE(s.lyric()->toPlainText(), QString());

    // A cancelled subtitle in between leaves no gap.
    s.at(20);
    click(s.w(), "CmdStart");
    s.at(21);
    click(s.w(), "CmdEnd");
    click(s.w(), "CmdCancel");
    // The number counts finished blocks. The cancelled span was never one, so it stays at 1 and
    // the next subtitle is written as number 2.
    QCOMPARE(s.w().session().blockNumber(), 1);
    QVERIFY(child<QPushButton>(s.w(), "CmdEnd")->isEnabled());
    // The fixture's 95.5 s would be too short for the next end mark: 3725.25 s is 1 h 2 min 5.25
    // s, written as 01:02:05,250.
    s.player->setDuration(4000);  // the media clock never runs past the media's end
    s.subtitle(22, 3725.25, QStringLiteral("第二句，好"));
    QCOMPARE(s.work(), QStringLiteral("1\r\n00:00:10,000 --> 00:00:12,500\r\n第一行\r\n第二行\r\n\r\n"
                                      "2\r\n00:00:22,000 --> 01:02:05,250\r\n第二句，好\r\n\r\n"));

    s.f.dialogs.answerMessage(DialogService::Yes);
    click(s.w(), "CmdNext");
    QCOMPARE(s.f.dialogs.prompts().last().icon, DialogService::Icon::Question);
    // Step 2 is gone by now and the opener has put Step 3 into step3. From here on the test must
    // hold that window itself, which owner does.
    QVERIFY(s.window->closed());
    QVERIFY(s.step3);
    auto* step3 = qobject_cast<FrmSrtMake_3*>(s.step3.data());
    QVERIFY(step3);
    Window<FrmSrtMake_3> owner(step3);
    QCOMPARE(step3->windowTitle(), QStringLiteral("SRT边听边做 - Step 3 - Tonvelle"));
    const QString out = s.f.path(QStringLiteral("字幕.srt"));
    s.f.dialogs.answerSaveFile(out);
    click(*step3, "CmdBrowse");
    QCOMPARE(edit(*step3, "TxtFile")->text(), out);
    // The cursor stands one character before the end of the path, not behind it.
    QCOMPARE(edit(*step3, "TxtFile")->cursorPosition(), int(out.size()) - 1);
    s.f.dialogs.answerMessage();
    click(*step3, "CmdFinish");
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("保存成功！"));
    // The saved file must equal the work file that was checked above, so the blocks pass through
    // Step 3 unchanged.
    QCOMPARE(QString::fromUtf8(readBytes(out)),
             QStringLiteral("1\r\n00:00:10,000 --> 00:00:12,500\r\n第一行\r\n第二行\r\n\r\n"
                            "2\r\n00:00:22,000 --> 01:02:05,250\r\n第二句，好\r\n\r\n"));
    // The SRT is on the disk: the journals go.
    QVERIFY(!QFile::exists(s.f.folder.filePath(MakeFiles::kSrtWork)));
    QVERIFY(!QFile::exists(s.f.folder.filePath(QStringLiteral("srtmake.media"))));
    QVERIFY(owner.closed());
    QVERIFY(s.f.dialogs.allAnswered());
}

// Checks the repeat at both sides of the end mark, then what finishing a subtitle sets up for the
// next one.
void TstFrmSrtMake::finishGoesOnFromEndAndRepeats() {
    ListenFixture s;
    s.openNew();
    s.at(25);
    s.press(Key::F9);
    s.at(30);
    s.press(Key::F10);
    // The span repeats while the text is typed.
    s.player->setPosition(30.2);
    s.w().frameTick();
    // 30.2 is past the end at 30, so the tick jumps back to the start at 25. At 29.9 the span is
    // still running and the tick must leave the player alone.
    QCOMPARE(lastSeek(*s.player), 25.0);
    s.player->setPosition(29.9);
    s.player->clearCalls();
    s.w().frameTick();
    QVERIFY(s.player->calls().isEmpty());

    s.type(QStringLiteral("字"));
    click(s.w(), "CmdLyricOK");
    // The next span starts where the last one ended, so a subtitle that follows directly needs no
    // F9. The end box goes back to zero because the new span has no end yet.
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:30.000"));
    QCOMPARE(s.box("TxtEnd"), QStringLiteral("00:00:00.000"));
    QCOMPARE(s.w().session().span().start, 30.0);
    // Playback goes back two seconds before the new start, 30 - 2 = 28, so that the user hears the
    // lead-in.
    QCOMPARE(lastSeek(*s.player), 28.0);
    QVERIFY(!s.w().session().endMarked());
    QVERIFY(child<QPushButton>(s.w(), "CmdStart")->isEnabled());
}

void TstFrmSrtMake::endAtMediaEndTakesDuration() {
    ListenFixture s;
    s.openNew();
    s.at(90);
    s.press(Key::F9);
    s.at(0);  // played to the end
    s.press(Key::F10);
    // The position reads 0 although the start is at 90. Taken as it is, that would put the end
    // before the start, so the media's length of 95.5 s is used.
    QCOMPARE(s.box("TxtEnd"), QStringLiteral("00:01:35.500"));
    QCOMPARE(s.w().session().span().end, 95.5);
}

void TstFrmSrtMake::eachF9PressMarksTheStartAgain() {
    ListenFixture s;
    s.openNew();
    s.at(1);
    s.press(Key::F9);
    // A key held down is one press: the next tick marks nothing new.
    s.at(1.25);
    s.w().timerHotkeyTick();
    // The position has moved to 1.25, but without a new press the start must stay at 1. Only the
    // second press below moves it.
    QCOMPARE(s.w().session().span().start, 1.0);
    s.press(Key::F9);
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:01.250"));
    QCOMPARE(s.w().session().span().start, 1.25);
}

void TstFrmSrtMake::enterBeforeEndWritesNothing() {
    ListenFixture s;
    s.openNew();
    s.at(3);
    s.press(Key::F9);
    s.type(QStringLiteral("早了"));
    s.key(Qt::Key_Return);
    // With no end mark there is no span to write. The work file stays empty, the count stays at 0
    // and the typed text is kept, so the user can still press F10 and then Enter.
    QCOMPARE(s.work(), QString());
    QCOMPARE(s.w().session().blockNumber(), 0);
    // The Enter was swallowed: no line break in the text.
    QCOMPARE(s.lyric()->toPlainText(), QStringLiteral("早了"));
}

void TstFrmSrtMake::statusLine_data() {
    QTest::addColumn<int>("latency");
    QTest::addColumn<QString>("status");
    // The test stands at 65.4255 s, which is 1 min 5.4255 s and rounds to 00:01:05.426. With a
    // latency of 0 the part about the compensation is left out altogether.
    QTest::newRow("no compensation")
        << 0 << "F9：本句开始 · F10：本句结束 · 退格：撤销 · Ctrl+Y：重做 · 00:01:05.426 / 00:01:35.500";
    QTest::newRow("compensated") << 35
                                 << "F9：本句开始 · F10：本句结束 · 退格：撤销 · Ctrl+Y：重做 · 00:01:05.426 "
                                    "/ 00:01:35.500 · 按键延迟补偿：35毫秒";
}

void TstFrmSrtMake::statusLine() {
    QFETCH(int, latency);
    ListenFixture s;
    // Set before the window is opened, so the window has the latency from the start.
    s.f.prefs.keyLatency = latency;
    s.openNew();
    s.at(65.4255);  // shown rounded, like the clock
    QTEST(text(s.w(), "LblStatus"), "status");
    // An empty string means that no problem was found with the captions.
    QCOMPARE(MakeUi::captionProblems(s.w()), QString());
}

// Each finished subtitle puts three steps on the undo list: start mark, end mark and block. Two
// subtitles and an open span make 3 + 3 + 2 = 8 steps. Three are undone one by one, one is redone
// and undone again, and four more go in the loop, which leaves the very first start mark.
void TstFrmSrtMake::undoTakesBackTheLastMark() {
    ListenFixture s;
    s.openNew();
    auto* undo = child<QPushButton>(s.w(), "CmdUndo");
    QVERIFY(!undo->isEnabled());  // nothing to take back yet
    s.subtitle(10, 12.5, QStringLiteral("一"));
    s.subtitle(20, 21.25, QStringLiteral("二"));
    s.at(30);
    s.press(Key::F9);
    s.at(31);
    s.press(Key::F10);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->toolTip(), QStringLiteral("撤销：本句结束 00:00:31.000"));
    // Cleared here so that the check for an empty list near the end covers the undo and redo steps
    // in between.
    s.player->clearCalls();

    // The end mark goes first: the span waits for another end and stops repeating.
    click(s.w(), "CmdUndo");
    // The tooltip names the next step in both directions, on two lines once there is something to
    // redo.
    QCOMPARE(undo->toolTip(), QStringLiteral("撤销：本句开始 00:00:30.000\n重做：本句结束 00:00:31.000"));
    QCOMPARE(s.box("TxtEnd"), QStringLiteral("00:00:00.000"));
    QVERIFY(!child<QPushButton>(s.w(), "CmdLyricOK")->isEnabled());
    QVERIFY(child<QPushButton>(s.w(), "CmdEnd")->isEnabled());
    QVERIFY(!s.w().session().endMarked());
    // Taking back a mark does not touch finished blocks; the count drops only when a block itself
    // is undone.
    QCOMPARE(s.w().session().blockNumber(), 2);

    // Then the start mark, back to where the last block ended.
    click(s.w(), "CmdUndo");
    // 21.25 is the end of block 2, which had become the start of the next span when that block was
    // finished. The undo restores this value, not zero.
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:21.250"));
    // Then the last block, out of the work file at once: its span is marked and repeats again.
    const QString first = QStringLiteral("1\r\n00:00:10,000 --> 00:00:12,500\r\n一\r\n\r\n");
    const QString both = first + QStringLiteral("2\r\n00:00:20,000 --> 00:00:21,250\r\n二\r\n\r\n");
    click(s.w(), "CmdUndo");
    // The work file is rewritten by the undo itself. If only the count went down, the file would
    // still hold block 2 and the next block would repeat its number.
    QCOMPARE(s.work(), first);
    QCOMPARE(s.w().session().blockNumber(), 1);
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:20.000"));
    QCOMPARE(s.box("TxtEnd"), QStringLiteral("00:00:21.250"));
    QVERIFY(child<QPushButton>(s.w(), "CmdLyricOK")->isEnabled());
    QVERIFY(s.w().session().endMarked());  // the span repeats
    // Redo (Ctrl+Y) gives the block back under its number; undo takes it again.
    QTest::keyClick(undo, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(s.work(), both);
    QCOMPARE(s.w().session().blockNumber(), 2);
    click(s.w(), "CmdUndo");
    QCOMPARE(s.work(), first);
    // Its marks, then the first block and its end mark.
    for (int i = 0; i < 4; ++i)
        click(s.w(), "CmdUndo");
    // The four steps were the end and the start of span 2, then block 1, then its end mark. The
    // work file is empty again, and only the start at 10 is still marked.
    QCOMPARE(s.work(), QString());
    QCOMPARE(s.w().session().blockNumber(), 0);
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:10.000"));
    QCOMPARE(s.box("TxtEnd"), QStringLiteral("00:00:00.000"));
    QVERIFY(undo->isEnabled());            // the first start mark is left
    QVERIFY(s.player->calls().isEmpty());  // the media was not moved

    // The block is made again from its start, under its own number.
    s.at(13);
    // No F9 is needed: the start at 10 survived the undo steps, so the new block runs from 10 to
    // 13.
    s.press(Key::F10);
    s.type(QStringLiteral("重来"));
    s.key(Qt::Key_Return);
    QCOMPARE(s.work(), QStringLiteral("1\r\n00:00:10,000 --> 00:00:13,000\r\n重来\r\n\r\n"));
}

void TstFrmSrtMake::undoKeepsTheBlockWhenTheDiskRefuses() {
    ListenFixture s;
    s.openNew();
    s.subtitle(10, 12.5, QStringLiteral("一"));
    const QString work = s.f.folder.filePath(MakeFiles::kSrtWork);
    // A folder where the work file was: nothing can be renamed over it, also as root.
    QVERIFY(QFile::remove(work));
    // The inner folder keeps the outer one from being empty, so removing it as an empty folder
    // would not work either.
    QVERIFY(QDir().mkpath(work + QStringLiteral("/x")));
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdUndo");
    QCOMPARE(s.f.dialogs.messages(), QStringList{kDiskWriteError});
    // When the work file cannot be rewritten, the undo is dropped as a whole: count, start box and
    // undo list stay as they were. Memory and file therefore still agree, and the user can try
    // again.
    QCOMPARE(s.w().session().blockNumber(), 1);
    QCOMPARE(s.box("TxtStart"), QStringLiteral("00:00:12.500"));
    QVERIFY(child<QPushButton>(s.w(), "CmdUndo")->isEnabled());
}

void TstFrmSrtMake::backspaceUndoesOutsideTheSubtitleBox_data() {
    QTest::addColumn<QString>("focus");
    // QTEST reads the column with the type of the value under test, so this has to be qint64 like
    // blockNumber(). A plain int column would not match.
    QTest::addColumn<qint64>("blocks");
    QTest::addColumn<QString>("subtitle");
    // On a button, Backspace takes back the finished block, so the count goes from 1 to 0. The
    // half-typed "ab" for the next subtitle is left as it is.
    QTest::newRow("on 本句开始") << "CmdStart" << qint64(0) << "ab";
    QTest::newRow("on 保存进度") << "CmdSave" << qint64(0) << "ab";
    QTest::newRow("in the start box") << "TxtStart" << qint64(1) << "ab";  // a text box: its own
    // Here the key belongs to the text: it deletes the "b" and the finished block stays.
    QTest::newRow("in the subtitle box") << "TxtLyric" << qint64(1) << "a";
}

void TstFrmSrtMake::backspaceUndoesOutsideTheSubtitleBox() {
    QFETCH(QString, focus);
    ListenFixture s;
    s.openNew();
    s.subtitle(10, 12.5, QStringLiteral("一"));
    // Text for the next subtitle, so each row can tell a deleted character from an undone block.
    s.type(QStringLiteral("ab"));
    auto* target = s.w().findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Backspace);
    QTEST(s.w().session().blockNumber(), "blocks");
    QTEST(s.lyric()->toPlainText(), "subtitle");
}

// The picture shows the text only inside the marked span. The start belongs to the span and the
// end does not: at 0.5 the text is there, at 10 it is gone.
void TstFrmSrtMake::videoShowsTheSpanAsTyped() {
    ListenFixture s;
    s.openNew();
    s.mark(0.5, 10);
    QCOMPARE(s.player->subtitleAt(5), QString());  // marked, nothing typed yet
    s.type(QStringLiteral("第一句"));
    QCOMPARE(s.player->subtitleAt(0.5), QStringLiteral("第一句"));
    QCOMPARE(s.player->subtitleAt(10), QString());
    s.key(Qt::Key_Return, Qt::ControlModifier);
    s.type(QStringLiteral("第二行"));
    QCOMPARE(s.player->subtitleAt(5), QStringLiteral("第一句\n第二行"));
    // A nudge moves what the picture shows with the span.
    click(s.w(), "CmdForward2");
    // The start moved from 0.5 to 1.5, so 1 now lies before the span.
    QCOMPARE(s.player->subtitleAt(1), QString());
    QCOMPARE(s.player->subtitleAt(1.5), QStringLiteral("第一句\n第二行"));
    // Finished: the next span is not marked yet and shows nothing.
    s.key(Qt::Key_Return);
    // Finishing empties the box and sets the next start to 10, so neither the old span at 5 nor
    // the new one at 12 has text to show.
    QCOMPARE(s.player->subtitleAt(5), QString());
    QCOMPARE(s.player->subtitleAt(12), QString());
}

void TstFrmSrtMake::nudges_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<double>("seek");
    // Span 0.5 … 10.
    QTest::newRow("start -1s stops at 0") << "CmdBack1"
                                          << "00:00:00.000"
                                          << "00:00:10.000" << 0.0;
    // After a nudge of the start, playback jumps to the new start itself: 0.5 - 0.1 = 0.4. In the
    // row above, 0.5 - 1 would be negative and is held at 0.
    QTest::newRow("start -0.1s") << "CmdBack2"
                                 << "00:00:00.400"
                                 << "00:00:10.000" << 0.4;
    QTest::newRow("start +0.1s") << "CmdForward1"
                                 << "00:00:00.600"
                                 << "00:00:10.000" << 0.6;
    QTest::newRow("start +1s") << "CmdForward2"
                               << "00:00:01.500"
                               << "00:00:10.000" << 1.5;
    // After a nudge of the end, playback jumps to two seconds before the new end, so the user
    // hears the ending: 10 - 1 = 9, and 9 - 2 = 7.
    QTest::newRow("end -1s") << "CmdBack3"
                             << "00:00:00.500"
                             << "00:00:09.000" << 7.0;
    QTest::newRow("end -0.1s") << "CmdBack4"
                               << "00:00:00.500"
                               << "00:00:09.900" << 7.9;
    QTest::newRow("end +0.1s") << "CmdForward3"
                               << "00:00:00.500"
                               << "00:00:10.100" << 8.1;
    QTest::newRow("end +1s") << "CmdForward4"
                             << "00:00:00.500"
                             << "00:00:11.000" << 9.0;
}

void TstFrmSrtMake::nudges() {
    QFETCH(QString, button);
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    QFETCH(double, seek);
    ListenFixture s;
    s.openNew();
    s.at(0.5);
    s.press(Key::F9);
    s.at(10);
    s.press(Key::F10);
    click(s.w(), button.toLatin1().constData());
    QCOMPARE(s.box("TxtStart"), startText);
    QCOMPARE(s.box("TxtEnd"), endText);
    // QCOMPARE allows doubles a tiny relative difference, which sums such as 10.1 - 2 may need.
    // The row that expects 0 passes only with exactly 0.
    QCOMPARE(lastSeek(*s.player), seek);
}

void TstFrmSrtMake::speeds() {
    ListenFixture s;
    s.openNew();
    const char* names[] = {"CmdSpeed05", "CmdSpeed06", "CmdSpeed08", "CmdSpeed1", "CmdSpeed2", "CmdSpeed4"};
    // Paired with the names above by index, so both arrays must keep the same order and length.
    const double rates[] = {0.5, 0.6, 0.8, 1, 2, 4};
    for (int i = 0; i < 6; ++i) {
        click(s.w(), names[i]);
        QCOMPARE(s.player->rate(), rates[i]);
    }
}

// Saves a session with two subtitles, goes on working in it, closes it and resumes from the
// progress file. The path with a space and a comma shows that it is stored as one whole line.
void TstFrmSrtMake::resumeContinuesNumbering() {
    ListenFixture s;
    s.openNew(QStringLiteral("/片, 逗号/a.mkv"));
    s.subtitle(1, 2, QStringLiteral("一"));
    s.subtitle(3, 4.25, QStringLiteral("二"));
    s.player->setPosition(6.5);
    const QString progress = s.f.path(QStringLiteral("进度.hb"));
    s.f.dialogs.answerSaveFile(progress);
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdSave");
    // The last prompt is the success message, so the file dialog is the one before it.
    QCOMPARE(s.f.dialogs.prompts().at(s.f.dialogs.prompts().size() - 2).filter,
             QStringLiteral("Tonvelle 进度文件 (*.hb)|*.hb"));
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("进度文件保存成功！"));
    QVERIFY(s.player->calls().contains(QStringLiteral("pause")));
    // The progress file: the output encoding (UTF-8 for a new user), CR LF, the head and then the blocks.
    const QString saved = QString::fromUtf8(readBytes(progress));
    // The text is compared only up to 6.5, the position at the time of saving; the end of the file
    // is checked separately below.
    QVERIFY2(saved.startsWith(QStringLiteral(" 2\r\n/片, 逗号/a.mkv\r\n0\r\n2\r\n6.5")), qPrintable(saved));
    QVERIFY(saved.endsWith(
        QStringLiteral("\r\n\r\n# Subtitle Info\r\n1\r\n00:00:01,000 --> 00:00:02,000\r\n一\r\n\r\n"
                       "2\r\n00:00:03,000 --> 00:00:04,250\r\n二\r\n\r\n")));
    // The work goes on after saving.
    s.subtitle(7, 8, QStringLiteral("三"));
    s.f.dialogs.answerMessage(DialogService::Yes);
    s.w().close();
    QVERIFY(s.window->closed());

    // 读取制作进度 in another session.
    ListenFixture r;
    // Only the progress file is carried into the second session, so what is found there has to
    // come from it.
    QFile::copy(progress, r.f.path(QStringLiteral("进度.hb")));
    QString message;
    FrmSrtMake_2* step2 = FrmSrtMake_2::resume(r.f.services, r.f.path(QStringLiteral("进度.hb")), &message);
    QVERIFY(step2);
    r.open(step2);
    QCOMPARE(message, QStringLiteral("进度读取完成！\n读入的最后一行字幕是：二"));
    QCOMPARE(r.player->url(), QStringLiteral("/片, 逗号/a.mkv"));
    // The first call, the open, is skipped. The player is then paused and moved to the saved
    // position.
    QCOMPARE(r.player->calls().mid(1), QStringList({QStringLiteral("pause"), QStringLiteral("seek 6.5")}));
    // The next span starts at the saved position of 6.5, not at 4.25 where the last block ended.
    QCOMPARE(r.box("TxtStart"), QStringLiteral("00:00:06.500"));
    QCOMPARE(r.w().session().span().start, 6.5);
    r.subtitle(9, 10, QStringLiteral("四"));
    // The subtitle added after saving is not in the progress file, so two blocks come back and the
    // new one gets number 3.
    QCOMPARE(r.work(), QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n一\r\n\r\n"
                                      "2\r\n00:00:03,000 --> 00:00:04,250\r\n二\r\n\r\n"
                                      "3\r\n00:00:09,000 --> 00:00:10,000\r\n四\r\n\r\n"));
    QVERIFY(r.f.dialogs.allAnswered());
}

void TstFrmSrtMake::resumeRefusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("formatError");
    // Kind 1 is refused too, as resume() gives null, but without the message about the format. It
    // is the only row here that expects no dialog.
    QTest::newRow("kind 1 loads quietly")
        << QByteArray(" 1\r\n/a.mp3\r\n0\r\n3\r\n1.5\r\n\r\n# Lyric Info\r\n") << false;
    QTest::newRow("kind 3") << QByteArray(" 3\r\n/a.mkv\r\n0\r\n3\r\n1.5\r\n\r\n# Subtitle Info\r\n") << true;
    QTest::newRow("wrong item 7") << QByteArray(" 2\r\n/a.mkv\r\n0\r\n3\r\n1.5\r\n\r\n# Lyric Info\r\n")
                                  << true;
    QTest::newRow("cut short") << QByteArray(" 2\r\n/a.mkv\r\n0\r\n") << true;
    // The length is given because the data holds zero bytes; without it the text would end at the
    // first one, after 8 of the 16 bytes.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void TstFrmSrtMake::resumeRefusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, formatError);
    ListenFixture s;
    s.f.write(MakeFiles::kSrtWork, "unfinished");
    const QString path = s.f.write(QStringLiteral("p.hb"), bytes);
    if (formatError) s.f.dialogs.answerMessage();
    QString message;
    QVERIFY(!FrmSrtMake_2::resume(s.f.services, path, &message));
    QCOMPARE(s.f.dialogs.messages(),
             formatError ? QStringList{QStringLiteral("进度文件格式错误！")} : QStringList());
    // A refused progress file must not cost the user the unfinished work that was already in the
    // folder.
    QCOMPARE(readBytes(s.f.folder.filePath(MakeFiles::kSrtWork)), QByteArray("unfinished"));
    // Either no player was made, or the one that was made has been deleted again.
    QVERIFY(s.f.media.created().isEmpty() || !s.f.media.last());
}

void TstFrmSrtMake::resumeFindsMovedMedia() {
    WindowFixtureOf<NothingLoads> f;
    const QString path =
        f.write(QStringLiteral("p.hb"), " 2\r\n/gone.mkv\r\n0\r\n7\r\n3\r\n\r\n# Subtitle Info\r\n1\r\n");
    // Not found, the dialog offered, another bad file, then a cancel: back to the main window
    // with nothing touched.
    f.dialogs.answerMessage();
    f.dialogs.answerOpenFile(QStringLiteral("/also/bad.mkv"));
    f.dialogs.answerMessage();
    f.dialogs.answerOpenFile(QString());
    // Passing null for the message is accepted here. The dialogs run inside this call, which is
    // why their four answers are queued beforehand.
    QVERIFY(!FrmSrtMake_2::resume(f.services, path, nullptr));
    // One message for the path in the file and one for the path chosen by the user. The cancel
    // that follows ends the search without a third.
    QCOMPARE(f.dialogs.messages(), QStringList(2, QStringLiteral("非法视频/音频文件!")));
    QCOMPARE(f.dialogs.prompts().at(1).filter, QStringLiteral("所有文件|*.*"));
    // Neither journal is created before some media has loaded, so giving up leaves the folder as
    // it was.
    QVERIFY(!QFile::exists(f.folder.filePath(MakeFiles::kSrtWork)));
    QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("srtmake.media"))));
    QVERIFY(f.dialogs.allAnswered());
}

void TstFrmSrtMake::saveProgressCancelledWritesNothing() {
    ListenFixture s;
    s.openNew();
    // An empty path stands for Cancel. It must lead to no message at all, neither success nor
    // error, and the window stays open.
    s.f.dialogs.answerSaveFile(QString());
    click(s.w(), "CmdSave");
    QCOMPARE(s.f.dialogs.prompts().last().text, QStringLiteral("请选择进度文件保存位置"));
    QCOMPARE(s.f.dialogs.prompts().last().filter, QStringLiteral("Tonvelle 进度文件 (*.hb)|*.hb"));
    QVERIFY(s.f.dialogs.messages().isEmpty());
    QVERIFY(!s.window->closed());
}

void TstFrmSrtMake::step3OpensTheBlocksInTheEditor() {
    WindowFixture f;
    MakeUi::EditorRequests editor;
    // The services keep only a pointer, so the editor must outlive the window. Being declared
    // before w, it is destroyed after it.
    f.services.windows = &editor;
    // The blocks are passed as plain lines, four for each here: number, times, text and a blank
    // line.
    const QStringList blocks{"1", "00:00:01,000 --> 00:00:02,000", "一", "",
                             "2", "00:00:03,000 --> 00:00:04,500", "二", ""};
    std::shared_ptr<MakeJournal> wizard = MakeUi::journal(f.folder, MakeWizard::SrtListen);
    // Step 3 receives no media path of its own; the request to the editor takes it from this
    // journal.
    QVERIFY(wizard->setMedia(QStringLiteral("/影片/第一集.mkv")));
    Window<FrmSrtMake_3> w(new FrmSrtMake_3(f.services, wizard, blocks));
    click(*w, "CmdEditor");
    QCOMPARE(editor.requests.size(), 1);
    QCOMPARE(editor.requests.first().media, QStringLiteral("/影片/第一集.mkv"));
    const QList<Editor::Line>& lines = editor.requests.first().lines;
    QCOMPARE(lines.size(), 2);
    // The times of the second block in milliseconds: 00:00:03,000 is 3000 and 00:00:04,500 is
    // 4500.
    QCOMPARE(Editor::startMs(lines[1]), 3000);
    QCOMPARE(Editor::endMs(lines[1]), 4500);
    QCOMPARE(lines[1].text, QStringLiteral("二"));
    QCOMPARE(MakeUi::captionProblems(*w), QString());
}

// Runs through the refusals on one and the same window. Each must leave it open with its blocks,
// since the last part still saves from it.
void TstFrmSrtMake::step3Refusals() {
    WindowFixture f;
    const QStringList block{"1", "00:00:01,000 --> 00:00:02,000", "一", ""};
    f.write(MakeFiles::kSrtWork, MakeUi::crlf(block));
    Window<FrmSrtMake_3> w(
        new FrmSrtMake_3(f.services, MakeUi::journal(f.folder, MakeWizard::SrtListen), block));
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages().last(), QStringLiteral("请选择SRT文件保存位置！"));
    // An existing file: No keeps it.
    const QString old = f.write(QStringLiteral("旧.srt"), "old");
    edit(*w, "TxtFile")->setText(old);
    f.dialogs.answerMessage(DialogService::No);
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages().last(), QStringLiteral("目标文件已存在，是否覆盖？"));
    // The old bytes are still there, so the question comes before the file is opened for writing.
    QCOMPARE(readBytes(old), QByteArray("old"));
    // A place that cannot be written: said so, the work file stays.
    edit(*w, "TxtFile")->setText(f.path(QStringLiteral("无处/a.srt")));
    // The folder in this path does not exist, so the file cannot be created.
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages().last(), QStringLiteral("SRT文件写入错误！"));
    QVERIFY(QFile::exists(f.folder.filePath(MakeFiles::kSrtWork)));
    QVERIFY(!w.closed());
    // Closing asks.
    f.dialogs.answerMessage(DialogService::No);
    w->close();
    QCOMPARE(f.dialogs.messages().last(),
             QStringLiteral("如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？"));
    QVERIFY(!w.closed());
    // The blocks came in memory: a work file gone behind the window's back loses nothing.
    QFile::remove(f.folder.filePath(MakeFiles::kSrtWork));
    const QString out = f.path(QStringLiteral("新.srt"));
    edit(*w, "TxtFile")->setText(out);
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages().last(), QStringLiteral("保存成功！"));
    // The work file is gone, yet the block is complete, because it is written from the list given
    // to the constructor.
    QCOMPARE(QString::fromUtf8(readBytes(out)),
             QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n一\r\n\r\n"));
    QVERIFY(w.closed());
    QVERIFY(f.dialogs.allAnswered());
}

void TstFrmSrtMake::closingAsks() {
    ListenFixture s;
    s.openNew();
    s.f.dialogs.answerMessage(DialogService::No);
    s.w().close();
    // No keeps the window open, so the same question can be asked again and answered with Yes.
    QCOMPARE(s.f.dialogs.messages().last(), kGiveUp);
    QVERIFY(!s.window->closed());
    s.f.dialogs.answerMessage(DialogService::Yes);
    s.w().close();
    QVERIFY(s.window->closed());
}

// The class is declared in a .cpp file, so the output of moc has to be included after it;
// otherwise the code behind Q_OBJECT would not be linked.
QTEST_MAIN(TstFrmSrtMake)
#include "tst_frmsrtmake.moc"
