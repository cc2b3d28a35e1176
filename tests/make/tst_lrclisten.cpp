#include <QTemporaryDir>
#include <QTest>

#include "common/journal.h"
#include "make/lrclisten.h"
#include "make/maketime.h"
#include "makefixture.h"

class TestLrcListen : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void musicLine_data() {
        QTest::addColumn<double>("spanStart");  // where the last line ended (0 at the start)
        QTest::addColumn<double>("press");
        QTest::addColumn<QStringList>("output");
        QTest::newRow("first press after 10 s") << 0.0 << 12.345 << QStringList{"[00:12.34]( Music )"};
        // The gap must be longer than 10 s: 10.0 - 0.0 is not enough, 40.5 - 30.0 = 10.5 is. A
        // press before the span start gives a negative gap and so no music line.
        QTest::newRow("exactly 10 s: none") << 0.0 << 10.0 << QStringList{};
        QTest::newRow("within 10 s: none") << 0.0 << 9.99 << QStringList{};
        QTest::newRow("10 s after a line's end") << 30.0 << 40.5 << QStringList{"[00:40.50]( Music )"};
        QTest::newRow("before the span start: none") << 30.0 << 5.0 << QStringList{};
    }
    void musicLine() {
        QFETCH(double, spanStart);
        QFETCH(double, press);
        QFETCH(QStringList, output);
        LrcListenSession s;
        s.restartAt(spanStart);
        QCOMPARE(s.markStart(press), !output.isEmpty());
        QCOMPARE(s.output(), output);
        // The start moves to the press whether or not a music line was written.
        QCOMPARE(s.span().start, press);
        QCOMPARE(s.finishedTexts().size(), output.size());
    }

    void secondStartPressMarksAnew() {
        LrcListenSession s;
        QVERIFY(s.markStart(15));
        // Measured from the first press the gap is 1 s, so the start moves to 16 without a second
        // music line.
        QVERIFY(!s.markStart(16));  // 1 s after the last 本句开始
        QCOMPARE(s.outputCount(), 1);
        QCOMPARE(s.span().start, 16.0);
    }

    void linesFollowOneAnother() {
        LrcListenSession s;
        s.markStart(15.2);
        s.markEnd(18.75);
        QVERIFY(!s.span().repeatTarget(18.75));
        QCOMPARE(s.span().repeatTarget(18.8), std::optional<double>(15.2));
        // The window shows TxtStart as the clock showed it; an edited box wins.
        QCOMPARE(s.finishLine(lrcClockText(15.2), QStringLiteral("第一句")), 18.75);
        s.restartAt(18.75);
        // The next line needs only 本句结束.
        s.markEnd(21);
        QCOMPARE(s.finishLine(QStringLiteral("00:18.80"), QStringLiteral("第[二]句")), 21.0);
        QCOMPARE(s.output(), (QStringList{"[00:15.20]( Music )", "[00:15.20]第一句", "[00:18.80]第(二)句"}));
        QCOMPARE(s.finishedTexts(), (QStringList{"( Music )", "第一句", "第[二]句"}));
    }

    void restoreTakesTextsAndTheLastStamp() {
        LrcListenSession s;
        s.restore({"[00:15.20]( Music )", "[01:18.80]第(二)句"});
        QCOMPARE(s.finishedTexts(), (QStringList{"( Music )", "第(二)句"}));
        // 01:18.80 is 60 + 18.8 s. The press at 85 comes 6.2 s later.
        QCOMPARE(s.span().start, 78.8);
        QVERIFY(!s.markStart(85));  // within 10 s of the last stamp: no music line
    }

    // The window's flow through the session's inputs, with its journal.
    void protocolFlow() {
        using Timing::Action;
        using Timing::Phase;
        QTemporaryDir dir;
        Journal lines(dir.filePath(QStringLiteral("makelrc.tmp")), Journal::fixedRecords(1));
        LrcListenSession s(&lines);
        QVERIFY(s.handle({Action::MarkStart, 1.0}).refused);  // no song yet
        s.mediaReady(120);

        Timing::Step step = s.handle({Action::MarkStart, 12.3456});
        QCOMPARE(s.startBox(), QStringLiteral("00:12.35"));  // rounded, never cut
        QCOMPARE(s.output(), QStringList{"[00:12.35]( Music )"});
        QCOMPARE(lines.read().lines, s.output());
        QCOMPARE(step.focus, Timing::Focus::End);

        step = s.handle({Action::MarkEnd, 15.0});
        QCOMPARE(s.phase(), Phase::Marked);
        QCOMPARE(step.enabled & (Action::MarkStart | Action::MarkEnd | Action::Next | Action::Undo),
                 Action::Next | Action::Undo);
        QVERIFY(!s.tick(14.9).seek);
        QCOMPARE(s.tick(15.01).seek, std::optional<double>(12.35));

        // 撤销 with the end marked: the end goes, the span no longer repeats.
        s.handle({Action::Undo});
        QCOMPARE(s.phase(), Phase::Ready);
        QCOMPARE(s.endBox(), QStringLiteral("00:00.00"));
        QVERIFY(!s.tick(16).seek);
        s.handle({Action::MarkEnd, 15.5});

        // The start box as the user left it is the stamp.
        s.setStartBox(QStringLiteral("00:12.20"));
        Timing::Input words{Action::Next};
        words.text = QStringLiteral("第一句");
        step = s.handle(words);
        QCOMPARE(step.seek, std::optional<double>(15.5));
        QCOMPARE(s.output().constLast(), QStringLiteral("[00:12.20]第一句"));
        QCOMPARE(lines.read().lines, s.output());
        QCOMPARE(s.startBox(), QStringLiteral("00:15.50"));
        QCOMPARE(s.span().start, 15.5);
        QCOMPARE(s.finishedTexts(), (QStringList{"( Music )", "第一句"}));

        // Without a marked end, 撤销 takes the last line back, out of the journal too.
        s.handle({Action::Undo});
        QCOMPARE(s.output(), QStringList{"[00:12.35]( Music )"});
        QCOMPARE(lines.read().lines, s.output());
        QCOMPARE(s.startBox(), QStringLiteral("00:12.20"));
    }
};

QTEST_GUILESS_MAIN(TestLrcListen)
#include "tst_lrclisten.moc"
