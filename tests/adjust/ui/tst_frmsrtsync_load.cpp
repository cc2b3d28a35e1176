/*
 * Checks the first window of the subtitle adjustment, where a video, a subtitle and a target file
 * are chosen before the work is handed to the adjustment window. The tests fill the three boxes,
 * press 下一步 and look at the messages shown, whether the window closed and whether a next window
 * appeared. The path runs from the box checks through the overwrite question and the reading of
 * the subtitle to the hand-over, and a stop at any stage must leave the window open and the disk
 * unchanged. Dialog answers are queued before the click that needs them.
 */
#include <QtTest>

#include "adjust/adjustmessages.h"
#include "adjustuifixture.h"
#include "support/faultpaths.h"
#include "support/testsupport.h"
#include "uikit/twips.h"

using TestSupport::readBytes;

// The state shared within a test is the fixture: its scripted dialogs record each prompt, and its
// next pointer holds the window that was opened, or null if none was. Tests that get as far as a
// next window delete it themselves, since the Window guard covers only the load window.
class TestFrmSrtSyncLoad : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void textsAndLayout() {
        AdjustUiFixture f;
        Window w(f.loadWindow());
        QCOMPARE(w->windowTitle(), QStringLiteral("SRT字幕调校 - Step 1 - Tonvelle"));
        QCOMPARE(w->size(), QSize(twips(5940), twips(3465)));
        // Equal minimum and maximum sizes mean that the window cannot be resized, unlike the
        // adjustment window, which scales its controls.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), QStringLiteral("原始视频文件"));
        QCOMPARE(child<QLabel>(*w, "LblTipSrt")->text(), QStringLiteral("对应字幕文件"));
        QCOMPARE(child<QLabel>(*w, "LblTipSave")->text(), QStringLiteral("调校后字幕另存为 (SRT/SSA)"));
        for (const char* name : {"CmdBrowse", "CmdBrowseSrt", "CmdBrowseSave"})
            QCOMPARE(child<QPushButton>(*w, name)->text(), QStringLiteral("浏览"));
        QCOMPARE(child<QPushButton>(*w, "CmdNext")->text(), QStringLiteral("下一步"));
        QCOMPARE(child<QPushButton>(*w, "CmdExit")->text(), QStringLiteral("返回"));
        QCOMPARE(edit(*w, "TxtFileSrt")->geometry(), twipsRect(1080, 1320, 3855, 375));
        QCOMPARE(child<QPushButton>(*w, "CmdNext")->geometry(), twipsRect(3360, 2760, 1095, 495));
        QCOMPARE(captionsTooWide(*w), QStringList());
    }

    void browseButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        // The kind of dialog is carried as an int in the table and cast back where it is used.
        const auto open = int(ScriptedDialogs::Kind::OpenFile);
        QTest::newRow("media") << "CmdBrowse"
                               << "TxtFile" << open << "打开"
                               << "视频、音频文件 (*.*)|*.*";
        QTest::newRow("subtitle")
            << "CmdBrowseSrt"
            << "TxtFileSrt" << open << "打开"
            << "所有支持字幕格式 (*.srt, *.ssa, *.ass, *.utf)|*.srt;*.ssa;*.ass;*.utf|SRT字幕文件 "
               "(*.srt)|*.srt|SSA/ASS字幕文件 (*.ssa, *.ass)|*.ssa;*.ass|会声会影次标题字幕文件 "
               "(*.utf)|*.utf";
        // A new name may be typed, and the overwrite question is left to 下一步.
        QTest::newRow("target")
            << "CmdBrowseSave"
            << "TxtSave" << int(ScriptedDialogs::Kind::SaveFile) << "另存为"
            << "SRT字幕文件 (*.srt)|*.srt|SSA/ASS字幕文件 (*.ssa, *.ass)|*.ssa;*.ass|会声会影次标题字幕文件 "
               "(*.utf)|*.utf";
    }
    void browseButtons() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(int, kind);
        AdjustUiFixture f;
        Window w(f.loadWindow());
        QLineEdit* text = edit(*w, box.toUtf8().constData());
        const QString chosen = QStringLiteral("/影片/第一集.srt");
        // Queues the path for the dialog the row expects, so a button that opened the other kind
        // would not find its answer.
        const auto answer = [&](const QString& path) {
            if (kind == int(ScriptedDialogs::Kind::SaveFile))
                f.dialogs.answerSaveFile(path);
            else
                f.dialogs.answerOpenFile(path);
        };
        answer(chosen);
        click(*w, button.toUtf8().constData());
        QCOMPARE(text->text(), chosen);
        // The cursor lands one place before the end, not after the last character: the path has 11
        // characters and the cursor stands at 10.
        QCOMPARE(text->cursorPosition(), chosen.size() - 1);
        // A cancel leaves the box as it was.
        answer(QString());
        click(*w, button.toUtf8().constData());
        QCOMPARE(text->text(), chosen);
        QVERIFY(f.dialogs.allAnswered());
        // The first of the two prompts is checked, the one answered with a path.
        const auto& p = f.dialogs.prompts().first();
        QCOMPARE(int(p.kind), kind);
        QTEST(p.text, "title");
        QTEST(p.filter, "filter");
        QVERIFY(!p.confirmOverwrite);
    }

    // Each check stops 下一步 with its message; nothing is created, emptied or opened.
    void checksInOrder_data() {
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("media missing") << ""
                                       << "字幕.srt"
                                       << "new.srt" << Adjust::Text::kFillAll;
        QTest::newRow("target missing") << "电影.mp4"
                                        << "字幕.srt"
                                        << "" << Adjust::Text::kFillAll;
        // The two names differ only in the case of the extension, and they still count as the same
        // file. Saving over the source would destroy the subtitle being adjusted.
        QTest::newRow("target is the subtitle in another case") << "电影.mp4"
                                                                << "字幕.srt"
                                                                << "字幕.SRT" << Adjust::Text::kSameAsSource;
        QTest::newRow("not a subtitle") << "电影.mp4"
                                        << "电影.mp4"
                                        << "new.srt" << Adjust::Text::kNotSubtitle;
        // Both sources are usable here, so the check reaches the target, whose folder does not
        // exist.
        QTest::newRow("folder missing") << "电影.mp4"
                                        << "字幕.srt"
                                        << "nowhere/new.srt" << Adjust::Text::kTargetNotWritable;
    }
    void checksInOrder() {
        QFETCH(QString, media);
        QFETCH(QString, subtitle);
        QFETCH(QString, target);
        AdjustUiFixture f;
        // An empty name stays empty. Joined to the folder it would give a path, and the box would
        // no longer count as unfilled.
        const auto inDir = [&](const QString& name) { return name.isEmpty() ? name : f.path(name); };
        const auto files = [&] {
            return QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        };
        // The listing is taken before the window opens and compared at the end, so a probe file
        // left behind or a target created too early would show up.
        const QStringList before = files();
        Window w(f.loadWindow());
        f.dialogs.answerMessage();
        f.fillAndNext(*w, inDir(media), inDir(subtitle), inDir(target));
        QFETCH(QString, message);
        // Comparing the whole list shows that a failed check gives one message and ends there,
        // without running on into the next check.
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
        QVERIFY(!w.closed());
        QVERIFY(!w->openAdjuster());
        QVERIFY(!f.next);
        QCOMPARE(files(), before);
    }

    void existingTargetAsked() {
        AdjustUiFixture f;
        const QString existing = f.write(QStringLiteral("old.srt"), "kept as it was");
        Window w(f.loadWindow());
        // No: stops without a further word, and the file stays as it was.
        f.dialogs.answerMessage(DialogService::No);
        f.fillAndNext(*w, f.video, f.subtitle, existing);
        QCOMPARE(f.dialogs.messages(), QStringList{Adjust::Text::kOverwriteQuestion});
        QCOMPARE(f.dialogs.prompts().last().icon, DialogService::Icon::Warning);
        QCOMPARE(f.dialogs.prompts().last().buttons, DialogService::Buttons::YesNo);
        QVERIFY(!w.closed());
        QVERIFY(!f.next);
        // Yes: on to the adjustment window; the target is replaced only when saved.
        f.dialogs.answerMessage(DialogService::Yes);
        // The boxes are still filled after No, so pressing the button again is enough to get the
        // question a second time.
        click(*w, "CmdNext");
        QVERIFY(f.next);
        QVERIFY(w.closed());
        // Agreeing to overwrite does not touch the file yet; the old content must be there while
        // the adjustment window is open.
        QCOMPARE(readBytes(existing), QByteArray("kept as it was"));
        // Nothing has been edited, and closing still asks. The check that all answers were used
        // proves that the question came.
        f.dialogs.answerMessage(DialogService::Yes);  // abandon the adjustment
        f.next->close();
        QVERIFY(f.dialogs.allAnswered());
        QCOMPARE(readBytes(existing), QByteArray("kept as it was"));
        delete f.next.data();
    }

    // A target folder that cannot take a file (here a regular file, which refuses root too): the
    // message, and nothing is made or changed.
    void unwritableFolderCreatesNothing() {
        AdjustUiFixture f;
        // The helper returns an empty path when it cannot set this up, and the next line fails the
        // test in that case instead of letting it go on with a wrong path.
        const QString folder = FaultPaths::regularFileAsFolder(f.dir.path(), QStringLiteral("locked"));
        QVERIFY(!folder.isEmpty());
        Window w(f.loadWindow());
        f.dialogs.answerMessage();
        f.fillAndNext(*w, f.video, f.subtitle, folder + QStringLiteral("/new.srt"));
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("目标文件所在目录不可写，请重新选择保存位置")});
        QVERIFY(!w.closed());
        QVERIFY(!f.next);
        // The folder path is itself the regular file, so reading it shows that its content was
        // left alone.
        QCOMPARE(readBytes(folder), QByteArray("plain file"));
    }

    // A subtitle that cannot be adjusted leaves the load window open with its boxes filled.
    void unusableSubtitleStays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "empty.srt" << QByteArray() << Adjust::Text::kEmptySubtitle;
        // The two times are separated by a space only, without the "-->" that an SRT time line
        // needs.
        QTest::newRow("no arrow") << "bad.srt" << QByteArray("1\n00:00:01,000 00:00:02,000\nx\n\n")
                                  << Adjust::Text::kSrtReadError;
        // The length is given because the data begins with a zero byte. Without it the literal
        // would be read as a C string, end at once and merely repeat the empty row.
        QTest::newRow("binary") << "bin.utf" << QByteArray("\x00\x01\x02\xff\xfe\x00\x10", 7)
                                << Adjust::Text::kSrtReadError;
        QTest::newRow("broken ssa") << "bad.ssa" << QByteArray("[Events]\nDialogue: nonsense\n")
                                    << Adjust::Text::kSsaReadError;
        // The only line ends at -2.850, wholly before zero, so it is dropped and nothing is left.
        // The message then says both that there are no subtitles and why.
        QTest::newRow("every line before 0:00")
            << "shifted.srt" << QByteArray("1\r\n-00:00:06,843 --> -00:00:02,850\r\nGone\r\n\r\n")
            << QStringLiteral("字幕文件中没有字幕！\n注意：有 1 行字幕整行在 0 秒之前，已删去。");
    }
    void unusableSubtitleStays() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        AdjustUiFixture f;
        const QString sub = f.write(name, bytes);
        Window w(f.loadWindow());
        f.dialogs.answerMessage();
        f.fillAndNext(*w, f.video, sub, f.target);
        // value(0) yields an empty string when no message came, so the row fails with a readable
        // comparison instead of stopping on a bad index.
        QTEST(f.dialogs.messages().value(0), "message");
        QCOMPARE(f.dialogs.prompts().first().title, Adjust::Text::kErrorTitle);
        QVERIFY(!w.closed());
        QVERIFY(!w->openAdjuster());
        QVERIFY(!f.next);
        // The boxes keep their content so that the user can change just the subtitle and try
        // again.
        QCOMPARE(edit(*w, "TxtFile")->text(), f.video);
        QCOMPARE(edit(*w, "TxtFileSrt")->text(), sub);
        QCOMPARE(edit(*w, "TxtSave")->text(), f.target);
        QVERIFY(!QFile::exists(f.target));
    }

    void handsOverToTheAdjustmentWindow() {
        AdjustUiFixture f;
        Window w(f.loadWindow());
        f.fillAndNext(*w, f.video, f.subtitle, f.target);
        // With usable files and a target that does not exist yet, nothing is asked on the way.
        QVERIFY(f.dialogs.prompts().isEmpty());
        QVERIFY(w.closed());
        auto* sync = qobject_cast<FrmSrtSync*>(f.next.data());
        QVERIFY(sync && sync->isVisible());
        QCOMPARE(edit(*sync, "TxtSavefile")->text(), f.target);
        QCOMPARE(f.player()->url(), f.video);
        // The subtitle has been read before the hand-over, and the session arrives with all three
        // lines.
        QCOMPARE(sync->session().lineCount(), 3);
        QVERIFY(!QFile::exists(f.target));
        f.dialogs.answerMessage(DialogService::Yes);
        sync->close();
        QVERIFY(!QFile::exists(f.target));
        delete sync;
    }

    // Lines before 0:00 are moved or dropped, and the user is told before the adjustment starts.
    void handsOverWithANoticeOfLinesBeforeZero() {
        AdjustUiFixture f;
        // One line of each sort: the first ends before zero and is dropped, the second runs from
        // -1 s to 2 s and is made to start at 0, the third is left alone. Two of three remain,
        // which the line count below confirms.
        const QString sub = f.write("shifted.srt",
                                    "1\r\n-00:00:06,843 --> -00:00:02,850\r\nGone\r\n\r\n"
                                    "2\r\n-00:00:01 --> 00:00:02,000\r\nFrom zero\r\n\r\n"
                                    "3\r\n00:00:03,000 --> 00:00:04,000\r\nAs it was\r\n\r\n");
        Window w(f.loadWindow());
        f.dialogs.answerMessage();
        f.fillAndNext(*w, f.video, sub, f.target);
        // Both notices come in a single message, one per text line, so one queued answer is
        // enough.
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("注意：有 1 行字幕开始于 0 秒之前，已改为从 0 秒开始。\n"
                                            "注意：有 1 行字幕整行在 0 秒之前，已删去。")});
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Information);
        QVERIFY(w.closed());
        auto* sync = qobject_cast<FrmSrtSync*>(f.next.data());
        QVERIFY(sync);
        QCOMPARE(sync->session().lineCount(), 2);
        f.dialogs.answerMessage(DialogService::Yes);
        sync->close();
        delete sync;
    }

    void exitCloses() {
        AdjustUiFixture f;
        Window w(f.loadWindow());
        click(*w, "CmdExit");
        // No answer was queued: leaving from here asks nothing, because no adjustment has begun.
        QVERIFY(w.closed());
        QVERIFY(!f.next);
    }
};

// These tests have a main() of their own and therefore run as a program separate from the
// adjustment window's tests.
QTEST_MAIN(TestFrmSrtSyncLoad)
#include "tst_frmsrtsync_load.moc"
