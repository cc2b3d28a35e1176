#include <QLabel>
#include <QTest>

#include "make/makefiles.h"
#include "make/srttiming.h"
#include "make/ui/frmsrt_2.h"
#include "srtmakefixture.h"
#include "uikit/timing/frameticker.h"

using namespace SrtTest;
using Key = KeyState::Key;

namespace {

// Shown once the end of the last line is marked. The comparison is exact, so the full-width quotes
// count too.
const QString kDone = QStringLiteral("SRT字幕文件制作完成，请单击“完成”按钮以保存");

// Step 1's lines as it keeps them (UTF-8, CR LF after each line).
QStringList typedLines(const QByteArray& bytes) {
    // Splitting leaves an empty piece after the last CR LF: "一\r\n" gives {"一", ""}, and
    // removeLast() drops that piece. Input without a closing CR LF would lose its last real line
    // instead.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Step 2 over Step 1's lines, with a media file opened and playing.
struct SrtTimingFixture : TimingWindow<FrmSrt_2> {
    // With openMedia false the window stays as it is before a media file is chosen, which the
    // tests of the initial state need.
    explicit SrtTimingFixture(const QByteArray& step1, bool openMedia = true) {
        window = std::make_unique<Window<FrmSrt_2>>(
            new FrmSrt_2(f.services, MakeUi::journal(f.folder, MakeWizard::SrtTyping), typedLines(step1)));
        // The window creates its player while it is being built, so the factory's last player can
        // only be fetched after that.
        player = f.media.last();
        if (!openMedia) return;
        f.dialogs.answerOpenFile(QStringLiteral("/视频/片子.mkv"));
        click(w(), "CmdOpenMedia");
        click(w(), "CmdStart");
    }
    QString label(const char* name) { return text(w(), name); }
    // Black text is how the window shows that the current line has its start mark and is waiting
    // for its end; any other colour counts as not started.
    bool black(const char* name) {
        return child<QLabel>(w(), name)->styleSheet().contains(QStringLiteral("#000000"));
    }
};

}  // namespace

class TstFrmSrt_2 : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void foldsStep1LinesAndStartsGrey();
    void wholePathWritesSrt();
    void keysBeforeMediaDoNothing();
    void heldF9AndF10MarkBothAtOneTick();
    void endMarkGoesTwoSecondsBack_data();
    void endMarkGoesTwoSecondsBack();
    void rewindClearsLaterMarks();
    void undoTakesBackTheLastMark();
    void videoShowsTheLinesAsMarked();
    void insertAndDeleteLines();
    void deleteRefused_data();
    void deleteRefused();
    void emptyListCompletesAtFirstEnd();
    void saveCancelledOrRefusedKeepsWork();
    void overwriteQuestionNoAsksAgain();
    void closingAsks();
    void followsPlayerButtons();
};

void TstFrmSrt_2::foldsStep1LinesAndStartsGrey() {
    SrtTimingFixture s("\r\n一\r\n\r\n\r\n二\r\n", false);
    QCOMPARE(s.w().windowTitle(), QStringLiteral("SRT制作向导 - Step 2 - Tonvelle"));
    // Leading blank dropped, the run of blanks folded to one.
    QCOMPARE(s.w().session().lineTotal(), 3);
    QCOMPARE(s.label("Label1"), QString());
    QCOMPARE(s.label("Label2"), QStringLiteral("一"));
    QCOMPARE(s.label("Label3"), QString());
    QVERIFY(!s.black("Label2"));
    QCOMPARE(s.label("LblNow"), QStringLiteral("00:00:00.000"));
    for (const char* name : {"CmdStart", "CmdStop", "CmdForward", "CmdBackward", "CmdAdd2", "CmdFinish"})
        QVERIFY2(!child<QPushButton>(s.w(), name)->isEnabled(), name);
    QVERIFY(child<QPushButton>(s.w(), "CmdAdd")->isHidden());
    QVERIFY(!FrameTicker::find(&s.w())->isRunning());
    // The player's own buttons are followed through its state, not by polling its position.
    QVERIFY(!s.w().findChild<QTimer*>(QStringLiteral("Timer2")));
    QVERIFY(timer(s.w(), "Timer_Hotkey")->isActive());
    QCOMPARE(s.player->mode(), MediaPlayer::Mode::Visible);
}

void TstFrmSrt_2::wholePathWritesSrt() {
    SrtTimingFixture s("第一句\r\n第二句\r\n第三句\r\n");
    QCOMPARE(s.player->url(), QStringLiteral("/视频/片子.mkv"));
    QVERIFY(child<QPushButton>(s.w(), "CmdPause")->isVisible());
    QCOMPARE(child<QPushButton>(s.w(), "CmdStart")->text(), QStringLiteral("继续"));

    // 1 h 2 min 5.25 s as the clock shows it; the mark takes the shown time.
    s.at(3725.25);
    QCOMPARE(s.label("LblNow"), QStringLiteral("01:02:05.250"));
    s.press(Key::F9);
    QVERIFY(s.black("Label2"));
    QVERIFY(child<QPushButton>(s.w(), "CmdAdd2")->isEnabled());
    QVERIFY(!child<QPushButton>(s.w(), "CmdAdd")->isEnabled());
    s.at(3727.5);
    s.player->setPosition(3727.9);  // not ticked yet: the mark is the media time at the press
    s.press(Key::F10);
    QCOMPARE(lastSeek(*s.player), 3725.9);
    QCOMPARE(s.label("Label1"), QStringLiteral("第一句"));
    QCOMPARE(s.label("Label2"), QStringLiteral("第二句"));
    QVERIFY(!s.black("Label2"));
    // The trace holds the finished line.
    QCOMPARE(readBytes(s.f.folder.filePath(MakeFiles::kSrtTrace)),
             QByteArray("1\r\n2\r\n5\r\n250\r\n1\r\n2\r\n7\r\n900\r\n").append("第一句\r\n"));

    s.at(3730);
    click(s.w(), "CmdAdd");
    s.at(3731.001);
    click(s.w(), "CmdAdd2");
    s.at(3732);
    s.press(Key::F9);
    s.at(3733.999);
    s.f.dialogs.answerMessage();
    s.press(Key::F10);
    QCOMPARE(s.f.dialogs.messages().last(), kDone);
    QVERIFY(s.player->calls().endsWith(QStringLiteral("stop")));
    QVERIFY(child<QPushButton>(s.w(), "CmdFinish")->isEnabled());
    for (const char* name : {"CmdAdd", "CmdStart", "CmdStop", "CmdForward", "CmdBackward"})
        QVERIFY2(!child<QPushButton>(s.w(), name)->isEnabled(), name);

    const QString out = s.f.path(QStringLiteral("成品.srt"));
    s.f.dialogs.answerSaveFile(out);
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdFinish");
    const ScriptedDialogs::Prompt& save = s.f.dialogs.prompts().at(s.f.dialogs.prompts().size() - 2);
    QCOMPARE(save.text, QStringLiteral("另存为"));
    // Named after the video, in the last folder subtitles came from or went to (none yet: home).
    QCOMPARE(save.fileName, QDir(QDir::homePath()).filePath(QStringLiteral("片子.srt")));
    QCOMPARE(readIni(s.f.settings, SettingsKeys::FolderLyrics), QFileInfo(out).absolutePath());
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("保存成功！"));
    QCOMPARE(QString::fromUtf8(readBytes(out)),
             QStringLiteral("1\r\n01:02:05,250 --> 01:02:07,900\r\n第一句\r\n\r\n"
                            "2\r\n01:02:10,000 --> 01:02:11,001\r\n第二句\r\n\r\n"
                            "3\r\n01:02:12,000 --> 01:02:13,999\r\n第三句\r\n\r\n"));
    // The SRT is on the disk: the journals go.
    for (const QString& name : {MakeFiles::kSrtTrace, MakeFiles::kSrtSave, QStringLiteral("makesrt.media")})
        QVERIFY2(!QFile::exists(s.f.folder.filePath(name)), qPrintable(name));
    QVERIFY(s.window->closed());
    QVERIFY(s.f.dialogs.allAnswered());
}

void TstFrmSrt_2::keysBeforeMediaDoNothing() {
    SrtTimingFixture s("一\r\n二\r\n", false);
    s.press(Key::F9);
    s.press(Key::F10);
    QVERIFY(!s.black("Label2"));
    QVERIFY(!child<QPushButton>(s.w(), "CmdAdd2")->isEnabled());
    // A tap made before is not remembered for later.
    s.f.keys.tap(Key::F9);
    // This tick runs while no media is open and must use up the tap. Otherwise the tick after
    // CmdOpenMedia would mark a start the user never meant.
    s.w().timerHotkeyTick();
    s.f.dialogs.answerOpenFile(QStringLiteral("/a.mp4"));
    click(s.w(), "CmdOpenMedia");
    s.w().timerHotkeyTick();
    QVERIFY(!s.black("Label2"));
}

void TstFrmSrt_2::heldF9AndF10MarkBothAtOneTick() {
    // Both keys come down within one tick: each marks at its own instant, in the order pressed.
    SrtTimingFixture s("一\r\n二\r\n三\r\n");
    s.player->setState(MediaPlayer::State::Playing);
    s.player->setPosition(4);
    // Pairs media position 4.010 with clock time 100.000. A key's media time is worked out from
    // this pair and the clock time of the press, not from the position set above.
    s.player->report(4.010, 100.000);
    s.f.clock.advance(100.1);
    // F10 is tapped first in the code but carries the later time, so the marks must follow the
    // time stamps and not the order of arrival. Taking F10 first would find no start to end.
    s.f.keys.tap(Key::F10, 100.031);
    s.f.keys.tap(Key::F9, 100.020);
    s.w().timerHotkeyTick();
    // 4.010 + (100.020 - 100.000) = 4.030 for the start, and 4.010 + 0.031 = 4.041 for the end.
    QCOMPARE(s.w().session().marks(1).start, (SrtStamp{0, 0, 4, 30}));
    QCOMPARE(s.w().session().marks(1).end, (SrtStamp{0, 0, 4, 41}));
    QCOMPARE(s.w().session().currentLine(), 2);
    // A held key is one press: nothing more at the next tick.
    s.w().timerHotkeyTick();
    QCOMPARE(s.w().session().currentLine(), 2);
    QVERIFY(!s.w().session().awaitingEnd());
}

// The expected target is the distance between the end mark and two seconds: 10 gives 8, 1.5 gives
// 0.5 and 0.5 gives 1.5. It is never negative.
void TstFrmSrt_2::endMarkGoesTwoSecondsBack_data() {
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("target");
    QTest::newRow("10 s") << 10.0 << 8.0;
    QTest::newRow("1.5 s") << 1.5 << 0.5;
    QTest::newRow("0.5 s") << 0.5 << 1.5;
}

void TstFrmSrt_2::endMarkGoesTwoSecondsBack() {
    QFETCH(double, end);
    QFETCH(double, target);
    // Two lines are needed: with a single one the end mark would complete the list, stop the
    // player and raise the done message.
    SrtTimingFixture s("一\r\n二\r\n");
    s.at(0);
    click(s.w(), "CmdAdd");
    s.at(end);
    click(s.w(), "CmdAdd2");
    QCOMPARE(lastSeek(*s.player), target);
}

// Only three of the four lines are marked, so the list isn't complete and the transport buttons
// stay usable. Line starts are 1, 3 and 5; a line is cleared when its start lies after the place
// rewound to.
void TstFrmSrt_2::rewindClearsLaterMarks() {
    SrtTimingFixture s("一\r\n二\r\n三\r\n四\r\n");
    const double marks[][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (const auto& m : marks) {
        s.at(m[0]);
        click(s.w(), "CmdAdd");
        s.at(m[1]);
        click(s.w(), "CmdAdd2");
    }
    // Three lines done; back from 9.5 to 4.5: lines 1 and 2 start before and keep their marks,
    // line 3 does not and is the next to mark.
    s.player->setPosition(9.5);
    click(s.w(), "CmdBackward");
    QCOMPARE(lastSeek(*s.player), 4.5);
    // A cleared mark compares equal to a default SrtStamp.
    QCOMPARE(s.w().session().marks(3).start, SrtStamp{});
    QCOMPARE(s.w().session().marks(2).start, (SrtStamp{0, 0, 3, 0}));
    QCOMPARE(s.w().session().currentLine(), 3);
    QCOMPARE(s.w().session().stampedCount(), 2);
    QCOMPARE(s.label("Label1"), QStringLiteral("二"));
    QCOMPARE(s.label("Label2"), QStringLiteral("三"));
    QVERIFY(child<QPushButton>(s.w(), "CmdAdd")->isEnabled());
    QVERIFY(!child<QPushButton>(s.w(), "CmdAdd2")->isEnabled());
    // 快进 moves only the player.
    s.player->setPosition(4.5);
    // Both buttons step five seconds: 4.5 + 5 = 9.5 here, 9.5 - 5 = 4.5 above. Going forward
    // leaves the marks and the current line alone.
    click(s.w(), "CmdForward");
    QCOMPARE(lastSeek(*s.player), 9.5);
    QCOMPARE(s.w().session().currentLine(), 3);
}

void TstFrmSrt_2::undoTakesBackTheLastMark() {
    SrtTimingFixture s("一\r\n二\r\n三\r\n");
    QVERIFY(!child<QPushButton>(s.w(), "CmdUndo")->isEnabled());
    s.at(1);
    s.press(Key::F9);
    s.at(2);
    s.press(Key::F10);
    s.player->clearCalls();
    // Backspace wherever the focus is (not in a text box): the end of line 1 goes.
    QTest::keyClick(child<QPushButton>(s.w(), "CmdForward"), Qt::Key_Backspace);
    QCOMPARE(s.w().session().currentLine(), 1);
    QVERIFY(s.w().session().awaitingEnd());
    QVERIFY(s.black("Label2"));
    QVERIFY(child<QPushButton>(s.w(), "CmdAdd2")->isEnabled());
    QVERIFY(!child<QPushButton>(s.w(), "CmdAdd")->isEnabled());
    QCOMPARE(s.player->calls(), QStringList{});  // the media stays where it is
    // The button does the same: now the start goes.
    click(s.w(), "CmdUndo");
    QVERIFY(!s.w().session().awaitingEnd());
    QCOMPARE(s.w().session().marks(1).start, SrtStamp{});
    QVERIFY(child<QPushButton>(s.w(), "CmdAdd")->isEnabled());
    QVERIFY(!child<QPushButton>(s.w(), "CmdUndo")->isEnabled());
    s.at(1.5);
    s.press(Key::F9);
    QCOMPARE(s.w().session().marks(1).start, SrtStamp::fromSeconds(1.5));
    QVERIFY(s.label("LblStatus")
                .startsWith(QStringLiteral(
                    "F9：本句开始 · F10：本句结束 · 退格：撤销 · Ctrl+Y：重做 · 第 1 / 3 句")));
}

void TstFrmSrt_2::videoShowsTheLinesAsMarked() {
    SrtTimingFixture s("一\r\n二\r\n三\r\n");
    QCOMPARE(s.player->subtitleAt(0), QString());  // nothing marked, nothing over the picture
    s.at(1);
    s.press(Key::F9);
    // The line waiting for its end shows from its start on, however long it runs.
    QCOMPARE(s.player->subtitleAt(0.999), QString());
    QCOMPARE(s.player->subtitleAt(1), QStringLiteral("一"));
    QCOMPARE(s.player->subtitleAt(3000), QStringLiteral("一"));
    s.at(2.5);
    s.press(Key::F10);
    QCOMPARE(s.player->subtitleAt(2.4), QStringLiteral("一"));
    QCOMPARE(s.player->subtitleAt(2.501), QString());
    s.at(3);
    s.press(Key::F9);
    QCOMPARE(s.player->subtitleAt(1.5), QStringLiteral("一"));
    QCOMPARE(s.player->subtitleAt(10), QStringLiteral("二"));
    // Undo takes the start of line 2 away, then the end of line 1: it waits for its end again.
    click(s.w(), "CmdUndo");
    QCOMPARE(s.player->subtitleAt(10), QString());
    click(s.w(), "CmdUndo");
    QCOMPARE(s.player->subtitleAt(10), QStringLiteral("一"));
    // A line inserted after the one to be marked next is what the start after it shows.
    s.at(4);
    s.press(Key::F10);
    s.f.dialogs.answerInput(QStringLiteral("插入的"));
    click(s.w(), "CmdSrtAdd");
    s.at(5);
    s.press(Key::F9);
    s.at(6);
    s.press(Key::F10);
    s.at(7);
    s.press(Key::F9);
    QCOMPARE(s.player->subtitleAt(5.5), QStringLiteral("二"));
    QCOMPARE(s.player->subtitleAt(8), QStringLiteral("插入的"));
}

void TstFrmSrt_2::insertAndDeleteLines() {
    SrtTimingFixture s("一\r\n二\r\n三\r\n四\r\n五\r\n");
    // The answer <bR> inserts a blank line, in whatever mix of case it is typed here. An empty
    // answer can't serve for that, since it inserts nothing. The new line lands right after the
    // current one, so Label3 shows it.
    s.f.dialogs.answerInput(QStringLiteral("<bR>"));
    click(s.w(), "CmdSrtAdd");
    // Editing pauses a playing window first.
    QVERIFY(s.player->calls().contains(QStringLiteral("pause")));
    QCOMPARE(s.f.dialogs.prompts().last().text, kSrtInsertPrompt);
    QCOMPARE(s.w().session().lineTotal(), 6);
    QCOMPARE(s.label("Label3"), QString());
    s.f.dialogs.answerInput(QString());  // an empty answer inserts nothing
    click(s.w(), "CmdSrtAdd");
    QCOMPARE(s.w().session().lineTotal(), 6);

    s.f.dialogs.answerMessage(DialogService::No);
    click(s.w(), "CmdSrtDel");
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("确定要删除下一行字幕？\n"));
    QCOMPARE(s.w().session().lineTotal(), 6);
    // Deleting also acts on the line after the current one, here the blank just inserted, so 二
    // moves back into Label3.
    s.f.dialogs.answerMessage(DialogService::Yes);
    click(s.w(), "CmdSrtDel");
    QCOMPARE(s.w().session().lineTotal(), 5);
    QCOMPARE(s.label("Label3"), QStringLiteral("二"));
    // A resumed Step 2 finds the list as edited.
    QCOMPARE(readBytes(s.f.folder.filePath(MakeFiles::kSrtSave)),
             MakeUi::crlf({"一", "二", "三", "四", "五"}));
}

// marked is the number of lines timed before the delete. With three lines and one marked the
// current line is 二 and the next, 三, is the last; with two lines and one marked there is no next
// line at all.
void TstFrmSrt_2::deleteRefused_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("marked");
    QTest::newRow("one line") << QByteArray("一\r\n") << 0;
    QTest::newRow("next is one of the last two") << QByteArray("一\r\n二\r\n三\r\n") << 1;
    QTest::newRow("no next line") << QByteArray("一\r\n二\r\n") << 1;
}

void TstFrmSrt_2::deleteRefused() {
    QFETCH(QByteArray, lines);
    QFETCH(int, marked);
    SrtTimingFixture s(lines);
    // marked stays below the number of lines in each row, so no done message comes up for which no
    // answer is queued.
    for (int i = 0; i < marked; ++i) {
        click(s.w(), "CmdAdd");
        click(s.w(), "CmdAdd2");
    }
    const int total = s.w().session().lineTotal();
    // A single answer is enough because the refusal comes at once, without the confirming question
    // first.
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdSrtDel");
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("无法删除下一行字幕"));
    QCOMPARE(s.w().session().lineTotal(), total);
}

// Both lines are blank and get dropped, which leaves an empty list. The window then shows its end
// marker as the current line, and one start and end pair completes the work with an SRT of zero
// bytes. The file's existence is checked apart from its content for that reason.
void TstFrmSrt_2::emptyListCompletesAtFirstEnd() {
    SrtTimingFixture s("\r\n\r\n");
    QCOMPARE(s.label("Label2"), QStringLiteral("(结束)"));
    click(s.w(), "CmdAdd");
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdAdd2");
    QCOMPARE(s.f.dialogs.messages().last(), kDone);
    const QString out = s.f.path(QStringLiteral("空.srt"));
    s.f.dialogs.answerSaveFile(out);
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdFinish");
    QVERIFY(QFile::exists(out));
    QCOMPARE(readBytes(out), QByteArray());
}

void TstFrmSrt_2::saveCancelledOrRefusedKeepsWork() {
    SrtTimingFixture s("一\r\n");
    click(s.w(), "CmdAdd");
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdAdd2");
    // An empty path is a cancelled save dialog. No message answer is queued with it, as cancelling
    // is silent.
    s.f.dialogs.answerSaveFile(QString());
    click(s.w(), "CmdFinish");
    QVERIFY(!s.window->closed());
    // A folder in the way: the write fails, the window and the marks stay.
    const QString blocked = s.f.path(QStringLiteral("无处/a.srt"));
    // The test makes no folder 无处, so the path has no parent to write into. The window stays open
    // with CmdFinish enabled, and the user can try another place.
    s.f.dialogs.answerSaveFile(blocked);
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdFinish");
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("SRT文件写入错误！"));
    QVERIFY(!s.window->closed());
    QVERIFY(child<QPushButton>(s.w(), "CmdFinish")->isEnabled());
    QVERIFY(s.f.dialogs.allAnswered());
}

// Answering No to the overwrite question brings the save dialog up again within the same click.
// That is why four answers are queued in a row: old path, No, new path, success message.
void TstFrmSrt_2::overwriteQuestionNoAsksAgain() {
    SrtTimingFixture s("一\r\n");
    click(s.w(), "CmdAdd");
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdAdd2");
    const QString old = s.f.write(QStringLiteral("旧.srt"), "old");
    const QString fresh = s.f.path(QStringLiteral("新.srt"));
    s.f.dialogs.answerSaveFile(old);
    s.f.dialogs.answerMessage(DialogService::No);
    s.f.dialogs.answerSaveFile(fresh);
    s.f.dialogs.answerMessage();
    click(s.w(), "CmdFinish");
    QCOMPARE(readBytes(old), QByteArray("old"));
    QVERIFY(QFile::exists(fresh));
    // Searches the whole list, since the success message for the second path comes after the
    // question.
    QVERIFY(s.f.dialogs.messages().contains(QStringLiteral("文件已存在，是否覆盖？")));
}

// No keeps the window open, and Yes on a second attempt closes it, so the question is asked on
// each of the two closes.
void TstFrmSrt_2::closingAsks() {
    SrtTimingFixture s("一\r\n");
    s.f.dialogs.answerMessage(DialogService::No);
    s.w().close();
    QVERIFY(!s.window->closed());
    QCOMPARE(s.f.dialogs.messages().last(), QStringLiteral("您确认要放弃制作字幕吗？"));
    s.f.dialogs.answerMessage(DialogService::Yes);
    s.w().close();
    QVERIFY(s.window->closed());
}

void TstFrmSrt_2::followsPlayerButtons() {
    SrtTimingFixture s("一\r\n");
    click(s.w(), "CmdStop");
    QVERIFY(child<QPushButton>(s.w(), "CmdPause")->isHidden());
    // A stop parks nothing: no position below the start is ever asked for.
    for (const QString& call : s.player->calls())
        QVERIFY2(!call.startsWith(QStringLiteral("seek -")), qPrintable(call));
    // The player's own play button: the player plays, the window follows into playing.
    s.player->clearCalls();
    s.player->setState(MediaPlayer::State::Playing);
    QVERIFY(child<QPushButton>(s.w(), "CmdPause")->isVisible());
    QVERIFY(FrameTicker::find(&s.w())->isRunning());
    // 开始 plays the loaded media from the top; nothing waits for a load again.
    QCOMPARE(s.player->calls(), QStringList({QStringLiteral("seek 0"), QStringLiteral("play")}));
}

// The include of the .moc file below is needed because the Q_OBJECT class is defined in a .cpp and
// not in a header.
QTEST_MAIN(TstFrmSrt_2)
#include "tst_frmsrt_2.moc"
