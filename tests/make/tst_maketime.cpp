/*
 * Pins down how seconds become clock texts and stamps, how stamps compare, and where a jump back
 * of two seconds lands. The tables feed plain doubles to free functions that keep no state, with
 * most rows placed where binary fractions, negative values or unit borders could spoil the result.
 */
#include <QTest>

#include "make/maketime.h"

class TestMakeTime : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void lrcClock_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00.00";
        QTest::newRow("truncated, not rounded") << 12.349 << "00:12.34";
        QTest::newRow("just below a second") << 59.999 << "00:59.99";
        QTest::newRow("1 min 5 s 3 cs") << 65.03 << "01:05.03";
        // 0.29 * 100 is slightly below 29 in binary, so a bare cut would show 28.
        QTest::newRow("0.29 keeps its 29 cs") << 0.29 << "00:00.29";
        QTest::newRow("100 minutes take three digits") << 6005.5 << "100:05.50";
        QTest::newRow("negative reads as 0") << -3.0 << "00:00.00";
    }
    void lrcClock() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(lrcClockText(seconds), text);
    }

    void formatSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 h 2 min 5.25 s") << 3725.25 << "01:02:05.250";
        QTest::newRow("ms truncated") << 30.9999 << "00:00:30.999";
        QTest::newRow("one ms") << 0.001 << "00:00:00.001";
        // The difference is a hair below 0.2, and a bare cut would give 199 ms; yet 30.9999 above
        // must still be cut to 999.
        QTest::newRow("0.3 - 0.1 is 200 ms") << (0.3 - 0.1) << "00:00:00.200";
        QTest::newRow("never negative") << -0.5 << "00:00:00.000";
        // NaN fails every ordering comparison, so a check for values below 0 does not catch it.
        QTest::newRow("NaN reads as 0") << std::nan("") << "00:00:00.000";
        QTest::newRow("100 hours") << 360000.0 << "100:00:00.000";
    }
    void formatSeconds() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        // The leading :: is needed because the test method hides the free function of the same
        // name.
        QCOMPARE(::formatSeconds(seconds), text);
    }

    void srtTimeLine() {
        QCOMPARE(srtTimeText(SrtStamp::fromSeconds(3725.25)), QStringLiteral("01:02:05,250"));
    }

    void stampOrder() {
        // Comparing goes minutes, then seconds, then the fraction: 1:00.00 is later than 0:59.99.
        QVERIFY(LrcStamp::fromSeconds(59.99) < LrcStamp::fromSeconds(60));
        // Both are cut to 5.00, so neither is earlier.
        QVERIFY(!(LrcStamp::fromSeconds(5.001) < LrcStamp::fromSeconds(5.009)));
        QVERIFY(SrtStamp::fromSeconds(3599.999) < SrtStamp::fromSeconds(3600));
    }

    void twoSecondsBack_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("target");
        QTest::newRow("10 s") << 10.0 << 8.0;
        QTest::newRow("1.5 s") << 1.5 << 0.5;
        // Below 2 s the target is 2 minus the position, which here lies ahead: 2 - 0.5 = 1.5.
        QTest::newRow("0.5 s") << 0.5 << 1.5;
        QTest::newRow("exactly 2 s") << 2.0 << 0.0;
    }
    void twoSecondsBack() {
        QFETCH(double, position);
        QFETCH(double, target);
        QCOMPARE(::twoSecondsBack(position), target);
    }
};

QTEST_GUILESS_MAIN(TestMakeTime)
#include "tst_maketime.moc"
