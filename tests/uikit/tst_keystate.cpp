#include <QtTest>

#include "support/ui/fakeclock.h"
#include "uikit/services/keystate.h"

// EventTimeMapper over readings given by the test: steadyNow is CLOCK_MONOTONIC, programNow the
// program's clock (a fake one runs on another scale).
class TstKeyState : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void serverOnTheMonotonicClock_data();
    void serverOnTheMonotonicClock();
    void stampsOnAClockOfTheirOwn();
    void syntheticEventIsNow();
    void keptPresses();
};

void TstKeyState::serverOnTheMonotonicClock_data() {
    QTest::addColumn<double>("steadyNow");
    QTest::addColumn<quint64>("stamp");
    QTest::addColumn<double>("delay");
    QTest::newRow("12 ms ago") << 5000.250 << quint64(5000238) << 0.012;
    QTest::newRow("same millisecond") << 5000.250 << quint64(5000250) << 0.0;
    // The server's 32-bit milliseconds wrapped since the event (49.7 days of uptime).
    QTest::newRow("across the wrap") << 4294967.300 << quint64(4294967290u) << 0.010;
    QTest::newRow("after the wrap") << 4294967.300 + 0.020 << quint64(4294967290u) << 0.030;
}

void TstKeyState::serverOnTheMonotonicClock() {
    QFETCH(double, steadyNow);
    QFETCH(quint64, stamp);
    QFETCH(double, delay);
    FakeClock clock;
    EventTimeMapper mapper(clock);
    const double programNow = 77.5;
    const quint64 cut = stamp & 0xffffffffu;
    QVERIFY(std::abs(mapper.map(cut, steadyNow, programNow) - (programNow - delay)) < 1e-6);
    // Decided once: a later event maps the same way.
    QVERIFY(std::abs(mapper.map(cut, steadyNow + 1, programNow + 1) - (programNow + 1 - delay - 1)) < 1e-6);
}

void TstKeyState::stampsOnAClockOfTheirOwn() {
    FakeClock clock;
    EventTimeMapper mapper(clock);
    // Milliseconds since the toolkit started: nothing like CLOCK_MONOTONIC.
    QCOMPARE(mapper.map(1000, 900000.0, 50.0), 50.0);  // the first event: no delay known yet
    // A later event with a smaller delay shows the first one was 4 ms late.
    QVERIFY(std::abs(mapper.map(1500, 900000.5, 50.496) - 50.496) < 1e-9);
    QVERIFY(std::abs(mapper.map(1700, 900000.7, 50.710) - 50.696) < 1e-9);
}

void TstKeyState::syntheticEventIsNow() {
    FakeClock clock;
    EventTimeMapper mapper(clock);
    QCOMPARE(mapper.map(0, 1000.0, 3.25), 3.25);
    // A stamp that would lie in the future or long ago is not believed.
    QCOMPARE(mapper.map(quint64(1000000), 1000.0, 3.25), 3.25);
    QCOMPARE(mapper.map(quint64(1004000), 1000.0, 3.5), 3.5);
}

void TstKeyState::keptPresses() {
    KeyPresses presses;
    for (int i = 0; i < 40; ++i)
        presses.add(i);
    // Only the last few are kept, oldest first.
    QCOMPARE(presses.from(0).size(), 16);
    QCOMPARE(presses.from(37), (QList<double>{37, 38, 39}));
}

QTEST_GUILESS_MAIN(TstKeyState)
#include "tst_keystate.moc"
