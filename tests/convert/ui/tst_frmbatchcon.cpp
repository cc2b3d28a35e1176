/*
 * Drives the batch conversion window as a user would and checks what comes out: files on disk,
 * dialogs, the log, the stored settings and the state of the controls. Each test builds its own
 * Fixture, which gives the window fake services over a temporary folder. A click on CmdStart does
 * the whole run before it returns, so dialog answers and timers have to be set up before it. A
 * finished run closes the window, while one stopped by validation leaves it open. The window
 * stores its settings when it closes, so tests read them back after closed().
 */
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "common/textfile.h"
#include "convert/subtitledocument.h"
#include "convert/ui/frmbatchcon.h"
#include "support/testsupport.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakedesktop.h"
#include "support/ui/fakekeys.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepreferences.h"
#include "support/ui/scripteddialogs.h"
#include "support/ui/windowfixture.h"
#include "uikit/services/services.h"

namespace {

// Two lines at 1.00 s and 2.50 s, the content of every source file for which a test gives no
// other.
const QByteArray kLrc = "[00:01.00]first\r\n[00:02.50]second\r\n";

// Members are built in the order they are declared, and the order matters: folder needs dir,
// settings needs folder, keys needs clock, and services refers to all of them. A new service has
// to be declared above services.
struct Fixture {
    QTemporaryDir dir;
    ProgramFolder folder{dir.filePath(QStringLiteral("prog"))};
    SettingsStore settings{folder.filePath(QStringLiteral("user.ini"))};
    ScriptedDialogs dialogs;
    FakeMediaPlayerFactory media;
    FakePreferences prefs;
    FakeClock clock;
    FakeDesktop desktop;
    FakeKeys keys{clock};
    Services services{dialogs, media, prefs, settings, folder, clock, desktop, keys};
    // Becomes null by itself when the window is deleted. closed() reads that as its answer, and
    // the destructor relies on it to avoid a second delete.
    QPointer<FrmBatchCon> window;

    Fixture() {
        QDir().mkpath(dir.filePath(QStringLiteral("prog")));
        window = new FrmBatchCon(services);
        window->show();
    }
    // Runs before the members are destroyed, so the window goes while its services still exist.
    // Deleting a null pointer does nothing, which covers a window that has already gone.
    ~Fixture() { delete window; }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the file into the temporary folder and returns its full path, so the call can stand
    // directly in a list of sources.
    QString file(const QString& name, const QByteArray& bytes = kLrc) const {
        TestSupport::writeBytes(path(name), bytes);
        return path(name);
    }
    template <typename T>
    T* child(const char* name) const {
        // Controls are found by object name, so renaming one in the window breaks the tests at run
        // time, not when they are compiled. qFatal then ends the program with the name instead of
        // letting a null pointer be used.
        auto* c = window->findChild<T*>(QString::fromUtf8(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    // The target labels all share one object name and differ only in their controlIndex property.
    // That index is not the position on screen: index 6 writes .utf files, while the UTF caption
    // comes sixth in reading order.
    QLabel* target(int index) const {
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("LblType")))
            if (l->property("controlIndex").toInt() == index) return l;
        qFatal("no label %d", index);
    }
    void chooseTarget(int index) const { QTest::mouseClick(target(index), Qt::LeftButton); }
    // Picks the entry of a drop-down list by its caption, as the user sees it.
    void choose(const char* name, const QString& caption) const {
        auto* box = child<QComboBox>(name);
        // findText returns -1 for a caption that is not there; setting that index would silently
        // clear the box.
        const int index = box->findText(caption);
        if (index < 0) qFatal("no entry %s in %s", qPrintable(caption), name);
        // This sends the box's change signal but not activated(), which Qt keeps for a choice made
        // by the user. Tests of boxes that need activated() emit it themselves.
        box->setCurrentIndex(index);
    }
    // Fills the list directly, past the file dialog and drag and drop, so the save folder is not
    // filled in as it is after CmdOpen.
    void list(const QStringList& files) const { child<QListWidget>("ListIn")->addItems(files); }
    // The window is deleted on close once deferred deletes run.
    bool closed() {
        // No event loop runs between the steps of a test, so deferred deletes would wait. They are
        // sent here by hand, after which pointers to controls of a closed window are no longer
        // valid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
};

}  // namespace

class TestFrmBatchCon : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void labelGridReadsInRows() {
        Fixture f;
        QList<QLabel*> labels = f.window->findChildren<QLabel*>(QStringLiteral("LblType"));
        // findChildren promises no screen order, so the labels are sorted by row and then by
        // column; the pair compares y first.
        std::sort(labels.begin(), labels.end(),
                  [](QLabel* a, QLabel* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        QStringList captions;
        for (QLabel* l : labels)
            captions.append(l->text());
        QCOMPARE(captions,
                 (QStringList{"TXT文本文件", "LRC歌词文件", "SRT字幕文件", "SSA字幕文件", "KSC字幕文件",
                              "UTF字幕文件", "KRC歌词文件", "SNC歌词文件", "QLY歌词文件", "单行SMI文件",
                              "双行SMI文件", "以帧数表示的SRT字幕文件"}));
        // Two choices in a row show that the second one takes the bold mark away from the first.
        f.chooseTarget(6);
        f.chooseTarget(5);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(f.target(i)->font().bold(), i == 5);
    }

    void missingSourceAndExistingOutputAreLogged() {
        Fixture f;
        f.clock.setTimeOfDay(45123);  // 12:32:03
        const QString a = f.file("a.lrc"), b = f.file("b.lrc"), missing = f.path("missing.lrc");
        const QByteArray kept = "kept\r\n";
        // Takes the name that b.lrc would be converted to, so the run has to pick another.
        f.file("b.srt", kept);
        f.dialogs.answerOpenFiles({a, missing, b});
        f.child<QPushButton>("CmdOpen")->click();
        // Opening files also fills in the save folder, with a slash at its end.
        QCOMPARE(f.child<QLineEdit>("TxtSavePath")->text(), f.dir.path() + "/");
        f.chooseTarget(2);
        // The answer must be queued before the click, because the closing message appears while
        // click() is still running.
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();

        QCOMPARE(f.dialogs.messages(), QStringList{"转换完成，但有部分文件出错。"});
        QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Information);
        QVERIFY(TestSupport::readBytes(f.path("a.srt")).startsWith("1\r\n00:00:01,009 --> "));
        QVERIFY(TestSupport::readBytes(f.path("b-new.srt")).startsWith("1\r\n"));
        // The file that was in the way keeps its bytes.
        QCOMPARE(TestSupport::readBytes(f.path("b.srt")), kept);
        const QString log = f.folder.filePath("BatchConvert.log");
        // The time of day comes from the fake clock but the date from the real calendar, so only
        // the time can be written out as a constant.
        const QString when = QDate::currentDate().toString("yyyy-MM-dd") + " 12:32:03";
        // The log has a heading, then the problems in list order, then the results. The missing
        // file is named among the problems only, and b.lrc appears in both parts.
        QCOMPARE(TextFile::read(log).lines,
                 (QStringList{"/* ", "    Tonvelle 批量转换 日志", "    转换时间：" + when, "*/ ", "",
                              "源文件未找到：" + missing,
                              "目标文件已存在，另存为：" + f.path("b-new.srt") + "（源文件：" + b + "）", "",
                              "转换结果（源文件 → 输出文件）：", a + " → " + f.path("a.srt"),
                              b + " → " + f.path("b-new.srt")}));
        // Reading by lines hides the line ends, so the raw bytes are checked for CR LF.
        QVERIFY(TestSupport::readBytes(log).startsWith("/* \r\n"));
        QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl::fromLocalFile(log)});
        QVERIFY(f.closed());
    }

    void sameBaseNameGetsNewName() {
        Fixture f;
        // Both sources would become song.txt. No save folder is set, and the results are expected
        // beside the sources.
        f.list({f.file("song.lrc"), f.file("song.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nhi\r\n\r\n")});
        f.chooseTarget(0);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        QVERIFY(QFile::exists(f.path("song.txt")));
        // The clash is with a file written earlier in the same run, and the second result steps
        // aside just as it would for an older file.
        QCOMPARE(TestSupport::readBytes(f.path("song-new.txt")), QByteArray("hi\r\n"));
        const QStringList log = TextFile::read(f.folder.filePath("BatchConvert.log")).lines;
        QVERIFY(log.contains("目标文件已存在，另存为：" + f.path("song-new.txt") + "（源文件：" +
                             f.path("song.srt") + "）"));
        QVERIFY(log.contains(f.path("song.lrc") + " → " + f.path("song.txt")));
        QVERIFY(log.contains(f.path("song.srt") + " → " + f.path("song-new.txt")));
    }

    void cleanRunReportsCountAndCloses() {
        Fixture f;
        QDir().mkpath(f.path("out"));
        f.list({f.file("1.lrc"), f.file("2.lrc"), f.file("3.lrc"), f.file("4.lrc")});
        // The folder is given without a slash at its end, and the files must still land inside it.
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.chooseTarget(6);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        QCOMPARE(f.dialogs.messages(), QStringList{"4个文件全部转换成功"});
        QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Information);
        for (const char* name : {"out/1.utf", "out/2.utf", "out/3.utf", "out/4.utf"})
            QVERIFY(TestSupport::readBytes(f.path(name)).startsWith("1\r\n00:00:01,009 --> "));
        // A run without failures writes no log, and so there is none to open for the user.
        QVERIFY(!QFile::exists(f.folder.filePath("BatchConvert.log")));
        QVERIFY(f.desktop.opened.isEmpty());
        QVERIFY(f.closed());
        // Nothing was stored before, so this is the default frame rate, written when the window
        // closed.
        QCOMPARE(readIni(f.settings, SettingsKeys::ConvertFrame), QStringLiteral("25"));
    }

    // A target after the twelve, with its karaoke tag, for a whole list; what the run made up is
    // said once at the end, not once per file.
    void otherTargetWithItsChoice() {
        Fixture f;
        QDir().mkpath(f.path("out"));
        f.list({f.file("1.lrc"), f.file("2.lrc")});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        auto* box = f.child<QComboBox>("CboOtherType");
        // Choosing by hand sends activated(), which setCurrentIndex does not, so the test emits it
        // with the entry's index.
        Q_EMIT box->activated(box->findText(QStringLiteral("ASS卡拉OK字幕")));
        auto* choice = f.child<QComboBox>("CboWordChoice");
        // The second box appears only once a target that offers a choice has been picked.
        QVERIFY(choice->isVisible());
        Q_EMIT choice->activated(choice->findText(QStringLiteral("\\kf")));
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        // The count and the notice about made-up times share one dialog; a second dialog would add
        // an entry to this list.
        QCOMPARE(f.dialogs.messages(),
                 QStringList{"2个文件全部转换成功\n有 2 行没有逐字时间，写入 ASS 时每行的时间按字平分"});
        for (const char* name : {"out/1.ass", "out/2.ass"})
            QVERIFY(TestSupport::readBytes(f.path(name)).contains("{\\kf"));
    }

    void runTakesNoInput() {
        Fixture f;
        QDir().mkpath(f.path("out"));
        f.list({f.file("s1.lrc"), f.file("s2.lrc"), f.file("s3.lrc")});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.chooseTarget(0);
        // Each file takes longer than a repaint interval, so the run lets events through after
        // the first one: try to change the target then.
        f.clock.setStep(0.06);
        QStringList enabledDuringRun;
        int progressDuringRun = -1;
        // With a delay of 0 the timer fires the first time events are handled, which is inside the
        // run started by the click below. It captures locals by reference, which works because
        // click() returns only after the run.
        QTimer::singleShot(0, f.window, [&] {
            for (QWidget* c : f.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (c->isEnabled() && c->isVisible()) enabledDuringRun << c->objectName();
            progressDuringRun = f.child<QProgressBar>("ProgressBar1")->value();
            // Tries to switch to target 2 by mouse and by keyboard, and to open the SMI options,
            // while files are still waiting.
            QTest::mouseClick(f.target(2), Qt::LeftButton);
            QTest::keyClick(f.target(2), Qt::Key_Space);
            QTest::mouseClick(f.child<QLabel>("LblSmiOptions"), Qt::LeftButton);
        });
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        // The order of findChildren is no part of what is tested, so the names are sorted before
        // the comparison.
        enabledDuringRun.sort();
        QCOMPARE(enabledDuringRun, (QStringList{"ListInShow", "ProgressBar1"}));
        // Also fails if the timer never fired in the run, since the value would still be -1.
        QVERIFY(progressDuringRun > 0);
        for (const char* name : {"out/s1.txt", "out/s2.txt", "out/s3.txt"})
            QVERIFY2(QFile::exists(f.path(name)), name);
        // s1 was done before the attempt, so only the later files could show a changed target:
        // they would have become .srt.
        QVERIFY(!QFile::exists(f.path("out/s2.srt")) && !QFile::exists(f.path("out/s3.srt")));
    }

    // The run shows its progress (and lets events through) when a repaint is due, not after
    // every file: what the first event sees tells how often that was.
    void progressShownWhenDue_data() {
        QTest::addColumn<double>("secondsPerRead");
        QTest::addColumn<int>("convertedAtFirstEvent");
        QTest::addColumn<int>("progressAtFirstEvent");
        QTest::addColumn<int>("listedAtFirstEvent");
        // Four files make 25 percent each. The first event comes after one file, with 1 written
        // and 3 still listed.
        QTest::newRow("every file slower than a repaint interval") << 0.06 << 1 << 25 << 3;
        // One file is not enough to make a repaint due but two are, so the first event sees 2
        // written, 50 percent and 2 left.
        QTest::newRow("two files to an interval") << 0.03 << 2 << 50 << 2;
        // The clock stands still, so no repaint falls due between files and events first get
        // through when all 4 are done.
        QTest::newRow("all files within one interval") << 0.0 << 4 << 100 << 0;
    }

    void progressShownWhenDue() {
        QFETCH(double, secondsPerRead);
        QFETCH(int, convertedAtFirstEvent);
        QFETCH(int, progressAtFirstEvent);
        QFETCH(int, listedAtFirstEvent);
        Fixture f;
        QDir().mkpath(f.path("out"));
        f.list({f.file("p1.lrc"), f.file("p2.lrc"), f.file("p3.lrc"), f.file("p4.lrc")});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.chooseTarget(0);
        f.clock.setStep(secondsPerRead);
        // -1 is a value that none of the three can have during a run, so a timer that never fired
        // cannot pass for a result.
        int converted = -1, progress = -1, listed = -1;
        QTimer::singleShot(0, f.window, [&] {
            converted = int(QDir(f.path("out")).entryList(QDir::Files).size());
            progress = f.child<QProgressBar>("ProgressBar1")->value();
            // ListInShow holds the files still to be done, so it gets shorter as the run goes on.
            listed = f.child<QListWidget>("ListInShow")->count();
        });
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        QCOMPARE(converted, convertedAtFirstEvent);
        QCOMPARE(progress, progressAtFirstEvent);
        QCOMPARE(listed, listedAtFirstEvent);
        // However rarely progress is shown, every file must be converted.
        QCOMPARE(QDir(f.path("out")).entryList(QDir::Files).size(), 4);
    }

    void keyboardReachesTargetsAndNumberBoxes() {
        Fixture f;
        // A window that is not active gets no keyboard focus, and all the checks below depend on
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        f.target(0)->setFocus();
        // Focus may arrive only after some events, so this waits for it instead of checking once.
        QTRY_VERIFY(f.target(0)->hasFocus());
        QTest::keyClick(f.target(0), Qt::Key_Tab);
        QVERIFY(f.target(1)->hasFocus());
        QTest::keyClick(f.target(1), Qt::Key_Return);
        // Chosen: the label turns orange and bold.
        QVERIFY(f.target(1)->font().bold());
        QVERIFY(!f.target(0)->font().bold());

        auto* lastLine = f.child<QLineEdit>("TxtLastline");
        lastLine->setFocus();
        QTRY_VERIFY(lastLine->hasFocus());
        // Ctrl+A has to pass the box's key filter as well. What it selects is the default of 5
        // seconds.
        QTest::keyClick(lastLine, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(lastLine->selectedText(), QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("7.5"));
        // The whole text is selected, so pasting replaces it; without the selection the result
        // would be a mix of both numbers.
        QTest::keyClick(lastLine, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(lastLine->text(), QStringLiteral("7.5"));
        // A letter is not accepted and leaves the number as it was.
        QTest::keyClick(lastLine, Qt::Key_X);
        QCOMPARE(lastLine->text(), QStringLiteral("7.5"));
        // Tab must not be swallowed by the key filter, or the keyboard could not leave the box.
        QTest::keyClick(lastLine, Qt::Key_Tab);
        QVERIFY(!lastLine->hasFocus());
    }

    void validationStopsTheRun_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("lastline");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty list") << false << 2 << "5"
                                    << "25"
                                    << "请添加文件到列表后再转换！";
        // -1 means that the test clicks no target at all.
        QTest::newRow("no target") << true << -1 << "5"
                                   << "25"
                                   << "请选择目标转换类型！";
        // Half a second over the limit of 3600, so the value is refused and not cut down to the
        // limit.
        QTest::newRow("last line too long") << true << 2 << "3600.5"
                                            << "25"
                                            << "请输入正确的数值！\n最后一行持续时间 参数范围：0～3600";
        // 0.4 becomes 0 when rounded, which is below 1: the range applies to the rounded rate.
        QTest::newRow("frame rounds to 0") << true << 2 << "5"
                                           << "0.4"
                                           << "请输入正确的数值！\n帧率 参数范围：1～30";
    }
    void validationStopsTheRun() {
        QFETCH(bool, withFile);
        QFETCH(int, target);
        QFETCH(QString, lastline);
        QFETCH(QString, frame);
        QFETCH(QString, message);
        Fixture f;
        if (withFile) f.list({f.file("a.lrc")});
        if (target >= 0) f.chooseTarget(target);
        f.child<QLineEdit>("TxtLastline")->setText(lastline);
        f.child<QLineEdit>("TxtFrame")->setText(frame);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(f.dialogs.prompts().last().title, QStringLiteral("歌词字幕格式转换"));
        QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Warning);
        // The message alone does not prove that nothing ran, so the absence of an output file is
        // checked too.
        QVERIFY(!QFile::exists(f.path("a.srt")));
        // The window stays open, so the user can correct the value and start again.
        QVERIFY(!f.closed());
    }

    void settingsRoundTrip() {
        Fixture setup;
        // The constructor reads the settings, so they are written before the second window is
        // built.
        writeIni(setup.settings, SettingsKeys::ConvertLastline, "7.5");
        writeIni(setup.settings, SettingsKeys::ConvertFrame, "0");
        writeIni(setup.settings, SettingsKeys::ConvertKeepOffset, "2");
        // The new window is built before the old one is closed. Closing stores the old window's
        // own values, which would overwrite the ones written above before they were read.
        FrmBatchCon* w = new FrmBatchCon(setup.services);
        setup.window->close();
        setup.window = w;
        QCOMPARE(setup.child<QLineEdit>("TxtLastline")->text(), QStringLiteral("7.5"));
        // The stored 0 lies outside 1 to 30, so the default of 25 is shown instead.
        QCOMPARE(setup.child<QLineEdit>("TxtFrame")->text(), QStringLiteral("25"));
        auto* offset = setup.child<QPushButton>("ChkOffset");
        auto* header = setup.child<QPushButton>("ChkHeader");
        // A stored "2" means off. The header button has no stored value and starts switched on.
        QVERIFY(!offset->isChecked());
        QCOMPARE(offset->text(), QStringLiteral("不保留偏移量"));
        QVERIFY(header->isChecked());
        header->click();
        QCOMPARE(header->text(), QStringLiteral("不保留曲名等文件头信息"));
        auto* frame = setup.child<QLineEdit>("TxtFrame");
        frame->clear();
        // Only the digits and the point get through: the letters and the minus sign are dropped,
        // which leaves "24.".
        QTest::keyClicks(frame, "2a-4.x");
        QCOMPARE(frame->text(), QStringLiteral("24."));
        setup.child<QPushButton>("CmdExit")->click();
        QVERIFY(setup.closed());
        QCOMPARE(readIni(setup.settings, SettingsKeys::ConvertLastline), QStringLiteral("7.5"));
        // The text is stored as typed, with its unfinished decimal point, and not as a parsed
        // number.
        QCOMPARE(readIni(setup.settings, SettingsKeys::ConvertFrame), QStringLiteral("24."));
        // Switching the header off by the click above is stored as "2", the same code the offset
        // was read from.
        QCOMPARE(readIni(setup.settings, SettingsKeys::ConvertKeepHeader), QStringLiteral("2"));
        QCOMPARE(readIni(setup.settings, SettingsKeys::ConvertKeepOffset), QStringLiteral("2"));
    }

    // One encoding and one Simplified <-> Traditional choice serve every file of the list.
    void encodingAndChineseForTheWholeList_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("written");
        // 童話 in Big5, 担杠 in GBK.
        QTest::newRow("detected") << "自动"
                                  << "不转换" << QByteArray("[00:01.00]\xB5\xA3\xB8\xDC\r\n")
                                  << "[00:01.00]童話\r\n";
        // The same bytes as in the row before. They are valid in both encodings, so an explicit
        // choice has to override what detection would pick.
        QTest::newRow("GB18030 chosen")
            << "GB18030"
            << "不转换" << QByteArray("[00:01.00]\xB5\xA3\xB8\xDC\r\n") << "[00:01.00]担杠\r\n";
        // Detection comes first and conversion second: the bytes are read as 童話, and only then
        // does 話 become 话.
        QTest::newRow("t2s") << "自动"
                             << "繁→简" << QByteArray("[00:01.00]\xB5\xA3\xB8\xDC\r\n")
                             << "[00:01.00]童话\r\n";
        // 头发很长 in GBK.
        QTest::newRow("s2t") << "自动"
                             << "简→繁" << QByteArray("[00:01.00]\xCD\xB7\xB7\xA2\xBA\xDC\xB3\xA4\r\n")
                             << "[00:01.00]頭髮很長\r\n";
    }
    void encodingAndChineseForTheWholeList() {
        QFETCH(QString, encoding);
        QFETCH(QString, chinese);
        QFETCH(QByteArray, source);
        QFETCH(QString, written);
        Fixture f;
        // Fixes the output encoding, so the expected bytes can be written as plain UTF-8.
        f.prefs.encoding = TextFile::OutputEncoding::Utf8;
        QDir().mkpath(f.path("out"));
        // Two files with the same content show that the choices still hold after the first file.
        f.list({f.file("1.lrc", source), f.file("2.lrc", source)});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.choose("CboSourceEncoding", encoding);
        f.choose("CboChinese", chinese);
        f.chooseTarget(1);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        QCOMPARE(f.dialogs.messages(), QStringList{"2个文件全部转换成功"});
        // The whole file is compared, so a byte order mark or a changed line end would fail here.
        QCOMPARE(TestSupport::readBytes(f.path("out/1.lrc")), written.toUtf8());
        QCOMPARE(TestSupport::readBytes(f.path("out/2.lrc")), written.toUtf8());
    }

    void chineseChoiceKeptInUserIni() {
        Fixture setup;
        writeIni(setup.settings, {"Convert", "Chinese"}, "tw2s");
        // Built before the old window closes, as in settingsRoundTrip, because closing stores that
        // window's choice over "tw2s".
        FrmBatchCon* w = new FrmBatchCon(setup.services);
        setup.window->close();
        setup.window = w;
        QCOMPARE(setup.child<QComboBox>("CboChinese")->currentText(), QStringLiteral("繁（台湾）→简"));
        setup.choose("CboChinese", QStringLiteral("简→繁（香港）"));
        setup.child<QPushButton>("CmdExit")->click();
        QVERIFY(setup.closed());
        // The setting holds a short code and not the caption, so captions can be reworded without
        // losing a stored choice.
        QCOMPARE(setup.settings.readIni("Convert", "Chinese"), QStringLiteral("s2hk"));
    }

    // The choices stored by either window are the batch's too: here an SRT's last row read as the
    // translation, and the karaoke tag.
    void wordChoicesKeptInUserIni() {
        Fixture f;
        writeIni(f.settings, {"Convert", "SrtTranslation"}, "1");
        writeIni(f.settings, {"Convert", "KaraokeTag"}, "kf");
        // Deleted and not closed, because closing would store the old window's choices over the
        // two values just written.
        delete f.window;
        f.window = new FrmBatchCon(f.services);
        f.window->show();
        // The button's caption lists the formats whose translation is read, here SRT from the
        // stored "1".
        QCOMPARE(f.child<QToolButton>("CmdReadTranslation")->text(), QStringLiteral("读取译文：SRT"));
        auto* box = f.child<QComboBox>("CboOtherType");
        Q_EMIT box->activated(box->findText(QStringLiteral("ASS卡拉OK字幕")));
        QCOMPARE(f.child<QComboBox>("CboWordChoice")->currentText(), QStringLiteral("\\kf"));
        f.prefs.encoding = TextFile::OutputEncoding::Utf8;
        QDir().mkpath(f.path("out"));
        f.list({f.file("two.srt",
                       QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n你好\r\nHello\r\n").toUtf8())});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.chooseTarget(1);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        QCOMPARE(f.dialogs.messages(), QStringList{"1个文件全部转换成功"});
        // The second row becomes a line of its own with the same time, which is how the LRC output
        // carries a translation here.
        QCOMPARE(TestSupport::readBytes(f.path("out/two.lrc")),
                 QStringLiteral("[00:01.00]你好\r\n[00:01.00]Hello\r\n").toUtf8());
        // The run closes the window, which writes back what it was given.
        QVERIFY(f.closed());
        QCOMPARE(f.settings.readIni("Convert", "SrtTranslation"), QStringLiteral("1"));
        QCOMPARE(f.settings.readIni("Convert", "KaraokeTag"), QStringLiteral("kf"));
        // This was never set in the test, so it is the default written on closing. The blanks
        // around the slash belong to it and must survive the ini file.
        QCOMPARE(f.settings.readIni("Convert", "TranslationSeparator"), QStringLiteral(" / "));
    }

    // Lines moved from before 0:00 are told once in the log of a run with a failure.
    void negativeTimesLoggedOnce() {
        Fixture f;
        f.clock.setTimeOfDay(0);
        QDir().mkpath(f.path("out"));
        // The first file starts one second before zero. The missing one makes the run fail in
        // part, because without a failure no log is written.
        f.list({f.file("early.srt", "1\r\n-00:00:01,000 --> 00:00:02,000\r\nA\r\n"), f.path("missing.lrc")});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.chooseTarget(1);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        const QStringList log = TextFile::read(f.folder.filePath("BatchConvert.log")).lines;
        // Counting the exact line catches both a lost notice and a repeated one.
        QCOMPARE(log.count(negativeTimesNotice(1, 0)), 1);
    }

    // Characters the output encoding cannot hold are counted over the whole run, in the closing
    // message and, when some file failed, in the log as well.
    void replacedCharactersAreCounted() {
        Fixture f;
        f.clock.setTimeOfDay(0);
        // UTF-16 can carry half a surrogate pair, which no output encoding can hold.
        QByteArray utf16("\xFF\xFE");
        // The literal's array includes its closing zero, which the test on c leaves out; copied,
        // it would put a null character into the text.
        for (char16_t c : u"[00:01.00]a")
            if (c) utf16 += QByteArray::fromRawData(reinterpret_cast<const char*>(&c), 2);
        // Half a surrogate pair followed by CR and LF, two bytes each with the low byte first. The
        // length is given because the zero bytes would otherwise end the string at its first byte.
        utf16 += QByteArray("\x00\xD8\x0D\x00\x0A\x00", 6);
        QDir().mkpath(f.path("out"));
        f.list({f.file("1.lrc", utf16), f.file("2.lrc", utf16)});
        f.child<QLineEdit>("TxtSavePath")->setText(f.path("out"));
        f.chooseTarget(1);
        f.dialogs.answerMessage();
        f.child<QPushButton>("CmdStart")->click();
        // Each file has one such character, so the total for the run is 2.
        QCOMPARE(f.dialogs.messages(), QStringList{"2个文件全部转换成功\n" + TextFile::unencodableNotice(2)});
        // The character is replaced by a question mark, and the rest of the line is kept.
        QCOMPARE(TestSupport::readBytes(f.path("out/2.lrc")), QByteArray("[00:01.00]a?\r\n"));

        // A second run with its own fixture, since the first window has closed. The missing file
        // makes it write a log.
        Fixture failing;
        QDir().mkpath(failing.path("out"));
        failing.list({failing.file("1.lrc", utf16), failing.path("missing.lrc")});
        failing.child<QLineEdit>("TxtSavePath")->setText(failing.path("out"));
        failing.chooseTarget(1);
        failing.dialogs.answerMessage();
        failing.child<QPushButton>("CmdStart")->click();
        QCOMPARE(failing.dialogs.messages(),
                 QStringList{"转换完成，但有部分文件出错。\n" + TextFile::unencodableNotice(1)});
        // The first five lines are the heading with the time of the run and the blank line after
        // it, so they are skipped.
        QCOMPARE(TextFile::read(failing.folder.filePath("BatchConvert.log")).lines.mid(5),
                 (QStringList{"源文件未找到：" + failing.path("missing.lrc"), TextFile::unencodableNotice(1),
                              "", "转换结果（源文件 → 输出文件）：",
                              failing.path("1.lrc") + " → " + failing.path("out/1.lrc")}));
    }

    // The added choices sit in gaps of the window: wide enough for their longest entry, clear of
    // every other control.
    void choicesFitTheirPlaces() {
        Fixture f;
        // The reading choice with its longest caption.
        for (QAction* action : f.child<QToolButton>("CmdReadTranslation")->menu()->actions())
            action->trigger();
        for (const char* name : {"CboSourceEncoding", "CboChinese", "CmdReadTranslation"}) {
            auto* box = f.child<QWidget>(name);
            // A combo box's size hint by default allows for its longest entry, so a box at least
            // that wide does not cut a caption.
            QVERIFY2(box->width() >= box->sizeHint().width(), name);
            // Only direct children are compared: they share the window as parent, so their
            // geometries use the same coordinates. A control nested deeper would have others.
            for (QWidget* other : f.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != box && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
            QVERIFY(f.window->rect().contains(box->geometry()));
        }
        // The choice a target offers, for each kind of offer.
        auto* choice = f.child<QComboBox>("CboWordChoice");
        auto* other = f.child<QComboBox>("CboOtherType");
        // The list of choices changes with the target, and so does the width it needs, so the fit
        // is checked again for each one.
        for (const QString& target : {QStringLiteral("增强LRC（逐字）"), QStringLiteral("ASS卡拉OK字幕")}) {
            Q_EMIT other->activated(other->findText(target));
            QVERIFY(choice->isVisible());
            QVERIFY2(choice->width() >= choice->sizeHint().width(), qPrintable(target));
            for (QWidget* sibling : f.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (sibling != choice && sibling->isVisible())
                    QVERIFY2(!sibling->geometry().intersects(choice->geometry()),
                             qPrintable(sibling->objectName()));
            QVERIFY(f.window->rect().contains(choice->geometry()));
        }
    }

    void listAndFolderControls() {
        Fixture f;
        auto* list = f.child<QListWidget>("ListIn");
        auto* save = f.child<QLineEdit>("TxtSavePath");
        // A list view receives drops on its viewport, not on its frame. The two files are never
        // created, so listing a path does not require that it exists.
        QVERIFY(dropFiles(list->viewport(), {f.path("x.lrc"), f.path("y.txt")}));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), f.path("y.txt"));
        QVERIFY(dropFiles(save, {f.dir.path()}));
        QCOMPARE(save->text(), f.dir.path() + "/");
        // The cursor goes to the end, so that a long path shows its last folder.
        QCOMPARE(save->cursorPosition(), save->text().size());

        f.child<QPushButton>("CmdRemove")->click();  // nothing selected
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(0);
        f.child<QPushButton>("CmdRemove")->click();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), f.path("y.txt"));

        // An empty answer stands for a cancelled dialog. Answers are queued in the order the
        // dialogs will ask: one for the files, then two for the folder.
        f.dialogs.answerOpenFiles({});
        f.dialogs.answerFolder("/data/out");
        f.dialogs.answerFolder("");
        f.child<QPushButton>("CmdOpen")->click();
        QCOMPARE(list->count(), 1);
        f.child<QPushButton>("CmdSaveBrowse")->click();
        QCOMPARE(save->text(), QStringLiteral("/data/out/"));
        // This takes the empty folder answer, so cancelling must keep the folder chosen before and
        // not clear it.
        f.child<QPushButton>("CmdSaveBrowse")->click();
        QCOMPARE(save->text(), QStringLiteral("/data/out/"));
        // Prompt 0 was the file dialog, so the first folder dialog is number 1.
        QCOMPARE(f.dialogs.prompts().at(1).text, QStringLiteral("请选择文件保存目录..."));
        // An answer left over would mean that a dialog expected above never opened.
        QVERIFY(f.dialogs.allAnswered());
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestFrmBatchCon)
#include "tst_frmbatchcon.moc"
