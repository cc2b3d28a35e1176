#include <QPlainTextEdit>
#include <QtTest>

#include "adjustuifixture.h"

// What the adjustment draws over the video: every line at its times as they stand, the shown one
// with its working times and the text its box holds.
class TestFrmSrtSyncOverlay : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void showsEveryLineAtItsTimes() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        const FakeMediaPlayer* player = f.player();
        QCOMPARE(player->subtitleAt(5.229), QString());
        QCOMPARE(player->subtitleAt(5.23), QStringLiteral("你好\nWorld"));
        QCOMPARE(player->subtitleAt(10), QStringLiteral("Two"));
        QCOMPARE(player->subtitleAt(14.4), QStringLiteral("Three"));
        QCOMPARE(player->subtitleAt(14.5), QString());
    }

    void followsRecordsNudgesAndUndo() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        FakeMediaPlayer* player = f.player();
        child<QPushButton>(*w, "ChkAuto")->click();  // auto-repeat off: the nudges leave the player alone
        player->setPosition(4);
        click(*w, "CmdStart");
        QCOMPARE(player->subtitleAt(4.5), QStringLiteral("你好\nWorld"));
        click(*w, "CmdForward24");  // end +0.5 s
        QCOMPARE(player->subtitleAt(8.4), QStringLiteral("你好\nWorld"));
        click(*w, "CmdUndo");
        QCOMPARE(player->subtitleAt(8.4), QString());
        // Left for line 2: line 1 keeps its new start, line 2 shows with its working times.
        click(*w, "CmdDown");
        QCOMPARE(player->subtitleAt(4.5), QStringLiteral("你好\nWorld"));
        click(*w, "CmdBack21");  // end −0.01 s
        QCOMPARE(player->subtitleAt(11.995), QString());
        QCOMPARE(player->subtitleAt(11.985), QStringLiteral("Two"));
    }

    // A long subtitle is handed over by the stretch around the video's place (the player reads
    // the whole overlay again at every change): a far line comes when the video gets there.
    void farLinesComeWhenTheVideoGetsThere() {
        AdjustUiFixture f;
        const QString far = f.write(QStringLiteral("长.srt"),
                                    AdjustUiFixture::sample() + "4\n00:30:00,000 --> 00:30:02,000\nFar\n\n");
        Window w(f.adjustWindow(far));
        FakeMediaPlayer* player = f.player();
        QCOMPARE(player->subtitleAt(10), QStringLiteral("Two"));
        QCOMPARE(player->subtitleAt(1801), QString());
        child<QPushButton>(*w, "ChkAuto")->click();  // no loop back to line 1
        player->setPosition(1800.5);
        frame(*w);
        QCOMPARE(player->subtitleAt(1801), QStringLiteral("Far"));
        // The shown line is always there, wherever the video is.
        QCOMPARE(player->subtitleAt(6), QStringLiteral("你好\nWorld"));
    }

    void showsTheTextAsTyped() {
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        auto* box = child<QPlainTextEdit>(*w, "TxtLyric");
        box->moveCursor(QTextCursor::End);
        box->insertPlainText(QStringLiteral("！"));
        QCOMPARE(f.player()->subtitleAt(6), QStringLiteral("你好\nWorld！"));
    }
};

QTEST_MAIN(TestFrmSrtSyncOverlay)
#include "tst_frmsrtsync_overlay.moc"
