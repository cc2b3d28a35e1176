/*
 * Drives the listen-and-mark wizard from choosing a media file, through marking line starts and
 * ends, to the saved LRC. Player, dialogs, clock and keys are fakes, so a test sets a position,
 * ticks the window by hand and reads back the calls the player received. In Step 2 a start mark,
 * an end mark and a lyric make one output line, which reaches the journal at once and can be
 * undone. Step 3 takes such lines, puts the tags in front and drops the journals after a
 * successful write. Dialog answers must be queued before the action that asks.
 */
#include <QListWidget>
#include <QTest>
#include <memory>

#include "make/maketime.h"
#include "make/ui/frmlrcmake_1.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmlrcmake_2_lyric.h"
#include "make/ui/frmlrcmake_3.h"
#include "makeuifixture.h"
#include "uikit/timing/frameticker.h"

using namespace MakeUi;

// QTest::addColumn and QFETCH store the value in a QVariant, so the enum must be a known metatype.
// The macro belongs at global scope, ahead of the first use.
Q_DECLARE_METATYPE(MakeKind)

namespace {

// Step 2 with a song already handed over, as Step 1 would leave it. The name has a space and a
// comma, so a path that gets split or quoted on its way to the player or the journal shows up.
struct Step2 {
    WindowFixture f;
    Window<FrmLrcMake_2>* w = nullptr;
    QString song;
    Step2() {
        song = f.write("歌 1,a.mp3", "x");
        w = new Window<FrmLrcMake_2>(
            new FrmLrcMake_2(f.services, journal(f.folder, MakeWizard::LrcListen), song));
    }
    // Runs before f is destroyed, so the window never outlives the services it was built with.
    ~Step2() { delete w; }
    FrmLrcMake_2& win() { return **w; }
    // The player made last, which is the one the Step 2 window asked for. It has to be looked up
    // again after another window has made its own.
    FakeMediaPlayer* player() { return f.media.last(); }
    QPushButton* cmd(const char* name) { return child<QPushButton>(win(), name); }
    // The clock ticks at seconds, then the button is pressed.
    void pressAt(double seconds, const char* button) {
        // The order matters: the position is set first, the tick lets the window see it, and the
        // click then marks that time.
        player()->setPosition(seconds);
        win().frameTick();
        click(win(), button);
    }
    // Finishes the line with Enter, not with CmdLyricOK, so it also works while that button is
    // disabled.
    void enterLyric(const QString& text) {
        edit(win(), "TxtLyric")->setText(text);
        QTest::keyClick(edit(win(), "TxtLyric"), Qt::Key_Return);
    }
};

}  // namespace

class TstFrmLrcMake : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void step1Variants_data();
    void step1Variants();
    void step1BrowsePreviews();
    void step1NextNeedsAFile();
    void step1NextWaitsForTheLoad();
    void step2Loading();
    void musicLine_data();
    void musicLine();
    void endRepeatsTheSpan();
    void finishRestartsAtTheEnd();
    void editedStartIsWritten();
    void pickerFillsTheLyricOnly();
    void statusLine_data();
    void statusLine();
    void undoTakesBackTheLastMark();
    void hotKeysMarkWhateverHasTheFocus_data();
    void hotKeysMarkWhateverHasTheFocus();
    void backspaceUndoesOutsideTheLyricBox_data();
    void backspaceUndoesOutsideTheLyricBox();
    void nextTakesTheJournaledLinesOn();
    void step2CloseQuestion();
    void step3WritesDetailsAndLines_data();
    void step3WritesDetailsAndLines();
    void step3NeedsAFileAndSurvivesAWriteFailure();
};

// One window class serves both kinds; the rows pin what the kind changes, down to the object name.
void TstFrmLrcMake::step1Variants_data() {
    QTest::addColumn<MakeKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("noFile");
    QTest::newRow("LRC") << MakeKind::Lrc << "FrmLrcMake_1"
                         << "LRC边听边做 - Step 1 - Tonvelle"
                         << "请您选择一个音频文件打开"
                         << "音频文件 (*.*)|*.*"
                         << "请您选择一个音频文件！";
    QTest::newRow("SRT") << MakeKind::Srt << "FrmSrtMake_1"
                         << "SRT边听边做 - Step 1 - Tonvelle"
                         << "请您选择一个视频或音频文件打开"
                         << "视频、音频文件 (*.*)|*.*"
                         << "请您选择一个音、视频文件！";
}

void TstFrmLrcMake::step1Variants() {
    // The kind and the two texts used with the dialogs are fetched here; name, caption and tip are
    // read from the table by QTEST itself.
    QFETCH(MakeKind, kind);
    QFETCH(QString, filter);
    QFETCH(QString, noFile);
    WindowFixture f;
    Window<FrmLrcMake_1> w(new FrmLrcMake_1(f.services, kind));
    QTEST(w->objectName(), "name");
    QTEST(w->windowTitle(), "caption");
    QTEST(text(*w, "LblTip"), "tip");
    QVERIFY(text(*w, "LblTip2").startsWith(QStringLiteral("操作说明：")));
    QCOMPARE(f.media.last()->mode(), MediaPlayer::Mode::Visible);
    // The preview has to sit directly in the window, not float as a window of its own.
    QCOMPARE(f.media.last()->widget()->parentWidget(), w.w.data());
    QCOMPARE(captionProblems(*w), QString());
    // No file has been chosen yet, so Next has to complain and keep the window open.
    f.dialogs.answerMessage();
    click(*w, "CmdNext");
    QCOMPARE(f.dialogs.messages(), QStringList{noFile});
    QVERIFY(!w.closed());
    // An empty answer is a cancel; the dialog is opened just to read its filter and its caption.
    f.dialogs.answerOpenFile({});
    click(*w, "CmdBrowse");
    QCOMPARE(f.dialogs.prompts().last().filter, filter);
    QCOMPARE(f.dialogs.prompts().last().text, QStringLiteral("打开"));
}

void TstFrmLrcMake::step1BrowsePreviews() {
    WindowFixture f;
    Window<FrmLrcMake_1> w(new FrmLrcMake_1(f.services, MakeKind::Lrc));
    const QString song = f.write("我的 歌,1.mp3", "x");
    f.dialogs.answerOpenFile(song);
    click(*w, "CmdBrowse");
    QCOMPARE(edit(*w, "TxtFile")->text(), song);
    // The cursor stands one place before the end of the path, not behind its last character.
    QCOMPARE(edit(*w, "TxtFile")->cursorPosition(), song.size() - 1);
    // The old preview is stopped before the new file is opened, and the new one plays without a
    // further click.
    QCOMPARE(f.media.last()->calls(), (QStringList{"stop", "open " + song}));
    QCOMPARE(f.media.last()->state(), MediaPlayer::State::Playing);
    // A cancel changes nothing.
    f.dialogs.answerOpenFile({});
    click(*w, "CmdBrowse");
    QCOMPARE(edit(*w, "TxtFile")->text(), song);
    click(*w, "CmdExit");
    QVERIFY(w.closed());
}

void TstFrmLrcMake::step1NextWaitsForTheLoad() {
    WindowFixture f;
    QList<QWidget*> opened;
    // The callback receives the next window in place of the usual opening, so the test can see
    // when it is made and has to delete it.
    Window<FrmLrcMake_1> w(
        new FrmLrcMake_1(f.services, MakeKind::Lrc, [&opened](QWidget* s) { opened << s; }));
    // Taken now, while Step 1's player is the newest one; Step 2 makes a player of its own.
    FakeMediaPlayer* player = f.media.last();
    // With loads held, Next returns while the outcome is still open, and deliverLoad() then
    // reports success or the failure set before it.
    player->setHoldLoads(true);
    edit(*w, "TxtFile")->setText(QStringLiteral("/坏/文件.mp3"));
    click(*w, "CmdNext");
    QVERIFY(!w.closed());
    player->setLoadFailure(QStringLiteral("no"));
    f.dialogs.answerMessage();
    // The failure arrives here, long after the click, so the message comes from the load's result:
    // Step 2 is not made and Step 1 stays for another try.
    player->deliverLoad();
    QCOMPARE(f.dialogs.messages(), QStringList{kBadMediaFile});
    QVERIFY(opened.isEmpty());
    QVERIFY(!w.closed());
    // Another file: Step 2 opens once it plays.
    player->setLoadFailure({});
    edit(*w, "TxtFile")->setText(QStringLiteral("/好/歌.mp3"));
    click(*w, "CmdNext");
    // Still nothing after the click: the failed attempt must not have left anything behind that
    // opens Step 2 early.
    QVERIFY(opened.isEmpty());
    player->deliverLoad();
    QCOMPARE(opened.size(), 1);
    // Declared after f, so Step 2 is deleted before the fixture it uses.
    std::unique_ptr<QWidget> step2(opened.first());
    QVERIFY(w.closed());
}

void TstFrmLrcMake::step1NextNeedsAFile() {
    WindowFixture f;
    QList<QWidget*> opened;
    Window<FrmLrcMake_1> w(
        new FrmLrcMake_1(f.services, MakeKind::Lrc, [&opened](QWidget* s) { opened << s; }));
    // A path typed by hand is enough; it need not come from the open dialog. Loads are not held
    // here, so the click carries the wizard through to Step 2.
    edit(*w, "TxtFile")->setText(QStringLiteral("/typed/by hand.mp3"));
    click(*w, "CmdNext");
    QVERIFY(w.closed());
    QCOMPARE(opened.size(), 1);
    std::unique_ptr<QWidget> step2(opened.first());
    // The cast gives null for another class, so this proves which window was opened.
    QVERIFY(qobject_cast<FrmLrcMake_2*>(step2.get()));
    QCOMPARE(f.media.last()->url(), QStringLiteral("/typed/by hand.mp3"));
}

void TstFrmLrcMake::step2Loading() {
    Step2 s;
    QCOMPARE(s.win().windowTitle(), QStringLiteral("LRC边听边做 - Step 2 - Tonvelle "));
    // The song is opened to get it loaded and then stopped, so that it waits at the start for the
    // user.
    QCOMPARE(s.player()->calls(), (QStringList{"open " + s.song, "stop"}));
    QCOMPARE(s.player()->mode(), MediaPlayer::Mode::Visible);
    QVERIFY(!FrameTicker::find(&s.win())->isRunning());  // nothing runs while the song waits
    QVERIFY(!s.win().session().endMarked());
    QVERIFY(!s.cmd("CmdLyricOK")->isEnabled());
    // The start box begins at zero, so a first line can be made with an end mark alone.
    QCOMPARE(edit(s.win(), "TxtStart")->text(), QStringLiteral("00:00.00"));
    QCOMPARE(text(s.win(), "LblTextTip"), QStringLiteral("请在下面的文本框内输入该句歌词：”"));
    QCOMPARE(s.cmd("CmdNext")->text(), QStringLiteral("全部制作完成！进入下一步"));
    QCOMPARE(captionProblems(s.win()), QString());
    // 125.678 s is 2 minutes and 5.678 s, which makes 05.68 in hundredths.
    s.player()->setPosition(125.678);
    s.win().frameTick();
    QCOMPARE(text(s.win(), "LblTime"), QStringLiteral("02:05.68"));  // rounded, not cut
}

void TstFrmLrcMake::musicLine_data() {
    QTest::addColumn<double>("at");
    QTest::addColumn<QStringList>("output");
    // The limit itself does not count: a start at exactly 10.0 adds nothing, while one at 12.5
    // adds a line stamped with the mark's own time.
    QTest::newRow("within 10 s") << 10.0 << QStringList{};
    QTest::newRow("after 10 s") << 12.5 << QStringList{"[00:12.50]( Music )"};
}

void TstFrmLrcMake::musicLine() {
    QFETCH(double, at);
    Step2 s;
    s.pressAt(at, "CmdStart");
    QCOMPARE(edit(s.win(), "TxtStart")->text(), lrcClockText(at));
    QTEST(s.win().session().output(), "output");
    // The focus moves on to the button needed next, yet CmdStart stays enabled so that the start
    // can be marked again.
    QCOMPARE(s.win().focusWidget(), s.cmd("CmdEnd"));
    QVERIFY(s.cmd("CmdStart")->isEnabled());
}

void TstFrmLrcMake::endRepeatsTheSpan() {
    Step2 s;
    s.pressAt(3, "CmdStart");
    s.pressAt(6.25, "CmdEnd");
    QCOMPARE(edit(s.win(), "TxtEnd")->text(), QStringLiteral("00:06.25"));
    // Once both ends are set the line waits for its words: the mark buttons are locked and
    // CmdLyricOK opens.
    QVERIFY(!s.cmd("CmdStart")->isEnabled());
    QVERIFY(!s.cmd("CmdEnd")->isEnabled());
    QVERIFY(s.cmd("CmdLyricOK")->isEnabled());
    QVERIFY(s.win().session().endMarked());  // the span repeats
    s.player()->clearCalls();
    s.player()->setPosition(6.25);  // not past the end yet
    s.win().frameTick();
    QVERIFY(s.player()->calls().isEmpty());
    s.player()->setPosition(40);  // also when the user seeks past it
    s.win().frameTick();
    // The jump goes to the start of the span, 3, however far past 6.25 the position is.
    QCOMPARE(s.player()->calls(), QStringList{"seek 3"});
}

void TstFrmLrcMake::finishRestartsAtTheEnd() {
    Step2 s;
    s.pressAt(3, "CmdStart");
    s.pressAt(6.25, "CmdEnd");
    // Somewhere inside the span, so the seek below can come from finishing the line and not from
    // the repeat.
    s.player()->setPosition(4);
    s.player()->clearCalls();
    s.enterLyric(QStringLiteral("第一句"));
    // The end of the finished line becomes the start of the next, and the song goes on from there:
    // 3 to 6.25 is done, so the player seeks to 6.25 and the start box shows the same time.
    QCOMPARE(s.player()->calls(), QStringList{"seek 6.25"});
    QCOMPARE(edit(s.win(), "TxtStart")->text(), QStringLiteral("00:06.25"));
    QCOMPARE(edit(s.win(), "TxtEnd")->text(), QStringLiteral("00:00.00"));
    QVERIFY(edit(s.win(), "TxtLyric")->text().isEmpty());
    QVERIFY(!s.win().session().endMarked());
    QVERIFY(s.cmd("CmdStart")->isEnabled() && s.cmd("CmdEnd")->isEnabled());
    QVERIFY(!s.cmd("CmdLyricOK")->isEnabled());
    QCOMPARE(s.win().focusWidget(), s.cmd("CmdEnd"));
    // Only 本句结束 and Enter: the next line follows directly.
    s.pressAt(9, "CmdEnd");
    s.enterLyric(QStringLiteral("第二句"));
    // An output line carries its start alone. The second line, ended at 9, is stamped 6.25
    // although CmdStart was not pressed for it.
    QCOMPARE(s.win().session().output(), (QStringList{"[00:03.00]第一句", "[00:06.25]第二句"}));
    // Enter acts even while 本句完成 is disabled.
    s.enterLyric(QString());
    // The empty text still makes a line, so a stamp without words is valid output and shows up in
    // the finished texts as well.
    QCOMPARE(s.win().session().outputCount(), 3);
    QCOMPARE(s.win().session().finishedTexts(), (QStringList{"第一句", "第二句", ""}));
}

void TstFrmLrcMake::editedStartIsWritten() {
    Step2 s;
    s.pressAt(3, "CmdStart");
    s.pressAt(5, "CmdEnd");
    // The box is changed after the mark at 3. The line has to take its stamp from the box, 2.90,
    // and not from the time that was marked.
    edit(s.win(), "TxtStart")->setText(QStringLiteral("00:02.90"));
    edit(s.win(), "TxtLyric")->setText(QStringLiteral("歌"));
    click(s.win(), "CmdLyricOK");
    QCOMPARE(s.win().session().output(), QStringList{"[00:02.90]歌"});
}

void TstFrmLrcMake::pickerFillsTheLyricOnly() {
    Step2 s;
    s.pressAt(11, "CmdStart");  // a ( Music ) line first
    s.pressAt(13, "CmdEnd");
    s.enterLyric(QStringLiteral("副歌"));
    s.pressAt(15, "CmdEnd");
    click(s.win(), "CmdLyricBrowse");
    FrmLrcMake_2_Lyric* picker = s.win().picker();
    QVERIFY(picker && picker->isVisible());
    // Not modal, so Step 2 can still be used while the list is open.
    QVERIFY(!picker->isModal());
    QCOMPARE(picker->windowTitle(), QStringLiteral(" 歌词列表 - LRC歌词边听边做 - Step 2"));
    QCOMPARE(captionProblems(*picker), QString());
    auto* list = child<QListWidget>(*picker, "ListLrc");
    // The list shows the texts without their stamps, in the order they were made, with the ( Music
    // ) line included.
    QCOMPARE(items(list), (QStringList{"( Music )", "副歌"}));
    list->setCurrentRow(1);
    click(*picker, "CmdOK");
    // The picker goes away with some delay, so the check is repeated until picker() gives null.
    // The old pointer must not be used after this; later lines ask picker() again.
    QTRY_VERIFY(!s.win().picker());
    QCOMPARE(edit(s.win(), "TxtLyric")->text(), QStringLiteral("副歌"));
    QCOMPARE(s.win().session().outputCount(), 2);  // nothing finished by the picker
    // Nothing selected gives an empty text; 取消 leaves the box alone.
    click(s.win(), "CmdLyricBrowse");
    click(*s.win().picker(), "CmdOK");
    QCOMPARE(edit(s.win(), "TxtLyric")->text(), QString());
    edit(s.win(), "TxtLyric")->setText(QStringLiteral("keep"));
    click(s.win(), "CmdLyricBrowse");
    click(*s.win().picker(), "CmdCancel");
    QCOMPARE(edit(s.win(), "TxtLyric")->text(), QStringLiteral("keep"));
}

void TstFrmLrcMake::statusLine_data() {
    QTest::addColumn<int>("latency");
    QTest::addColumn<QString>("status");
    QTest::newRow("no compensation")
        << 0 << "F9：本句开始 · F10：本句结束 · 退格：撤销 · Ctrl+Y：重做 · 01:05.43 / 03:35.50";
    QTest::newRow("compensated") << -20
                                 << "F9：本句开始 · F10：本句结束 · 退格：撤销 · Ctrl+Y：重做 · 01:05.43 / "
                                    "03:35.50 · 按键延迟补偿：-20毫秒";
}

void TstFrmLrcMake::statusLine() {
    QFETCH(int, latency);
    Step2 s;
    // Set after the window was built, so a value read just once in the constructor would fail the
    // compensated row.
    s.f.prefs.keyLatency = latency;
    // 215.5 s is 3 minutes and 35.5 s, shown as 03:35.50 behind the slash; 65.425 s gives the
    // 01:05.43 in front of it.
    s.player()->setDuration(215.5);
    s.player()->setPosition(65.425);  // shown rounded, like the clock
    s.win().frameTick();
    QTEST(text(s.win(), "LblStatus"), "status");
}

void TstFrmLrcMake::undoTakesBackTheLastMark() {
    Step2 s;
    // A path, not a MakeJournal: the local name hides the journal() helper in this test. Reading
    // the file after each step shows that undo changes the disk and not just the window.
    const QString journal = s.f.folder.filePath("makelrc.tmp");
    QVERIFY(!s.cmd("CmdUndo")->isEnabled());  // nothing to take back yet
    s.pressAt(1, "CmdStart");
    s.pressAt(2, "CmdEnd");
    s.enterLyric(QStringLiteral("一句"));
    s.pressAt(14, "CmdStart");  // a ( Music ) line first
    s.pressAt(15.5, "CmdEnd");
    QCOMPARE(readBytes(journal), crlf({"[00:01.00]一句", "[00:14.00]( Music )"}));
    QVERIFY(s.cmd("CmdUndo")->isEnabled());
    // Cleared here so that the check further down sees the calls made by undo and redo alone;
    // finishing a line above did seek.
    s.player()->clearCalls();

    // The end mark goes first: the span waits for another end and stops repeating.
    click(s.win(), "CmdUndo");
    QCOMPARE(edit(s.win(), "TxtEnd")->text(), QStringLiteral("00:00.00"));
    QVERIFY(!s.cmd("CmdLyricOK")->isEnabled());
    QVERIFY(s.cmd("CmdStart")->isEnabled() && s.cmd("CmdEnd")->isEnabled());
    QVERIFY(!s.win().session().endMarked());
    QCOMPARE(s.win().session().outputCount(), 2);

    // Then the start mark that made the ( Music ) line, out of the journal at once.
    click(s.win(), "CmdUndo");
    QCOMPARE(s.win().session().output(), QStringList{"[00:01.00]一句"});
    QCOMPARE(readBytes(journal), crlf({"[00:01.00]一句"}));
    // Back to the value from before the mark at 14, which was the end of the first line, 2.00.
    QCOMPARE(edit(s.win(), "TxtStart")->text(), QStringLiteral("00:02.00"));
    // Then the finished line: its span is marked again and repeats, as before 本句完成.
    click(s.win(), "CmdUndo");
    QCOMPARE(s.win().session().output(), QStringList{});
    QCOMPARE(s.win().session().finishedTexts(), QStringList{});
    QCOMPARE(readBytes(journal), QByteArray());
    QCOMPARE(edit(s.win(), "TxtStart")->text(), QStringLiteral("00:01.00"));
    QCOMPARE(edit(s.win(), "TxtEnd")->text(), QStringLiteral("00:02.00"));
    QVERIFY(s.cmd("CmdLyricOK")->isEnabled());
    QVERIFY(s.win().session().endMarked());  // the span repeats
    // Redo (Ctrl+Y) gives the line back, into the journal too; undo takes it again.
    QTest::keyClick(s.cmd("CmdUndo"), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(readBytes(journal), crlf({"[00:01.00]一句"}));
    QCOMPARE(s.win().session().finishedTexts(), QStringList{"一句"});
    click(s.win(), "CmdUndo");
    QCOMPARE(readBytes(journal), QByteArray());
    // Then its end mark.
    click(s.win(), "CmdUndo");
    QVERIFY(!s.cmd("CmdLyricOK")->isEnabled());
    QVERIFY(s.player()->calls().isEmpty());  // the song was not moved

    // The line is made again from its start.
    s.pressAt(2.5, "CmdEnd");
    s.enterLyric(QStringLiteral("重来"));
    QCOMPARE(readBytes(journal), crlf({"[00:01.00]重来"}));
    click(s.win(), "CmdLyricBrowse");
    // The undone text is gone from the picker too; just the new one is offered.
    QCOMPARE(items(child<QListWidget>(*s.win().picker(), "ListLrc")), QStringList{"重来"});
}

void TstFrmLrcMake::hotKeysMarkWhateverHasTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("the lyric box") << "TxtLyric";
    QTest::newRow("the browse button") << "CmdLyricBrowse";
    QTest::newRow("the start box") << "TxtStart";
}

void TstFrmLrcMake::hotKeysMarkWhateverHasTheFocus() {
    QFETCH(QString, focus);
    Step2 s;
    auto* target = s.win().findChild<QWidget*>(focus);
    QVERIFY(target);
    // The focus is set anew for each tap, because a mark moves it. The clock advances first, so
    // two taps do not share a time. Unlike pressAt, no frame tick is made, yet the mark has to
    // carry the position set just before.
    const auto tap = [&](KeyState::Key key, double at) {
        s.player()->setPosition(at);
        target->setFocus();
        s.f.clock.advance(0.001);
        s.f.keys.tap(key);
        s.win().timerHotkeyTick();
    };
    // F9 marks the start and F10 the end. They must work from a text box as well, where an
    // ordinary key would go into the text.
    tap(KeyState::Key::F9, 4.5);
    QCOMPARE(edit(s.win(), "TxtStart")->text(), QStringLiteral("00:04.50"));
    tap(KeyState::Key::F10, 7.25);
    QCOMPARE(edit(s.win(), "TxtEnd")->text(), QStringLiteral("00:07.25"));
    QVERIFY(s.cmd("CmdLyricOK")->isEnabled());
}

// The expected count is what is left of one finished line: 0 if Backspace undid it, 1 if the
// focused text box kept the key.
void TstFrmLrcMake::backspaceUndoesOutsideTheLyricBox_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("output");
    QTest::newRow("on 本句开始") << "CmdStart" << 0;
    QTest::newRow("on the browse button") << "CmdLyricBrowse" << 0;
    QTest::newRow("in the start box") << "TxtStart" << 1;  // a text box: its own
    QTest::newRow("in the lyric box") << "TxtLyric" << 1;
}

void TstFrmLrcMake::backspaceUndoesOutsideTheLyricBox() {
    QFETCH(QString, focus);
    Step2 s;
    s.pressAt(1, "CmdStart");
    s.pressAt(2, "CmdEnd");
    s.enterLyric(QStringLiteral("一句"));
    auto* target = s.win().findChild<QWidget*>(focus);
    QVERIFY(target);
    // Set after the line was finished, since finishing empties the box. The words also have to
    // survive an undo made from a button, hence "ab" in three of the four rows.
    edit(s.win(), "TxtLyric")->setText(QStringLiteral("ab"));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Backspace);
    // QTEST reads the column as the type of its first argument, so the cast has to match the int
    // declared in the table.
    QTEST(int(s.win().session().outputCount()), "output");
    // In the lyric box Backspace edits the words.
    QCOMPARE(edit(s.win(), "TxtLyric")->text(),
             focus == "TxtLyric" ? QStringLiteral("a") : QStringLiteral("ab"));
}

void TstFrmLrcMake::nextTakesTheJournaledLinesOn() {
    Step2 s;
    // The song that loaded is kept beside the journal, and every finished line reaches the
    // journal at once.
    QCOMPARE(readBytes(s.f.folder.filePath("lrcmake.media")), crlf({s.song}));
    s.pressAt(1, "CmdStart");
    s.pressAt(2, "CmdEnd");
    s.enterLyric(QStringLiteral("一句"));
    QCOMPARE(readBytes(s.f.folder.filePath("makelrc.tmp")), crlf({"[00:01.00]一句"}));
    // The question comes before anything is handed on, so after No the window is still there and
    // Next can be pressed again.
    s.f.dialogs.answerMessage(DialogService::No);
    click(s.win(), "CmdNext");
    QCOMPARE(s.f.dialogs.messages(), QStringList{"您确定全部歌词已同步完成了吗？"});
    QCOMPARE(s.f.dialogs.prompts().first().icon, DialogService::Icon::Question);
    QVERIFY(!s.w->closed());
    s.f.dialogs.answerMessage(DialogService::Yes);
    click(s.win(), "CmdNext");
    QVERIFY(s.w->closed());
    // Going on keeps the journal; it is Step 3 that removes it, once the LRC is written.
    QCOMPARE(readBytes(s.f.folder.filePath("makelrc.tmp")), crlf({"[00:01.00]一句"}));
    // No callback was given to this window, so Step 3 opens as a real one. It is looked up here
    // and deleted by the unique_ptr.
    std::unique_ptr<FrmLrcMake_3> step3(openWindow<FrmLrcMake_3>());
    QVERIFY(step3);
}

void TstFrmLrcMake::step2CloseQuestion() {
    Step2 s;
    // No has to stop the close and leave the window able to ask again, which the second close with
    // Yes shows.
    s.f.dialogs.answerMessage(DialogService::No);
    s.win().close();
    QVERIFY(!s.w->closed());
    QCOMPARE(s.f.dialogs.messages(), QStringList{"您确认要放弃同步歌词么？"});
    QCOMPARE(s.f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
    s.f.dialogs.answerMessage(DialogService::Yes);
    s.win().close();
    QVERIFY(s.w->closed());
}

// Four boxes, in the order title, artist, album, editor; an empty one leaves out its tag and the
// others keep their order.
void TstFrmLrcMake::step3WritesDetailsAndLines_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("header");
    QTest::newRow("none") << QStringList{"", "", "", ""} << QStringList{};
    QTest::newRow("all") << QStringList{"歌名", "歌手", "专辑", "编辑"}
                         << QStringList{"[ti:歌名]", "[ar:歌手]", "[al:专辑]", "[by:编辑]"};
    QTest::newRow("some") << QStringList{"", "歌手", "", "我"} << QStringList{"[ar:歌手]", "[by:我]"};
}

void TstFrmLrcMake::step3WritesDetailsAndLines() {
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, header);
    WindowFixture f;
    // The last line is a stamp without words. It has to reach the file unchanged, like the others.
    const QStringList lines{"[00:12.50]( Music )", "[00:13.00]第一句", "[00:15.10]"};
    f.write("makelrc.tmp", crlf(lines));
    f.write("lrcmake.media", crlf({f.path("a.mp3")}));
    Window<FrmLrcMake_3> w(new FrmLrcMake_3(f.services, journal(f.folder, MakeWizard::LrcListen), lines));
    QCOMPARE(w->windowTitle(), QStringLiteral("LRC边听边做 - Step 3 - Tonvelle"));
    QCOMPARE(text(*w, "LblTip2"), QStringLiteral("说明：左侧项可选填"));
    QCOMPARE(captionProblems(*w), QString());
    for (int i = 0; i < 4; ++i)
        edit(*w, QStringLiteral("Txt%1").arg(i + 1).toUtf8().constData())->setText(boxes[i]);
    const QString path = f.path("输出 1,a.lrc");
    // The save dialog belongs to CmdBrowse here and just fills TxtFile; the file is written by
    // CmdFinish.
    f.dialogs.answerSaveFile(path);
    click(*w, "CmdBrowse");
    QCOMPARE(f.dialogs.prompts().first().filter, QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc"));
    QCOMPARE(f.dialogs.prompts().first().text, QStringLiteral("保存"));
    QCOMPARE(edit(*w, "TxtFile")->text(), path);
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages(), QStringList{"保存成功！"});
    QVERIFY(w.closed());
    // The tags come first and the lines follow exactly as they were given; with no tags the file
    // starts with the first line.
    QCOMPARE(readBytes(path), crlf(header + lines));
    // The LRC is on the disk: the journals go.
    QVERIFY(!QFile::exists(f.folder.filePath("makelrc.tmp")));
    QVERIFY(!QFile::exists(f.folder.filePath("lrcmake.media")));
}

void TstFrmLrcMake::step3NeedsAFileAndSurvivesAWriteFailure() {
    WindowFixture f;
    f.write("makelrc.tmp", crlf({"[00:01.00]a"}));
    Window<FrmLrcMake_3> w(
        new FrmLrcMake_3(f.services, journal(f.folder, MakeWizard::LrcListen), {"[00:01.00]a"}));
    // TxtFile is still empty, so Finish asks for a place to save and writes nothing.
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages(), QStringList{"请选择LRC文件保存位置！"});
    // Typed in, so no dialog checks it. The folder does not exist and the write has to fail.
    edit(*w, "TxtFile")->setText(f.path("missing folder/a.lrc"));
    edit(*w, "Txt1")->setText(QStringLiteral("歌名"));
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QCOMPARE(f.dialogs.messages().last(), QStringLiteral("磁盘读取/写入错误!"));
    QVERIFY(!w.closed());
    // The journal may go after a successful write and no earlier, as it still holds the lines that
    // are in no LRC file yet.
    QVERIFY(QFile::exists(f.folder.filePath("makelrc.tmp")));
    QCOMPARE(edit(*w, "Txt1")->text(), QStringLiteral("歌名"));
    // Closing now asks first.
    f.dialogs.answerMessage(DialogService::No);
    w->close();
    QVERIFY(!w.closed());
    QCOMPARE(f.dialogs.messages().last(),
             QStringLiteral("如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？"));
}

QTEST_MAIN(TstFrmLrcMake)
#include "tst_frmlrcmake.moc"
