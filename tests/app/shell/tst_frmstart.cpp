/*
 * Runs the splash window's startup over a fake clock, fake media and scripted dialogs, then checks
 * the windows, prompts, files and player calls it leaves behind. Each case sets the clock step and
 * any stored setting before it builds the shell, then builds the splash on that shell and calls
 * runStartup(). The checks follow straight after the call, so startup must be complete when it
 * returns. The fake clock moves on as it is read, so the minimum display time passes without a
 * real wait.
 */
#include <QDir>
#include <QLabel>
#include <QtTest>

#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "app/frmstart.h"
#include "shellfixture.h"

class TestFrmStart : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void showsMainAfterTheMinimum() {
        ShellFixture f;
        f.clock.setStep(0.01);  // every look at the clock lets 10 ms pass
        auto shell = f.makeShell();
        FrmStart splash(*shell);
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("LblTip"))->text(), QStringLiteral("正在载入："));
        splash.runStartup();
        QVERIFY(f.clock.now() >= FrmStart::kMinimumSeconds);
        QVERIFY(f.clock.now() < FrmStart::kMinimumSeconds + 0.05);
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("LblTip2"))->text(),
                 QStringLiteral("用户操作界面"));
        QVERIFY(!splash.isVisible());
        QVERIFY(shell->main() && shell->main()->isVisible());
        // Loading is asked about before options() is called, so that call cannot be what loads the
        // window.
        QVERIFY(shell->optionsLoaded() && !shell->options().isVisible());
        QVERIFY(f.dialogs.prompts().isEmpty());
    }

    void slowStartDoesNotWait() {
        ShellFixture f;
        f.clock.setStep(1.0);  // loading took a whole second
        auto shell = f.makeShell();
        FrmStart splash(*shell);
        splash.runStartup();
        QCOMPARE(f.clock.reads(), 2);  // t0, then one look that finds the time already up
        QVERIFY(shell->main()->isVisible());
    }

    void probeLeavesNoFile() {
        ShellFixture f;
        f.clock.setTimeOfDay(50437.9);
        f.clock.setStep(0.1);
        auto shell = f.makeShell();
        FrmStart splash(*shell);
        splash.runStartup();
        // The pattern matches the prefix alone: a probe left in the program folder fails the test
        // whatever its suffix.
        const QStringList left = QDir(f.folder.path()).entryList({QStringLiteral("~tnvl*")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    void unwritableFolderWarnsOnce() {
        ShellFixture f;
        // A program "folder" that is a plain file: nothing can be created in it, not even by root.
        const QString blocked = f.folder.filePath(QStringLiteral("blocked"));
        // The temporary QFile closes at the end of the statement and leaves an empty plain file
        // under that name.
        QFile(blocked).open(QIODevice::WriteOnly);
        const ProgramFolder folder(blocked);
        f.clock.setStep(0.1);
        f.dialogs.answerMessage();
        // Built by hand because the shell must get the blocked folder in place of the fixture's
        // own.
        AppShell shell(f.dialogs, f.media, f.settings, folder, f.clock, f.desktop, f.keys, f.helpFile);
        FrmStart splash(shell);
        splash.runStartup();
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("提示：\n软件所在文件夹不可写，这会使部分功能无法正常使用。\n"
                                            "建议您将软件拷贝到可读写的文件夹内后再运行。\n"
                                            "不可写的文件夹：") +
                             blocked});
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
        QVERIFY(shell.main()->isVisible());
    }

    void storedMusicStartsAtStartup_data() {
        QTest::addColumn<bool>("playable");
        QTest::newRow("playable") << true;
        QTest::newRow("cannot be played") << false;
    }
    void storedMusicStartsAtStartup() {
        QFETCH(bool, playable);
        ShellFixture f;
        // gone.mp3 is never created, so loading it has to fail.
        const QString song = playable ? f.song() : f.folder.filePath(QStringLiteral("gone.mp3"));
        QVERIFY(writeIni(f.settings, SettingsKeys::MusicFile, song));
        f.clock.setStep(0.1);
        auto shell = f.makeShell();
        FrmStart splash(*shell);
        splash.runStartup();
        QCOMPARE(shell->music().isLoaded(), playable);
        // The log shows the song was handed to a player in both rows, so the silent failure is not
        // a skipped attempt.
        QVERIFY(f.media.log.contains(QStringLiteral("url ") + song));
        QVERIFY(f.dialogs.prompts().isEmpty());  // silent either way
    }

    void noMusicLoadsNoPlayer() {
        ShellFixture f;
        QVERIFY(writeIni(f.settings, SettingsKeys::MusicFile, QStringLiteral("None")));
        f.clock.setStep(0.1);
        auto shell = f.makeShell();
        FrmStart splash(*shell);
        splash.runStartup();
        QVERIFY(f.media.log.isEmpty());
    }
};

QTEST_MAIN(TestFrmStart)
#include "tst_frmstart.moc"
