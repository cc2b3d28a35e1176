/*
 * Checks the time arithmetic behind subtitle adjustment: converting float seconds to minute,
 * second and millisecond codes and back, writing times as text, nudging a time, and separating
 * overlapping lines. Table-driven tests take their rows from the slot with the same name plus
 * _data, which Qt Test runs first, and read them through QFETCH. Overlap rows hold plain
 * milliseconds, which at() converts for both the input document and the expected result. Storing
 * rounds while formatting cuts, so one float can give different milliseconds in the two.
 */
#include <QTest>

#include "adjust/adjustfiles.h"
#include "adjust/adjusttime.h"

using namespace Adjust;
// QFETCH and addColumn pass values through QVariant, so both types need a metatype, declared
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(TimeCode)
Q_DECLARE_METATYPE(Adjust::OverlapChoice)

class TstAdjustTime : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void storesSeconds_data();
    void storesSeconds();
    void formatsSeconds_data();
    void formatsSeconds();
    void formatsStored_data();
    void formatsStored();
    void unchangedLineStoresSameTimes();
    void tenSmallNudges();
    void nudgesStopAtZero();
    void resolvesOverlaps_data();
    void resolvesOverlaps();
};

void TstAdjustTime::storesSeconds_data() {
    QTest::addColumn<float>("seconds");
    QTest::addColumn<TimeCode>("stored");
    QTest::newRow("5.23") << 5.23f << TimeCode{0, 5, 230};
    QTest::newRow("whole") << 8.0f << TimeCode{0, 8, 0};
    QTest::newRow("minutes") << 125.5f << TimeCode{2, 5, 500};
    // .0625 and .1875 are exact in single precision: 62.5 and 187.5 ms round to the even one.
    QTest::newRow("half down to even") << 2.0625f << TimeCode{0, 2, 62};
    QTest::newRow("half up to even") << 2.1875f << TimeCode{0, 2, 188};
    // 7999.7 ms rounds to 8000, so rounding must come before the split into fields; rounding only
    // the millisecond part would give 7 s and 1000 ms.
    QTest::newRow(".9997 carries") << 7.9997f << TimeCode{0, 8, 0};
    QTest::newRow("carry into minute") << 59.9997f << TimeCode{1, 0, 0};
    // Minutes do not wrap at 60, because a TimeCode has no hour field.
    QTest::newRow("carry into hour") << 3599.9996f << TimeCode{60, 0, 0};
    QTest::newRow("just below a minute") << 119.99999f << TimeCode{2, 0, 0};
    QTest::newRow("negative") << -1.5f << TimeCode{0, 0, 0};
}

void TstAdjustTime::storesSeconds() {
    QFETCH(float, seconds);
    QFETCH(TimeCode, stored);
    QCOMPARE(storeSeconds(seconds), stored);
}

void TstAdjustTime::formatsSeconds_data() {
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0f << "00:00:00.000";
    QTest::newRow("5.23") << 5.23f << "00:00:05.230";
    QTest::newRow("hours") << 3725.5f << "01:02:05.500";
    // 1999.9 ms is cut to 1999, whereas storeSeconds would round the same value up to 2 s.
    QTest::newRow("truncates") << 1.9999f << "00:00:01.999";
    QTest::newRow("one digit ms") << 0.007f << "00:00:00.007";
    // The hour field grows to three digits instead of wrapping or being cut.
    QTest::newRow("100 hours") << 360000.0f << "100:00:00.000";
    QTest::newRow("negative") << -3.0f << "00:00:00.000";
}

void TstAdjustTime::formatsSeconds() {
    QFETCH(float, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatSeconds(seconds), text);
}

void TstAdjustTime::formatsStored_data() {
    QTest::addColumn<TimeCode>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("hour from minutes") << TimeCode{62, 3, 5} << "01:02:03.005";
    QTest::newRow("whole") << TimeCode{0, 8, 0} << "00:00:08.000";
    QTest::newRow("two-digit ms") << TimeCode{0, 0, 45} << "00:00:00.045";
}

void TstAdjustTime::formatsStored() {
    QFETCH(TimeCode, time);
    QFETCH(QString, text);
    QCOMPARE(formatStored(time), text);
}

void TstAdjustTime::unchangedLineStoresSameTimes() {
    // Times of the first minutes and around two hours survive stored -> seconds -> stored.
    for (int from : {0, 7200000}) {
        // A step of 7 shares no factor with 1000, so every millisecond value from 0 to 999 comes
        // up. Near 7200 s neighbouring floats are about 0.49 ms apart, so the error stays under
        // half a millisecond and rounding recovers the exact time.
        for (int total = from; total < from + 200000; total += 7) {
            const TimeCode t{total / 60000, total / 1000 % 60, total % 1000};
            QCOMPARE(storeSeconds(storedSeconds(t)), t);
        }
    }
}

void TstAdjustTime::tenSmallNudges() {
    float t = 5.0f;
    for (int i = 0; i < 10; ++i)
        t = nudged(t, 0.01);
    // 0.01 has no exact binary form and each step is rounded to float again, so the sum is
    // compared with a tolerance; the stored time must still be exact.
    QVERIFY(qAbs(t - 5.1f) < 1e-5f);
    QCOMPARE(storeSeconds(t), (TimeCode{0, 5, 100}));
}

void TstAdjustTime::nudgesStopAtZero() {
    // QCOMPARE's fuzzy float comparison is relative, so against 0 it accepts only an exact zero.
    QCOMPARE(nudged(0.3f, -0.5), 0.0f);
    QCOMPARE(nudged(0.0f, -0.01), 0.0f);
    QCOMPARE(nudged(0.0f, 0.5), 0.5f);
}

namespace {

// Lines as (start ms, end ms) pairs.
using Spans = QList<QPair<int, int>>;

TimeCode at(int ms) {
    return {ms / 60000, ms / 1000 % 60, ms % 1000};
}

}  // namespace

// Resolved lines end up 10 ms apart: DelayLater sets the later start to the earlier end plus 10,
// EndEarlier sets the earlier end to the later start minus 10. One answer serves the whole file,
// and clamped lists the 1-based numbers of lines cut to zero length.
void TstAdjustTime::resolvesOverlaps_data() {
    QTest::addColumn<Spans>("lines");
    QTest::addColumn<OverlapChoice>("answer");
    QTest::addColumn<Spans>("expected");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<int>>("clamped");
    const Spans chain = {{0, 10000}, {9800, 12500}, {12000, 13000}};
    QTest::newRow("yes moves every later start")
        << chain << OverlapChoice::DelayLater << Spans{{0, 10000}, {10010, 12500}, {12510, 13000}} << 1
        << QList<int>{};
    QTest::newRow("no ends earlier") << Spans{{0, 10000}, {9005, 12000}} << OverlapChoice::EndEarlier
                                     << Spans{{0, 8995}, {9005, 12000}} << 1 << QList<int>{};
    QTest::newRow("cancel keeps") << chain << OverlapChoice::Keep << chain << 1 << QList<int>{};
    // Equal end and start must not count as overlap; otherwise the answer would move the second
    // start to 1010.
    QTest::newRow("touching is no overlap") << Spans{{0, 1000}, {1000, 2000}} << OverlapChoice::DelayLater
                                            << Spans{{0, 1000}, {1000, 2000}} << 0 << QList<int>{};
    QTest::newRow("yes carries into the minute")
        << Spans{{0, 59995}, {59000, 70000}} << OverlapChoice::DelayLater << Spans{{0, 59995}, {60005, 70000}}
        << 1 << QList<int>{};
    QTest::newRow("no borrows from the minute")
        << Spans{{0, 61000}, {60005, 70000}} << OverlapChoice::EndEarlier << Spans{{0, 59995}, {60005, 70000}}
        << 1 << QList<int>{};
    // 5 - 10 would be negative, so the end stops at 0. That is not before the line's start, so the
    // line is not reported as clamped.
    QTest::newRow("no stops at zero") << Spans{{0, 1000}, {5, 2000}} << OverlapChoice::EndEarlier
                                      << Spans{{0, 0}, {5, 2000}} << 1 << QList<int>{};
    QTest::newRow("first overlap late in the file")
        << Spans{{0, 1000}, {1000, 2000}, {2000, 3500}, {3000, 4000}} << OverlapChoice::EndEarlier
        << Spans{{0, 1000}, {1000, 2000}, {2000, 2990}, {3000, 4000}} << 1 << QList<int>{};
    // A move may not leave a line ending before it starts: that line ends at its start.
    QTest::newRow("yes past the later end") << Spans{{0, 10000}, {9800, 9900}} << OverlapChoice::DelayLater
                                            << Spans{{0, 10000}, {10010, 10010}} << 1 << QList<int>{2};
    QTest::newRow("no before the earlier start")
        << Spans{{9000, 10000}, {8995, 12000}, {11000, 11500}, {11400, 13000}} << OverlapChoice::EndEarlier
        << Spans{{9000, 9000}, {8995, 10990}, {11000, 11390}, {11400, 13000}} << 1 << QList<int>{1};
}

void TstAdjustTime::resolvesOverlaps() {
    QFETCH(Spans, lines);
    QFETCH(OverlapChoice, answer);
    QFETCH(Spans, expected);
    QFETCH(int, questions);
    QFETCH(QList<int>, clamped);
    AdjustDocument doc;
    doc.lines.resize(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        doc.line(i + 1).start = at(lines[i].first);
        doc.line(i + 1).end = at(lines[i].second);
    }
    // Counts calls of the callback, which shows that the user is asked once at most and not at all
    // without an overlap.
    int asked = 0;
    QList<int> ended;
    resolveOverlaps(
        doc,
        [&] {
            ++asked;
            return answer;
        },
        &ended);
    QCOMPARE(asked, questions);
    QCOMPARE(ended, clamped);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(doc.line(i + 1).start, at(expected[i].first));
        QCOMPARE(doc.line(i + 1).end, at(expected[i].second));
    }
}

// No widgets are used, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TstAdjustTime)
#include "tst_adjusttime.moc"
