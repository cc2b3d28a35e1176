/*
 * Drives a FrmMultiLrc window from its option toggles and file list through to a merge of several
 * LRC files into one text file. The toggles live in the MultiLRC settings section, which a window
 * reads when it opens and writes when it closes, so persistence is tested with one window after
 * another on the same fixture. Dialog answers are queued before the clicks that use them. The
 * merge test also acts on the window from inside a run, since the run processes events before the
 * starting click returns.
 */
#include <QListWidget>
#include <QProgressBar>
#include <QtTest>

#include "tools/ui/frmmultilrc.h"
#include "toolsuifixture.h"

class TestFrmMultiLrc : public QObject {
    Q_OBJECT

    static QStringList items(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

  private Q_SLOTS:
    void toggles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("on");
        QTest::newRow("Chkkh") << "Chkkh"
                               << "LineBreak"
                               << "各行歌词之间不换行"
                               << "各行歌词之间换行";
        QTest::newRow("Chkbl") << "Chkbl"
                               << "KeepHeader"
                               << "不保留曲名等文件头信息"
                               << "保留曲名等文件头信息";
        QTest::newRow("Chklj") << "Chklj"
                               << "KeepPath"
                               << "不包含源LRC文件路径"
                               << "包含源LRC文件路径";
        QTest::newRow("ChkTime") << "ChkTime"
                                 << "KeepLabel"
                                 << "不保留LRC中的时间标签"
                                 << "保留LRC中的时间标签";
    }
    // Each toggle: caption follows the state, stored "1" turns it on, closing stores "1" or "2".
    void toggles() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, off);
        QFETCH(QString, on);
        const QString section = QStringLiteral("MultiLRC");
        ToolsUiFixture f;
        {
            // The inner scope destroys this window before the next one opens, so the second can
            // learn the state only from the stored setting.
            Window w(new FrmMultiLrc(f.services));
            auto* t = w->findChild<QPushButton*>(name);
            // findChild gives null when no button has that name, so the pointer is tested before
            // it is used.
            QVERIFY(t && !t->isChecked());
            QCOMPARE(t->text(), off);
            t->click();
            QCOMPARE(t->text(), on);
            click(*w, "CmdExit");
            QVERIFY(w.closed());
        }
        QCOMPARE(f.settings.readIni(section, key), QStringLiteral("1"));
        {
            Window w(new FrmMultiLrc(f.services));
            auto* t = w->findChild<QPushButton*>(name);
            QVERIFY(t->isChecked());
            QCOMPARE(t->text(), on);
            t->click();
            // This closes the window directly where the first round used CmdExit, so both ways out
            // must store the state.
            w->close();
        }
        QCOMPARE(f.settings.readIni(section, key), QStringLiteral("2"));
        // A value other than the two the window writes must leave the toggle off.
        f.settings.writeIni(section, key, QStringLiteral("yes"));
        Window w(new FrmMultiLrc(f.services));
        QVERIFY(!w->findChild<QPushButton*>(name)->isChecked());
    }

    void texts() {
        ToolsUiFixture f;
        Window w(new FrmMultiLrc(f.services));
        QCOMPARE(w->windowTitle(), QStringLiteral("多个LRC合并为TXT - Tonvelle"));
        QCOMPARE(child<QLabel>(*w, "LblTitle")->text(), QStringLiteral(" Tonvelle - 多个LRC文件 --> TXT"));
        QCOMPARE(child<QPushButton>(*w, "CmdOpen")->text(), QStringLiteral("添加文件"));
        QCOMPARE(child<QPushButton>(*w, "CmdRemove")->text(), QStringLiteral("移出列表"));
        QCOMPARE(child<QPushButton>(*w, "CmdSaveBrowse")->text(), QStringLiteral("浏览"));
        QCOMPARE(child<QListWidget>(*w, "ListIn")->geometry(), QRect(24, 80, 353, 184));
        QVERIFY(child<QListWidget>(*w, "ListIn")->isVisible());
        // ListInShow stands in for ListIn during a run, so an idle window shows ListIn alone.
        QVERIFY(!child<QListWidget>(*w, "ListInShow")->isVisible());
        QCOMPARE(w->size(), QSize(483, 473));
    }

    void listAndOutputPath() {
        ToolsUiFixture f;
        Window w(new FrmMultiLrc(f.services));
        auto* list = child<QListWidget>(*w, "ListIn");
        f.dialogs.answerOpenFiles({QStringLiteral("/a/1.lrc"), QStringLiteral("/a/2.lrc")});
        click(*w, "CmdOpen");
        // Dropped files are appended after those chosen in the dialog, and every file of the drop
        // is taken.
        QVERIFY(dropFiles(list, {QStringLiteral("/b/3.lrc"), QStringLiteral("/b/4.lrc")}));
        QCOMPARE(items(list), (QStringList{"/a/1.lrc", "/a/2.lrc", "/b/3.lrc", "/b/4.lrc"}));
        list->clearSelection();
        click(*w, "CmdRemove");  // nothing selected: nothing removed
        QCOMPARE(list->count(), 4);
        // Rows count from 0, so row 1 is /a/2.lrc; the other three must keep their order.
        list->setCurrentRow(1);
        click(*w, "CmdRemove");
        QCOMPARE(items(list), (QStringList{"/a/1.lrc", "/b/3.lrc", "/b/4.lrc"}));

        f.dialogs.answerSaveFile(QStringLiteral("/o/all.txt"));
        click(*w, "CmdSaveBrowse");
        QCOMPARE(edit(*w, "TxtSavePath")->text(), QStringLiteral("/o/all.txt"));
        // The path box holds a single output file: of two dropped files the first replaces the
        // current text and the second is ignored.
        QVERIFY(dropFiles(edit(*w, "TxtSavePath"), {QStringLiteral("/o/x.txt"), QStringLiteral("/o/y.txt")}));
        QCOMPARE(edit(*w, "TxtSavePath")->text(), QStringLiteral("/o/x.txt"));
        // Prompts are recorded in the order they were raised: the open dialog at 0, the save
        // dialog at 1. The drops raise none.
        const auto& p = f.dialogs.prompts();
        QCOMPARE(p[0].text, QStringLiteral("打开"));
        QCOMPARE(p[0].filter, QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc"));
        QCOMPARE(p[1].text, QStringLiteral("保存"));
        QCOMPARE(p[1].filter, QStringLiteral("TXT文本文件 (*.txt)|*.txt"));
        QVERIFY(p[1].confirmOverwrite);
    }

    void checks() {
        ToolsUiFixture f;
        Window w(new FrmMultiLrc(f.services));
        // The first click finds both the path and the list empty, and only the path is complained
        // about, so it is checked first. With the path set, the second click gets as far as the
        // empty list.
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        edit(*w, "TxtSavePath")->setText(f.path(QStringLiteral("out.txt")));
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), (QStringList{QStringLiteral("请选择TXT输出文件保存位置！"),
                                                    QStringLiteral("请选择LRC源文件！")}));
        QVERIFY(!w.closed());
        QVERIFY(!QFile::exists(f.path(QStringLiteral("out.txt"))));
    }

    // A real run with a file that cannot be read; clicks on "开始转换" and "返回" while the run
    // processes events neither start a second run nor close the window under it.
    void runMergesOnceAndCloses() {
        ToolsUiFixture f;
        // The labels are out of order and one lacks hundredths, so the output shows the lines
        // sorted by time and 00:05 written as 00:05.00. The ti line must vanish because Chkbl is
        // left off.
        const QString one = f.lrc(QStringLiteral("one.lrc"), {"[ti:Song]", "[00:05]B", "[00:01.00]A"});
        const QString two = f.lrc(QStringLiteral("two.lrc"), {"[00:02.00]C"});
        const QString missing = f.path(QStringLiteral("missing.lrc"));
        const QString output = f.path(QStringLiteral("out.txt"));
        Window w(new FrmMultiLrc(f.services));
        child<QListWidget>(*w, "ListIn")->addItems({one, missing, two});
        edit(*w, "TxtSavePath")->setText(output);
        edit(*w, "TxtLine")->setText(QStringLiteral("-----"));
        click(*w, "Chkkh");
        click(*w, "ChkTime");

        int startedDuringRun = 0;
        QStringList shownDuringRun;
        auto* show = child<QListWidget>(*w, "ListInShow");
        // The timer is queued before the click on CmdStart and fires when the run first processes
        // events, inside that click. Using the window as context drops the callback if the window
        // is gone by then.
        QTimer::singleShot(0, w.w, [&] {
            QVERIFY(w->running());
            QVERIFY(show->isVisible());
            QVERIFY(!child<QListWidget>(*w, "ListIn")->isVisible());
            shownDuringRun = items(show);
            click(*w, "CmdStart");
            click(*w, "CmdExit");
            w->close();
            // A failed QVERIFY returns from the lambda alone, so the count is raised last: a value
            // of 1 afterwards proves that the callback ran to its end, once.
            ++startedDuringRun;
        });
        f.dialogs.answerMessage();  // the unreadable file
        f.dialogs.answerMessage();  // the final report
        click(*w, "CmdStart");

        QCOMPARE(startedDuringRun, 1);
        QVERIFY(!shownDuringRun.isEmpty());
        QVERIFY(!shownDuringRun.contains(one));  // the first file was done before the events ran
        // The number in the message is the file's place in the list counted from 1, so the missing
        // second entry reads as 2. Exactly two messages also rule out a second run, and the third
        // file is still merged.
        QCOMPARE(f.dialogs.messages(), (QStringList{QStringLiteral("第2个文件合并时出错！\r\n（文件路径：") +
                                                        missing + QStringLiteral("）"),
                                                    QStringLiteral("转换完成，但部分文件转换出错")}));
        QCOMPARE(f.dialogs.prompts().at(0).icon, DialogService::Icon::Warning);
        QCOMPARE(f.dialogs.prompts().at(1).icon, DialogService::Icon::Information);
        // Each merged file is followed by an empty line, the TxtLine text and an empty line, the
        // last file included. The unreadable file leaves neither lines nor a separator.
        QCOMPARE(ToolFixture::readLines(output), (QStringList{"[00:01.00]A", "[00:05.00]B", "", "-----", "",
                                                              "[00:02.00]C", "", "-----", ""}));
        QCOMPARE(child<QProgressBar>(*w, "ProgressBar1")->value(), 100);
        // Entries leave this list as their files are done, the failed one too, so it ends empty.
        QCOMPARE(show->count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), output);
        QVERIFY(w.closed());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The window closed by itself after the run, and that path must store the toggles as well.
        QCOMPARE(f.settings.readIni(QStringLiteral("MultiLRC"), QStringLiteral("KeepLabel")),
                 QStringLiteral("1"));
    }
};

QTEST_MAIN(TestFrmMultiLrc)
#include "tst_frmmultilrc.moc"
