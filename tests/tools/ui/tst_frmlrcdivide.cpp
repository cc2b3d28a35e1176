/*
 * Tests the window that cuts an LRC file into numbered pieces of a fixed length, from filling its
 * fields to what happens after a run. Entering an input path fills the folder and the name prefix;
 * starting checks the fields, writes the pieces, shows a message, closes the window and calls a
 * callback that ends the program. Most tests open the window alone with a counter in place of that
 * callback, while the last one goes through the real main window. As a new input overwrites folder
 * and prefix, tests that choose these themselves set Text1 first or fill the fields to see them
 * replaced.
 */
#include <QSignalSpy>
#include <QtTest>

#include "../../app/shell/shellfixture.h"
#include "app/frmmain.h"
#include "tools/ui/frmlrcdivide.h"
#include "toolsuifixture.h"

class TestFrmLrcDivide : public QObject {
    Q_OBJECT

    struct Fixture : ToolsUiFixture {
        // Counts how often the window asks for the program to end: 0 after a refusal or a return,
        // 1 after a run, whether it succeeded or failed.
        int ended = 0;
        FrmLrcDivide* open() {
            // The callback captures this fixture, so the fixture must outlive the window. The
            // tests ensure it by declaring f before w, which destroys w first.
            return new FrmLrcDivide(services, [this] { ++ended; });
        }
    };

  private Q_SLOTS:
    void textsAndDefaults() {
        Fixture f;
        Window w(f.open());
        QCOMPARE(w->windowTitle(), QStringLiteral("LRC歌词分割 -  Tonvelle"));
        QCOMPARE(child<QLabel>(*w, "LblTitle")->text(), QStringLiteral("LRC歌词分割工具"));
        QCOMPARE(child<QPushButton>(*w, "CmdStart")->text(), QStringLiteral("开始分割"));
        QCOMPARE(child<QPushButton>(*w, "CmdExit")->text(), QStringLiteral("返回"));
        QCOMPARE(child<QPushButton>(*w, "CmdSavePath")->text(), QStringLiteral("浏览..."));
        // With nothing stored, the piece length is 0 h 30 min 0 s; tests that leave the time
        // fields alone rely on it.
        QCOMPARE(edit(*w, "TxtHour")->text(), QStringLiteral("0"));
        QCOMPARE(edit(*w, "TxtMin")->text(), QStringLiteral("30"));
        QCOMPARE(edit(*w, "TxtSec")->text(), QStringLiteral("0"));
        QCOMPARE(edit(*w, "Text1")->geometry(), QRect(48, 88, 401, 25));
        QCOMPARE(w->size(), QSize(549, 324));
    }

    void inputFillsFolderAndPrefix_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        // The path is split after its last slash: the folder keeps that slash and the prefix loses
        // the extension.
        QTest::newRow("full path") << "/books/talk.lrc"
                                   << "/books/"
                                   << "talk";
        // A bare file name still counts as an input, so it empties the folder field instead of
        // leaving /kept/ there.
        QTest::newRow("no folder") << "a.lrc"
                                   << ""
                                   << "a";
        QTest::newRow("too short: fields kept") << ".lrc"
                                                << "/kept/"
                                                << "kept";
        QTest::newRow("no dot: fields kept") << "/books/talklrc"
                                             << "/kept/"
                                             << "kept";
    }
    void inputFillsFolderAndPrefix() {
        QFETCH(QString, input);
        Fixture f;
        Window w(f.open());
        // Both fields get known texts before Text1 changes, so that a field left alone can be told
        // from one that was filled.
        edit(*w, "TxtSavePath")->setText(QStringLiteral("/kept/"));
        edit(*w, "TxtNamePrefix")->setText(QStringLiteral("kept"));
        edit(*w, "Text1")->setText(input);
        QTEST(edit(*w, "TxtSavePath")->text(), "folder");
        QTEST(edit(*w, "TxtNamePrefix")->text(), "prefix");
        QCOMPARE(edit(*w, "Text1")->cursorPosition(), int(input.size()));
    }

    void dropAndBrowse() {
        Fixture f;
        Window w(f.open());
        QVERIFY(
            dropFiles(edit(*w, "Text1"), {QStringLiteral("/d/first.lrc"), QStringLiteral("/d/second.lrc")}));
        QCOMPARE(edit(*w, "Text1")->text(), QStringLiteral("/d/first.lrc"));
        QCOMPARE(edit(*w, "TxtNamePrefix")->text(), QStringLiteral("first"));

        f.dialogs.answerOpenFile(QString());  // cancel changes nothing
        f.dialogs.answerFolder(QStringLiteral("/out"));
        // An empty answer means cancel. The first click on CmdSavePath takes /out, the second must
        // not change it.
        f.dialogs.answerFolder(QString());
        click(*w, "CmdFile1");
        QCOMPARE(edit(*w, "Text1")->text(), QStringLiteral("/d/first.lrc"));
        click(*w, "CmdSavePath");
        // The dialog gives /out without a trailing slash and the window adds it, the same form as
        // a folder taken from an input path.
        QCOMPARE(edit(*w, "TxtSavePath")->text(), QStringLiteral("/out/"));
        click(*w, "CmdSavePath");
        QCOMPARE(edit(*w, "TxtSavePath")->text(), QStringLiteral("/out/"));
        QCOMPARE(f.dialogs.prompts().at(0).text, QStringLiteral("打开"));
        QCOMPARE(f.dialogs.prompts().at(0).filter, QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc"));
        // Prompt 0 came from CmdFile1, so prompt 1 is the first click on CmdSavePath.
        QCOMPARE(f.dialogs.prompts().at(1).text, QStringLiteral("请选择文件保存目录..."));
        QVERIFY(f.dialogs.allAnswered());
    }

    void checksRefuse_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("hms");
        QTest::addColumn<QString>("message");
        // A valid time of 30 minutes, used in the rows that fail for another reason.
        const QStringList ok{"0", "30", "0"};
        QTest::newRow("no input") << ""
                                  << "p"
                                  << "/o/" << ok << "请选择正确的输入文件";
        QTest::newRow("not lrc") << "/a.txt"
                                 << "p"
                                 << "/o/" << ok << "请选择正确的输入文件";
        // The capital extension is accepted: the message is about the prefix, not about the input
        // file.
        QTest::newRow("no prefix") << "/a.LRC"
                                   << ""
                                   << "/o/" << ok << "请输入正确的文件前缀";
        QTest::newRow("no folder") << "/a.lrc"
                                   << "p"
                                   << "" << ok << "请选择正确的输出路径";
        // A negative part is an invalid time and has its own message, apart from a length that is
        // merely too short.
        QTest::newRow("negative hours") << "/a.lrc"
                                        << "p"
                                        << "/o/" << QStringList{"-1", "30", "0"} << "请输入正确的分隔时间";
        // The length is the sum of the parts: 60 + 90 = 150 seconds, which is refused. The 160
        // seconds in runWritesPiecesAndEndsTheProgram are accepted.
        QTest::newRow("1 min 90 s") << "/a.lrc"
                                    << "p"
                                    << "/o/" << QStringList{"0", "1", "90"} << "间隔时间过短！";
        // An empty field counts as 0, so the total is 0 seconds and the message is about a short
        // interval, not an invalid time.
        QTest::newRow("empty minutes") << "/a.lrc"
                                       << "p"
                                       << "/o/" << QStringList{"0", "", "0"} << "间隔时间过短！";
    }
    void checksRefuse() {
        QFETCH(QString, input);
        QFETCH(QStringList, hms);
        Fixture f;
        Window w(f.open());
        // Must come before prefix and folder. Set last, /a.lrc would fill both fields again and
        // the "no folder" row would no longer be without one.
        edit(*w, "Text1")->setText(input);
        QFETCH(QString, prefix);
        QFETCH(QString, folder);
        edit(*w, "TxtNamePrefix")->setText(prefix);
        edit(*w, "TxtSavePath")->setText(folder);
        edit(*w, "TxtHour")->setText(hms[0]);
        edit(*w, "TxtMin")->setText(hms[1]);
        edit(*w, "TxtSec")->setText(hms[2]);
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QFETCH(QString, message);
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(f.dialogs.prompts().at(0).icon, DialogService::Icon::Warning);
        QVERIFY(!w.closed());
        QCOMPARE(f.ended, 0);
        QVERIFY(QDir(f.dir.path()).entryList({QStringLiteral("*.lrc")}).isEmpty());
    }

    void settingsRoundTrip() {
        Fixture f;
        f.settings.writeIni(QStringLiteral("LRC_Divide"), QStringLiteral("Hour"), QStringLiteral("1"));
        // The fields hold plain text: "5x" is loaded and stored again unchanged, as no check runs
        // until the start button is used.
        f.settings.writeIni(QStringLiteral("LRC_Divide"), QStringLiteral("Second"), QStringLiteral("5x"));
        Window w(f.open());
        QCOMPARE(edit(*w, "TxtHour")->text(), QStringLiteral("1"));
        QCOMPARE(edit(*w, "TxtMin")->text(), QStringLiteral("30"));  // nothing stored: default
        QCOMPARE(edit(*w, "TxtSec")->text(), QStringLiteral("5x"));
        edit(*w, "TxtMin")->setText(QStringLiteral("2.5"));
        // Leaving through this button saves all three time fields, including the minutes, which
        // had no stored value before.
        click(*w, "CmdExit");
        QVERIFY(w.closed());
        QCOMPARE(f.ended, 0);  // returning keeps the program going
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_Divide"), QStringLiteral("Hour")),
                 QStringLiteral("1"));
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_Divide"), QStringLiteral("Minute")),
                 QStringLiteral("2.5"));
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_Divide"), QStringLiteral("Second")),
                 QStringLiteral("5x"));
    }

    void runWritesPiecesAndEndsTheProgram() {
        Fixture f;
        // The lines are out of time order and start with a title tag, which is expected in none of
        // the pieces.
        const QString input =
            f.lrc(QStringLiteral("talk.lrc"), {QStringLiteral("[ti:Talk]"), QStringLiteral("[02:50.00]B"),
                                               QStringLiteral("[00:10.00]A"), QStringLiteral("[05:30.00]C")});
        Window w(f.open());
        // Also sets the temporary folder and the prefix "talk", which is why the pieces are looked
        // for as talk1.lrc to talk3.lrc beside the input.
        edit(*w, "Text1")->setText(input);
        edit(*w, "TxtMin")->setText(QStringLiteral("2"));
        // With the default 0 hours, a piece lasts 2 min 40 s = 160 seconds.
        edit(*w, "TxtSec")->setText(QStringLiteral("40"));
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("分割完成!")});
        QCOMPARE(f.dialogs.prompts().at(0).icon, DialogService::Icon::Information);
        // Times restart in each piece. A is at 10 s in the first; B at 170 s falls in the second,
        // 170 - 160 = 10; C at 330 s falls in the third, 330 - 320 = 10. All three therefore read
        // [00:10.00].
        QCOMPARE(ToolFixture::readLines(f.path(QStringLiteral("talk1.lrc"))),
                 QStringList{QStringLiteral("[00:10.00]A")});
        QCOMPARE(ToolFixture::readLines(f.path(QStringLiteral("talk2.lrc"))),
                 QStringList{QStringLiteral("[00:10.00]B")});
        QCOMPARE(ToolFixture::readLines(f.path(QStringLiteral("talk3.lrc"))),
                 QStringList{QStringLiteral("[00:10.00]C")});
        QVERIFY(w.closed());
        QCOMPARE(f.ended, 1);
        // A finished run saves the time fields too, not just the return button.
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_Divide"), QStringLiteral("Second")),
                 QStringLiteral("40"));
    }

    void failureClosesAndEndsTheProgram() {
        Fixture f;
        Window w(f.open());
        // The path fills folder and prefix and the default time is valid, so the checks in
        // checksRefuse pass and the error comes from the missing file itself.
        edit(*w, "Text1")->setText(f.path(QStringLiteral("missing.lrc")));
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法LRC文件/磁盘写入错误!")});
        QCOMPARE(f.dialogs.prompts().at(0).icon, DialogService::Icon::Warning);
        QVERIFY(w.closed());
        // A failed run ends the program just as a successful one does, whereas a refused field
        // leaves the window open.
        QCOMPARE(f.ended, 1);
    }

    // Through the real shell: the main window's button opens the tool, and a run closes the main
    // window, which ends the program.
    void runFromMainWindowEndsTheProgram() {
        ShellFixture f;
        const QString input =
            ToolFixture::writeLines(f.dir, QStringLiteral("song.lrc"), {QStringLiteral("[00:01.00]x")});
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        // Connected before the tool opens, so that no closing signal of the main window can be
        // missed.
        QSignalSpy closed(&main, &FrmMain::closed);
        click(main, "CmdLrcDivide");
        // Opening the tool hides the main window, so its visibility alone cannot show later that
        // it was closed; the signal count does that.
        QVERIFY(!main.isVisible());
        // The tool may be deleted once it closes. A QPointer then turns null, where a plain
        // pointer would dangle in the check after the run.
        QPointer<FrmLrcDivide> tool;
        // The main window gives no access to the tool it opened, so it is looked up among the
        // application's top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmLrcDivide*>(top)) tool = d;
        QVERIFY(tool && tool->isVisible());
        edit(*tool, "Text1")->setText(input);
        // Queued before the click because the whole run, with its closing message, happens inside
        // that click.
        f.dialogs.answerMessage();
        click(*tool, "CmdStart");
        QCOMPARE(f.dialogs.messages().last(), QStringLiteral("分割完成!"));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!tool || !tool->isVisible());
        // Lets pending events run first, so that a main window shown again by a delayed event
        // would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!main.isVisible());
        // The single line at 1 s lies within the first piece of the default 30 minutes, so
        // song1.lrc is the file to expect.
        QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("song1.lrc"))));
    }
};

// The test needs an application object for its widgets, which this macro creates before running
// the slots.
QTEST_MAIN(TestFrmLrcDivide)
#include "tst_frmlrcdivide.moc"
