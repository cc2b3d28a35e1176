#include <QtTest>

#include "app/services/qtdialogservice.h"
#include "support/ui/scripteddialogs.h"

class TestDialogService : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void filters_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "所有文件|*.*"
                             << "所有文件 (*.*)";
        QTest::newRow("several patterns") << "字幕文件|*.srt;*.ssa"
                                          << "字幕文件 (*.srt *.ssa)";
        QTest::newRow("several pairs") << "LRC歌词文件(*.lrc)|*.lrc|所有文件|*.*"
                                       << "LRC歌词文件(*.lrc) (*.lrc);;所有文件 (*.*)";
        QTest::newRow("dangling description") << "a|*.a|b"
                                              << "a (*.a)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void filters() {
        QFETCH(QString, pairs);
        QTEST(qtFileFilter(pairs), "qt");
    }

    void colours() {
        QCOMPARE(bgrFromRgb(0x68, 0x88, 0xE0), 0xE08868u);
        int r = 0, g = 0, b = 0;
        rgbFromBgr(0xE08868u, &r, &g, &b);
        QCOMPARE((QList<int>{r, g, b}), (QList<int>{0x68, 0x88, 0xE0}));
    }

    void scriptedAnswersInOrder() {
        ScriptedDialogs d;
        d.answerMessage(DialogService::Yes);
        d.answerSaveFile(QStringLiteral("/a.lrc"));
        d.answerFont(std::nullopt);
        d.answerColor(0x123456u);
        QCOMPARE(d.messageBox(nullptr, QStringLiteral("覆盖？"), DialogService::Icon::Question,
                              DialogService::Buttons::YesNo),
                 int(DialogService::Yes));
        QCOMPARE(d.saveFile(nullptr, QStringLiteral("保存"), QStringLiteral("LRC|*.lrc"), {}, true),
                 QStringLiteral("/a.lrc"));
        const DialogService::Font preset{QStringLiteral("宋体"), 16, true, false};
        QCOMPARE(d.chooseFont(nullptr, preset), preset);
        QCOMPARE(d.chooseColor(nullptr, 0xFFFFFFu), 0x123456u);
        QVERIFY(d.allAnswered());
        QCOMPARE(d.prompts().size(), 4);
        QCOMPARE(d.prompts().at(0).title, QStringLiteral("Tonvelle"));
        QVERIFY(d.prompts().at(1).confirmOverwrite);
    }

    void unexpectedDialogFailsTheTest() {
        ScriptedDialogs d;
        d.answerFolder(QStringLiteral("/x"));
        QEXPECT_FAIL("", "an open dialog was shown where a folder picker was expected", Continue);
        const QString answer = d.openFile(nullptr, QStringLiteral("打开"), QStringLiteral("所有文件|*.*"));
        QCOMPARE(answer, QString());
        QVERIFY(!d.allAnswered());
    }
};

QTEST_MAIN(TestDialogService)
#include "tst_dialogservice.moc"
