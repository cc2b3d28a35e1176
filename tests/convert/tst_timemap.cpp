/*
 * Checks the arithmetic behind retiming: reading frame rates, clock times and sync points from
 * text, and mapping one time to another. FrameRate holds a rate as a fraction, TimeMap turns a
 * source time in milliseconds into a new one, and RetimeText parses the user's text and builds a
 * map from it. Most tests are tables: a _data slot fills rows and the slot of the same name runs
 * once for each row. Input that is refused gives an empty optional, so a test looks at has_value()
 * before it reads the result.
 */
#include <QTest>

#include "convert/framerate.h"
#include "convert/timemap.h"

namespace {

using Points = QList<SyncPoint>;

}  // namespace

// The macro has to stand at global scope, outside the namespace above. It makes the list known to
// Qt's meta-type system, through which test columns and QFETCH pass their values.
Q_DECLARE_METATYPE(Points)

class TstTimeMap : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readsFrameRates_data();
    void readsFrameRates();
    void framesOfNtscRates();
    void readsTimes_data();
    void readsTimes();
    void mapsThroughPoints_data();
    void mapsThroughPoints();
    void refusesPointsThatWouldReorder_data();
    void refusesPointsThatWouldReorder();
    void changesFrameRateExactly();
    void readsSyncPoints_data();
    void readsSyncPoints();
    void combinesCommandLineOptions_data();
    void combinesCommandLineOptions();
};

void TstTimeMap::readsFrameRates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::newRow("whole") << "25" << true << qint64(25) << qint64(1);
    // 24000/1001 is 23.97602…, so the decimal is only a rounded name for the rate. Keeping the
    // fraction avoids a drift that would grow over a long film.
    QTest::newRow("23.976 is NTSC film") << "23.976" << true << qint64(24000) << qint64(1001);
    QTest::newRow("23.98 too") << "23.98" << true << qint64(24000) << qint64(1001);
    QTest::newRow("29.97") << "29.97" << true << qint64(30000) << qint64(1001);
    QTest::newRow("59.94") << "59.94" << true << qint64(60000) << qint64(1001);
    QTest::newRow("fraction") << "24000/1001" << true << qint64(24000) << qint64(1001);
    // 50/2 comes back as 25/1, in lowest terms, because the test compares numerator and
    // denominator one by one.
    QTest::newRow("fraction reduced") << "50/2" << true << qint64(25) << qint64(1);
    // A whole number is taken literally and not pulled to the nearby NTSC rate.
    QTest::newRow("24 stays 24") << "24" << true << qint64(24) << qint64(1);
    QTest::newRow("other decimal") << "12.5" << true << qint64(25) << qint64(2);
    QTest::newRow("blanks") << " 30 " << true << qint64(30) << qint64(1);
    // In the refused rows the last two columns are fillers; the test returns before it compares
    // them.
    QTest::newRow("zero") << "0" << false << qint64(0) << qint64(0);
    QTest::newRow("negative") << "-25" << false << qint64(0) << qint64(0);
    QTest::newRow("trailing junk") << "25fps" << false << qint64(0) << qint64(0);
    QTest::newRow("over a division by zero") << "1/0" << false << qint64(0) << qint64(0);
    QTest::newRow("beyond any camera") << "5000" << false << qint64(0) << qint64(0);
    QTest::newRow("nan") << "nan" << false << qint64(0) << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0) << qint64(0);
}

void TstTimeMap::readsFrameRates() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    const std::optional<FrameRate> rate = FrameRate::fromText(text);
    QCOMPARE(rate.has_value(), ok);
    // The optional is empty here, so reading num or den below would be undefined.
    if (!ok) return;
    QCOMPARE(rate->num, num);
    QCOMPARE(rate->den, den);
}

void TstTimeMap::framesOfNtscRates() {
    const FrameRate ntsc{24000, 1001};
    // 23.976 frames a second: frame 23 is the last to start within a second.
    QCOMPARE(ntsc.frameAt(999), qint64(23));
    // Frame 23 starts at 23 × 1001 / 24 = 959.29 ms, so 959 still belongs to frame 22 and 960 is
    // the first whole millisecond in frame 23.
    QCOMPARE(ntsc.frameAt(959), qint64(22));
    QCOMPARE(ntsc.frameAt(960), qint64(23));
    QCOMPARE(ntsc.msOfFrame(12), qint64(500));  // 12 × 1001 / 24 = 500.5
    QCOMPARE(ntsc.toString(), QStringLiteral("23.976"));
    QCOMPARE((FrameRate{25, 2}).toString(), QStringLiteral("12.5"));
    QCOMPARE((FrameRate{30, 1}).toString(), QStringLiteral("30"));
    // Whole rates read frames exactly as they always were: floor(1000 / rate × frame).
    for (qint64 rate = 1; rate <= 30; ++rate)
        for (qint64 frame = 0; frame < 100; ++frame)
            QCOMPARE(FrameRate({rate, 1}).msOfFrame(frame),
                     qint64(std::floor(1000.0 / double(rate) * double(frame))));
}

void TstTimeMap::readsTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("ms");
    QTest::newRow("seconds") << "12.5" << true << 12500.0;
    QTest::newRow("negative seconds") << "-2" << true << -2000.0;
    QTest::newRow("plus sign") << "+3" << true << 3000.0;
    // 1 × 3600 + 2 × 60 + 3.456 = 3723.456 seconds.
    QTest::newRow("hh:mm:ss.mmm") << "01:02:03.456" << true << 3723456.0;
    QTest::newRow("comma as in SRT") << "00:01:02,500" << true << 62500.0;
    QTest::newRow("mm:ss") << "1:02.5" << true << 62500.0;
    QTest::newRow("negative clock") << "-00:00:01.500" << true << -1500.0;
    // The leading field has no upper limit, unlike the fields after it: minutes under hours and
    // seconds under minutes stop at 59.
    QTest::newRow("long hours") << "100:00:00" << true << 360000000.0;
    QTest::newRow("seconds over 59 under minutes") << "1:60" << false << 0.0;
    QTest::newRow("minutes over 59 under hours") << "1:60:00" << false << 0.0;
    QTest::newRow("four fields") << "1:2:3:4" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
}

void TstTimeMap::readsTimes() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, ms);
    const std::optional<double> t = RetimeText::parseTimeMs(text);
    QCOMPARE(t.has_value(), ok);
    if (ok) QCOMPARE(*t, ms);
}

void TstTimeMap::mapsThroughPoints_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // One point fixes only an offset, here 2500, and it applies equally on both sides of the
    // point.
    const Points one = {{10000, 12500}};
    QTest::newRow("one point shifts, before it") << one << 0.0 << 2500.0;
    QTest::newRow("one point shifts, after it") << one << 90000.0 << 92500.0;
    // The slope is (3606100 - 62560) / (3600000 - 60000) = 1.001, and carrying it back to 0 gives
    // 2500. So 1800000 becomes 1801800 + 2500 = 1804300.
    const Points two = {{60000, 62560}, {3600000, 3606100}};  // 2.5 s + 0.1 %
    QTest::newRow("two points, between") << two << 1800000.0 << 1804300.0;
    QTest::newRow("two points, before both") << two << 0.0 << 2500.0;
    QTest::newRow("two points, beyond both") << two << 7200000.0 << 7209700.0;
    // Given out of order on purpose.
    const Points three = {{200000, 230000}, {0, 1000}, {100000, 111000}};
    // Sorted, the points give a slope of 1.1 up to 100000 and 1.19 after it. 50000 becomes 1000 +
    // 55000 = 56000.
    QTest::newRow("three, first piece") << three << 50000.0 << 56000.0;
    QTest::newRow("three, on the middle knot") << three << 100000.0 << 111000.0;
    QTest::newRow("three, second piece") << three << 150000.0 << 170500.0;
    // 230000 + 100000 × 1.19 = 349000; the end pieces are extended, not held at their last value.
    QTest::newRow("three, beyond goes on with the last slope") << three << 300000.0 << 349000.0;
    QTest::newRow("three, before goes on with the first slope") << three << -10000.0 << -10000.0;
}

void TstTimeMap::mapsThroughPoints() {
    QFETCH(Points, points);
    QFETCH(double, from);
    QFETCH(double, to);
    const std::optional<TimeMap> map = TimeMap::through(points);
    QVERIFY(map);
    // Slopes such as 1.1 have no exact binary form, so the result is compared within a millionth
    // of a millisecond.
    QVERIFY(qAbs((*map)(from)-to) < 1e-6);
}

void TstTimeMap::refusesPointsThatWouldReorder_data() {
    QTest::addColumn<Points>("points");
    QTest::newRow("none") << Points{};
    // Two targets for one source time leave no slope to compute: the source distance is 0.
    QTest::newRow("same source time") << Points{{1000, 2000}, {1000, 3000}};
    QTest::newRow("later goes earlier") << Points{{1000, 5000}, {2000, 4000}};
    // A slope of 0 would fold all the times between the points into one, so equal targets are
    // refused as well as reversed ones.
    QTest::newRow("later lands on the same time") << Points{{1000, 5000}, {2000, 5000}};
}

void TstTimeMap::refusesPointsThatWouldReorder() {
    QFETCH(Points, points);
    QVERIFY(!TimeMap::through(points));
}

void TstTimeMap::changesFrameRateExactly() {
    const TimeMap map = TimeMap::frameRates(FrameRate{25, 1}, FrameRate{24000, 1001});
    // Frame 135000 of the 25 fps release (90 minutes in) is 5630.625 s into the 23.976 one.
    QVERIFY(qAbs(map(5400000) - 135000.0 * 1001 / 24) < 1e-6);
    QVERIFY(!map.isIdentity());
    // 50/2 is built directly and so is not reduced; the two rates must be recognised as equal by
    // value, not by their fields.
    QVERIFY(TimeMap::frameRates(FrameRate{25, 1}, FrameRate{50, 2}).isIdentity());
    QVERIFY(TimeMap().isIdentity());
    QVERIFY(!TimeMap::shift(1).isIdentity());
}

void TstTimeMap::readsSyncPoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Points>("points");  // empty: refused
    QTest::newRow("two in seconds") << "10=12.5,3600=3603.6" << Points{{10000, 12500}, {3600000, 3603600}};
    QTest::newRow("clock times") << "00:01:00.000=00:01:02.560" << Points{{60000, 62560}};
    QTest::newRow("blanks around") << " 1 = 2 , 3 = 4 " << Points{{1000, 2000}, {3000, 4000}};
    // The comma separates points here, so the first item is only "00:01:02", which has no equals
    // sign. Clock times in this list need a point before the milliseconds.
    QTest::newRow("SRT commas split the list") << "00:01:02,500=00:01:04,000" << Points{};
    QTest::newRow("no equals sign") << "10" << Points{};
    QTest::newRow("two equals signs") << "1=2=3" << Points{};
    // parseTimeMs accepts negative times, but a sync point does not.
    QTest::newRow("negative") << "-1=3" << Points{};
    QTest::newRow("repeated source time") << "5=6,5=7" << Points{};
    QTest::newRow("order reversed") << "5=10,10=6" << Points{};
    QTest::newRow("empty item") << "5=6," << Points{};
}

void TstTimeMap::readsSyncPoints() {
    QFETCH(QString, text);
    QFETCH(Points, points);
    QString error;
    const std::optional<Points> read = RetimeText::parseSyncPoints(text, &error);
    // An empty expected list stands for a refusal, so no row can expect an empty list as a
    // success.
    QCOMPARE(read.has_value(), !points.isEmpty());
    if (read)
        QCOMPARE(*read, points);
    else
        QVERIFY(!error.isEmpty());
}

void TstTimeMap::combinesCommandLineOptions_data() {
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("frameRates");
    QTest::addColumn<QString>("sync");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("at100s");
    // No options at all is not an error: the result is a map that leaves times alone.
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << true << 100000.0;
    QTest::newRow("shift") << "-1.5"
                           << ""
                           << "" << true << 98500.0;
    // 25 to 50 halves 100 s to 50 s and the shift then adds 2 s, giving 52 s. Shifting first would
    // give 51 s.
    QTest::newRow("rate, then shift in the new times") << "2"
                                                       << "25:50"
                                                       << "" << true << 52000.0;
    QTest::newRow("sync alone") << ""
                                << ""
                                << "0=1,200=201" << true << 101000.0;
    // Sync points cannot be combined with a shift, or with frame rates in the next row, even
    // though each text is valid alone.
    QTest::newRow("sync with shift") << "1"
                                     << ""
                                     << "0=1" << false << 0.0;
    QTest::newRow("sync with rates") << ""
                                     << "25:24"
                                     << "0=1" << false << 0.0;
    QTest::newRow("bad shift") << "soon"
                               << ""
                               << "" << false << 0.0;
    QTest::newRow("bad rates") << ""
                               << "25"
                               << "" << false << 0.0;
    QTest::newRow("zero rate") << ""
                               << "25:0"
                               << "" << false << 0.0;
}

void TstTimeMap::combinesCommandLineOptions() {
    QFETCH(QString, shift);
    QFETCH(QString, frameRates);
    QFETCH(QString, sync);
    QFETCH(bool, ok);
    QFETCH(double, at100s);
    QString error;
    const std::optional<TimeMap> map = RetimeText::mapFromOptions(shift, frameRates, sync, &error);
    QCOMPARE(map.has_value(), ok);
    // The message must be there exactly when the map is not, so a caller can rely on either of
    // them.
    QCOMPARE(error.isEmpty(), ok);
    if (ok) QVERIFY(qAbs((*map)(100000) - at100s) < 1e-6);
}

QTEST_APPLESS_MAIN(TstTimeMap)
#include "tst_timemap.moc"
