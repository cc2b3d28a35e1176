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
