/*
 * Drives the options window through a shell built by ShellFixture and follows each setting across
 * the window's controls, the stored ini values and the getters on the shell that other windows
 * read. Stored values are written before makeShell(), and shell->options() then loads the window
 * without showing it. Edits made in the controls take effect only through CmdOK, which stores them
 * and unloads the window, while CmdCancel drops them. After either button a further options() call
 * has to show what is stored. Dialogs are faked, so each answer is queued before the click or key
 * press that opens one.
 */
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/frmmusic.h"
#include "app/frmoptions.h"
#include "shellfixture.h"
#include "timing/hotkeys.h"
#include "uikit/services/keystate.h"

namespace {

// Matches on both type and object name, so a control that exists under this name with another
// class also ends in qFatal. The abort means callers can dereference the result without a null
// check.
template <typename T>
T* child(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(QString::fromUtf8(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// QPushButton::click() runs the connected slots before it returns, so the effects can be checked
// on the next line. It does nothing on a disabled button.
void click(QWidget& w, const char* name) {
    child<QPushButton>(w, name)->click();
}

// The box for one of an action's two keys.
QKeySequenceEdit* keyBox(QWidget& w, Timing::StampAction action, int which) {
    // The object name is built from the enum's numeric value: an action with value 3 and which = 1
    // gives "TxtHotKey3_1". Reordering StampAction therefore changes which box is found. The bytes
    // are kept in a local because constData() is only valid while they live.
    const QByteArray name = QStringLiteral("TxtHotKey%1_%2").arg(int(action)).arg(which).toUtf8();
    return child<QKeySequenceEdit>(w, name.constData());
}

// PortableText keeps the result independent of the platform and the language, for example
// "Ctrl+F7". An empty box gives an empty string.
QString shown(QWidget& w, Timing::StampAction action, int which) {
    return keyBox(w, action, which)->keySequence().toString(QKeySequence::PortableText);
}

}  // namespace

// QtTest runs each private slot as a test and pairs it with the slot of the same name plus _data,
// once per row. Every test builds its own ShellFixture, and the shell is declared after it so that
// it is destroyed first.
class TestFrmOptions : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void texts() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        QCOMPARE(o.windowTitle(), QStringLiteral("选项设置 - Tonvelle"));
        QCOMPARE(child<QRadioButton>(o, "OptA1")->text(), QStringLiteral("与输入文件相同"));
        QCOMPARE(child<QRadioButton>(o, "OptA2")->text(), QStringLiteral("自定义"));
        QCOMPARE(child<QRadioButton>(o, "OptB1")->text(), QStringLiteral("是"));
        QCOMPARE(child<QRadioButton>(o, "OptB2")->text(), QStringLiteral("否"));
        QCOMPARE(child<QPushButton>(o, "CmdNoMusic")->text(), QStringLiteral("不播放背景音乐"));
        QCOMPARE(child<QPushButton>(o, "CmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(child<QPushButton>(o, "CmdCancel")->text(), QStringLiteral("取消"));
        // Asking the shell for the options window loads it but must not bring it up; tests that
        // need it on screen call showOptions().
        QVERIFY(!o.isVisible());
    }

    void loadsStoredValues_data() {
        QTest::addColumn<QStringList>("ini");  // section, key, value triples
        QTest::addColumn<bool>("ownFolderOn");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QString>("music");
        QTest::addColumn<QString>("encoding");  // the radio button that shows it
        // A fresh user writes UTF-8; a user.ini that already holds GB18030 keeps it.
        QTest::newRow("nothing stored") << QStringList{} << false << "" << true << ""
                                        << "OptC2";
        // Value 2 picks the second radio button of its group, which turns the own folder on
        // (OptA2) but the clipboard copy off (OptB2). The row spells the section both "OutPut" and
        // "Output", and the values under both have to be found.
        QTest::newRow("all set") << QStringList{"OutPut", "Opt",      "2",      "Output",   "Path",
                                                "/out/",  "ClipOut",  "Opt",    "2",        "Music",
                                                "File",   "/m/a.mp3", "Output", "Encoding", "UTF-8"}
                                 << true << "/out/" << false << "/m/a.mp3"
                                 << "OptC2";
        QTest::newRow("gb18030 kept")
            << QStringList{"Output", "Encoding", "GB18030"} << false << "" << true << ""
            << "OptC1";
        QTest::newRow("utf-8 with bom")
            << QStringList{"Output", "Encoding", "UTF-8-BOM"} << false << "" << true << ""
            << "OptC3";
        // Each bad value falls back by itself: "x" is no number, 7 is no choice in its group and
        // "latin1" is no known encoding. The result equals the row with nothing stored.
        QTest::newRow("unusable values")
            << QStringList{"OutPut", "Opt", "x", "ClipOut", "Opt", "7", "Output", "Encoding", "latin1"}
            << false << "" << true << ""
            << "OptC2";
        // The option is read as a fractional number and rounded, so 2.4 selects OptA2. The folder
        // stays empty because no path is stored.
        QTest::newRow("2.4 rounds to 2") << QStringList{"OutPut", "Opt", "2.4"} << true << "" << true << ""
                                         << "OptC2";
        // "None" is the stored form and the bracketed text is what the box shows for it. A missing
        // key leaves the box empty instead.
        QTest::newRow("music none") << QStringList{"Music", "File", "None"} << false << "" << true
                                    << "(无背景音乐)"
                                    << "OptC2";
    }
    void loadsStoredValues() {
        QFETCH(QStringList, ini);
        ShellFixture f;
        // Steps through whole triples, so the 15 strings of "all set" make five writes and an
        // empty list makes none. The writes come before makeShell() so that the shell starts with
        // them in place.
        for (qsizetype i = 0; i + 2 < ini.size(); i += 3)
            QVERIFY(f.settings.writeIni(ini[i], ini[i + 1], ini[i + 2]));
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        QTEST(child<QRadioButton>(o, "OptA2")->isChecked(), "ownFolderOn");
        QTEST(child<QLineEdit>(o, "TxtOutPath")->text(), "folder");
        QTEST(child<QRadioButton>(o, "OptB1")->isChecked(), "clipboard");
        QTEST(child<QLineEdit>(o, "TxtMusic")->text(), "music");
        QFETCH(QString, encoding);
        // The column holds the object name of the radio button that has to be checked, so it
        // serves directly as the lookup key.
        QVERIFY(child<QRadioButton>(o, encoding.toUtf8().constData())->isChecked());
        // The same values as other windows read them.
        QTEST(shell->ownOutputFolderOn(), "ownFolderOn");
        QTEST(shell->copyToClipboard(), "clipboard");
        // Turns the expected radio button into the enum the shell reports; OptC2 is the remaining
        // case and means UTF-8 without a byte order mark.
        const TextFile::OutputEncoding shown = encoding == u"OptC1"   ? TextFile::OutputEncoding::GB18030
                                               : encoding == u"OptC3" ? TextFile::OutputEncoding::Utf8Bom
                                                                      : TextFile::OutputEncoding::Utf8;
        QCOMPARE(shell->outputEncoding(), shown);
    }

    void folderPicker() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        child<QLineEdit>(o, "TxtOutPath")->setText(QStringLiteral("/old/"));
        // An empty answer stands for a cancelled folder dialog, after which the old path must
        // remain.
        f.dialogs.answerFolder(QString());
        click(o, "CmdPathBrowse");
        QCOMPARE(f.dialogs.prompts().last().text, QStringLiteral("请选择文件输出目录..."));
        QCOMPARE(child<QLineEdit>(o, "TxtOutPath")->text(), QStringLiteral("/old/"));
        // The custom folder choice is on although the dialog gave no folder; with nothing stored
        // it loads as off.
        QVERIFY(child<QRadioButton>(o, "OptA2")->isChecked());
        f.dialogs.answerFolder(QStringLiteral("/home/u/歌词"));
        click(o, "CmdPathBrowse");
        // The picked folder arrives without a final slash and the box adds one, so "/home/u/歌词"
        // becomes "/home/u/歌词/".
        QCOMPARE(child<QLineEdit>(o, "TxtOutPath")->text(), QStringLiteral("/home/u/歌词/"));
        QVERIFY(f.dialogs.allAnswered());
    }

    void okStoresEverything() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        child<QRadioButton>(o, "OptA2")->setChecked(true);
        child<QLineEdit>(o, "TxtOutPath")->setText(QStringLiteral("/out/"));
        child<QRadioButton>(o, "OptB2")->setChecked(true);
        child<QRadioButton>(o, "OptC3")->setChecked(true);
        click(o, "CmdOK");
        // CmdOK unloads the window, so references such as o must not be used from here on.
        QVERIFY(!shell->optionsLoaded());
        QCOMPARE(readIni(f.settings, SettingsKeys::OutputOpt), QStringLiteral("2"));
        QCOMPARE(readIni(f.settings, SettingsKeys::OutputPath), QStringLiteral("/out/"));
        QCOMPARE(readIni(f.settings, SettingsKeys::ClipOutOpt), QStringLiteral("2"));
        // The music box was never touched and is empty; that is stored as an explicit "None", not
        // left out.
        QCOMPARE(readIni(f.settings, SettingsKeys::MusicFile), QStringLiteral("None"));
        QCOMPARE(readIni(f.settings, SettingsKeys::OutputEncoding), QStringLiteral("UTF-8-BOM"));
        // Read again after the window was unloaded: straight from the stored values, no window.
        QCOMPARE(shell->ownOutputFolder(), QStringLiteral("/out/"));
        // Asking for the folder must not load the window again as a side effect.
        QVERIFY(!shell->optionsLoaded());
        QCOMPARE(shell->outputEncoding(), TextFile::OutputEncoding::Utf8Bom);
    }

    // An empty path box does not overwrite the stored path, unlike an empty music box, which is
    // stored as "None".
    void blankPathKeepsStoredPath() {
        ShellFixture f;
        QVERIFY(writeIni(f.settings, SettingsKeys::OutputPath, QStringLiteral("/kept/")));
        auto shell = f.makeShell();
        child<QLineEdit>(shell->options(), "TxtOutPath")->clear();
        click(shell->options(), "CmdOK");
        QCOMPARE(shell->ownOutputFolder(), QStringLiteral("/kept/"));
    }

    void cancelThrowsEditsAway() {
        ShellFixture f;
        auto shell = f.makeShell();
        shell->options().showOptions();
        child<QRadioButton>(shell->options(), "OptB2")->setChecked(true);
        // The shell answers from the stored value even while the open window shows OptB2 checked.
        QVERIFY(shell->copyToClipboard());  // an edit counts once it is stored by "确定"
        click(shell->options(), "CmdCancel");
        QVERIFY(!shell->optionsLoaded());
        QVERIFY(shell->copyToClipboard());
        // The key is still absent after cancelling: not even the default is written.
        QCOMPARE(readIni(f.settings, SettingsKeys::ClipOutOpt), QString());
    }

    void noMusicStopsAndStoresNone_data() {
        QTest::addColumn<bool>("pressNoMusic");
        QTest::newRow("button") << true;
        QTest::newRow("display text left in the box") << false;
    }
    // Both rows must end alike: the display text in the box counts as no music and is not stored
    // as a file name.
    void noMusicStopsAndStoresNone() {
        QFETCH(bool, pressNoMusic);
        ShellFixture f;
        const QString song = f.song();
        QVERIFY(writeIni(f.settings, SettingsKeys::MusicFile, song));
        auto shell = f.makeShell();
        // Music has to be loaded first, otherwise the later check that it was unloaded would prove
        // nothing.
        shell->music().restart(shell->backgroundMusic());
        QVERIFY(shell->music().isLoaded());
        if (pressNoMusic)
            click(shell->options(), "CmdNoMusic");
        else
            child<QLineEdit>(shell->options(), "TxtMusic")->setText(QStringLiteral("(无背景音乐)"));
        click(shell->options(), "CmdOK");
        QCOMPARE(readIni(f.settings, SettingsKeys::MusicFile), QStringLiteral("None"));
        QVERIFY(!shell->music().isLoaded());
        // The last thing logged is the player's destruction, so the music is not merely paused or
        // stopped.
        QCOMPARE(f.media.log.last(), QStringLiteral("gone"));
        // This loads a new window, which turns the stored "None" back into the display text, while
        // backgroundMusic() turns it into an empty string.
        QCOMPARE(child<QLineEdit>(shell->options(), "TxtMusic")->text(), QStringLiteral("(无背景音乐)"));
        QCOMPARE(shell->backgroundMusic(), QString());
    }

    void chosenMusicStartsAtOnce() {
        ShellFixture f;
        const QString song = f.song(QStringLiteral("晴天.mp3"));
        auto shell = f.makeShell();
        // First round: the file dialog is cancelled and the box stays empty.
        f.dialogs.answerOpenFile(QString());
        click(shell->options(), "CmdMusicBrowse");
        QCOMPARE(child<QLineEdit>(shell->options(), "TxtMusic")->text(), QString());
        f.dialogs.answerOpenFile(song);
        click(shell->options(), "CmdMusicBrowse");
        const auto& p = f.dialogs.prompts().last();
        QCOMPARE(p.title, QStringLiteral("打开"));
        QCOMPARE(p.filter, QStringLiteral("所有音频文件|*.*"));
        click(shell->options(), "CmdOK");
        QCOMPARE(readIni(f.settings, SettingsKeys::MusicFile), song);
        QVERIFY(shell->music().isLoaded());
        const MediaPlayer& player = shell->music().window()->player();
        QCOMPARE(player.state(), MediaPlayer::State::Playing);
        QCOMPARE(player.url(), song);
        QCOMPARE(player.volume(), 50);
        QVERIFY(!shell->music().window()->isVisible());
        QCOMPARE(shell->music().window()->windowTitle(), QStringLiteral("背景音乐播放"));
        // Compares the whole log, so both the order and the absence of further calls matter: one
        // hidden player, a stop, then the new file.
        QCOMPARE(f.media.log, (QStringList{QStringLiteral("create hidden"), QStringLiteral("stop"),
                                           QStringLiteral("url ") + song}));
    }

    // A file that cannot be opened leaves no player loaded and brings up no message.
    void unplayableMusicIsSilent() {
        ShellFixture f;
        auto shell = f.makeShell();
        child<QLineEdit>(shell->options(), "TxtMusic")
            ->setText(f.folder.filePath(QStringLiteral("missing.mp3")));
        click(shell->options(), "CmdOK");
        QVERIFY(!shell->music().isLoaded());
        QVERIFY(f.dialogs.prompts().isEmpty());
    }
    // The boxes show the keys the timing windows have always had, or what user.ini holds.
    void hotKeysShown_data() {
        // Each expected list has two entries, for box 0 and box 1, with "" for an empty box.
        QTest::addColumn<QStringList>("ini");  // key = value pairs in [HotKeys]
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QStringList>("next");
        QTest::newRow("nothing stored")
            << QStringList{} << QStringList{"F9", ""} << QStringList{"Space", "Return"};
        // The comma separates the two keys, so "J,Ctrl+F7" fills both boxes. "None" empties both,
        // where a missing entry would give the defaults Space and Return.
        QTest::newRow("two keys, none") << QStringList{"Start", "J,Ctrl+F7", "Next", "None"}
                                        << QStringList{"J", "Ctrl+F7"} << QStringList{"", ""};
        // One key for two actions is not half believed: every default holds.
        QTest::newRow("clash by hand")
            << QStringList{"Start", "F10"} << QStringList{"F9", ""} << QStringList{"Space", "Return"};
    }
    // In the clash row Start is given F10, which is the default key of End, so F9 must come back
    // for Start.
    void hotKeysShown() {
        QFETCH(QStringList, ini);
        QFETCH(QStringList, start);
        QFETCH(QStringList, next);
        ShellFixture f;
        for (qsizetype i = 0; i + 1 < ini.size(); i += 2)
            QVERIFY(f.settings.writeIni(QStringLiteral("HotKeys"), ini[i], ini[i + 1]));
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        QCOMPARE(
            QStringList({shown(o, Timing::StampAction::Start, 0), shown(o, Timing::StampAction::Start, 1)}),
            start);
        QCOMPARE(
            QStringList({shown(o, Timing::StampAction::Next, 0), shown(o, Timing::StampAction::Next, 1)}),
            next);
        // The timing windows poll what the options show.
        QCOMPARE(f.keys.hotKeys(), Timing::HotKeys::load(f.settings));
    }

    // A second key for an action, typed into its box: "确定" stores both and the windows use
    // them at once; a key with a modifier is kept with it.
    void secondKeyStoredAndApplied() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        o.showOptions();
        QTest::keyClick(keyBox(o, Timing::StampAction::Start, 1), Qt::Key_F7);
        // The second key of 下一句 replaced by one with modifiers.
        QTest::keyClick(keyBox(o, Timing::StampAction::Next, 1), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
        // Every action's keys are offered: the timing windows take them all.
        QTest::keyClick(keyBox(o, Timing::StampAction::SeekBack, 1), Qt::Key_F2);
        QCOMPARE(shown(o, Timing::StampAction::Start, 1), QStringLiteral("F7"));
        // The box's clear button leaves undo without a key.
        keyBox(o, Timing::StampAction::Undo, 0)->clear();
        // The box already shows F7, but the keys in force change only with CmdOK.
        QVERIFY(f.keys.hotKeys().keys(Timing::StampAction::Start) == QStringList{"F9"});
        click(o, "CmdOK");
        QCOMPARE(f.settings.readIni(QStringLiteral("HotKeys"), QStringLiteral("Start")),
                 QStringLiteral("F9,F7"));
        // Space in the first box is untouched; only Return in the second was replaced, and the
        // modifiers are stored with the key.
        QCOMPARE(f.settings.readIni(QStringLiteral("HotKeys"), QStringLiteral("Next")),
                 QStringLiteral("Space,Ctrl+Shift+Z"));
        // An action without keys is stored as "None", because a missing entry would bring its
        // default back on the next load.
        QCOMPARE(f.settings.readIni(QStringLiteral("HotKeys"), QStringLiteral("Undo")),
                 QStringLiteral("None"));
        QVERIFY(f.keys.isKeyOf(Timing::StampAction::SeekBack, Qt::Key_F2, Qt::NoModifier));
        QCOMPARE(f.keys.hotKeys().keys(Timing::StampAction::Start), (QStringList{"F9", "F7"}));
        QVERIFY(f.keys.hotKeys().keys(Timing::StampAction::Undo).isEmpty());
        QVERIFY(f.keys.isKeyOf(Timing::StampAction::Start, Qt::Key_F7, Qt::NoModifier));
        QVERIFY(f.dialogs.messages().isEmpty());
        // Shown again from what was stored.
        FrmOptions& again = shell->options();
        QCOMPARE(shown(again, Timing::StampAction::Start, 1), QStringLiteral("F7"));
    }

    // A key that belongs to another action is refused with a message naming it; the box goes
    // back to what it held and nothing of it is stored.
    void takenKeyRefused_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("F10") << int(Qt::Key_F10) << QStringLiteral("无法设置按键：F10 已用于“本句结束”");
        QTest::newRow("Space") << int(Qt::Key_Space) << QStringLiteral("无法设置按键：空格 已用于“下一句”");
    }
    void takenKeyRefused() {
        QFETCH(int, key);
        QFETCH(QString, message);
        ShellFixture f;
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        o.showOptions();
        // Queued before the key press, since the refusal message comes up while the key is being
        // handled.
        f.dialogs.answerMessage();
        QTest::keyClick(keyBox(o, Timing::StampAction::Start, 0), Qt::Key(key));
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(shown(o, Timing::StampAction::Start, 0), QStringLiteral("F9"));
        click(o, "CmdOK");
        // CmdOK writes the box's restored content, so the refused key leaves no trace in the
        // stored value.
        QCOMPARE(f.settings.readIni(QStringLiteral("HotKeys"), QStringLiteral("Start")),
                 QStringLiteral("F9"));
        QCOMPARE(f.keys.hotKeys(), Timing::HotKeys::defaults());
    }

    // "取消" keeps the keys in force; "恢复默认按键" brings back the keys the windows always had.
    void cancelAndDefaults() {
        ShellFixture f;
        QVERIFY(f.settings.writeIni(QStringLiteral("HotKeys"), QStringLiteral("Start"), QStringLiteral("J")));
        auto shell = f.makeShell();
        FrmOptions& o = shell->options();
        o.showOptions();
        QTest::keyClick(keyBox(o, Timing::StampAction::End, 1), Qt::Key_K);
        click(o, "CmdCancel");
        QCOMPARE(f.keys.hotKeys().keys(Timing::StampAction::End), QStringList{"F10"});
        // Start was stored by the test itself; cancelling must not add an entry for End.
        QVERIFY(f.settings.readIni(QStringLiteral("HotKeys"), QStringLiteral("End")).isEmpty());
        // Carries out pending deleteLater() calls now instead of waiting for an event loop, so o
        // must not be used below. The next options() call then has to show the stored keys.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmOptions& again = shell->options();
        QCOMPARE(shown(again, Timing::StampAction::End, 1), QString());
        // The button refills the boxes, replacing the stored J with F9; CmdOK is still needed to
        // apply and store that.
        click(again, "CmdHotKeysDefault");
        QCOMPARE(shown(again, Timing::StampAction::Start, 0), QStringLiteral("F9"));
        click(again, "CmdOK");
        QCOMPARE(f.keys.hotKeys(), Timing::HotKeys::defaults());
        // Loading afresh proves that the stored J was replaced too, not just the keys in force.
        QCOMPARE(Timing::HotKeys::load(f.settings), Timing::HotKeys::defaults());
    }
};

// The test class is defined in a .cpp file, so its generated moc code has to be included after it
// for Q_OBJECT to link.
QTEST_MAIN(TestFrmOptions)
#include "tst_frmoptions.moc"
