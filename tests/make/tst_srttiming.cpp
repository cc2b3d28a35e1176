/*
 * Checks the timing of text that is already there: the session loads lines, gives each a start and
 * an end mark in turn, and moves on after the end mark until the last line completes the run.
 * Marks are also written to a trace file, which must match the marks held in memory after each end
 * mark, undo or rewind. Most tests call the session directly; the last one drives it through
 * handle(), as the window does, where a media duration is needed before marking. Line places count
 * from 1.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "make/makefiles.h"
#include "make/srttiming.h"
#include "makefixture.h"

Q_DECLARE_METATYPE(LineView)

class TestSrtTiming : public QObject {
    Q_OBJECT
  private:
    // Every session in this class writes its trace to the same path in this folder, so a trace
    // from one test lies where the next session will write.
    QTemporaryDir m_dir;
    QString trace() const { return m_dir.filePath(MakeFiles::kSrtTrace); }
    QStringList readTrace() const { return MakeFiles::readOwnFile(trace()).lines; }

    static void mark(SrtTimingSession& s, double start, double end) {
        s.markStart(start);
        s.markEnd(end);
    }
    // Lines a … f; lines 1 … 4 marked from 10 s, 20 s, 30 s, 40 s, each 5 s long.
    SrtTimingSession fourMarked() {
        SrtTimingSession s(trace());
        s.load({"a", "b", "c", "d", "e", "f"});
        for (int i = 1; i <= 4; ++i)
            mark(s, i * 10, i * 10 + 5);
        return s;
    }

  private Q_SLOTS:
    void block_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << "字幕" << QStringList{"字幕"};
        QTest::newRow("two lines (Ctrl+Enter)") << "上\n下" << QStringList{"上", "下"};
        QTest::newRow("CR LF inside") << "上\r\n下" << QStringList{"上", "下"};
        // A blank line ends a block in SRT, so the one inside the text is dropped, and so is the
        // one the final line break would make.
        QTest::newRow("an empty line inside would end the block") << "上\n\n下\n" << QStringList{"上", "下"};
        // Empty text still yields one empty text line, so the block has two blank lines at its
        // end: the text and the separator.
        QTest::newRow("empty text") << "" << QStringList{""};
    }
    void block() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const QStringList expected =
            QStringList{"70000", "01:02:05,250 --> 01:02:06,000"} + lines + QStringList{""};
        // 70000 does not fit into 16 bits, so the number must be held in something wider. 3725.25
        // s is 1 h 2 min 5.25 s.
        QCOMPARE(srtBlock(70000, SrtStamp::fromSeconds(3725.25), SrtStamp::fromSeconds(3726), text),
                 expected);
    }

    void loadAndView() {
        SrtTimingSession s(trace());
        s.load({"", "a", "", "", "b"});
        // Empty items in front are dropped and a run of them is reduced to one, so five items
        // become three lines.
        QCOMPARE(s.table().lines(), (QStringList{"a", "", "b"}));
        QCOMPARE(s.currentLine(), 1);
        QCOMPARE(s.view(), (LineView{"", "a", ""}));
        // A position below 0 is shown as zero instead of a negative time.
        QCOMPARE(s.clock(-1), QStringLiteral("00:00:00.000"));
        QCOMPARE(s.clock(3725.2504), QStringLiteral("01:02:05.250"));
        // Rounded, not cut.
        QCOMPARE(s.clock(3725.2509), QStringLiteral("01:02:05.251"));
    }

    void marksMoveOnAndWriteTheTrace() {
        SrtTimingSession s(trace());
        s.load({"一", "二", "三"});
        s.clock(9);  // the clock's tick does not decide a mark
        s.markStart(1.5);
        QVERIFY(s.awaitingEnd());
        // 2.2496 is rounded to 2.250, as the trace below shows. Two lines are still open, so the
        // run is not complete, but the trace has already been written.
        const SrtTimingSession::EndResult r = s.markEnd(2.2496);
        QVERIFY(!r.completed);
        QVERIFY(r.written);
        QVERIFY(!s.awaitingEnd());
        QCOMPARE(s.currentLine(), 2);
        QCOMPARE(s.stampedCount(), 1);
        QCOMPARE(s.view(), (LineView{"一", "二", "三"}));
        // A stamped line takes nine lines in the trace: hours, minutes, seconds and milliseconds
        // of the start, the same four for the end, then the text. The numbers have no leading
        // zeros.
        QCOMPARE(TestSupport::readBytes(trace()),
                 MakeFixture::crlfUtf8({"0", "0", "1", "500", "0", "0", "2", "250", "一"}));
    }

    void lastEndMarkCompletes() {
        SrtTimingSession s(trace());
        s.load({"一", "二"});
        mark(s, 1, 2);
        s.markStart(3);
        // A span of no length is accepted. It still counts as an end mark and completes the run.
        s.markEnd(3);  // F9 and F10 pressed together
        QCOMPARE(s.marks(2).start, s.marks(2).end);
        QVERIFY(s.completed());
        // After completion the last line stays current, and the end marker appears in the place of
        // the next line.
        QCOMPARE(s.view(), (LineView{"一", "二", LineTable::kEndMarker}));
        QCOMPARE(s.srtLines(), (QStringList{"1", "00:00:01,000 --> 00:00:02,000", "一", "", "2",
                                            "00:00:03,000 --> 00:00:03,000", "二", ""}));
    }

    void lineReadingLikeTheMarkerIsAnOrdinaryLine() {
        SrtTimingSession s(trace());
        // The middle line has the wording of the marker. Completion must depend on the place
        // reached, not on the text, so it takes all three marks to finish.
        s.load({"一", "(结束)", "三"});
        mark(s, 1, 2);
        QVERIFY(!s.completed());
        mark(s, 3, 4);
        QVERIFY(!s.completed());
        mark(s, 5, 6);
        QVERIFY(s.completed());
    }

    void emptyItemsOnly() {
        SrtTimingSession s(trace());
        // Nothing is left after empty items are dropped, so the marker itself is the current line.
        // A start and an end mark then complete the run at once and no block is produced.
        s.load({"", ""});
        QCOMPARE(s.view(), (LineView{"", LineTable::kEndMarker, ""}));
        s.markStart(1);
        QVERIFY(s.markEnd(2).completed);
        QCOMPARE(s.srtLines(), QStringList{});
    }

    void rewind_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("stamped");
        QTest::addColumn<int>("keptMarks");
        // Starts at 10, 20, 30, 40 s, and line 5 started at 47 s. Lines that start before the new
        // position keep their marks; the next line is marked next.
        QTest::newRow("between starts") << 25.0 << 3 << 2 << 2;
        QTest::newRow("equal start is not earlier") << 20.0 << 2 << 1 << 1;
        QTest::newRow("after the last finished start") << 45.0 << 5 << 4 << 4;
        QTest::newRow("after the waiting start too") << 48.0 << 5 << 4 << 4;
        QTest::newRow("before the first start") << 5.0 << 1 << 0 << 0;
    }
    void rewind() {
        QFETCH(double, position);
        QFETCH(int, current);
        QFETCH(int, stamped);
        QFETCH(int, keptMarks);
        SrtTimingSession s = fourMarked();
        s.markStart(47);
        s.rewind(position);
        QCOMPARE(s.currentLine(), current);
        QCOMPARE(s.stampedCount(), stamped);
        QVERIFY(!s.awaitingEnd());
        QCOMPARE(s.marks(5).start, SrtStamp{});  // waiting for its end: marked again
        for (int place = 1; place <= 4; ++place) {
            const bool kept = place <= keptMarks;
            QCOMPARE(s.marks(place).start, (kept ? SrtStamp{0, 0, place * 10, 0} : SrtStamp{}));
            QCOMPARE(s.marks(place).end, (kept ? SrtStamp{0, 0, place * 10 + 5, 0} : SrtStamp{}));
        }
        const QStringList lines{"a", "b", "c", "d", "e", "f"};
        QCOMPARE(s.view(), (LineView{s.table().text(current - 1), lines[current - 1], lines[current]}));
        // The trace holds only the lines kept, at once.
        QCOMPARE(TestSupport::readBytes(trace()), MakeFixture::crlfUtf8(s.traceLines()));
        // Nine trace lines belong to each stamped line, so rewinding to 25 s leaves 2 × 9 = 18.
        QCOMPARE(s.traceLines().size(), stamped * 9);
        // Marking goes on; the trace then holds the marks as they are now.
        mark(s, 50, 51);
        mark(s, 52, 53);
        QCOMPARE(TestSupport::readBytes(trace()), MakeFixture::crlfUtf8(s.traceLines()));
        QCOMPARE(s.traceLines().size(), (s.completed() ? s.lineTotal() : s.stampedCount()) * 9);
    }

    void undoTakesBackTheLastMark() {
        SrtTimingSession s = fourMarked();
        s.markStart(47);
        // The start waiting for its end goes.
        QVERIFY(s.undo());
        QVERIFY(!s.awaitingEnd());
        QCOMPARE(s.currentLine(), 5);
        QCOMPARE(s.marks(5).start, SrtStamp{});
        // Then the end of line 4: it is current again, waiting for its end, its start kept.
        QVERIFY(s.undo());
        QVERIFY(s.awaitingEnd());
        QCOMPARE(s.currentLine(), 4);
        QCOMPARE(s.stampedCount(), 3);
        QCOMPARE(s.marks(4).start, SrtStamp::fromSeconds(40));
        QCOMPARE(s.marks(4).end, SrtStamp{});
        // The trace drops line 4 at once: a crash now must not bring its end back.
        QCOMPARE(TestSupport::readBytes(trace()), MakeFixture::crlfUtf8(s.traceLines()));
        QCOMPARE(s.traceLines().size(), 3 * 9);
        QCOMPARE(s.view(), (LineView{"c", "d", "e"}));
        s.markEnd(46.1234);
        QCOMPARE(s.marks(4).end, SrtStamp::fromSeconds(46.123));
        QCOMPARE(s.stampedCount(), 4);
        // The trace follows the marks as they are now.
        QCOMPARE(TestSupport::readBytes(trace()), MakeFixture::crlfUtf8(s.traceLines()));
        // Down to nothing.
        for (int i = 0; i < 8; ++i)
            QVERIFY(s.undo());
        // Four starts and four ends were left, which the eight undos have used up; the ninth has
        // nothing to take back and returns false.
        QVERIFY(!s.undo());
        QCOMPARE(s.currentLine(), 1);
    }

    void marksRoundToTheMillisecond() {
        SrtTimingSession s(trace());
        s.load({"a", "b"});
        s.markStart(double(6.52f));  // a video frame in single precision: 6.5199999809
        s.markEnd(7.0006);
        // Cutting instead of rounding would give 519 ms here, and 7.000 s for the end below.
        QCOMPARE(s.marks(1).start, (SrtStamp{0, 0, 6, 520}));
        QCOMPARE(s.marks(1).end, (SrtStamp{0, 0, 7, 1}));
    }

    void deleteRefusal_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("marked");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("5 lines, on line 1") << 5 << 0 << true;
        QTest::newRow("5 lines, on line 2: next is line 3") << 5 << 1 << true;
        QTest::newRow("5 lines, next is one of the last two") << 5 << 2 << false;
        QTest::newRow("2 lines") << 2 << 0 << false;
        QTest::newRow("one line") << 1 << 0 << false;
    }
    void deleteRefusal() {
        QFETCH(int, lines);
        QFETCH(int, marked);
        QFETCH(bool, allowed);
        QStringList texts;
        for (int i = 1; i <= lines; ++i)
            texts << QString::number(i);
        SrtTimingSession s(trace());
        s.load(texts);
        for (int i = 0; i < marked; ++i)
            mark(s, i, i + 0.5);
        QCOMPARE(s.canDeleteNext(), allowed);
        // Called even when it is not allowed: deleteNext has to refuse by itself, not rely on the
        // caller having asked canDeleteNext.
        s.deleteNext();
        QCOMPARE(s.lineTotal(), allowed ? lines - 1 : lines);
    }

    void editingKeepsMarksInTheirPlaces() {
        SrtTimingSession s(trace());
        s.load({"a", "b", "c", "d", "e"});
        mark(s, 1, 2);
        QCOMPARE(s.deleteQuestion(), QStringLiteral("确定要删除下一行字幕？\nc"));
        s.deleteNext();
        // The text "<Br>" stands for an empty line, which goes in right after the current one,
        // where "c" was.
        QVERIFY(s.insertAfterCurrent(QStringLiteral("<Br>")));
        QCOMPARE(s.table().lines(), (QStringList{"a", "b", "", "d", "e"}));
        QCOMPARE(s.view(), (LineView{"a", "b", ""}));
        // Deleting and inserting happen behind the current line, so marks set on earlier lines
        // must not shift to another place.
        QCOMPARE(s.marks(1).end, (SrtStamp{0, 0, 2, 0}));
    }

    void insertAfterCompletionIsWrittenWithZeroTimes() {
        SrtTimingSession s(trace());
        s.load({"a"});
        mark(s, 1, 2);
        QVERIFY(s.completed());
        QVERIFY(s.insertAfterCurrent(QStringLiteral("后加")));
        QCOMPARE(s.table().text(3), LineTable::kEndMarker);
        // The first four lines are the block of "a" and are skipped. The added line was never
        // marked, so it is written with zero times instead of being left out.
        QCOMPARE(s.srtLines().mid(4), (QStringList{"2", "00:00:00,000 --> 00:00:00,000", "后加", ""}));
    }

    void savedBytes() {
        SrtTimingSession s(trace());
        s.load({"第一句", "第二句"});
        mark(s, 0.5, 1.25);
        // 3600 s crosses into the hours field, and 3601.999 must keep its last millisecond.
        mark(s, 3600, 3601.999);
        const QString path = m_dir.filePath(QStringLiteral("字幕 1,2.srt"));
        QVERIFY(TextFile::write(path, s.srtLines(), TextFile::OutputEncoding::GB18030).ok);
        QCOMPARE(TestSupport::readBytes(path),
                 MakeFixture::crlf({"1", "00:00:00,500 --> 00:00:01,250", "第一句", "", "2",
                                    "01:00:00,000 --> 01:00:01,999", "第二句", ""},
                                   TextFile::OutputEncoding::GB18030));
    }

    void fiveThousandLinesAndMore() {
        QStringList lines;
        for (int i = 0; i < 5001; ++i)
            lines << QString::number(i);
        SrtTimingSession s(trace());
        s.load(lines);
        for (int i = 0; i < 5001; ++i)
            mark(s, i, i + 0.5);
        QVERIFY(s.completed());
        const QStringList out = s.srtLines();
        QCOMPARE(out.size(), 5001 * 4);
        // Each block has four lines, so the last begins at 5000 × 4. The texts count from 0 and
        // the blocks from 1, hence number 5001 with the text 5000; its start of 5000 s is 1 h 23
        // min 20 s.
        QCOMPARE(out.mid(5000 * 4, 3), (QStringList{"5001", "01:23:20,000 --> 01:23:20,500", "5000"}));
    }

    // The window's whole flow through the session's inputs alone.
    void protocolFlow() {
        using Timing::Action;
        using Timing::Phase;
        SrtTimingSession s(trace());
        s.load({"一", "二"});
        // Loaded lines alone do not make the session ready. Until mediaReady gives a duration,
        // marking is refused.
        QCOMPARE(s.phase(), Phase::Empty);
        QVERIFY(s.handle({Action::MarkStart, 1.0}).refused);
        s.mediaReady(30);
        QCOMPARE(s.enabled() & (Action::MarkStart | Action::MarkEnd | Action::Undo),
                 Timing::Actions(Action::MarkStart));

        Timing::Step step = s.handle({Action::MarkStart, 1.2345});
        QCOMPARE(s.phase(), Phase::Marked);
        QCOMPARE(step.focus, Timing::Focus::End);
        QCOMPARE(step.enabled & (Action::MarkStart | Action::MarkEnd), Timing::Actions(Action::MarkEnd));
        QCOMPARE(s.marks(1).start, (SrtStamp{0, 0, 1, 235}));  // rounded, never cut

        Timing::Input end{Action::MarkEnd, 3.5};
        // The mark time and the media's position are separate values: the end is stored as 3.5,
        // while the jump back is counted from 3.6, giving 1.6.
        end.position = 3.6;
        step = s.handle(end);
        QCOMPARE(step.seek, std::optional<double>(1.6));  // 2 s back from where the media is
        QCOMPARE(s.phase(), Phase::Ready);
        QCOMPARE(s.currentLine(), 2);
        QCOMPARE(s.historyCaptions(), (QStringList{"第 1 句开始 00:00:01.235", "第 1 句结束 00:00:03.500"}));

        // Undo takes the marks back one at a time; redo gives them back at the same times.
        s.handle({Action::Undo});
        QCOMPARE(s.phase(), Phase::Marked);
        QCOMPARE(s.currentLine(), 1);
        // Undoing the end mark empties the trace, because a line with just a start is not written
        // to it.
        QVERIFY(readTrace().isEmpty());
        s.handle({Action::Undo});
        QCOMPARE(s.phase(), Phase::Ready);
        QCOMPARE(s.marks(1).start, SrtStamp{});
        QVERIFY(!s.enabled().testFlag(Action::Undo));
        s.handle({Action::Redo});
        s.handle({Action::Redo});
        QCOMPARE(s.currentLine(), 2);
        QCOMPARE(s.marks(1).end, (SrtStamp{0, 0, 3, 500}));
        QCOMPARE(readTrace().size(), 9);
        QVERIFY(!s.enabled().testFlag(Action::Redo));

        // A new mark after an undo drops what could have been redone.
        s.handle({Action::MarkStart, 5.0});
        s.handle({Action::Undo});
        s.handle({Action::MarkStart, 6.0});
        QVERIFY(!s.enabled().testFlag(Action::Redo));

        // The input is used again with a new mark time, while its position stays at 3.6. That does
        // not matter, as the mark that completes the run asks for no jump.
        end.seconds = 8.0;
        step = s.handle(end);
        QCOMPARE(s.phase(), Phase::Complete);
        QCOMPARE(step.playback, Timing::Step::Playback::Stop);
        QCOMPARE(step.message.text, kSrtTimingDone);
        QVERIFY(!step.seek);
        // Once complete, neither marking nor undo is open any more; of these three actions,
        // finishing is the one left.
        QCOMPARE(step.enabled & (Action::MarkStart | Action::Undo | Action::Finish),
                 Timing::Actions(Action::Finish));
        QCOMPARE(readTrace().size(), 18);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSrtTiming)
#include "tst_srttiming.moc"
