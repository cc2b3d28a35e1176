/*
 * Checks two functions on time marks: one rounds seconds to whole milliseconds at a chosen
 * precision, the other pulls a mark to the nearest anchor within a tolerance. Both are driven by
 * tables of rows, and neither needs any set-up.
 */
#include <QtTest>
#include <limits>

#include "timing/marks.h"

using Timing::Precision;

class TestMarks : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void rounding_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("precision");
        QTest::addColumn<qint64>("ms");
        const int cs = int(Precision::Centisecond), ms = int(Precision::Millisecond);
        // Rounded, never cut: the old windows truncated 6.5196 to 6.519.
        QTest::newRow("ms rounds up") << 6.5196 << ms << qint64(6520);
        QTest::newRow("ms rounds down") << 6.5194 << ms << qint64(6519);
        // The result is in milliseconds at either precision, so centiseconds give multiples of
        // ten: 12.346 s becomes 12350.
        QTest::newRow("cs rounds up") << 12.346 << cs << qint64(12350);
        QTest::newRow("cs rounds down") << 12.344 << cs << qint64(12340);
        // 0.295 is 0.29499999… in binary; a half meant as a half rounds up.
        QTest::newRow("binary half, cs") << 0.3 - 0.005 << cs << qint64(300);
        QTest::newRow("binary half, ms") << 1.0005 << ms << qint64(1001);
        QTest::newRow("zero") << 0.0 << ms << qint64(0);
        // A negative time is held at 0, where plain rounding would give -400.
        QTest::newRow("negative") << -0.4 << cs << qint64(0);
        // Converting NaN to an integer is undefined in C++, so it has to be caught before the
        // conversion.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << ms << qint64(0);
        // Three hours are 10800000 ms. The extra 0.4 ms must round away at this size too.
        QTest::newRow("hours") << 3 * 3600 + 0.0004 << ms << qint64(10800000);
    }
    void rounding() {
        QFETCH(double, seconds);
        QFETCH(int, precision);
        QFETCH(qint64, ms);
        QCOMPARE(Timing::roundMark(seconds, Precision(precision)), ms);
    }

    void snapping_data() {
        QTest::addColumn<qint64>("mark");
        QTest::addColumn<QList<qint64>>("anchors");
        QTest::addColumn<qint64>("tolerance");
        QTest::addColumn<qint64>("snapped");
        // The anchors lie 100, 40 and 1000 ms away, so 1040 is both the nearest and the only one
        // within 50.
        QTest::newRow("nearest within")
            << qint64(1000) << QList<qint64>{900, 1040, 2000} << qint64(50) << qint64(1040);
        // The tolerance is inclusive: an anchor exactly 50 ms away still counts.
        QTest::newRow("edge of tolerance")
            << qint64(1000) << QList<qint64>{1050} << qint64(50) << qint64(1050);
        // Both anchors are 51 ms away, so the mark comes back unchanged.
        QTest::newRow("just outside")
            << qint64(1000) << QList<qint64>{1051, 949} << qint64(50) << qint64(1000);
        // Both anchors are 30 ms away. The later one stands first in the list, so list order
        // cannot be what decides.
        QTest::newRow("tie goes earlier")
            << qint64(1000) << QList<qint64>{1030, 970} << qint64(50) << qint64(970);
        QTest::newRow("no anchors") << qint64(1000) << QList<qint64>{} << qint64(50) << qint64(1000);
        // With no tolerance, the anchor 1 ms away must not move the mark.
        QTest::newRow("zero tolerance")
            << qint64(1000) << QList<qint64>{1000, 1001} << qint64(0) << qint64(1000);
    }
    void snapping() {
        QFETCH(qint64, mark);
        QFETCH(QList<qint64>, anchors);
        QFETCH(qint64, tolerance);
        QFETCH(qint64, snapped);
        QCOMPARE(Timing::snapMark(mark, anchors, tolerance), snapped);
    }
};

QTEST_APPLESS_MAIN(TestMarks)
#include "tst_marks.moc"
