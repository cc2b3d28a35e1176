/*
 * Drives an LrcTapSession with literal times, so no player or real clock takes part. The earlier
 * tests call load, stamp, undo and rewind directly; the later ones send actions through handle,
 * which also applies the rules of the current phase. After a change the tests often read the stamp
 * file back and compare it with stampedLines, because memory and journal must agree at each step.
 * Most sessions here use the same stamp file in one temporary folder, so what one test writes is
 * still there when the next begins.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "make/lrctap.h"
#include "make/makefiles.h"
#include "makefixture.h"

Q_DECLARE_METATYPE(LineView)

class TestLrcTap : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_dir;
    QString stampFile() const { return m_dir.filePath(MakeFiles::kLrcStamps); }

    // A session over lines, with the lines 1 … stamped stamped at 10 s, 20 s, …
    LrcTapSession stamped(const QStringList& lines, int count) {
        // A count above the number of lines is allowed: the extra press lands on the end marker
        // and completes the session without adding a stamp. The "after completion" row of insert
        // relies on this with 3 presses on 2 lines.
        LrcTapSession s(stampFile());
        s.load(lines);
        for (int i = 1; i <= count; ++i)
            s.stamp(i * 10.0);
        return s;
    }

  private Q_SLOTS:
    void loadFoldsBlankRuns() {
        LrcTapSession s(stampFile());
        s.load({"", "一", "", "", "二", ""});
        // The leading blank is dropped, the two in the middle shrink to one, and the single
        // trailing one stays.
        QCOMPARE(s.table().lines(), (QStringList{"一", "", "二", ""}));
        // The three texts are the line before the current one, the current line, and the line the
        // next stamp will hit. With nothing stamped the first two are empty.
        QCOMPARE(s.view(), (LineView{"", "", "一"}));
    }

    void emptyItemsOnlyCompleteAtOnce() {
        LrcTapSession s(stampFile());
        s.load({"", ""});
        // Both blanks count as leading ones and fold away, which leaves no line to stamp. The
        // marker is therefore next from the start, and the first press completes.
        QCOMPARE(s.lineTotal(), 0);
        QCOMPARE(s.view().next, LineTable::kEndMarker);
        QVERIFY(s.stamp(3).completed);
        QCOMPARE(s.stampedCount(), 0);
        // Qt Test runs the slots in the order they are declared, and no test above this one
        // stamps. Keep it ahead of those that do, since they leave a file at this path.
        QVERIFY(!QFile::exists(stampFile()));
    }

    void clockRoundsToTheCentisecond() {
        LrcTapSession s(stampFile());
        QCOMPARE(s.clock(65.034), QStringLiteral("01:05.03"));
        // displayedTime follows the latest clock call, here 65.034 s, which is 6503.4 hundredths
        // and rounds to 6503.
        QCOMPARE(s.displayedTime(), (LrcStamp{1, 5, 3}));
        QCOMPARE(s.clock(-0.5), QStringLiteral("00:00.00"));  // before the start: the start
        // Rounded, not cut.
        QCOMPARE(s.clock(65.039), QStringLiteral("01:05.04"));
        // The whole time is rounded before it is split: 5999.6 hundredths become 6000, which is
        // one minute. Rounding only the fraction would have to carry into seconds and minutes by
        // hand.
        QCOMPARE(s.clock(59.996), QStringLiteral("01:00.00"));
    }

    void stampRoundsToTheCentisecond_data() {
        QTest::addColumn<double>("mark");
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("down") << 2.344 << QByteArray("0 2 34");
        // Just above the half on purpose. 2.345 has no exact binary form, so its rounding would
        // depend on which side the stored value falls.
        QTest::newRow("up") << 2.3451 << QByteArray("0 2 35");
        QTest::newRow("into the next second") << 59.996 << QByteArray("1 0 0");
        // The nearest float to 6.52 is about 6.51999998, so cutting instead of rounding would give
        // 51 hundredths.
        QTest::newRow("a frame at 6.52 s in single precision") << double(6.52f) << QByteArray("0 6 52");
    }
    void stampRoundsToTheCentisecond() {
        QFETCH(double, mark);
        QFETCH(QByteArray, fields);
        LrcTapSession s(stampFile());
        s.load({"甲"});
        s.clock(1.0);  // a tick does not decide the stamp
        s.stamp(mark);
        // The stamp must come from the mark passed to stamp, not from the 1.0 s last shown by
        // clock.
        const LrcStamp t = s.stamps().constFirst();
        QCOMPARE(QByteArray::number(t.min) + ' ' + QByteArray::number(t.sec) + ' ' + QByteArray::number(t.cs),
                 fields);
    }

    void undoTakesBackTheLastStamp() {
        LrcTapSession s = stamped({"a", "b", "c"}, 2);
        QVERIFY(s.undo());
        // The journal drops the stamp at once: a crash now must not bring it back.
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());
        QCOMPARE(s.stampedCount(), 1);
        QCOMPARE(s.currentLine(), 1);
        QCOMPARE(s.view(), (LineView{"", "a", "b"}));  // b is the next to stamp again
        s.stamp(21.5);
        // The new stamp goes to b again, at 21.50 instead of the undone 20.00, so undo moves the
        // current line back along with the stamp.
        QCOMPARE(s.stampedLines().constLast(), (StampedLine{{0, 21, 50}, "b"}));
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());
        // Repeatable, down to nothing stamped.
        QVERIFY(s.undo());
        QVERIFY(s.undo());
        QCOMPARE(s.stampedCount(), 0);
        QCOMPARE(s.view(), (LineView{"", "", "a"}));
        // With nothing stamped, undo reports false and changes nothing.
        QVERIFY(!s.undo());
    }

    void stampsAndRewritesTheFile() {
        LrcTapSession s(stampFile());
        s.load({"甲", "乙"});
        QVERIFY(!s.stamp(2.344).completed);
        QCOMPARE(s.currentLine(), 1);
        QCOMPARE(s.view(), (LineView{"", "甲", "乙"}));
        // A record takes four lines: minute, second, hundredth and text. The numbers are written
        // without padding, so 2.344 s gives 0, 2, 34.
        QCOMPARE(TestSupport::readBytes(stampFile()), MakeFixture::crlfUtf8({"0", "2", "34", "甲"}));
        QVERIFY(!s.stamp(70.5).completed);
        QCOMPARE(s.view(), (LineView{"甲", "乙", LineTable::kEndMarker}));
        // The file holds the full list after the second stamp, in line order; 70.5 s is split into
        // 1, 10, 50.
        QCOMPARE(TestSupport::readBytes(stampFile()),
                 MakeFixture::crlfUtf8({"0", "2", "34", "甲", "1", "10", "50", "乙"}));
        // The press on the end marker completes the work, stamps nothing and keeps the view.
        const LrcTapSession::StampResult done = s.stamp(80);
        QVERIFY(done.completed);
        QCOMPARE(s.stampedCount(), 2);
        QCOMPARE(s.view(), (LineView{"甲", "乙", LineTable::kEndMarker}));
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());
    }

    void failedRewriteIsReportedAndTheStampKept() {
        // The folder "missing" does not exist, so the write fails.
        LrcTapSession s(m_dir.filePath(QStringLiteral("missing/makelrc2.tmp")));
        s.load({"a", "b"});
        const LrcTapSession::StampResult r = s.stamp(1);
        QVERIFY(!r.written);
        // The stamp stays in memory although it could not be written, so a disk error does not
        // cost the user the press.
        QCOMPARE(s.stampedCount(), 1);
    }

    void rewind_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("kept");
        QTest::addColumn<LineView>("view");
        // Stamps at 10, 20, 30 s on lines a, b, c of a, b, c, d.
        QTest::newRow("between stamps") << 25.0 << 2 << LineView{"a", "b", "c"};
        // Only stamps strictly earlier than the position survive. At 20.0 the stamp of b goes and
        // a alone is kept, so b can be stamped again at that very moment.
        QTest::newRow("equal stamp is not earlier") << 20.0 << 1 << LineView{"", "a", "b"};
        QTest::newRow("a centisecond later keeps it") << 20.01 << 2 << LineView{"a", "b", "c"};
        QTest::newRow("before the first") << 4.0 << 0 << LineView{"", "", "a"};
        QTest::newRow("after the last") << 31.0 << 3 << LineView{"b", "c", "d"};
    }
    void rewind() {
        QFETCH(double, position);
        QFETCH(int, kept);
        QFETCH(LineView, view);
        LrcTapSession s = stamped({"a", "b", "c", "d"}, 3);
        s.rewind(position);
        QCOMPARE(s.stampedCount(), kept);
        QCOMPARE(s.currentLine(), kept);
        QCOMPARE(s.view(), view);
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());  // at once, not at the next stamp
        // Stamping goes on with the line after the last one kept.
        s.stamp(40);
        // The kept count is also the index of the next line in the zero-based list: with 2 kept,
        // the press at 40 s must hit "c".
        QCOMPARE(s.stampedLines().constLast(),
                 (StampedLine{{0, 40, 0}, QStringList{"a", "b", "c", "d"}[kept]}));
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());
    }

    void rewindLooksAtLeadingStampsOnly() {
        // 停止 then 开始 replays from the start: later lines may carry earlier stamps.
        LrcTapSession s(stampFile());
        s.load({"a", "b", "c"});
        for (double t : {30.0, 40.0, 5.0})
            s.stamp(t);
        // The stamps are 30, 40 and 5 s. The scan stops at 40, so c at 5 s is dropped as well;
        // counting all stamps before 35 s would wrongly keep two and leave a gap.
        s.rewind(35);
        QCOMPARE(s.stampedCount(), 1);  // b at 40 s is not earlier, so c goes too
    }

    void insert_data() {
        QTest::addColumn<int>("stampedBefore");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<LineView>("view");
        // The new line goes in at the position after the current one. With nothing stamped that is
        // the top of the list, and the new line is the next to be stamped.
        QTest::newRow("before any stamp")
            << 0 << "新" << QStringList{"新", "a", "b"} << LineView{"", "", "新"};
        QTest::newRow("after the current line")
            << 1 << "新" << QStringList{"a", "新", "b"} << LineView{"", "a", "新"};
        // The tag is matched whatever its case. It is how a user enters a blank line, because an
        // empty answer means no insertion.
        QTest::newRow("<bR> is an empty line")
            << 1 << "<bR>" << QStringList{"a", "", "b"} << LineView{"", "a", ""};
        QTest::newRow("empty answer: nothing") << 1 << "" << QStringList{"a", "b"} << LineView{"", "a", "b"};
        // After the press on the marker: in front of the marker, never behind it.
        QTest::newRow("after completion")
            << 3 << "尾" << QStringList{"a", "b", "尾"} << LineView{"a", "b", "尾"};
    }
    void insert() {
        QFETCH(int, stampedBefore);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        QFETCH(LineView, view);
        LrcTapSession s = stamped({"a", "b"}, stampedBefore);
        QCOMPARE(s.insertAfterCurrent(answer), !answer.isEmpty());
        QCOMPARE(s.table().lines(), lines);
        // Table lines count from 1 and the marker sits one past the last. lines() leaves it out,
        // so it is looked up separately here.
        QCOMPARE(s.table().text(s.lineTotal() + 1), LineTable::kEndMarker);
        QCOMPARE(s.view(), view);
    }

    void deleteNext_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("stampedBefore");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<LineView>("view");
        QTest::newRow("first line, nothing stamped")
            << QStringList{"a", "b", "c"} << 0 << true << QStringList{"b", "c"} << LineView{"", "", "b"};
        QTest::newRow("the line after the current")
            << QStringList{"a", "b", "c"} << 1 << true << QStringList{"a", "c"} << LineView{"", "a", "c"};
        QTest::newRow("the last line: the marker shows next")
            << QStringList{"a", "b", "c"} << 2 << true << QStringList{"a", "b"}
            << LineView{"a", "b", LineTable::kEndMarker};
        // The line after the current one is the end marker, which cannot be deleted.
        QTest::newRow("current is the last line")
            << QStringList{"a", "b"} << 2 << false << QStringList{"a", "b"}
            << LineView{"a", "b", LineTable::kEndMarker};
        // The only remaining line is protected, so deleting can never empty the table.
        QTest::newRow("only one line")
            << QStringList{"a"} << 0 << false << QStringList{"a"} << LineView{"", "", "a"};
    }
    void deleteNext() {
        QFETCH(QStringList, lines);
        QFETCH(int, stampedBefore);
        QFETCH(bool, allowed);
        QFETCH(QStringList, after);
        QFETCH(LineView, view);
        LrcTapSession s = stamped(lines, stampedBefore);
        QCOMPARE(s.canDeleteNext(), allowed);
        // The question quotes the line about to go. With 1 line stamped, lines[1] is the second
        // one, the next to stamp.
        if (allowed)
            QCOMPARE(s.deleteQuestion(), QStringLiteral("确定要删除下一行歌词？\n") + lines[stampedBefore]);
        // Called even where deletion is not allowed: deleteNext must then leave the lines and the
        // view as they were.
        s.deleteNext();
        QCOMPARE(s.table().lines(), after);
        QCOMPARE(s.view(), view);
    }

    void stampFileReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::newRow("blanks around numbers") << QByteArray(" 1 \r\n 5\r\n3 \r\n text \r\n") << true << 1;
        // The text line is empty but present, so the record has its four lines and counts.
        QTest::newRow("empty text") << QByteArray("0\r\n0\r\n0\r\n\r\n") << true << 1;
        // No bytes means no stamps, which is a valid state and not an error.
        QTest::newRow("empty file") << QByteArray() << true << 0;
        // Three lines lack the text of the record, so the file is rejected as a whole.
        QTest::newRow("record cut short") << QByteArray("0\r\n1\r\n2\r\n") << false << 0;
        QTest::newRow("not a number") << QByteArray("x\r\n1\r\n2\r\nt\r\n") << false << 0;
    }
    void stampFileReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(int, count);
        TestSupport::writeBytes(stampFile(), bytes);
        const LrcStampFile r = readLrcStampFile(stampFile());
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.lines.size(), count);
    }

    void stampFileKeepsBlanksInText() {
        TestSupport::writeBytes(stampFile(), " 1 \r\n 5\r\n3 \r\n text \r\n");
        // Blanks are stripped from the number lines only, since those around the text belong to
        // the lyric.
        QCOMPARE(readLrcStampFile(stampFile()).lines.constFirst(), (StampedLine{{1, 5, 3}, " text "}));
        // A file that does not exist is reported as a failure, unlike an empty one.
        QVERIFY(!readLrcStampFile(m_dir.filePath(QStringLiteral("none.tmp"))).ok);
    }

    void threeThousandLinesAndMore() {
        QStringList lines;
        // No text is blank, so folding removes none and 3001 lines stay.
        for (int i = 0; i < 3001; ++i)
            lines << QString::number(i);
        LrcTapSession s(stampFile());
        s.load(lines);
        for (int i = 0; i < 3001; ++i) {
            QVERIFY(!s.stamp(i * 0.5).completed);
        }
        // The press on the marker completes although 600 s lies before the last stamp; completion
        // depends on the line reached, not on the time.
        QVERIFY(s.stamp(600).completed);
        const LrcStampFile back = readLrcStampFile(stampFile());
        QCOMPARE(back.lines.size(), 3001);
        // The last line is stamped at 3000 × 0.5 = 1500 s, which is 25:00.00.
        QCOMPARE(back.lines.constLast(), (StampedLine{{25, 0, 0}, "3000"}));
    }

    // The whole window's flow through the session's inputs alone.
    void protocolFlow() {
        using Timing::Action;
        LrcTapSession s(stampFile());
        s.load({"甲", "乙"});
        // No song yet: nothing stamps, the lines can still be edited.
        QCOMPARE(s.phase(), Timing::Phase::Empty);
        // handle refuses a stamp while no media is ready, whereas a direct stamp call in the tests
        // above has no such condition.
        QVERIFY(s.handle({Action::Next, 1.0}).refused);
        QCOMPARE(s.stampedCount(), 0);
        s.mediaReady(90);
        QCOMPARE(s.phase(), Timing::Phase::Ready);
        // Masking leaves just the three actions of interest. Without a stamp there is nothing to
        // undo, redo or finish.
        QCOMPARE(s.enabled() & (Action::Undo | Action::Redo | Action::Finish), Timing::Actions());

        Timing::Step step = s.handle({Action::Next, 2.3449});
        QVERIFY(step.changed && !step.refused && step.message.isEmpty());
        QVERIFY(step.enabled.testFlag(Action::Undo));
        QCOMPARE(s.stamps().constFirst(), (LrcStamp{0, 2, 34}));
        s.handle({Action::Next, 5.0});
        // Captions number the lines from 1 and show the rounded time, so 2.3449 s reads 00:02.34.
        QCOMPARE(s.historyCaptions(), (QStringList{"第 1 句 00:02.34", "第 2 句 00:05.00"}));

        // Undo keeps the stamp for redo, which gives the same time back.
        s.handle({Action::Undo});
        QCOMPARE(s.stampedCount(), 1);
        QCOMPARE(s.historyDone(), 1);
        QVERIFY(s.enabled().testFlag(Action::Redo));
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());
        s.handle({Action::Redo});
        // Redo is sent without a time, so 5.00 can come only from the stamp that undo set aside.
        QCOMPARE(s.stamps().constLast(), (LrcStamp{0, 5, 0}));
        QCOMPARE(readLrcStampFile(stampFile()).lines, s.stampedLines());
        QVERIFY(!s.enabled().testFlag(Action::Redo));

        // The stamp on the end marker completes: the song stops, 下一步 opens, stamping ends.
        step = s.handle({Action::Next, 9.0});
        QCOMPARE(step.playback, Timing::Step::Playback::Stop);
        QCOMPARE(step.message.kind, Timing::Message::Kind::Information);
        QCOMPARE(step.message.text, kLrcTapDone);
        QCOMPARE(s.phase(), Timing::Phase::Complete);
        // Of the three masked actions Finish alone remains, so a completed session can no longer
        // change its stamps.
        QCOMPARE(step.enabled & (Action::Next | Action::Undo | Action::Finish),
                 Timing::Actions(Action::Finish));
        QVERIFY(s.handle({Action::Undo}).refused);
        QCOMPARE(s.stampedCount(), 2);
    }

    // A rewind takes stamps away for good: they are not offered for redo.
    void rewindForgetsWhatItDropped() {
        using Timing::Action;
        LrcTapSession s = stamped({"a", "b", "c", "d"}, 3);
        // Stamps made before the media is ready survive mediaReady; the rest of the test builds on
        // them.
        s.mediaReady(60);
        s.handle({Action::Undo});
        const Timing::Step step = s.handle({Action::SeekBack, 17.0, 5});
        // The seek target is the position minus the step, 17 − 5 = 12, and the rewind uses that
        // target: of the stamps left at 10 and 20 s, only 10 is earlier.
        QCOMPARE(step.seek, std::optional<double>(12.0));
        QCOMPARE(s.stampedCount(), 1);
        QCOMPARE(s.historyCaptions(), QStringList{"第 1 句 00:10.00"});
        // Undo had put the stamp at 30 s aside for redo. The rewind must clear it too, or redo
        // would attach it after a gap.
        QVERIFY(!s.enabled().testFlag(Action::Redo));
        // 3 − 5 would be negative, so the target is held at the start.
        QCOMPARE(s.handle({Action::SeekBack, 3.0, 5}).seek, std::optional<double>(0.0));
        QCOMPARE(s.handle({Action::SeekForward, 3.0, 5}).seek, std::optional<double>(8.0));
    }

    // A journal the disk refuses: the stamp counts, the user hears once, the status line counts.
    void refusedJournalIsCountedAndToldOnce() {
        using Timing::Action;
        LrcTapSession s(m_dir.filePath(QStringLiteral("missing/makelrc2.tmp")));
        s.load({"a", "b", "c"});
        s.mediaReady(60);
        Timing::Step step = s.handle({Action::Next, 1.0});
        QCOMPARE(step.message.kind, Timing::Message::Kind::Warning);
        QCOMPARE(step.message.text, kDiskWriteError);
        // The second failure stays silent, so a full disk does not raise a dialog at every press.
        QVERIFY(s.handle({Action::Next, 2.0}).message.isEmpty());
        QCOMPARE(s.stampedCount(), 2);
        // The count covers both stamps, not only the latest failure.
        QCOMPARE(s.notice(), QStringLiteral("2 个标记尚未写入磁盘"));
        QVERIFY(!s.journalInStep());
    }
};

QTEST_GUILESS_MAIN(TestLrcTap)
#include "tst_lrctap.moc"
