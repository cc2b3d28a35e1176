#include <QPlainTextEdit>
#include <QtTest>

#include "adjustuifixture.h"
#include "support/testsupport.h"

using TestSupport::readBytes;

namespace {

QPlainTextEdit* lyric(QWidget& w) {
    return child<QPlainTextEdit>(w, "TxtLyric");
}

void type(QWidget& w, const QString& text) {
    lyric(w)->setFocus();
    lyric(w)->moveCursor(QTextCursor::End);
    // One character at a time, as typing gives them.
    for (QChar c : text)
        lyric(w)->insertPlainText(QString(c));
}

}  // namespace

// Text typed into the line's box is the line's text: saved, journaled, undone like its times.
class TestFrmSrtSyncText : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void typedTextIsJournaledComesBackAndIsSaved() {
        AdjustUiFixture f;
        {
            Window load(f.openFromMenu());
            f.fillAndNext(*load, f.video, f.subtitle, f.target);
            Window sync(qobject_cast<FrmSrtSync*>(f.next.data()));
            QVERIFY(sync.w);
            click(*sync, "CmdDown");
            type(*sync, QStringLiteral(" 改"));
            QTest::keyClick(lyric(*sync), Qt::Key_Return);
            type(*sync, QStringLiteral("第二行"));
            QVERIFY2(f.journalBytes().endsWith("2 9000 12000 Two 改\\n第二行\r\n"),
                     f.journalBytes().constData());
            QCOMPARE(f.player()->subtitleAt(10), QStringLiteral("Two 改\n第二行"));
            // Left without saving, as a crash leaves it: every keystroke is on the disk already.
            f.dialogs.answerMessage(DialogService::Yes);  // 您确认要放弃调校字幕么？
            sync->close();
            QVERIFY(sync.closed());
        }
        f.dialogs.answerMessage(DialogService::Yes);  // go on with the work left
        Window resumed(qobject_cast<FrmSrtSync*>(f.openFromMenu()));
        QVERIFY(resumed.w);
        QCOMPARE(child<QLabel>(*resumed, "LblNumber")->text(), QStringLiteral("第 2 条 / 共 3 条"));
        QCOMPARE(lyric(*resumed)->toPlainText(), QStringLiteral("Two 改\n第二行"));
        QCOMPARE(f.player()->subtitleAt(10), QStringLiteral("Two 改\n第二行"));
        // Line 1 edited on the resumed work, and saved while it is still shown.
        click(*resumed, "CmdUp");
        lyric(*resumed)->setPlainText(QStringLiteral("新的"));
        f.dialogs.answerMessage();  // saved
        click(*resumed, "CmdFinish");
        QVERIFY(f.dialogs.allAnswered());
        QCOMPARE(readBytes(f.target),
                 QByteArray("1\r\n00:00:05,230 --> 00:00:08,000\r\n新的\r\n\r\n"
                            "2\r\n00:00:09,000 --> 00:00:12,000\r\nTwo 改\r\n第二行\r\n\r\n"
                            "3\r\n00:00:13,000 --> 00:00:14,500\r\nThree\r\n\r\n"));
    }

    void undoTakesBackARunOfTyping() {
        AdjustUiFixture f;
        Window load(f.openFromMenu());
        f.fillAndNext(*load, f.video, f.subtitle, f.target);
        Window w(qobject_cast<FrmSrtSync*>(f.next.data()));
        QVERIFY(w.w);
        click(*w, "CmdForward14");  // start +0.5 s
        type(*w, QStringLiteral("!?"));
        QVERIFY(child<QPushButton>(*w, "CmdUndo")->isEnabled());
        // Both keystrokes go at once; the nudge stays.
        click(*w, "CmdUndo");
        QCOMPARE(lyric(*w)->toPlainText(), QStringLiteral("你好\nWorld"));
        QCOMPARE(edit(*w, "TxtStart")->text(), QStringLiteral("00:00:05.730"));
        QVERIFY(f.journalBytes().endsWith("1 5730 8000 你好\\nWorld!?\r\n1 5730 8000\r\n"));
        QCOMPARE(f.player()->subtitleAt(6), QStringLiteral("你好\nWorld"));
        click(*w, "CmdUndo");
        QCOMPARE(edit(*w, "TxtStart")->text(), QStringLiteral("00:00:05.230"));
        // 还原本句 takes the line back as it was read, text and all.
        type(*w, QStringLiteral("x"));
        click(*w, "CmdCancel");
        QCOMPARE(lyric(*w)->toPlainText(), QStringLiteral("你好\nWorld"));
        f.dialogs.answerMessage();
        click(*w, "CmdFinish");
        QVERIFY(
            readBytes(f.target).startsWith("1\r\n00:00:05,230 --> 00:00:08,000\r\n你好\r\nWorld\r\n\r\n"));
    }
};

QTEST_MAIN(TestFrmSrtSyncText)
#include "tst_frmsrtsync_text.moc"
