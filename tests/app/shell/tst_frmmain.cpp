/*
 * Drives the main window through a real shell: button texts, hiding while a tool is open and
 * coming back after it, loading saved progress, options, about and shutdown. Each slot makes the
 * fixture first and the shell from it, so the fixture outlives the shell; the window then comes
 * from loadMain, except where a slot builds its own. Dialogs are answered from the fixture's
 * queue, which must be filled before the click or close that asks. What would go to the desktop is
 * recorded there instead.
 */
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/frmabout.h"
#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "buildconfig.h"
#include "shellfixture.h"

class TestFrmMain : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // built: the button's window exists in this build (or it is not a tool at all).
    void captionsAndTips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("built");
        // The name serves both as the row's tag and as the object name to look up. The literals
        // hold UTF-8, hence fromUtf8 for each text.
        const auto row = [](const char* n, const char* c, const char* t, bool built) {
            QTest::newRow(n) << QString::fromUtf8(n) << QString::fromUtf8(c) << QString::fromUtf8(t) << built;
        };
        row("CmdConvert", "单个文件转换",
            "在LRC,SRT,UTF,SSA,KSC,SNC,SMI,KRC,QLY,TXT等10种歌词字幕格式间进行转换", true);
        row("CmdBatch", "批量转换", "在各歌词字幕格式间进行批量转换", true);
        row("CmdSrtMode1", "SRT字幕制作", "进行SRT字幕制作，适用于已有字幕文本的情况", true);
        row("CmdSrtMode2", "SRT边听边做", "边看视频边进行SRT字幕制作，适用于没有字幕文本的情况", true);
        row("CmdSrtLoad", "读取制作进度", "读取SRT字幕制作进度", true);
        row("CmdLrcMode1", "LRC歌词制作", "进行LRC歌词制作，适用于已有歌词文本的情况", true);
        row("CmdLrcMode2", "LRC边听边做", "边听歌曲边进行LRC歌词制作，适用于没有歌词文本的情况", true);
        // An empty tip is expected here: the button is enabled and shows no tooltip.
        row("CmdSrtSync", "字幕调校", "", true);
        row("CmdLrcDivide", "LRC歌词分割", "将一个LRC文件分成多个，用于破解MP3播放器对歌词文件大小的限制",
            true);
        row("CmdLrcAdjust", "LRC双行合一", "将两行歌词合并到一行", true);
        row("CmdLrcSplit", "LRC一行分二", "将一行歌词拆分成两行", true);
        row("CmdMultiLrc", "LRC合并输出", "将多个歌词文件合并到文本文件中，方便打印输出", true);
        row("CmdLrcShow", "LRC同步显示", "可在不播放音乐的情况下同步显示LRC歌词，适用于翻唱时的歌词对照",
            true);
        row("CmdOptions", "选项", "进行配置，使软件更符合您的操作习惯", true);
        row("CmdAbout", "关于", "关于本软件", true);
        row("CmdHelp", "帮助", "查看帮助文档", true);
        row("CmdExit", "退出", "退出软件", true);
    }
    void captionsAndTips() {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QFETCH(bool, built);
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        auto* button = main.findChild<QPushButton*>(name);
        QVERIFY(button);
        QTEST(button->text(), "caption");
        // One face for every button, tool or not.
        QCOMPARE(button->font().family(), QStringLiteral("宋体"));
        QCOMPARE(button->font().pointSizeF(), 10.5);
        // The family above is only the one requested. A machine without that font substitutes
        // another, so the resolved family is compared with what the same request gives here, not
        // with a fixed name.
        QCOMPARE(QFontInfo(button->font()).family(), QFontInfo(QFont(QStringLiteral("宋体"), 10.5)).family());
        // A tool whose window is not built yet waits, disabled, with a notice; registering it
        // enables it with its own tip.
        QCOMPARE(button->isEnabled(), built);
        QCOMPARE(button->toolTip(), built ? tip : FrmMain::comingSoonTip());
        if (!built) {
            main.registerTool(name, [] { return new QWidget; });
            QVERIFY(button->isEnabled());
            QCOMPARE(button->toolTip(), tip);
        }
    }

    void windowTexts() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        // The title carries the short version, 3.1, while the label below has the build number as
        // well, 3.1.3200.
        QCOMPARE(main.windowTitle(), QStringLiteral("Tonvelle 3.1"));
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("LblVersion"))->text(),
                 QStringLiteral("版本：3.1.3200"));
        auto* status = main.findChild<QLineEdit*>(QStringLiteral("TxtStatus"));
        QCOMPARE(status->text(), QStringLiteral("none"));
        main.show();
        // The field holds state for the code and is not meant for the user. The window must be
        // shown first, because a child of a hidden window is never visible and the check would
        // prove nothing.
        QVERIFY(!status->isVisible());
        QVERIFY(f.dialogs.prompts().isEmpty());
    }

    void missingHelpWarnsAtLoadAndHelpStaysSilent() {
        // With false the help file is absent, which is what makes loading the main window warn.
        ShellFixture f(false);
        // Queued before loadMain, as the warning comes up during the load itself.
        f.dialogs.answerMessage();
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        QCOMPARE(f.dialogs.prompts().size(), 1);
        const auto& p = f.dialogs.prompts().first();
        QCOMPARE(p.text, QStringLiteral("帮助文件已丢失，建议您重新下载本软件"));
        QCOMPARE(p.title, QStringLiteral("Tonvelle"));
        QCOMPARE(p.icon, DialogService::Icon::Warning);
        main.findChild<QPushButton*>(QStringLiteral("CmdHelp"))->click();
        QVERIFY(f.desktop.opened.isEmpty());
        QVERIFY(f.desktop.manuals.isEmpty());
        // Still the one prompt from loading: clicking help without the file neither opens anything
        // nor warns again.
        QCOMPARE(f.dialogs.prompts().size(), 1);
    }

    void helpOpensTheDocument() {
        ShellFixture f;
        auto shell = f.makeShell();
        shell->loadMain().findChild<QPushButton*>(QStringLiteral("CmdHelp"))->click();
        // The program's own viewer, whether or not the desktop has a browser that works.
        QCOMPARE(f.desktop.manuals, QStringList{f.helpFile});
        QVERIFY(f.desktop.opened.isEmpty());
    }

    void toolHidesMainUntilItCloses() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        // The lyric display is registered by the shell itself.
        main.findChild<QPushButton*>(QStringLiteral("CmdLrcShow"))->click();
        // A guarded pointer, since the tool may be deleted once it is closed.
        QPointer<QWidget> tool;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FrmLrcShow")) tool = w;
        QVERIFY(tool && tool->isVisible());
        QVERIFY(!main.isVisible());
        tool->close();
        // Waits with the event loop running, because the main window need not be back by the time
        // close() returns.
        QTRY_VERIFY(main.isVisible());
    }

    void wizardStepHandsOverWithoutMain() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        auto* step1 = new QWidget;
        // The widget has no parent, so closing is what frees it.
        step1->setAttribute(Qt::WA_DeleteOnClose);
        main.openTool(step1);
        auto* step2 = new QWidget;
        step2->setAttribute(Qt::WA_DeleteOnClose);
        main.openTool(step2);  // the next step opens before the first one closes
        step1->close();
        // Gives the event loop time to handle the end of step1. Without the wait, a main window
        // that wrongly came back a moment later would go unnoticed.
        QTest::qWait(20);
        QVERIFY(!main.isVisible());
        step2->close();
        QTRY_VERIFY(main.isVisible());
    }

    // 读取制作进度: the open dialog, TxtStatus "2" while loading, then the window that goes on
    // with the work in place of the main window, and the loader's message over it.
    void progressLoaderOpensWindowThenMessage() {
        ShellFixture f;
        auto shell = f.makeShell();
        // A main window without the program's own tools, so that the button opens only this loader.
        FrmMain main(shell->services(), f.helpFile);
        main.show();
        QPointer<QWidget> step2;
        QStringList seen;
        // The loader gets the chosen path, hands its message back through the pointer and returns
        // the window to open. It notes the status from inside, the only moment at which the
        // loading value can be seen.
        main.registerProgressLoader(QStringLiteral("CmdSrtSync"), [&](const QString& path, QString* message) {
            seen << path << main.status();
            *message = QStringLiteral("进度读取完成！");
            step2 = new QWidget;
            step2->setAttribute(Qt::WA_DeleteOnClose);
            return step2.data();
        });
        f.dialogs.answerOpenFile(QString());  // a cancel loads nothing
        f.dialogs.answerOpenFile(QStringLiteral("/p/进度.hb"));
        f.dialogs.answerMessage();
        auto* button = main.findChild<QPushButton*>(QStringLiteral("CmdSrtSync"));
        button->click();
        // The first click took the empty answer, so the loader was not called at all.
        QVERIFY(seen.isEmpty());
        button->click();
        QCOMPARE(seen, QStringList({QStringLiteral("/p/进度.hb"), QStringLiteral("2")}));
        // The first prompt belongs to the cancelled click; the title and filter are the same
        // question either way.
        QCOMPARE(f.dialogs.prompts().first().text, QStringLiteral("打开进度文件"));
        QCOMPARE(f.dialogs.prompts().first().filter, QStringLiteral("Tonvelle 进度文件 (*.hb)|*.hb"));
        // Only message boxes are listed here, so the two open dialogs do not count.
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("进度读取完成！")});
        // The status is back to idle although the new window is still open: it covers the loading,
        // not the work that follows.
        QCOMPARE(main.status(), QStringLiteral("none"));
        QVERIFY(step2 && step2->isVisible());
        QVERIFY(!main.isVisible());
        step2->close();
        QTRY_VERIFY(main.isVisible());
    }

    // The shell's own 读取制作进度: a bad file is said so and the main window stays.
    void progressFileFormatError() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        const QString path = f.folder.filePath(QStringLiteral("坏.hb"));
        QFile bad(path);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Two short lines are too little for a progress file, so the loader must refuse it.
        bad.write(" 2\r\nonly two lines\r\n");
        bad.close();
        f.dialogs.answerOpenFile(path);
        f.dialogs.answerMessage();
        main.findChild<QPushButton*>(QStringLiteral("CmdSrtLoad"))->click();
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("进度文件格式错误！")});
        QVERIFY(main.isVisible());
        // The failure path has to reset the status too, or it would stay at the loading value.
        QCOMPARE(main.status(), QStringLiteral("none"));
    }

    // Each row names the button, then the object names of the window it opens and of the one that
    // follows. Despite the slot's name, two rows are SRT wizards.
    void lrcWizardKeepsMainHiddenBetweenSteps_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("step1");
        QTest::addColumn<QString>("step2");
        QTest::newRow("LRC歌词制作") << "CmdLrcMode1"
                                     << "FrmLrc_1"
                                     << "FrmLrc_2";
        QTest::newRow("LRC边听边做") << "CmdLrcMode2"
                                     << "FrmLrcMake_1"
                                     << "FrmLrcMake_2";
        QTest::newRow("SRT字幕制作") << "CmdSrtMode1"
                                     << "FrmSrt_1"
                                     << "FrmSrt_2";
        QTest::newRow("SRT边听边做") << "CmdSrtMode2"
                                     << "FrmSrtMake_1"
                                     << "FrmSrtMake_2";
    }
    void lrcWizardKeepsMainHiddenBetweenSteps() {
        QFETCH(QString, button);
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        main.findChild<QPushButton*>(button)->click();
        // Only visible windows count, so a step that exists but is hidden gives null, as does a
        // missing one.
        const auto shown = [](const QString& name) -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) return w;
            return nullptr;
        };
        QFETCH(QString, step1);
        QWidget* first = shown(step1);
        QVERIFY(first);
        QVERIFY(!main.isVisible());
        // Enough for 下一步: two lines, or a song path.
        if (auto* txt = first->findChild<QLineEdit*>(QStringLiteral("TxtLrc"))) {
            // Each text goes in through the field and the add button, as a user would do it,
            // leaving two lines for the next step.
            for (const char* line : {"a", "b"}) {
                txt->setText(QString::fromLatin1(line));
                first->findChild<QPushButton*>(QStringLiteral("CmdAdd"))->click();
            }
        } else {
            // The song must exist: a path that does not load is refused at 下一步.
            QFile song(f.folder.filePath("song.mp3"));
            // Opening for writing is enough to create the file; it stays empty.
            QVERIFY(song.open(QIODevice::WriteOnly));
            song.close();
            first->findChild<QLineEdit*>(QStringLiteral("TxtFile"))->setText(song.fileName());
        }
        first->findChild<QPushButton*>(QStringLiteral("CmdNext"))->click();
        QFETCH(QString, step2);
        QWidget* second = shown(step2);
        QVERIFY(second);
        // Lets whatever the first step left for the event loop run, so that its end would have
        // brought the main window back if the second step did not hold it.
        QTest::qWait(20);
        QVERIFY(!main.isVisible());
        // Must be queued before close(), which asks whether to drop the unfinished work; Yes lets
        // the window go.
        f.dialogs.answerMessage(ScriptedDialogs::Yes);  // give up the timing
        second->close();
        QTRY_VERIFY(main.isVisible());
    }

    void optionsAndAboutKeepMainShown() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        main.findChild<QPushButton*>(QStringLiteral("CmdOptions"))->click();
        // The click has returned with the window still open, so options does not block, and the
        // about button can be clicked next.
        QVERIFY(shell->options().isVisible());
        main.findChild<QPushButton*>(QStringLiteral("CmdAbout"))->click();
        // Found as a child of the main window, unlike the options window, which is reached through
        // the shell.
        auto* about = main.findChild<FrmAbout*>();
        QVERIFY(about && about->isVisible());
        QVERIFY(main.isVisible());
        QVERIFY(about->findChild<QLabel*>(QStringLiteral("LblVersion"))
                    ->text()
                    .endsWith(QStringLiteral("3.1.3200")));
    }

    // A build without a home page shows none, rather than a placeholder.
    void aboutShowsTheHomePageOnlyWhenThereIsOne_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("a page") << "https://tonvelle.test/";
        QTest::newRow("none") << "";
    }
    void aboutShowsTheHomePageOnlyWhenThereIsOne() {
        QFETCH(QString, page);
        ShellFixture f;
        auto shell = f.makeShell();
        // Built directly with the page as an argument, so that both rows can be tested whatever
        // page the build itself has.
        FrmAbout about(shell->services(), nullptr, page);
        auto* web = about.findChild<QLabel*>(QStringLiteral("LblWeb"));
        QCOMPARE(web != nullptr, !page.isEmpty());
        // For the empty row the absent label is the whole test.
        if (!web) return;
        QVERIFY(web->text().contains(page));
        // Emits the label's signal in place of a mouse click; the address must arrive at the
        // fixture's desktop.
        web->linkActivated(page);
        QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl(page)});
    }

    void exitClosesEverything() {
        ShellFixture f;
        f.song();
        // Written before the shell is made, so that its options can supply the song to restart().
        QVERIFY(writeIni(f.settings, SettingsKeys::MusicFile, f.song()));
        auto shell = f.makeShell();
        shell->music().restart(shell->options().musicFile());
        FrmMain& main = shell->loadMain();
        main.show();
        // Lives on the stack and lacks the delete-on-close attribute, so it can still be asked for
        // its visibility after everything has closed.
        QWidget tool;
        main.openTool(&tool);
        // Makes sure that the music is loaded now; otherwise the check after closing would pass
        // without showing anything.
        QVERIFY(shell->music().isLoaded());
        // Closing the main window ends the program even with a tool open: the music is unloaded,
        // the options are released and the tool is closed.
        main.close();
        QVERIFY(!shell->music().isLoaded());
        QVERIFY(!shell->optionsLoaded());
        QVERIFY(!tool.isVisible());
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
