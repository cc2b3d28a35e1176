/*
 * Checks how subtitle blocks are made by listening: a session holds one start/end span, turns it
 * plus typed text into a numbered SRT block, and appends that block to a work file when it was
 * given one. The early tests call the session's methods directly, while the later ones send it
 * inputs through handle(), as the window does, and watch phase, seek target, history and work file
 * together. Between them stand the tests of the work file alone and of the progress file that
 * stores media path, block number, position and blocks for resuming. Disk refusals are brought
 * about by a file size limit that lasts for one scope.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "make/maketime.h"
#include "make/srtlisten.h"
#include "makefixture.h"
#include "support/faultpaths.h"

// Needed so that the encoding can be a test data column: addColumn and QFETCH in progressRoundTrip
// pass it through QVariant. It has to stand at global scope, ahead of that first use.
Q_DECLARE_METATYPE(TextFile::OutputEncoding)

class TestSrtListen : public QObject {
    Q_OBJECT
  private:
    // One folder serves the whole run, so a file left by one test is still there for the next.
    // Tests that share a name such as srt.tmp therefore begin with create(), which replaces the
    // old content.
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private Q_SLOTS:
    // An end mark at position 0 is taken as the end of the media: 0 with a duration of 185.5
    // stores 185.5 and returns it as text, 3 min 5.5 s. An ordinary mark such as 12.5 is stored as
    // given and returns an empty string, so a caller can tell the two cases apart.
    void endMarkAtZeroTakesTheDuration() {
        SrtListenSession s;
        QCOMPARE(s.markEnd(0, 185.5), QStringLiteral("00:03:05.500"));
        QCOMPARE(s.span().end, 185.5);
        QCOMPARE(s.markEnd(12.5, 185.5), QString());
        QCOMPARE(s.span().end, 12.5);
    }

    void blocksAreNumberedWithoutGaps() {
        SrtListenSession s;
        s.markStart(1.5);
        s.markEnd(3.25, 100);
        // Playback at 3.3 s has passed the end mark at 3.25 s, so the repeat goes back to the
        // start mark.
        QCOMPARE(s.span().repeatTarget(3.3), std::optional<double>(1.5));
        // A line break in the text becomes a separate line of the block, and the empty last item
        // is the blank line that closes an SRT block. Times use a comma here, unlike the dotted
        // form markEnd returns.
        QCOMPARE(s.finishBlock(QStringLiteral("上\n下")),
                 (QStringList{"1", "00:00:01,500 --> 00:00:03,250", "上", "下", ""}));
        s.restartAt(30);
        // 取消本句 writes nothing: the next finished block is number 2.
        s.markEnd(31, 100);
        // Restarting with an end mark already set at 31 s drops that mark without using up a
        // number. Numbers are given out by finishBlock, not by marking.
        s.restartAt(30);
        s.markEnd(32, 100);
        QCOMPARE(s.finishBlock(QStringLiteral("二")).constFirst(), QStringLiteral("2"));
        QCOMPARE(s.blockNumber(), 2);
    }

    // resumeAt takes the number of the last finished block, so the next one is one higher. 32767
    // is the largest signed 16-bit value; a counter of that width could not reach 32768. The
    // position passed along becomes the start of the new span.
    void numberingGoesPast16Bits() {
        SrtListenSession s;
        s.resumeAt(32767, 10);
        QCOMPARE(s.span().start, 10.0);
        QCOMPARE(s.finishBlock(QStringLiteral("x")).constFirst(), QStringLiteral("32768"));
    }

    // The expected value is the end time of the last complete block in seconds, or 0 when there is
    // none. For the row "one", 01:02:05,250 is 3600 + 120 + 5.25 = 3725.25.
    void lastBlockEnd_data() {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<double>("end");
        QTest::newRow("none") << QStringList{} << 0.0;
        QTest::newRow("one") << QStringList{"1", "00:00:01,000 --> 01:02:05,250", "一", ""} << 3725.25;
        // A text line that looks like a time line is text: the last block's own time counts.
        QTest::newRow("arrow in the text") << QStringList{"1",
                                                          "00:00:01,000 --> 00:00:02,500",
                                                          "--> 00:09:00,000",
                                                          "",
                                                          "2",
                                                          "00:00:03,000 --> 00:00:04,125",
                                                          "",
                                                          "--> 00:09:00,000",
                                                          ""}
                                           << 4.125;
        // Block 2 has a valid time line but no text and no closing blank line, so it does not
        // count and the end of block 1 stands.
        QTest::newRow("last block cut short") << QStringList{"1", "00:00:01,000 --> 00:00:02,500", "一", "",
                                                             "2", "00:00:03,000 --> 00:00:04,000"}
                                              << 2.5;
        // With "->" in place of "-->" the line gives no time, and with no other block the result
        // falls back to 0.
        QTest::newRow("time line damaged") << QStringList{"1", "00:00:01,000 -> 2", "一", ""} << 0.0;
    }

    void lastBlockEnd() {
        QFETCH(QStringList, blocks);
        // The leading :: is required: inside the class the plain name means this test method,
        // which hides the free function under test. QTEST compares the result with the "end"
        // column of the current row.
        QTEST(::lastBlockEnd(blocks), "end");
    }

    // "mark" is where the moved edge ends up, "seek" is the position the nudge returns for
    // playback. A nudged start is played from the start itself, a nudged end from 2 s before it.
    void nudges_data() {
        QTest::addColumn<bool>("onEnd");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("mark");
        QTest::addColumn<double>("seek");
        // The span is 0.5 s … 3 s.
        QTest::newRow("start +1s") << false << 1.0 << 1.5 << 1.5;
        QTest::newRow("start +0.1s") << false << 0.1 << 0.6 << 0.6;
        // 0.5 − 1 would be −0.5; the mark is held at 0 and the seek target follows the held value,
        // not the raw sum.
        QTest::newRow("start -1s stops at 0") << false << -1.0 << 0.0 << 0.0;
        // The end moves from 3 to 2.9, and 2.9 − 2 gives the seek target 0.9, so the user hears
        // the last two seconds again.
        QTest::newRow("end -0.1s") << true << -0.1 << 2.9 << 0.9;
        // 3 − 1 puts the end exactly on the 2 s border, where the distance from 2 s is 0.
        QTest::newRow("end -1s: below 2 s seeks as far from 2 s") << true << -1.0 << 2.0 << 0.0;
        QTest::newRow("end +1s") << true << 1.0 << 4.0 << 2.0;
    }
    void nudges() {
        QFETCH(bool, onEnd);
        QFETCH(double, delta);
        QFETCH(double, mark);
        QFETCH(double, seek);
        SrtListenSession s;
        s.markStart(0.5);
        // The duration of 100 plays no part here, as the end mark is not 0.
        s.markEnd(3, 100);
        const double target = onEnd ? s.nudgeEnd(delta) : s.nudgeStart(delta);
        QCOMPARE(onEnd ? s.span().end : s.span().start, mark);
        // An absolute tolerance is used because targets such as 2.9 − 2 carry binary rounding, and
        // QCOMPARE's relative comparison of doubles gives no leeway when the expected value is 0.
        QVERIFY(qAbs(target - seek) < 1e-9);
    }

    // 0.5 − 1 would be −0.5. The end is held at 0, so the time shown never gets a minus sign;
    // nudges_data covers the same limit for the start.
    void endNudgedBelowZeroStaysAtZero() {
        SrtListenSession s;
        s.markEnd(0.5, 100);
        s.nudgeEnd(-1);
        QCOMPARE(s.span().end, 0.0);
        QCOMPARE(formatSeconds(s.span().end), QStringLiteral("00:00:00.000"));
    }

    void workFileGrowsBlockByBlock() {
        SrtWorkFile work(file(QStringLiteral("srt.tmp")));
        // Leftover content from an earlier run: create() without lines must empty the file, or new
        // blocks would be appended behind old ones.
        TestSupport::writeBytes(work.path(), "old\r\n");
        QVERIFY(work.create().ok);
        QCOMPARE(TestSupport::readBytes(work.path()), QByteArray());
        const QStringList one{"1", "00:00:01,000 --> 00:00:02,000", "一", ""};
        const QStringList two{"2", "00:00:03,000 --> 00:00:04,000", "二", ""};
        QVERIFY(work.append(one));
        // On disk at once, before anything else happens.
        QCOMPARE(TestSupport::readBytes(work.path()), MakeFixture::crlfUtf8(one));
        QVERIFY(work.append(two));
        // read() gives the lines without their CR LF, in the same form in which append() took
        // them, blank separator lines included.
        QCOMPARE(work.read().lines, one + two);
        QString error;
        // The folder "no" does not exist, so append cannot open the file. It must return false and
        // put a reason into the error argument rather than create the folder.
        QVERIFY(!SrtWorkFile(file(QStringLiteral("no/srt.tmp"))).append(one, &error));
        QVERIFY(!error.isEmpty());
        // A missing work file is a failed read, not an empty list of blocks, so a caller can tell
        // lost work from work not yet begun.
        QVERIFY(!SrtWorkFile(file(QStringLiteral("missing.tmp"))).read().ok);
    }

    // A refused block is finished again by the user: it must reach the file once, not twice; a
    // refused rewrite leaves the blocks the window still shows.
    void refusedWritesLeaveTheFileAsItWas() {
        SrtWorkFile work(file(QStringLiteral("refused.tmp")));
        const QStringList one{"1", "00:00:01,000 --> 00:00:02,000", "一", ""};
        const QStringList two{"2", "00:00:03,000 --> 00:00:04,000", "二", ""};
        QVERIFY(work.create(one).ok);
        const QByteArray before = TestSupport::readBytes(work.path());
        {
            // The limit equals the present file size, so what is there fits but not one byte more.
            // Both the longer append and the longer rewrite below run into it; it is lifted at the
            // closing brace.
            FaultPaths::FileSizeLimit limit(before.size());
            QVERIFY(limit.ok());
            QVERIFY(!work.append(two));
            // The refused rewrite must leave the old content whole, so the file may not end up
            // emptied or half replaced.
            QVERIFY(!work.create(two + one).ok);
        }
        QCOMPARE(TestSupport::readBytes(work.path()), before);
        // The same block is given again now that the limit is gone. Bytes left over from the
        // refused append would show up here as a broken or doubled block.
        QVERIFY(work.append(two));
        QCOMPARE(work.read().lines, one + two);
    }

    void saveAsCopiesTheBlocks() {
        const SrtWorkFile work(file(QStringLiteral("srt.tmp")));
        const QStringList blocks{"1", "00:00:01,000 --> 00:00:02,000", "第一句", ""};
        QVERIFY(work.create(blocks).ok);
        const QString target = file(QStringLiteral("电影 a,b.srt"));
        // An empty result means success; otherwise the returned string is the error text. The work
        // file is UTF-8, so the blocks are converted to the chosen encoding on the way. The blank
        // and the comma in the target name must not matter.
        QCOMPARE(work.saveAs(target, TextFile::OutputEncoding::GB18030), QString());
        QCOMPARE(TestSupport::readBytes(target),
                 MakeFixture::crlf(blocks, TextFile::OutputEncoding::GB18030));
        // A successful saveAs also removes the work file, which is why the second call with the
        // same target reports it as missing.
        QVERIFY(!QFile::exists(work.path()));
        QCOMPARE(work.saveAs(target, TextFile::OutputEncoding::GB18030), kSrtWorkFileMissing);
    }

    void saveAsFailureKeepsTheWorkFile() {
        const SrtWorkFile work(file(QStringLiteral("srt.tmp")));
        QVERIFY(work.create({"1", "00:00:01,000 --> 00:00:02,000", "x", ""}).ok);
        // The target folder does not exist, so nothing can be written. The work file may go only
        // after the target has been written; otherwise this failure would lose the user's blocks.
        QCOMPARE(work.saveAs(file(QStringLiteral("no/such/folder/a.srt")), TextFile::OutputEncoding::Utf8),
                 kSrtWriteError);
        QCOMPARE(work.read().lines.size(), 4);
    }

    void progressRoundTrip_data() {
        QTest::addColumn<QString>("media");
        QTest::addColumn<TextFile::OutputEncoding>("encoding");
        QTest::newRow("plain path, GB18030")
            << "/home/用户/视频/电影.mkv" << TextFile::OutputEncoding::GB18030;
        // Each item has a line of its own in the progress file, so commas and blanks inside the
        // path must come back unchanged, including the blank in front of the second comma.
        QTest::newRow("comma and blanks in the path, UTF-8")
            << "/media/my films/a, b ,c.mp4" << TextFile::OutputEncoding::Utf8;
    }
    void progressRoundTrip() {
        QFETCH(QString, media);
        QFETCH(TextFile::OutputEncoding, encoding);
        const QStringList work{"1", "00:00:01,000 --> 00:00:02,000", "第一句, 逗号", "",
                               "2", "00:00:03,000 --> 00:00:04,500", "第二句",       ""};
        // The values are, in order, the kind, the media path, the last block number, the position
        // in seconds and the blocks. The position 4.5 is the end of block 2, where the next span
        // will start.
        const SrtProgress saved{2, media, 2, 4.5, work};
        const QString path = file(QStringLiteral("进度 1.hb"));
        QVERIFY(writeProgressFile(path, saved, encoding).ok);
        // Pins the layout byte for byte: seven header lines, then the blocks as they are. The kind
        // has a leading blank and the position three decimals, so 4.5 is written as "4.500".
        QCOMPARE(TestSupport::readBytes(path),
                 MakeFixture::crlf(QStringList{" 2", media, "0", "2", "4.500", "", "# Subtitle Info"} + work,
                                   encoding));
        const ProgressRead r = readProgressFile(path);
        QCOMPARE(r.status, ProgressRead::Resume);
        QCOMPARE(r.progress.mediaPath, media);
        QCOMPARE(r.progress.blockNumber, 2);
        QCOMPARE(r.progress.position, 4.5);
        QCOMPARE(r.progress.workLines, work);
        // The message quotes the text line of the last block, not the blank line that follows it.
        QCOMPARE(progressLoadedMessage(r), QStringLiteral("进度读取完成！\n读入的最后一行字幕是：第二句"));

        // Resuming continues the numbering behind the saved blocks.
        SrtWorkFile resumed(file(QStringLiteral("srt.tmp")));
        QVERIFY(resumed.create(r.progress.workLines).ok);
        SrtListenSession s;
        // Block number 2 and position 4.5 are enough to go on: the next block is number 3 and runs
        // from 4.5 s to the end mark at 6 s.
        s.resumeAt(r.progress.blockNumber, r.progress.position);
        s.markEnd(6, 100);
        QVERIFY(resumed.append(s.finishBlock(QStringLiteral("第三句"))));
        const QStringList expected = work + QStringList{"3", "00:00:04,500 --> 00:00:06,000", "第三句", ""};
        QCOMPARE(resumed.read().lines, expected);
    }

    // Progress files as they were written before (fields read one by one), and broken ones.
    void progressReading_data() {
        // The status column is an int, so the enum needs no metatype. Rows that do not resume
        // carry 0 for blocks and position, which progressReading does not compare for them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("blocks");
        QTest::addColumn<double>("position");
        // Blanks around the numbers are ignored: " 7 " is read as 7 and " 12.25 " as 12.25.
        QTest::newRow("written before, GBK")
            << QByteArray(
                   " 2\r\nD:\\\xCA\xD3\xC6\xB5\\a.avi\r\n0\r\n 7 \r\n 12.25 \r\n"
                   "\r\n# Subtitle Info\r\n7\r\n")
            << int(ProgressRead::Resume) << qint64(7) << 12.25;
        // The word "none" stands for no finished block and is read as 0, so the file can still be
        // resumed.
        QTest::newRow("block number none")
            << QByteArray(" 2\r\nm\r\n0\r\nnone\r\n0\r\n\r\n# Subtitle Info\r\n") << int(ProgressRead::Resume)
            << qint64(0) << 0.0;
        // Half to even means 2.5 becomes 2, where ordinary rounding would give 3.
        QTest::newRow("block number rounded, half to even")
            << QByteArray(" 2\r\nm\r\n0\r\n2.5\r\n1\r\n\r\n# Subtitle Info\r\n") << int(ProgressRead::Resume)
            << qint64(2) << 1.0;
        // Kind 1 is recognised from the first line, so the missing header lines do not make it a
        // format error.
        QTest::newRow("kind 1: nothing happens")
            << QByteArray(" 1\r\nx\r\n") << int(ProgressRead::KindOne) << qint64(0) << 0.0;
        QTest::newRow("kind 3") << QByteArray(" 3\r\nm\r\n0\r\n1\r\n0\r\n\r\n# Subtitle Info\r\n")
                                << int(ProgressRead::FormatError) << qint64(0) << 0.0;
        QTest::newRow("wrong item 7") << QByteArray(" 2\r\nm\r\n0\r\n1\r\n0\r\n\r\n# Other\r\n")
                                      << int(ProgressRead::FormatError) << qint64(0) << 0.0;
        // Only four of the seven header lines are there, so the position and the "# Subtitle Info"
        // line are missing and nothing is resumed.
        QTest::newRow("cut short") << QByteArray(" 2\r\nm\r\n0\r\n1\r\n") << int(ProgressRead::FormatError)
                                   << qint64(0) << 0.0;
        // An SRT file starts with the block number 1, which reads as kind 1. It therefore ends
        // quietly, without an error message.
        QTest::newRow("an SRT file") << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n")
                                     << int(ProgressRead::KindOne) << qint64(0) << 0.0;
        QTest::newRow("an LRC file") << QByteArray("[00:01.00]x\r\n") << int(ProgressRead::FormatError)
                                     << qint64(0) << 0.0;
        // The length 6 has to be given: the data begins with a zero byte, and without a length
        // QByteArray would stop there and the row would test an empty file again.
        QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFE\x80\x02", 6) << int(ProgressRead::FormatError)
                                << qint64(0) << 0.0;
        QTest::newRow("empty") << QByteArray() << int(ProgressRead::FormatError) << qint64(0) << 0.0;
        // A number below 0 is refused as a format error, in contrast to "none", which counts as 0.
        QTest::newRow("negative block number")
            << QByteArray(" 2\r\nm\r\n0\r\n-4\r\n0\r\n\r\n# Subtitle Info\r\n")
            << int(ProgressRead::FormatError) << qint64(0) << 0.0;
    }
    void progressReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(qint64, blocks);
        QFETCH(double, position);
        const QString path = file(QStringLiteral("p.hb"));
        TestSupport::writeBytes(path, bytes);
        const ProgressRead r = readProgressFile(path);
        QCOMPARE(int(r.status), status);
        // Only a format error carries a message. Kind 1 is not an error to the user, so its
        // message stays empty.
        QCOMPARE(r.message, status == ProgressRead::FormatError ? kProgressFormatError : QString());
        if (status != ProgressRead::Resume) return;
        QCOMPARE(r.progress.blockNumber, blocks);
        QCOMPARE(r.progress.position, position);
    }

    // The file holds GBK bytes, written raw, while the expected path and text are Unicode: reading
    // has to detect the encoding, since the file does not name it. The last subtitle line is the
    // one before the closing blank line.
    void oldFileKeepsItsPathAndLines() {
        const QString path = file(QStringLiteral("old.hb"));
        TestSupport::writeBytes(path,
                                " 2\r\nD:\\\xCA\xD3\xC6\xB5\\a.avi\r\n0\r\n1\r\n3\r\n\r\n# Subtitle Info\r\n"
                                "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xD6\xD0\xCE\xC4\r\n\r\n");
        const ProgressRead r = readProgressFile(path);
        QCOMPARE(r.progress.mediaPath, QStringLiteral("D:\\视频\\a.avi"));
        QCOMPARE(r.progress.workLines, (QStringList{"1", "00:00:01,000 --> 00:00:02,000", "中文", ""}));
        QCOMPARE(r.lastSubtitleLine, QStringLiteral("中文"));
    }

    void missingOrUnreadableFile() {
        QCOMPARE(readProgressFile(file(QStringLiteral("none.hb"))).status, ProgressRead::FormatError);
        // A folder exists but cannot be read as a file; it has to end in the same status as a
        // missing file.
        QCOMPARE(readProgressFile(m_dir.path()).status, ProgressRead::FormatError);
    }

    // The window's flow through the session's inputs, with its work file.
    void protocolFlow() {
        using Timing::Action;
        using Timing::Phase;
        SrtWorkFile work(file(QStringLiteral("flow.tmp")));
        QVERIFY(work.create().ok);
        // With a work file passed in, the session writes finished blocks to it by itself, so it
        // must outlive the session. Declaring it first ensures that.
        SrtListenSession s(&work);
        QVERIFY(s.handle({Action::MarkStart, 1.0}).refused);  // no media yet
        s.mediaReady(60);

        // The mark is rounded to the millisecond as it is stored, not just for display: the tick
        // below has to seek to exactly 10.0, not 10.0004.
        s.handle({Action::MarkStart, 10.0004});
        QCOMPARE(s.startBox(), QStringLiteral("00:00:10.000"));
        s.handle({Action::MarkEnd, 12.5});
        QCOMPARE(s.phase(), Phase::Marked);
        // The mask picks two actions out of the enabled set: while a span is marked, finishing it
        // is open and marking a new start is closed.
        QCOMPARE(s.enabled() & (Action::MarkStart | Action::Next), Timing::Actions(Action::Next));
        // 12.6 s lies beyond the end mark at 12.5 s, so the tick asks for a jump back to the start
        // and the span repeats.
        QCOMPARE(s.tick(12.6).seek, std::optional<double>(10.0));

        Timing::Input nudge{Action::NudgeEnd};
        nudge.amount = 0.1;
        // The expected value comes from the same helper instead of the literal 10.6, because
        // optionals are compared exactly and a difference in binary rounding would fail.
        QCOMPARE(s.handle(nudge).seek, std::optional<double>(twoSecondsBack(12.6)));
        QCOMPARE(s.endBox(), QStringLiteral("00:00:12.600"));

        Timing::Input words{Action::Next};
        words.text = QStringLiteral("一");
        // The disk refuses the block: nothing counts, the span stays marked for another try.
        {
            // With a limit of 0 not a single byte can be written, so the first block is refused as
            // a whole.
            FaultPaths::FileSizeLimit limit(0);
            QVERIFY(limit.ok());
            const Timing::Step refused = s.handle(words);
            QCOMPARE(refused.message.text, kSrtWriteError);
            QVERIFY(!refused.changed);
        }
        QCOMPARE(s.blockNumber(), 0);
        QCOMPARE(s.phase(), Phase::Marked);
        // The same input is sent again unchanged. It succeeds with number 1, which shows that the
        // refused try used up no number.
        const Timing::Step done = s.handle(words);
        QCOMPARE(done.seek, std::optional<double>(twoSecondsBack(12.6)));
        QCOMPARE(s.phase(), Phase::Ready);
        // The next span starts where the finished one ended, at 12.6 s, and its end is cleared.
        QCOMPARE(s.startBox(), QStringLiteral("00:00:12.600"));
        QCOMPARE(s.endBox(), QStringLiteral("00:00:00.000"));
        const QStringList block{"1", "00:00:10,000 --> 00:00:12,600", "一", ""};
        QCOMPARE(s.blocks(), block);
        QCOMPARE(work.read().lines, block);
        // 取消本句 starts the span again where it began.
        s.handle({Action::MarkEnd, 15.0});
        QCOMPARE(s.handle({Action::Restore}).seek, std::optional<double>(12.6));
        QCOMPARE(s.phase(), Phase::Ready);
        // Six changes are in the history, the nudge among them. The refused 本句完成 left no entry,
        // nor did the MarkStart that came before the media was ready.
        QCOMPARE(s.historyCaptions(),
                 (QStringList{"本句开始 00:00:10.000", "本句结束 00:00:12.500", "终止 +0.1 秒",
                              "完成 1 00:00:10,000 --> 00:00:12,600", "本句结束 00:00:15.000", "取消本句"}));

        // Each 撤销 takes one change back: the cancel, the end mark, then the block, out of the
        // work file too, and the span is marked as it was before 本句完成.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!s.handle({Action::Undo}).refused);
        QVERIFY(s.blocks().isEmpty());
        QVERIFY(work.read().lines.isEmpty());
        QCOMPARE(s.blockNumber(), 0);
        QCOMPARE(s.phase(), Phase::Marked);
        QCOMPARE(s.endBox(), QStringLiteral("00:00:12.600"));
        // Three of the six entries remain done: start mark, end mark and nudge. That is why the
        // end box shows the nudged 12.600 and not 12.500.
        QCOMPARE(s.historyDone(), 3);
        // 重做 gives the block again, with its number, into the work file.
        QVERIFY(!s.handle({Action::Redo}).refused);
        QCOMPARE(work.read().lines, block);
        QCOMPARE(s.blockNumber(), 1);
        QCOMPARE(s.phase(), Phase::Ready);
        // A new change drops what could be redone.
        s.handle({Action::MarkStart, 20.0});
        QVERIFY(!s.enabled().testFlag(Action::Redo));
        // Four entries were done after the redo and the new start mark makes five. The entries for
        // the second end mark and the cancel are gone, so done and total agree.
        QCOMPARE(s.historyDone(), s.historyCaptions().size());
        for (int i = 0; i < 5; ++i)
            s.handle({Action::Undo});
        // The five undos have used up the history, so the action is closed and the start is back
        // at its initial 0.
        QVERIFY(!s.enabled().testFlag(Action::Undo));
        QCOMPARE(s.startBox(), QStringLiteral("00:00:00.000"));
    }

    // Taking a block back and giving it again rewrite the work file; when the disk refuses,
    // the block, its number and the history stay as they were.
    void undoAndRedoRefusedByTheDisk() {
        using Timing::Action;
        SrtWorkFile work(file(QStringLiteral("refused.tmp")));
        QVERIFY(work.create().ok);
        SrtListenSession s(&work);
        s.mediaReady(60);
        Timing::Input words{Action::Next};
        // Each round makes three changes, start, end and finish, so two blocks give 6 history
        // entries and 2 × 4 = 8 lines in the work file.
        for (const double start : {1.0, 3.0}) {
            s.handle({Action::MarkStart, start});
            s.handle({Action::MarkEnd, start + 1});
            words.text = QString::number(start);
            s.handle(words);
        }
        const QStringList block = work.read().lines;
        QCOMPARE(block.size(), 8);
        {
            FaultPaths::FileSizeLimit limit(0);
            QVERIFY(limit.ok());
            // The last change is the finishing of block 2, so undoing it means rewriting the file
            // without that block. The file has to be written before the session changes its own
            // state, or the two would disagree after a refusal.
            const Timing::Step refused = s.handle({Action::Undo});
            QVERIFY(refused.refused);
            QCOMPARE(refused.message.text, kDiskWriteError);
        }
        QCOMPARE(work.read().lines, block);
        QCOMPARE(s.blockNumber(), 2);
        QCOMPARE(s.historyDone(), 6);
        QVERIFY(!s.handle({Action::Undo}).refused);
        QCOMPARE(work.read().lines, block.mid(0, 4));
        {
            FaultPaths::FileSizeLimit limit(0);
            QVERIFY(limit.ok());
            // A refused redo reports the error for writing a block, while a refused undo reports
            // the general disk error.
            QCOMPARE(s.handle({Action::Redo}).message.text, kSrtWriteError);
        }
        QCOMPARE(work.read().lines, block.mid(0, 4));
        QCOMPARE(s.blockNumber(), 1);
        // The refused redo must remain available, so that the user can try again once the disk
        // accepts it.
        QVERIFY(s.enabled().testFlag(Action::Redo));
        QVERIFY(!s.handle({Action::Redo}).refused);
        QCOMPARE(work.read().lines, block);
    }

    // Resumed blocks are taken back one by one, each giving its number again.
    void resumedBlocksCanBeTakenBack() {
        using Timing::Action;
        SrtListenSession s;
        s.mediaReady(60);
        // The numbers begin at 7 and the second block has two text lines. Blocks must therefore be
        // split at their closing blank line, not by counting four lines, and their own numbers
        // must be kept.
        const QStringList blocks{"7", "00:00:01,000 --> 00:00:02,000", "一", "",
                                 "8", "00:00:03,000 --> 00:00:04,500", "二", "上",
                                 ""};
        // Resuming builds one history entry for each block from its number and time line, which is
        // what makes undo possible without the original marks.
        s.resume(blocks, 8, 4.5);
        QCOMPARE(s.historyCaptions(), (QStringList{"完成 7 00:00:01,000 --> 00:00:02,000",
                                                   "完成 8 00:00:03,000 --> 00:00:04,500"}));
        s.handle({Action::Undo});
        QCOMPARE(s.blocks(), blocks.mid(0, 4));
        QCOMPARE(s.blockNumber(), 7);
        // Taking block 8 back returns the span to that block's own start, 3.0 s, so it can be made
        // again.
        QCOMPARE(s.span().start, 3.0);
        s.handle({Action::Undo});
        QVERIFY(s.blocks().isEmpty());
        // With no block left the count is 6, one below the first resumed number, not 0. The next
        // block made would again be number 7.
        QCOMPARE(s.blockNumber(), 6);
        s.handle({Action::Redo});
        s.handle({Action::Redo});
        QCOMPARE(s.blocks(), blocks);
        QCOMPARE(s.blockNumber(), 8);
        // After both redos the start is the end of block 8, the same 4.5 s that was passed to
        // resume.
        QCOMPARE(s.span().start, 4.5);
    }
};

QTEST_GUILESS_MAIN(TestSrtListen)
#include "tst_srtlisten.moc"
