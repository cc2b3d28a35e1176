/*
 * Drives the FrmLrcAdjust window through its named controls and compares field texts, output
 * files, clipboard, stored settings and recorded dialog prompts. Each test has its own fixture,
 * built before the window. Preferences and stored settings that matter to a test are put in place
 * before the window is constructed, and dialog answers are queued before the click that asks for
 * them. Changing Text1 makes the window propose a path in Text2, so tests that want their own
 * output path set Text2 afterwards.
 */
#include <QDir>
#include <QtTest>

#include "tools/ui/frmlrcadjust.h"
#include "toolsuifixture.h"

// FrmLrcAdjust, and through it what it shares with FrmLrcSplit: path proposals, browse buttons,
// the tip, the clipboard and the failure that closes the window.
class TestFrmLrcAdjust : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void textsAndToggle() {
        ToolsUiFixture f;
        Window w(new FrmLrcAdjust(f.services));
        QCOMPARE(w->windowTitle(), QStringLiteral("LRC双行合一 - Tonvelle"));
        QCOMPARE(child<QLabel>(*w, "LblTitle")->text(), QStringLiteral("LRC调整工具 - 双行合一"));
        QCOMPARE(child<QPushButton>(*w, "CmdStart")->text(), QStringLiteral("开始"));
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), QString());
        QCOMPARE(edit(*w, "Text2")->geometry(), QRect(96, 100, 305, 25));
        QPushButton* chkbl = child<QPushButton>(*w, "Chkbl");
        QVERIFY(!chkbl->isChecked());
        QCOMPARE(chkbl->text(), QStringLiteral("以奇数行为基准合并"));
        // Two clicks check the caption in both directions: it follows the checked state, where
        // unchecked means odd and checked means even.
        chkbl->click();
        QCOMPARE(chkbl->text(), QStringLiteral("以偶数行为基准合并"));
        chkbl->click();
        QCOMPARE(chkbl->text(), QStringLiteral("以奇数行为基准合并"));
    }

    void proposesOutput_data() {
        QTest::addColumn<bool>("ownFolderOn");
        QTest::addColumn<QString>("ownFolder");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // The own folder is filled in here but switched off, so the row shows that the switch
        // decides. With it off, "-new" goes between the name and the extension.
        QTest::newRow("beside input") << false << "/out/"
                                      << "/a/talk.lrc"
                                      << "/a/talk-new.lrc";
        // In another folder the name stays as it is, without "-new".
        QTest::newRow("own folder") << true << "/out/"
                                    << "/a/talk.lrc"
                                    << "/out/talk.lrc";
        // A folder stored without its trailing slash gets one, so the result is /out/talk.lrc and
        // not /outtalk.lrc.
        QTest::newRow("own folder without separator") << true << "/out"
                                                      << "/a/talk.lrc"
                                                      << "/out/talk.lrc";
        // Nothing stands before the extension, so there is no name to build a proposal from and
        // Text2 keeps its text.
        QTest::newRow("too short: kept") << false << ""
                                         << ".lrc"
                                         << "kept";
        QTest::newRow("no dot: kept") << false << ""
                                      << "/a/talklrc"
                                      << "kept";
    }
    void proposesOutput() {
        QFETCH(QString, input);
        ToolsUiFixture f;
        QFETCH(bool, ownFolderOn);
        QFETCH(QString, ownFolder);
        f.prefs.ownFolderOn = ownFolderOn;
        f.prefs.ownFolder = ownFolder;
        Window w(new FrmLrcAdjust(f.services));
        // Text2 and the tip need known contents before Text1 changes, because that change triggers
        // the proposal. Rows without a proposal then expect "kept" back.
        edit(*w, "Text2")->setText(QStringLiteral("kept"));
        child<QLabel>(*w, "LblTip")->setText(QStringLiteral("转换成功"));
        edit(*w, "Text1")->setText(input);
        QTEST(edit(*w, "Text2")->text(), "output");
        // A success tip from an earlier run is cleared as soon as the input changes, even in the
        // rows where no output is proposed.
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), QString());
    }

    void browseButtons() {
        ToolsUiFixture f;
        // With these options a typed /a/talk.lrc would propose /out/talk.lrc, so the -new name
        // expected below can only come from the button's own rule.
        f.prefs.ownFolderOn = true;
        f.prefs.ownFolder = QStringLiteral("/out/");
        // The overwrite question depends on a file that is really on disk; its content does not
        // matter, so it has no lines.
        const QString existing = f.lrc(QStringLiteral("old.lrc"), {});
        Window w(new FrmLrcAdjust(f.services));
        // The input's browse button proposes beside the input whatever the options say.
        f.dialogs.answerOpenFile(QStringLiteral("/a/talk.lrc"));
        click(*w, "CmdFile1");
        QCOMPARE(edit(*w, "Text1")->text(), QStringLiteral("/a/talk.lrc"));
        QCOMPARE(edit(*w, "Text2")->text(), QStringLiteral("/a/talk-new.lrc"));

        // An existing file: "No" asks again, "Yes" takes it.
        f.dialogs.answerSaveFile(existing);
        // One click on CmdFile2 uses all four answers: save path, No, save path again, Yes.
        f.dialogs.answerMessage(DialogService::No);
        f.dialogs.answerSaveFile(existing);
        f.dialogs.answerMessage(DialogService::Yes);
        click(*w, "CmdFile2");
        QCOMPARE(edit(*w, "Text2")->text(), existing);
        const auto& p = f.dialogs.prompts();
        // One open prompt, then two rounds of a save prompt followed by the overwrite question: 1
        // + 2 + 2 = 5.
        QCOMPARE(p.size(), 5);
        QCOMPARE(p[1].text, QStringLiteral("另存为"));
        // The proposed name, in the home folder: the input's folder /a does not exist here.
        QCOMPARE(p[1].fileName, QDir::homePath() + QStringLiteral("/talk-new.lrc"));
        QCOMPARE(p[2].text, QStringLiteral("文件已存在，是否覆盖？"));
        QCOMPARE(p[2].buttons, DialogService::Buttons::YesNo);
        QCOMPARE(p[2].icon, DialogService::Icon::Warning);

        // A new path is taken at once; a cancel changes nothing.
        f.dialogs.answerSaveFile(f.path(QStringLiteral("new.lrc")));
        // An empty path stands for a cancelled dialog. The first click takes new.lrc and the
        // second must leave it there.
        f.dialogs.answerSaveFile(QString());
        click(*w, "CmdFile2");
        click(*w, "CmdFile2");
        QCOMPARE(edit(*w, "Text2")->text(), f.path(QStringLiteral("new.lrc")));
        QVERIFY(f.dialogs.allAnswered());
    }

    // Each row breaks one condition only: output missing, input not .lrc, or output not .lrc.
    void refusesWrongPaths_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("no output") << "/a.lrc"
                                   << "";
        QTest::newRow("txt input") << "/a.txt"
                                   << "/b.lrc";
        QTest::newRow("txt output") << "/a.lrc"
                                    << "/b.txt";
    }
    void refusesWrongPaths() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        ToolsUiFixture f;
        Window w(new FrmLrcAdjust(f.services));
        // The input goes first because it fills Text2 with a proposal. In the other order the "no
        // output" row would end up with /a-new.lrc and no longer test an empty output.
        edit(*w, "Text1")->setText(input);
        edit(*w, "Text2")->setText(output);
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("请选择正确的输入、输出文件")});
        // A refused path leaves the window open to be corrected, unlike the failed run in
        // failureClosesTheWindow.
        QVERIFY(!w.closed());
    }

    void runJoinsAndCopiesThePath_data() {
        QTest::addColumn<bool>("even");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QStringList>("expected");
        // In time order the lines are A at 1 s, B at 3 s and C at 5 s. A and B are joined under
        // the time of A, the odd line of the pair; C has no partner and keeps its own time.
        QTest::newRow("odd") << false << true << QStringList{"[00:01.00]A B", "[00:05.00]C"};
        // The same pair, but under the time of B, the even line.
        QTest::newRow("even, no clipboard") << true << false << QStringList{"[00:03.00]A B", "[00:05.00]C"};
    }
    void runJoinsAndCopiesThePath() {
        QFETCH(bool, even);
        QFETCH(bool, clipboard);
        ToolsUiFixture f;
        f.prefs.clipboard = clipboard;
        // The lines are out of time order on purpose. Pairing them as written would join C with A,
        // so the expected result also proves that they are sorted first.
        const QString input = f.lrc(QStringLiteral("in.lrc"), {"[00:05.00]C", "[00:01.00]A", "[00:03.00]B"});
        Window w(new FrmLrcAdjust(f.services));
        edit(*w, "Text1")->setText(input);
        const QString output = f.path(QStringLiteral("in-new.lrc"));
        QCOMPARE(edit(*w, "Text2")->text(), output);
        child<QPushButton>(*w, "Chkbl")->setChecked(even);
        click(*w, "CmdStart");
        QVERIFY(f.dialogs.prompts().isEmpty());  // success shows no box
        QTEST(ToolFixture::readLines(output), "expected");
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), QStringLiteral("转换成功"));
        // With the preference off, the text that the fixture's constructor put on the clipboard
        // must still be there.
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard ? output : QStringLiteral("before"));
        QVERIFY(!w.closed());
    }

    void failureClosesTheWindow() {
        ToolsUiFixture f;
        Window w(new FrmLrcAdjust(f.services));
        // The name ends in .lrc and an output is proposed for it, so the path check passes and the
        // run fails only on the missing file.
        edit(*w, "Text1")->setText(f.path(QStringLiteral("missing.lrc")));
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法LRC文件或磁盘写入错误!")});
        QCOMPARE(f.dialogs.prompts().at(0).icon, DialogService::Icon::Warning);
        QVERIFY(w.closed());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void dropTakesTheFirstFile() {
        ToolsUiFixture f;
        Window w(new FrmLrcAdjust(f.services));
        // Two files are dropped but only the first is used, and it leads to the same output
        // proposal as typed text.
        QVERIFY(dropFiles(edit(*w, "Text1"), {QStringLiteral("/d/one.lrc"), QStringLiteral("/d/two.lrc")}));
        QCOMPARE(edit(*w, "Text1")->text(), QStringLiteral("/d/one.lrc"));
        QCOMPARE(edit(*w, "Text2")->text(), QStringLiteral("/d/one-new.lrc"));
    }

    // The stored text is read as a number and rounded: 1 and 0.6 give on, while 2 and text that is
    // no number give off.
    void settingsRoundTrip_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("0.6 rounds to 1") << "0.6" << true;
        QTest::newRow("junk") << "yes" << false;
    }
    void settingsRoundTrip() {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        ToolsUiFixture f;
        // Has to be stored before the window exists, since the button is checked right after
        // construction.
        f.settings.writeIni(QStringLiteral("LRC_2to1"), QStringLiteral("Even"), stored);
        Window w(new FrmLrcAdjust(f.services));
        QPushButton* chkbl = child<QPushButton>(*w, "Chkbl");
        QCOMPARE(chkbl->isChecked(), on);
        QCOMPARE(chkbl->text(),
                 on ? QStringLiteral("以偶数行为基准合并") : QStringLiteral("以奇数行为基准合并"));
        // Toggling makes the value to be saved differ from the loaded state. The "0.6" row, for
        // instance, loads as on, is switched off and must be stored as 2.
        chkbl->click();
        w->close();  // the close box stores as "返回" does
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_2to1"), QStringLiteral("Even")),
                 on ? QStringLiteral("2") : QStringLiteral("1"));
    }
};

// Supplies the main() that runs the private slots. The .moc include after it is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmLrcAdjust)
#include "tst_frmlrcadjust.moc"
