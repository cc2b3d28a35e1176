/*
 * Checks the helpers between the program and Qt's dialogs: file filters, packed colours, Chinese
 * button captions, the opener that falls back to the program's own viewer, and the scripted
 * dialogs. The opener cases pass in a callback that records each URL and answers whether the
 * desktop took it, then look for the viewer among the top-level windows. The scripted cases queue
 * their answers before calling a dialog and read the recorded prompts afterwards.
 */
#include <QtTest>

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "app/qtchinese.h"
#include "app/services/qtdialogservice.h"
#include "app/textviewer.h"
#include "support/ui/scripteddialogs.h"

class TestDialogService : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void filters_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "所有文件|*.*"
                             << "所有文件 (*.*)";
        // A semicolon inside one pair turns into a space; the double semicolon of the result
        // stands only between pairs.
        QTest::newRow("several patterns") << "字幕文件|*.srt;*.ssa"
                                          << "字幕文件 (*.srt *.ssa)";
        // The description is copied as it is, so a pattern already written in it appears twice.
        QTest::newRow("several pairs") << "LRC歌词文件(*.lrc)|*.lrc|所有文件|*.*"
                                       << "LRC歌词文件(*.lrc) (*.lrc);;所有文件 (*.*)";
        // Splitting at the bars gives three parts; the last has no pattern to go with it and is
        // dropped.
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
        // Red sits in the lowest byte: 0xE0 << 16 | 0x88 << 8 | 0x68 gives 0xE08868.
        QCOMPARE(bgrFromRgb(0x68, 0x88, 0xE0), 0xE08868u);
        int r = 0, g = 0, b = 0;
        rgbFromBgr(0xE08868u, &r, &g, &b);
        QCOMPARE((QList<int>{r, g, b}), (QList<int>{0x68, 0x88, 0xE0}));
    }

    void standardButtonsSpeakChinese() {
        QVERIFY(installQtChinese(*qApp));
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("p"),
                        QMessageBox::Yes | QMessageBox::No);
        // Looks for the character only, so a shortcut letter added to the caption does not matter.
        QVERIFY2(box.button(QMessageBox::Yes)->text().contains(u'是'),
                 qPrintable(box.button(QMessageBox::Yes)->text()));
        QVERIFY2(box.button(QMessageBox::No)->text().contains(u'否'),
                 qPrintable(box.button(QMessageBox::No)->text()));
    }

    // A fresh desktop may have no program for .log or .html files: the program shows them itself.
    void fileNoDesktopProgramTakesOpensInOwnViewer() {
        QTemporaryDir dir;
        // The space and the Chinese characters must survive the trip through the URL, as the
        // window title is compared with this path.
        const QString log = dir.filePath(QStringLiteral("批量 转换.log"));
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Raw GBK with CRLF ends: the viewer has to find the encoding, and the last line end must
        // not show as an empty third line.
        f.write(QByteArray("\xb5\xda\xd2\xbb\xd0\xd0\r\n\xb5\xda\xb6\xfe\xd0\xd0\r\n"));  // GBK 第一行 第二行
        f.close();
        QList<QUrl> asked;
        // Returning false plays a desktop with no program for the file.
        QtDesktop desktop([&asked](const QUrl& url) {
            asked << url;
            return false;
        });
        // True although the desktop refused, because the viewer took the file; the next check
        // shows that the desktop was asked first, and once.
        QVERIFY(desktop.openUrl(QUrl::fromLocalFile(log)));
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(log)});
        TextViewer* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TextViewer*>(w); v && v->isVisible()) viewer = v;
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), log);
        QCOMPARE(viewer->toPlainText(), QStringLiteral("第一行\n第二行"));
        QVERIFY(viewer->isReadOnly());
        viewer->close();
        // A web page, or a file that is not there, stays refused.
        QVERIFY(!desktop.openUrl(QUrl(QStringLiteral("https://example.com/"))));
        QVERIFY(!desktop.openUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.html")))));
    }

    // The manual opens in the program's own viewer without asking the desktop (which may claim a
    // browser it does not have); the viewer's button hands the page to the browser.
    void manualOpensInOwnViewer() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("manual")));
        const QString help = dir.filePath(QStringLiteral("help.html"));
        QFile f(help);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "<html><body><h1>\xE4\xBD\xBF\xE7\x94\xA8\xE6\x89\x8B\xE5\x86\x8C</h1>"
            "<p><a href=\"#x\">x</a></p><img src=\"manual/a.png\"></body></html>");  // 使用手册
        f.close();
        QList<QUrl> asked;
        // This desktop accepts everything, so an empty list after showManual proves that the
        // viewer is the first choice and not a fallback.
        QtDesktop desktop([&asked](const QUrl& url) {
            asked << url;
            return true;
        });
        QVERIFY(desktop.showManual(help));
        QVERIFY(asked.isEmpty());
        QWidget* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"FrmHelp" && w->isVisible()) viewer = w;
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Tonvelle 使用手册"));
        auto* text = viewer->findChild<QTextBrowser*>(QStringLiteral("TxtHelp"));
        QVERIFY(text && text->toPlainText().startsWith(QStringLiteral("使用手册")));
        viewer->findChild<QPushButton*>(QStringLiteral("CmdBrowser"))->click();
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(help)});
        viewer->close();
        QVERIFY(!desktop.showManual(dir.filePath(QStringLiteral("missing.html"))));
    }

    void scriptedAnswersInOrder() {
        ScriptedDialogs d;
        d.answerMessage(DialogService::Yes);
        d.answerSaveFile(QStringLiteral("/a.lrc"));
        // No value means the font dialog was cancelled; chooseFont then gives back the preset it
        // was called with.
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
        // Has to stand before the call, since the mismatch is reported while openFile runs;
        // Continue lets the checks below go on.
        QEXPECT_FAIL("", "an open dialog was shown where a folder picker was expected", Continue);
        const QString answer = d.openFile(nullptr, QStringLiteral("打开"), QStringLiteral("所有文件|*.*"));
        QCOMPARE(answer, QString());
        // The folder answer was not used up by the wrong kind of dialog, so it still counts as
        // open.
        QVERIFY(!d.allAnswered());
    }
};

QTEST_MAIN(TestDialogService)
#include "tst_dialogservice.moc"
