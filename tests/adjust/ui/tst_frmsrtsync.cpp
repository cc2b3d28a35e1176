/*
 * Drives the subtitle adjustment window through its widgets and checks what it shows, what it asks
 * of the player and what bytes it saves. Test functions build their own fixture, which supplies a
 * temporary subtitle, a fake player, scripted dialogs, hand-fed keys and a clock, so no state
 * passes from one test to the next. Edits go to the shown line's working times first; changing
 * line or finishing stores them, and finishing writes the file. Dialog answers are queued and used
 * up in order, so they must be queued before the action that raises the dialog. Player positions
 * are set by hand, and frames and hot-key ticks are called directly instead of waited for.
 */
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "adjust/adjustmessages.h"
#include "adjustuifixture.h"
#include "support/testsupport.h"
#include "uikit/services/refusingmediaplayer.h"
#include "uikit/twips.h"

using TestSupport::readBytes;
using Key = KeyState::Key;

namespace {

// The two captions of ChkAuto, on and off, compared at start-up and after toggling.
const QString kAutoOn = QStringLiteral("播放器自动重复模式开启");
const QString kAutoOff = QStringLiteral("播放器自动重复模式关闭");

// Reads the edit itself, so the result is the text on screen, typed changes included, with \n
// between its lines.
QString lyric(QWidget& w) {
    return child<QPlainTextEdit>(w, "TxtLyric")->toPlainText();
}
// Serves the time boxes, which show HH:MM:SS.mmm with a point, and the hidden TxtSavefile, which
// holds a path. The saved file uses a comma instead, so compare box texts with the point.
QString box(QWidget& w, const char* name) {
    return edit(w, name)->text();
}
bool enabled(QWidget& w, const char* name) {
    return child<QPushButton>(w, name)->isEnabled();
}

// Replaces the fixture's player factory in unplayableVideoKeepsTheText. The reason given here does
// not reach the user: that test expects one fixed message and no other.
class RefusingFactory : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget* parent) override {
        return std::make_unique<RefusingMediaPlayer>(QStringLiteral("no decoder"), parent);
    }
};

}  // namespace

// QTest runs the private slots as tests and pairs a slot with the one of the same name plus _data,
// so such a pair must be renamed together. In the tests the fixture is declared before the Window,
// so the Window is destroyed first, while the services of the fixture still exist.
class TestFrmSrtSync : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void startUpShowsLineOne() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        QCOMPARE(w->windowTitle(), QStringLiteral("SRT字幕调校 - Step 2 - Tonvelle"));
        // The frame geometry includes the title bar and borders, so the whole window has to fit on
        // the screen, not just its client area.
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        FakeMediaPlayer* player = f.player();
        QCOMPARE(player->mode(), MediaPlayer::Mode::Visible);
        QCOMPARE(player->widget()->objectName(), QStringLiteral("MediaPlayer1"));
        QCOMPARE(player->widget()->geometry(), twipsRect(240, 120, 6495, 5535));
        QCOMPARE(player->calls().mid(0, 4), (QStringList{"rate 1", "open " + f.video, "stop", "play"}));
        // The position has been through single precision, where 5.23 is not the same number as the
        // double 5.23; both sides are therefore compared as float.
        QCOMPARE(float(player->currentPosition()), 5.23f);
        QCOMPARE(lyric(*w), QStringLiteral("你好\nWorld"));
        QCOMPARE(child<QLabel>(*w, "LblNumber")->text(), QStringLiteral("第 1 条 / 共 3 条"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.230"));
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:08.000"));
        // The boxes cannot be typed into; times change through the nudge and record buttons, the
        // hot keys and the restore.
        QVERIFY(edit(*w, "TxtStart")->isReadOnly() && edit(*w, "TxtEnd")->isReadOnly());
        // The player already stands at 5.23, but no frame has been run yet and the label moves
        // with frames, so it still shows zero.
        QCOMPARE(child<QLabel>(*w, "LblTime")->text(), QStringLiteral("00:00:00.000"));
        QVERIFY(!enabled(*w, "CmdUp"));
        QVERIFY(enabled(*w, "CmdDown"));
        // Auto-repeat starts on, and the record buttons start enabled all the same.
        auto* chkAuto = child<QPushButton>(*w, "ChkAuto");
        QVERIFY(chkAuto->isChecked());
        QCOMPARE(chkAuto->text(), kAutoOn);
        QCOMPARE(chkAuto->toolTip(), QStringLiteral("自动模式下，播放器会自动重复当前字幕。"));
        QVERIFY(enabled(*w, "CmdStart") && enabled(*w, "CmdEnd"));
        auto* timer = w->findChild<QTimer*>(QStringLiteral("Timer_Hotkey"));
        // findChild gives null for a missing timer, so the pointer is tested before it is used.
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 50);
        // The position label and the auto-repeat move with the one frame driver, not timers.
        QVERIFY(FrameTicker::find(&*w));
        QVERIFY(!w->findChild<QTimer*>(QStringLiteral("Timer1")));
        // The target path is kept in a hidden box; failedSaveKeepsTheWindow relies on it to see
        // that a new name was taken over.
        QCOMPARE(box(*w, "TxtSavefile"), f.target);
        QVERIFY(edit(*w, "TxtSavefile")->isHidden());
        // Opening a playable video must not raise a dialog, and none was scripted here.
        QVERIFY(f.dialogs.prompts().isEmpty());
    }

    void captions() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // In the nudge names the first digit picks the time, 1 for start and 2 for end, and the
        // second the step: 1 to 4 stand for 0.01, 0.05, 0.1 and 0.5 s. CmdForward23 is thus the
        // end plus 0.1 s. The captions are narrow literals and need fromUtf8 before they can be
        // compared.
        const QList<std::pair<const char*, const char*>> expected = {
            {"CmdStart", "记录时间 F9"}, {"CmdEnd", "记录时间F10"},  {"CmdBack11", "-0.01s"},
            {"CmdBack14", "-0.5s"},      {"CmdForward12", "+0.05s"}, {"CmdForward23", "+0.1s"},
            {"CmdBack22", "-0.05s"},     {"CmdUp", "上一条字幕"},    {"CmdDown", "下一条字幕"},
            {"CmdCancel", "还原本句"},   {"CmdJump", "跳转到..."},   {"CmdFinish", "全部调校完成 保存退出"},
            {"CmdSpeed05", "0.5x"},      {"CmdSpeed08", "0.8x"},     {"CmdSpeed4", "4x"}};
        for (const auto& [name, caption] : expected)
            QCOMPARE(child<QPushButton>(*w, name)->text(), QString::fromUtf8(caption));
        QCOMPARE(child<QLabel>(*w, "LblTimeTip")->text(), QStringLiteral("当前位置："));
        QCOMPARE(child<QLabel>(*w, "LblStartTip")->text(), QStringLiteral("本句起始时间"));
        QCOMPARE(child<QLabel>(*w, "LblEndTip")->text(), QStringLiteral("本句终止时间"));
        QCOMPARE(child<QLabel>(*w, "LblSpeedTip")->text(), QStringLiteral("播放速度"));
        // The second argument prints the offenders on failure, so a caption that outgrows its
        // button can be found without a debugger.
        QVERIFY2(captionsTooWide(*w).isEmpty(), qPrintable(captionsTooWide(*w).join(u' ')));
        QCOMPARE(child<QPushButton>(*w, "CmdForward24")->geometry(), twipsRect(9600, 2970, 615, 255));
        QCOMPARE(edit(*w, "TxtEnd")->geometry(), twipsRect(7200, 3240, 3015, 525));
        QCOMPARE(child<QLabel>(*w, "LblEndTip")->geometry(), twipsRect(7200, 3840, 1695, 255));
        QCOMPARE(child<QPushButton>(*w, "CmdEnd")->geometry(), twipsRect(8880, 3795, 1335, 375));
        QCOMPARE(child<QPushButton>(*w, "CmdStart")->geometry(), twipsRect(8880, 1995, 1335, 375));
    }

    // Each nudge moves its own time by its own step; with auto-repeat on it seeks to the start,
    // or to two seconds before the end. Line 1 runs 5.230-8.000.
    void nudges_data() {
        // Sixteen rows: two times, two directions, four steps. A row gives the button, the text
        // expected in the box it changes and the player position expected afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");  // of the nudged box
        QTest::addColumn<double>("seek");
        // Start nudges seek to the new start; end nudges two seconds before the new end.
        QTest::newRow("CmdBack11") << "CmdBack11"
                                   << "00:00:05.220" << 5.22;
        QTest::newRow("CmdForward11") << "CmdForward11"
                                      << "00:00:05.240" << 5.24;
        QTest::newRow("CmdBack12") << "CmdBack12"
                                   << "00:00:05.180" << 5.18;
        QTest::newRow("CmdForward12") << "CmdForward12"
                                      << "00:00:05.280" << 5.28;
        QTest::newRow("CmdBack13") << "CmdBack13"
                                   << "00:00:05.130" << 5.13;
        QTest::newRow("CmdForward13") << "CmdForward13"
                                      << "00:00:05.330" << 5.33;
        QTest::newRow("CmdBack14") << "CmdBack14"
                                   << "00:00:04.730" << 4.73;
        QTest::newRow("CmdForward14") << "CmdForward14"
                                      << "00:00:05.730" << 5.73;
        QTest::newRow("CmdBack21") << "CmdBack21"
                                   << "00:00:07.990" << 5.99;
        QTest::newRow("CmdForward21") << "CmdForward21"
                                      << "00:00:08.010" << 6.01;
        QTest::newRow("CmdBack22") << "CmdBack22"
                                   << "00:00:07.950" << 5.95;
        QTest::newRow("CmdForward22") << "CmdForward22"
                                      << "00:00:08.050" << 6.05;
        QTest::newRow("CmdBack23") << "CmdBack23"
                                   << "00:00:07.900" << 5.9;
        QTest::newRow("CmdForward23") << "CmdForward23"
                                      << "00:00:08.100" << 6.1;
        // Worked through: 8.000 - 0.5 gives 7.500 for the box, and the seek goes two seconds
        // before that, to 5.5.
        QTest::newRow("CmdBack24") << "CmdBack24"
                                   << "00:00:07.500" << 5.5;
        QTest::newRow("CmdForward24") << "CmdForward24"
                                      << "00:00:08.500" << 6.5;
    }
    void nudges() {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(double, seek);
        // Takes the last digit but one: CmdForward24 has '2' there, so it is an end nudge, and
        // CmdBack11 has '1', a start nudge. Any button added to the table must end in two digits
        // like these.
        const bool start = button.at(button.size() - 2) == u'1';  // CmdBack1x / CmdForward1x
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // 30 is far from every seek expected in the table, so a nudge that forgets to seek cannot
        // pass by chance.
        f.player()->setPosition(30);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid for the whole call.
        click(*w, button.toUtf8().constData());
        QCOMPARE(box(*w, start ? "TxtStart" : "TxtEnd"), text);
        // The time that was not nudged must keep its value.
        QCOMPARE(box(*w, start ? "TxtEnd" : "TxtStart"),
                 start ? QStringLiteral("00:00:08.000") : QStringLiteral("00:00:05.230"));
        // The player takes single-precision times: 5.22 arrives as 5.2199998.
        QVERIFY2(qAbs(f.player()->currentPosition() - seek) < 1e-5,
                 qPrintable(QString::number(f.player()->currentPosition(), 'g', 12)));
        // What the box shows is what the file gets: leave the line and save.
        child<QPushButton>(*w, "CmdDown")->click();
        f.dialogs.answerMessage();
        // Finishing with success shows one message, and the answer queued above is for it.
        click(*w, "CmdFinish");
        const QByteArray saved = readBytes(f.target);
        // Turns the box text into the file's form: 00:00:05.220 loses its first three characters,
        // gets a comma and becomes 00:05,220. The hour is put back in the check below.
        const QByteArray comma = text.mid(3).replace(u'.', u',').toLatin1();
        QVERIFY2(
            saved.contains((start ? "00:" + comma + " --> 00:00:08,000" : "00:00:05,230 --> 00:" + comma)),
            saved.constData());
    }

    // Without auto-repeat a nudge moves the time but not the player.
    void nudgesWithoutAutoRepeatDoNotSeek() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // Auto-repeat is on at start-up, so a single click turns it off.
        child<QPushButton>(*w, "ChkAuto")->click();
        f.player()->setPosition(30);
        click(*w, "CmdBack11");
        click(*w, "CmdForward24");
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.220"));
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:08.500"));
        // 30 is exact in single precision too, so no cast or tolerance is needed here.
        QCOMPARE(f.player()->currentPosition(), 30.0);
    }

    // The window works before the video is there; only the records wait for it. A player that
    // cannot play it leaves the window as it was before: the text can still be worked on.
    void recordsWaitForTheVideo_data() {
        // An empty failure means the load succeeds; other text is handed to the fake as the reason
        // for its refusal.
        QTest::addColumn<QString>("failure");
        QTest::newRow("loads") << QString();
        QTest::newRow("cannot be played") << QStringLiteral("no decoder");
    }
    void recordsWaitForTheVideo() {
        QFETCH(QString, failure);
        AdjustUiFixture f;
        FrmSrtSync* sync = f.adjustWindow();
        FakeMediaPlayer* player = f.player();
        // The hold and the failure are set before Window takes the form: they have to be in place
        // when the load is asked for, or it would not stay pending.
        player->setHoldLoads(true);
        player->setLoadFailure(failure);
        Window w(sync);
        const auto status = [&] { return child<QLabel>(*w, "LblStatus")->text(); };
        QCOMPARE(lyric(*w), QStringLiteral("你好\nWorld"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.230"));
        QVERIFY2(status().contains(QStringLiteral("正在载入…")), qPrintable(status()));
        // The F9 hint must be missing while recording is not possible; it is looked for again once
        // the video is there.
        QVERIFY(!status().contains(QStringLiteral("F9")));
        QVERIFY(!enabled(*w, "CmdStart") && !enabled(*w, "CmdEnd"));
        // Stepping and nudging need no media time, so they stay usable during the load.
        QVERIFY(enabled(*w, "CmdDown") && enabled(*w, "CmdBack11"));
        // A press meanwhile has no media time: it goes, it is not taken later at another time.
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        // The tick is called directly, so the test need not wait for the 50 ms timer. It uses up
        // the press, and the box must stay as it was.
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.230"));
        // Line 1's start, asked for during the load, is where the media begins.
        QCOMPARE(float(player->currentPosition()), 5.23f);
        QVERIFY(f.dialogs.messages().isEmpty());

        // The refusal is announced while deliverLoad runs, so the answer must be queued before it.
        // The successful row shows no message and gets no answer.
        if (!failure.isEmpty()) f.dialogs.answerMessage();
        player->deliverLoad();
        QVERIFY2(!status().contains(QStringLiteral("正在载入…")), qPrintable(status()));
        // The record buttons come back after a refused video as well, not just after a good load.
        QVERIFY(enabled(*w, "CmdStart") && enabled(*w, "CmdEnd"));
        QCOMPARE(f.dialogs.messages(),
                 failure.isEmpty() ? QStringList() : QStringList{QStringLiteral("非法视频/音频文件!")});
        QCOMPARE(player->state(),
                 failure.isEmpty() ? MediaPlayer::State::Playing : MediaPlayer::State::Stopped);
        // What follows needs a playing video.
        if (!failure.isEmpty()) return;
        QVERIFY(status().contains(QStringLiteral("F9")));
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        // Set after the tap on purpose: the time recorded is the one the player has when the tick
        // reads it, not the one at the key press.
        player->setPosition(6.5);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.500"));
    }

    void hotKeysFollowTheRecordButtons() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // Accepted at start-up, although auto-repeat is on; each press records once.
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        f.player()->setPosition(6.5);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.500"));
        // The player moves on but no key is tapped, so this tick must leave 6.500 alone. The next
        // tap then records 6.750.
        f.player()->setPosition(6.75);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.500"));
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.750"));
        f.clock.advance(1);
        f.keys.tap(Key::F10);
        f.player()->setPosition(7.25);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:07.250"));
        // F10 changes the end and leaves the start recorded by F9.
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.750"));

        // Off enables recording, on again disables it and the keys with it.
        auto* chkAuto = child<QPushButton>(*w, "ChkAuto");
        chkAuto->click();
        QCOMPARE(chkAuto->text(), kAutoOff);
        QVERIFY(enabled(*w, "CmdStart") && enabled(*w, "CmdEnd"));
        chkAuto->click();
        QCOMPARE(chkAuto->text(), kAutoOn);
        // Note the difference from start-up, where auto-repeat is on as well but the buttons are
        // enabled: it is the switch to on that disables them.
        QVERIFY(!enabled(*w, "CmdStart") && !enabled(*w, "CmdEnd"));
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        f.keys.tap(Key::F10);
        // Position 1 differs from both recorded times, so a key that still got through would show
        // as 00:00:01.000.
        f.player()->setPosition(1);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.750"));
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:07.250"));
    }

    void recordButtons() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        click(*w, "ChkAuto");  // past the line's end, auto-repeat would loop the frame back
        // 3661.5 s is one hour, one minute and 1.5 s, which exercises all fields of the time
        // format.
        f.player()->setPosition(3661.5);
        frame(*w);
        QCOMPARE(child<QLabel>(*w, "LblTime")->text(), QStringLiteral("01:01:01.500"));
        // The new start lies far behind the end at 8.000 and is accepted all the same: recording
        // does not put the two times in order. Overlaps between lines come up on finishing.
        click(*w, "CmdStart");
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("01:01:01.500"));
        f.player()->setPosition(-1);  // read right after a stop: records 0
        click(*w, "CmdEnd");
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:00.000"));
    }

    void speeds_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("rate");
        QTest::newRow("0.5") << "CmdSpeed05" << 0.5;
        QTest::newRow("0.6") << "CmdSpeed06" << 0.6;
        QTest::newRow("0.8") << "CmdSpeed08" << 0.8;
        QTest::newRow("1") << "CmdSpeed1" << 1.0;
        QTest::newRow("2") << "CmdSpeed2" << 2.0;
        QTest::newRow("4") << "CmdSpeed4" << 4.0;
    }
    void speeds() {
        QFETCH(QString, button);
        QFETCH(double, rate);
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // A rate that no button offers. The player starts at 1, so without this the row for 1
        // would pass even if the button did nothing.
        f.player()->setRate(3);
        click(*w, button.toUtf8().constData());
        // Compared as doubles without a cast, so a rate such as 0.6 must not be narrowed to float
        // on its way to the player.
        QCOMPARE(f.player()->rate(), rate);
    }

    void lineChangesStoreTheLineLeft() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        f.player()->setPosition(6);
        click(*w, "CmdStart");
        click(*w, "CmdDown");
        QCOMPARE(lyric(*w), QStringLiteral("Two"));
        QCOMPARE(child<QLabel>(*w, "LblNumber")->text(), QStringLiteral("第 2 条 / 共 3 条"));
        QVERIFY(enabled(*w, "CmdUp") && enabled(*w, "CmdDown"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:09.000"));
        QCOMPARE(f.player()->currentPosition(), 9.0);
        click(*w, "CmdUp");
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.000"));
        QVERIFY(!enabled(*w, "CmdUp"));
        // Typing into the text changes nothing, and a refused step leaves it alone.
        child<QPlainTextEdit>(*w, "TxtLyric")->setPlainText(QStringLiteral("typed"));
        click(*w, "CmdUp");
        QCOMPARE(lyric(*w), QStringLiteral("typed"));

        // Without auto-repeat a line change starts playing two seconds early.
        child<QPushButton>(*w, "ChkAuto")->click();
        click(*w, "CmdDown");
        QCOMPARE(f.player()->currentPosition(), 7.0);
    }

    void jumpAsksUntilUsable() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // The answers are used in this order: abc is no number and 9 lies outside 1-3, so the
        // question comes again both times. 3.7 is taken as 3; rounded up it would be 4 and out of
        // range.
        f.dialogs.answerInput(QStringLiteral("abc"));
        f.dialogs.answerInput(QStringLiteral("9"));
        f.dialogs.answerInput(QStringLiteral("3.7"));
        click(*w, "CmdJump");
        QVERIFY(f.dialogs.allAnswered());
        // Three prompts in all, so a refused answer brings the question back without a message in
        // between.
        QCOMPARE(f.dialogs.prompts().size(), 3);
        QCOMPARE(f.dialogs.prompts().first().text, QStringLiteral("请输入要跳转到的字幕编号 (1-3)"));
        QCOMPARE(f.dialogs.prompts().first().title, QStringLiteral("跳转到"));
        QCOMPARE(lyric(*w), QStringLiteral("Three"));
        QVERIFY(!enabled(*w, "CmdDown"));
        // A cancel stays.
        f.dialogs.answerInput(QString());
        click(*w, "CmdJump");
        QCOMPARE(child<QLabel>(*w, "LblNumber")->text(), QStringLiteral("第 3 条 / 共 3 条"));
    }

    void restoreAndAutoRepeat() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        // Moves the working start from 5.230 to 5.730, so the loop below can tell the working
        // start from the stored one.
        click(*w, "CmdForward14");
        f.player()->setPosition(10);
        click(*w, "CmdEnd");
        // Past the working end: back to the working start.
        f.player()->setPosition(10.05);
        frame(*w);
        QCOMPARE(float(f.player()->currentPosition()), 5.73f);
        // 9.5 is past the stored end of 8.000 but before the working end of 10, so the player must
        // be left where it is.
        f.player()->setPosition(9.5);
        frame(*w);
        QCOMPARE(f.player()->currentPosition(), 9.5);
        // Drops both working times for the stored ones and seeks to the restored start; the
        // position label follows.
        click(*w, "CmdCancel");
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.230"));
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:08.000"));
        QCOMPARE(float(f.player()->currentPosition()), 5.23f);
        QCOMPARE(child<QLabel>(*w, "LblTime")->text(), QStringLiteral("00:00:05.230"));
        // Auto-repeat off: no loop.
        child<QPushButton>(*w, "ChkAuto")->click();
        // 20 is well past the end at 8.000 and would loop back if auto-repeat were still on.
        f.player()->setPosition(20);
        frame(*w);
        QCOMPARE(f.player()->currentPosition(), 20.0);
    }

    // The whole path: the load window, two lines adjusted, an overlap settled, the bytes saved.
    void loadAdjustSave() {
        AdjustUiFixture f;
        Window load(f.loadWindow());
        f.fillAndNext(*load, f.video, f.subtitle, f.target);
        auto* w = qobject_cast<FrmSrtSync*>(f.next.data());
        QVERIFY(w);
        // This window is not held by a Window wrapper, and finishing may delete it. The QPointer
        // turns null in that case, so the raw pointer must not be used after the click on
        // CmdFinish.
        QPointer<FrmSrtSync> sync = w;
        f.player()->setPosition(5.5);
        click(*w, "CmdStart");
        f.player()->setPosition(8.2);
        f.keys.tap(Key::F10);
        w->timerHotkeyTick();
        click(*w, "CmdDown");
        f.player()->setPosition(8);  // before line 1 ends
        click(*w, "CmdStart");
        click(*w, "CmdBack21");
        // Yes is for the overlap question, the answer after it for the message that the file was
        // saved.
        f.dialogs.answerMessage(DialogService::Yes);
        f.dialogs.answerMessage();
        click(*w, "CmdFinish");
        QVERIFY(f.dialogs.allAnswered());
        QCOMPARE(f.dialogs.messages(),
                 (QStringList{Adjust::Text::kOverlapQuestion, Adjust::Text::savedMessage(f.target)}));
        QCOMPARE(f.dialogs.prompts().first().buttons, DialogService::Buttons::YesNoCancel);
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Information);
        QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Information);
        QVERIFY(!sync || !sync->isVisible());
        QCOMPARE(readBytes(f.target),
                 QByteArray("1\r\n00:00:05,500 --> 00:00:08,200\r\n\xe4\xbd\xa0\xe5\xa5\xbd\r\nWorld\r\n\r\n"
                            "2\r\n00:00:08,210 --> 00:00:11,990\r\nTwo\r\n\r\n"
                            "3\r\n00:00:13,000 --> 00:00:14,500\r\nThree\r\n\r\n"));
        // Deletes the window if it was merely hidden; if it is already gone this deletes null,
        // which does nothing.
        delete sync.data();
    }

    void failedSaveKeepsTheWindow() {
        AdjustUiFixture f;
        // Nothing here creates the folder gone, so writing fails. The target has to be changed
        // before adjustWindow, which hands it to the window.
        f.target = f.path(QStringLiteral("gone/out.srt"));
        Window w(f.adjustWindow());
        click(*w, "CmdForward14");
        // The writer's message, then another file is offered; a cancel keeps everything.
        f.dialogs.answerMessage();
        f.dialogs.answerSaveFile(QString());
        click(*w, "CmdFinish");
        QVERIFY(f.dialogs.allAnswered());
        QCOMPARE(f.dialogs.messages(), QStringList{Adjust::Text::kSrtWriteError});
        QCOMPARE(f.dialogs.prompts().first().title, Adjust::Text::kErrorTitle);
        const auto& offer = f.dialogs.prompts().last();
        QCOMPARE(offer.kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(offer.text, QStringLiteral("另存为"));
        QCOMPARE(offer.filter, FrmSrtSync_load::kTargetFilter);
        QVERIFY(offer.confirmOverwrite);
        QVERIFY(!w.closed());
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.730"));

        // Another try, saved under the new name.
        const QString other = f.path(QStringLiteral("另存.srt"));
        // The cancel kept the old target, so the second try fails on it first: the queue holds an
        // answer for the error, the new name and an answer for the saved message.
        f.dialogs.answerMessage();
        f.dialogs.answerSaveFile(other);
        f.dialogs.answerMessage();
        click(*w, "CmdFinish");
        QVERIFY(f.dialogs.allAnswered());
        QCOMPARE(f.dialogs.messages().last(), Adjust::Text::savedMessage(other));
        QCOMPARE(box(*w, "TxtSavefile"), other);
        QVERIFY(w.closed());
        QVERIFY(readBytes(other).startsWith("1\r\n00:00:05,730 --> 00:00:08,000\r\n"));
    }

    void closingAsks() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        click(*w, "CmdForward14");
        // No keeps the window open with the nudged start still in its box; the Yes queued later
        // lets it close.
        f.dialogs.answerMessage(DialogService::No);
        w->close();
        QVERIFY(!w.closed());
        QCOMPARE(f.dialogs.messages(), QStringList{Adjust::Text::kAbandonQuestion});
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
        QCOMPARE(f.dialogs.prompts().first().buttons, DialogService::Buttons::YesNo);
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.730"));
        f.dialogs.answerMessage(DialogService::Yes);
        w->close();
        QVERIFY(w.closed());
        // Abandoning must not leave a file behind.
        QVERIFY(!QFile::exists(f.target));
    }

    // A video the player refuses: said once, and the text can still be worked on and saved.
    void unplayableVideoKeepsTheText() {
        AdjustUiFixture f;
        RefusingFactory refusing;
        // Same services as the fixture's except for the player factory. The values are matched by
        // position, so their order must follow the members of Services.
        Services services{f.dialogs, refusing, f.prefs, f.settings, f.folder, f.clock, f.desktop, f.keys};
        Adjust::AdjustSession session;
        QVERIFY(session.open(f.subtitle, nullptr));
        // Queued before the window is made, since the refusal is announced while it starts up.
        f.dialogs.answerMessage();
        // The session is moved into the window and must not be used here afterwards.
        Window w(new FrmSrtSync(services, f.video, f.target, std::move(session)));
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法视频/音频文件!")});
        QCOMPARE(lyric(*w), QStringLiteral("你好\nWorld"));
        click(*w, "CmdBack14");
        f.dialogs.answerMessage();
        // No line change comes before this, so finishing itself has to store the shown line: 5.230
        // - 0.5 gives the 4.730 looked for below.
        click(*w, "CmdFinish");
        QVERIFY(w.closed());
        QVERIFY(readBytes(f.target).startsWith("1\r\n00:00:04,730 --> 00:00:08,000\r\n"));
    }

    void resizesInProportion() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        const QSize first = w->size();
        const QRect finish = child<QPushButton>(*w, "CmdFinish")->geometry();
        w->resize(first * 2);
        // A lambda because QTRY_VERIFY evaluates its condition again and again; a stored rectangle
        // would never change. The new layout may arrive after resize returns.
        const auto grown = [&] { return child<QPushButton>(*w, "CmdFinish")->geometry(); };
        QTRY_VERIFY(qAbs(grown().width() - 2 * finish.width()) <= 1);
        // One pixel of tolerance allows for rounding when the geometry is scaled.
        QVERIFY(qAbs(grown().left() - 2 * finish.left()) <= 1);
        QVERIFY(qAbs(grown().top() - 2 * finish.top()) <= 1);
        QVERIFY(qAbs(f.player()->widget()->height() - 2 * twips(5535)) <= 1);
        w->resize(first);
        // Back at the first size the match must be exact, so rounding may not pile up from one
        // resize to the next.
        QTRY_COMPARE(grown(), finish);
    }
};

// Provides the QApplication that widgets need. The class with Q_OBJECT is defined in a .cpp file,
// so its moc file has to be included after it.
QTEST_MAIN(TestFrmSrtSync)
#include "tst_frmsrtsync.moc"
