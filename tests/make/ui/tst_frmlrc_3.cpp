/*
 * Drives the last step of the LRC typing wizard through its widgets, from the filled boxes to the
 * bytes of the saved file. Each test builds a Step3, which writes the journals and opens the
 * window over two stamped lines. Dialog answers are queued before the click or close that asks for
 * them, because the handler runs to its end inside that call; prompts and messages are read
 * afterwards. A save that succeeds has to close the window and remove the journals, while a
 * cancel, a failed write or a refused replacement leaves the window open.
 */
#include <QTest>

#include "make/ui/frmlrc_3.h"
#include "makeuifixture.h"
#include "uikit/widgets/replacereadonly.h"

using namespace MakeUi;

namespace {

// Step 3 over two stamped lines, with the wizard's journals on the disk as Step 2 left them.
struct Step3 {
    WindowFixture f;
    Window<FrmLrc_3>* w = nullptr;
    Step3() {
        f.write("makelrc.sav", crlf({"第一句", "[副歌] 最后"}));
        // Three numbers and then the text for each line: 1, 5, 3 is minute 1, second 5, hundredth
        // 3, which the LRC shows as [01:05.03].
        f.write("makelrc2.tmp", crlf({"1", "5", "3", "第一句", "100", "0", "99", "[副歌] 最后"}));
        f.write("makelrc.media", crlf({f.path("歌.mp3")}));
        const QList<StampedLine> lines{{{1, 5, 3}, "第一句"}, {{100, 0, 99}, "[副歌] 最后"}};
        w = new Window<FrmLrc_3>(new FrmLrc_3(f.services, journal(f.folder, MakeWizard::LrcTyping), lines));
    }
    // The destructor body runs before the members are destroyed, so the window is gone before the
    // fixture whose services it was given.
    ~Step3() { delete w; }
    FrmLrc_3& win() { return **w; }
    // Fills Txt1 onwards in order. A short list leaves the later boxes as they are, and an empty
    // list touches none.
    void fill(const QStringList& values) {
        for (int i = 0; i < values.size(); ++i)
            edit(win(), QStringLiteral("Txt%1").arg(i + 1).toUtf8().constData())->setText(values[i]);
    }
};

// Square brackets inside a lyric come out as round ones, since [副歌] would look like another tag in
// an LRC file. Minutes run past 59 up to 100 without an hour field.
const QStringList kTagged{"[01:05.03]第一句", "[100:00.99](副歌) 最后"};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for its
// namesake, which then runs once per row with a new Step3.
class TstFrmLrc_3 : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void showsTheStampedLines();
    void finish_data();
    void finish();
    void saveDialogComesBackAfterACancel();
    void writeFailureKeepsTheWindowAndTheValues();
    void readOnlyTargetIsAskedAbout_data();
    void readOnlyTargetIsAskedAbout();
    void refill();
    void opensTheLinesInTheEditor();
    void closeQuestion_data();
    void closeQuestion();
};

void TstFrmLrc_3::opensTheLinesInTheEditor() {
    {
        Step3 s;  // no editor to open
        auto* button = child<QPushButton>(s.win(), "CmdEditor");
        QVERIFY(!button->isEnabled());
        QVERIFY(!button->toolTip().isEmpty());
    }
    // Declared before s, so it outlives the window that reaches it through the services.
    EditorRequests editor;
    Step3 s;
    s.f.services.windows = &editor;
    // The fixture's window was built without an editor, so it is replaced by one built after
    // services.windows is set. The new window goes back into s.w, where the destructor deletes it.
    delete s.w;
    std::shared_ptr<MakeJournal> wizard = journal(s.f.folder, MakeWizard::LrcTyping);
    QVERIFY(wizard->setMedia(s.f.path("歌.mp3")));  // as Step 2 left it
    s.w = new Window<FrmLrc_3>(
        new FrmLrc_3(s.f.services, wizard, {{{1, 5, 3}, "第一句"}, {{100, 0, 99}, "[副歌] 最后"}}));
    s.fill({"歌", "", "", "", "500"});  // tags and the offset stay with this step
    click(s.win(), "CmdEditor");
    QCOMPARE(editor.requests.size(), 1);
    QCOMPARE(editor.requests.first().media, s.f.path("歌.mp3"));
    const QList<Editor::Line>& lines = editor.requests.first().lines;
    QCOMPARE(lines.size(), 2);
    // 1 * 60000 + 5 * 1000 + 3 * 10 is 65030. The start handed over is 9 ms later, still inside
    // the same hundredth, so cut to hundredths it stays .03.
    QCOMPARE(Editor::startMs(lines[0]), 65039);
    // The first line ends where the second one starts: 100 * 60000 + 0 * 1000 + 99 * 10 = 6000990.
    QCOMPARE(Editor::endMs(lines[0]), 6000990);
    QCOMPARE(lines[1].text, QStringLiteral("(副歌) 最后"));
    QVERIFY(!s.w->closed());  // the step stays, its file not yet written
    QCOMPARE(captionProblems(s.win()), QString());
}

void TstFrmLrc_3::showsTheStampedLines() {
    Step3 s;
    QCOMPARE(s.win().windowTitle(), QStringLiteral("LRC文件制作 - Step 3 - Tonvelle"));
    QCOMPARE(text(s.win(), "LblTip"), QStringLiteral("Step 3  请输入相关信息（非必填项）"));
    QStringList labels;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"})
        labels << text(s.win(), name);
    QCOMPARE(labels, (QStringList{"歌名", "歌手", "专辑", "编辑", "偏移量", "ms （建议留空）",
                                  "正值表示整体提前，负值错后。用于总体调整 "}));
    QCOMPARE(s.win().lines().size(), 2);
    QCOMPARE(captionProblems(s.win()), QString());
    // The journals stay on the disk until the LRC is written.
    for (const char* name : {"makelrc.sav", "makelrc2.tmp", "makelrc.media"})
        QVERIFY2(QFile::exists(s.f.folder.filePath(name)), name);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(edit(s.win(), QStringLiteral("Txt%1").arg(i).toUtf8().constData())->text().isEmpty());
}

void TstFrmLrc_3::finish_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all empty") << QStringList{} << false << kTagged;
    // The offset keeps its number and loses the unit, so -150ms gives -150. Letters alone give 0,
    // and an empty box writes no tag at all.
    QTest::newRow("all filled") << QStringList{"歌名", "歌手", "专辑", "编辑", "-150ms"} << false
                                << QStringList{"[ti:歌名]", "[ar:歌手]", "[al:专辑]", "[by:编辑]",
                                               "[offset:-150]"} +
                                       kTagged;
    QTest::newRow("letters offset") << QStringList{"", "歌手", "", "", "abc"} << false
                                    << QStringList{"[ar:歌手]", "[offset:0]"} + kTagged;
    QTest::newRow("no offset, UTF-8") << QStringList{"歌名 😀", "", "", "编 辑", ""} << true
                                      << QStringList{"[ti:歌名 😀]", "[by:编 辑]"} + kTagged;
}

void TstFrmLrc_3::finish() {
    QFETCH(QStringList, boxes);
    QFETCH(bool, utf8);
    QFETCH(QStringList, expected);
    Step3 s;
    s.fill(boxes);
    // The UTF-8 row leaves the fixture's preference as it is. The other rows switch it before the
    // click, and crlf() gets the matching flag for the expected bytes.
    if (!utf8) s.f.prefs.encoding = TextFile::OutputEncoding::GB18030;
    const QString path = s.f.path("我的 歌,1.lrc");
    s.f.dialogs.answerSaveFile(path);
    // One click raises two prompts, the save dialog and then the success message, which is why the
    // first and the last prompt are checked below.
    s.f.dialogs.answerMessage();
    click(s.win(), "CmdFinish");
    QCOMPARE(s.f.dialogs.prompts().first().filter, QStringLiteral("LRC歌词文件(*.lrc)|*.lrc"));
    QCOMPARE(s.f.dialogs.messages(), QStringList{"LRC文件制作成功！"});
    QCOMPARE(s.f.dialogs.prompts().last().icon, DialogService::Icon::Information);
    QVERIFY(s.w->closed());
    QCOMPARE(readBytes(path), crlf(expected, !utf8));
    for (const char* name : {"makelrc.sav", "makelrc2.tmp", "makelrc.media"})
        QVERIFY2(!QFile::exists(s.f.folder.filePath(name)), name);
}

void TstFrmLrc_3::saveDialogComesBackAfterACancel() {
    Step3 s;
    // An empty path stands for a cancel. One click has to use up both answers, which shows that
    // the first cancel brings the dialog back.
    s.f.dialogs.answerSaveFile({});
    s.f.dialogs.answerSaveFile({});
    click(s.win(), "CmdFinish");
    QVERIFY(s.f.dialogs.allAnswered());
    QVERIFY(!s.w->closed());  // a second cancel in a row goes back to the window
    const QString path = s.f.path("out.lrc");
    // The cancels are counted anew for each click: one cancel followed by a name still saves.
    s.f.dialogs.answerSaveFile({});
    s.f.dialogs.answerSaveFile(path);
    s.f.dialogs.answerMessage();
    click(s.win(), "CmdFinish");
    QVERIFY(s.w->closed());
    QCOMPARE(readBytes(path), crlf(kTagged));
}

void TstFrmLrc_3::writeFailureKeepsTheWindowAndTheValues() {
    Step3 s;
    s.fill({"歌名", "", "", "", "12"});
    // The folder in this path does not exist, so the dialog is accepted but the file cannot be
    // created.
    s.f.dialogs.answerSaveFile(s.f.path("no such folder/a.lrc"));
    s.f.dialogs.answerMessage();
    click(s.win(), "CmdFinish");
    QCOMPARE(s.f.dialogs.messages(), QStringList{"磁盘读取/写入错误!"});
    QVERIFY(!s.w->closed());
    QCOMPARE(edit(s.win(), "Txt1")->text(), QStringLiteral("歌名"));
    QCOMPARE(edit(s.win(), "Txt5")->text(), QStringLiteral("12"));
    QVERIFY(QFile::exists(s.f.folder.filePath("makelrc2.tmp")));  // the work is not written yet
    // Another name works, with every value and line still there.
    const QString path = s.f.path("a.lrc");
    s.f.dialogs.answerSaveFile(path);
    s.f.dialogs.answerMessage();
    click(s.win(), "CmdFinish");
    QCOMPARE(readBytes(path), crlf(QStringList{"[ti:歌名]", "[offset:12]"} + kTagged));
}

// A file the user made read-only is replaced only when the user says so; a No keeps the file,
// the window and the journals.
void TstFrmLrc_3::readOnlyTargetIsAskedAbout_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(DialogService::Yes);
    QTest::newRow("no") << int(DialogService::No);
}
void TstFrmLrc_3::readOnlyTargetIsAskedAbout() {
    QFETCH(int, answer);
    Step3 s;
    const QString path = s.f.path("kept.lrc");
    s.f.write("kept.lrc", "[00:01.00]old\r\n");
    // Takes the write permission from everyone, so the target counts as read-only.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    s.f.dialogs.answerSaveFile(path);
    s.f.dialogs.answerMessage(answer);
    // Yes leads on to the write and its success message, which needs an answer of its own; after
    // No nothing more is asked.
    if (answer == DialogService::Yes) s.f.dialogs.answerMessage();
    click(s.win(), "CmdFinish");
    QVERIFY(s.f.dialogs.allAnswered());
    // The first check ties the question to the shared helper, the second pins its words, which
    // show the file name without its folder.
    QCOMPARE(s.f.dialogs.messages().first(), Kit::readOnlyQuestion(path));
    QCOMPARE(s.f.dialogs.messages().first(), QStringLiteral("文件“kept.lrc”是只读的，确定要替换它吗？"));
    if (answer == DialogService::Yes) {
        QVERIFY(s.w->closed());
        QCOMPARE(readBytes(path), crlf(kTagged));
        return;
    }
    QVERIFY(!s.w->closed());
    QCOMPARE(readBytes(path), QByteArray("[00:01.00]old\r\n"));
    QVERIFY(QFile::exists(s.f.folder.filePath("makelrc2.tmp")));
}

void TstFrmLrc_3::refill() {
    Step3 s;
    s.fill({"a", "b", "c", "d", "5"});
    // The same button is pressed twice: No has to leave the boxes alone, with Txt3 as the sample,
    // and Yes has to empty all five.
    s.f.dialogs.answerMessage(DialogService::No);
    click(s.win(), "CmdClear");
    QCOMPARE(edit(s.win(), "Txt3")->text(), QStringLiteral("c"));
    s.f.dialogs.answerMessage(DialogService::Yes);
    click(s.win(), "CmdClear");
    for (int i = 1; i <= 5; ++i)
        QVERIFY(edit(s.win(), QStringLiteral("Txt%1").arg(i).toUtf8().constData())->text().isEmpty());
    QCOMPARE(s.f.dialogs.messages().first(), QStringLiteral("你确定要重新填写这些信息么？"));
    QCOMPARE(s.f.dialogs.prompts().first().buttons, DialogService::Buttons::YesNo);
}

void TstFrmLrc_3::closeQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(DialogService::No);
    QTest::newRow("yes") << int(DialogService::Yes);
}

void TstFrmLrc_3::closeQuestion() {
    QFETCH(int, answer);
    Step3 s;
    s.f.dialogs.answerMessage(answer);
    s.win().close();
    QCOMPARE(s.f.dialogs.messages(), QStringList{"如果您此时退出，所有同步信息将会丢失！\n您确认要退出么？"});
    QCOMPARE(s.f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
    // Both rows get the same warning; the window is closed exactly when the answer was Yes, so a
    // No has to stop the close.
    QCOMPARE(s.w->closed(), answer == DialogService::Yes);
}

// Supplies main() and the application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstFrmLrc_3)
#include "tst_frmlrc_3.moc"
