/*
 * Drives a FrmLrcSplit window through its named child widgets and checks the texts, the stored
 * length, the dialogs raised and the LRC file written. Each test builds its own ToolsUiFixture
 * first and opens the window on that fixture's services. Stored settings must be in place before
 * the window is constructed, and a message answer must be queued before the click that raises the
 * message. Slots ending in _data supply rows to the slot of the same name.
 */
#include <QtTest>

#include "tools/ui/frmlrcsplit.h"
#include "toolsuifixture.h"

// What FrmLrcSplit adds to the shared one-file window (tested with FrmLrcAdjust): the length box.
class TestFrmLrcSplit : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void texts() {
        ToolsUiFixture f;
        Window w(new FrmLrcSplit(f.services));
        QCOMPARE(w->windowTitle(), QStringLiteral("LRC一行分二 - Tonvelle"));
        QCOMPARE(child<QLabel>(*w, "LblTitle")->text(), QStringLiteral("LRC 调整工具 - 一行分二"));
        QCOMPARE(child<QLabel>(*w, "LblOpt")->text(), QStringLiteral("每行最大字数（大于等于2）"));
        QCOMPARE(child<QPushButton>(*w, "CmdStart")->text(), QStringLiteral("开始转换"));
        QLineEdit* length = edit(*w, "TxtLength");
        QCOMPARE(length->text(), QStringLiteral("15"));
        QCOMPARE(length->toolTip(), QStringLiteral("每个汉字、英文均视作一个字，不分全、半角"));
        QCOMPARE(length->geometry(), QRect(272, 138, 41, 25));
        QCOMPARE(w->size(), QSize(553, 224));
    }

    // The stored text is read as a number: 20.6 shows as 21, while 0, below the minimum of 2, and
    // the non-number abc both leave 15.
    void storedLength_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("20") << "20"
                            << "20";
        QTest::newRow("20.6 rounds") << "20.6"
                                     << "21";
        QTest::newRow("0 keeps the default") << "0"
                                             << "15";
        QTest::newRow("junk keeps the default") << "abc"
                                                << "15";
    }
    void storedLength() {
        QFETCH(QString, stored);
        ToolsUiFixture f;
        f.settings.writeIni(QStringLiteral("LRC_1to2"), QStringLiteral("Length"), stored);
        Window w(new FrmLrcSplit(f.services));
        QTEST(edit(*w, "TxtLength")->text(), "shown");
        // Reading back exactly 2.5 shows that closing stores the box's text as typed; the rounding
        // in the rows happens on loading.
        edit(*w, "TxtLength")->setText(QStringLiteral("2.5"));
        click(*w, "CmdExit");
        QVERIFY(w.closed());
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_1to2"), QStringLiteral("Length")),
                 QStringLiteral("2.5"));
    }

    void refusesShortLength_data() {
        QTest::addColumn<QString>("length");
        QTest::newRow("1") << "1";
        QTest::newRow("empty") << "";
    }
    // The input file exists, so the length alone causes the refusal. It must leave no trace but
    // the message: empty tip, no output file, window still open for another try.
    void refusesShortLength() {
        QFETCH(QString, length);
        ToolsUiFixture f;
        const QString input = f.lrc(QStringLiteral("in.lrc"), {"[00:01.00]abc"});
        Window w(new FrmLrcSplit(f.services));
        edit(*w, "Text1")->setText(input);
        edit(*w, "TxtLength")->setText(length);
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("参数错误，请重新选择")});
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), QString());
        QVERIFY(!QFile::exists(f.path(QStringLiteral("in-new.lrc"))));
        QVERIFY(!w.closed());
    }

    void runSplitsLongLines() {
        ToolsUiFixture f;
        // 31 characters at the default limit of 15 give pieces of 15, 15 and 1. The emoji takes
        // two UTF-16 units in a QString and must stay whole. The 10 s up to the next label are
        // shared equally, and 6.666 is cut to 6.66, not rounded to 6.67.
        const QString line31 = QStringLiteral("一二三四五六七八九十一二三四五") +
                               QStringLiteral("abcdefghijklmno") + QStringLiteral("😀");
        const QString input = f.lrc(QStringLiteral("in.lrc"),
                                    {QStringLiteral("[01:00.00]") + line31, QStringLiteral("[01:10.00]end")});
        Window w(new FrmLrcSplit(f.services));
        edit(*w, "Text1")->setText(input);
        click(*w, "CmdStart");
        QVERIFY(f.dialogs.prompts().isEmpty());
        const QString output = f.path(QStringLiteral("in-new.lrc"));
        QCOMPARE(ToolFixture::readLines(output),
                 (QStringList{QStringLiteral("[01:00.00]一二三四五六七八九十一二三四五"),
                              QStringLiteral("[01:03.33]abcdefghijklmno"), QStringLiteral("[01:06.66]😀"),
                              QStringLiteral("[01:10.00]end")}));
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), QStringLiteral("转换成功！"));
        QCOMPARE(QGuiApplication::clipboard()->text(), output);
    }

    void failureClosesTheWindow() {
        ToolsUiFixture f;
        Window w(new FrmLrcSplit(f.services));
        edit(*w, "Text1")->setText(f.path(QStringLiteral("missing.lrc")));
        f.dialogs.answerMessage();
        click(*w, "CmdStart");
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("非法LRC文件或磁盘写入错误!")});
        QVERIFY(w.closed());
        // Nothing was stored beforehand, so this is the box's default, written as the window
        // closes after the failure.
        QCOMPARE(f.settings.readIni(QStringLiteral("LRC_1to2"), QStringLiteral("Length")),
                 QStringLiteral("15"));
    }
};

QTEST_MAIN(TestFrmLrcSplit)
#include "tst_frmlrcsplit.moc"
