#include <QtTest>

#include "support/ui/fakeclock.h"
#include "support/ui/fakemediaplayer.h"
#include "uikit/services/mediaclock.h"

using State = MediaPlayer::State;

// The player plays from 10 s, reported at monotonic instant 1 s.
struct Playing {
    FakeMediaPlayer player;
    FakeClock clock;
    MediaClock media{player, clock};
    explicit Playing(double rate = 1, double from = 10) {
        player.setRate(rate);
        player.setPosition(from);
        player.setState(State::Playing);
        clock.advance(1);
        player.report(from + 0.001, 1);
    }
};

class TstMediaClock : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void heldUntilPlaying();
    void startGap();
    void runsAtTheRate_data();
    void runsAtTheRate();
    void instantBeforeTheLatestReport();
    void neverBackwards();
    void jumpIsTaken();
    void neverPastTheEnd();
    void seekHoldsUntilMoving();
    void pauseFreezes();
    void speedChangeReanchors();
    void stopAndEnd();
    void stalledPlayer();
};

void TstMediaClock::heldUntilPlaying() {
    FakeMediaPlayer player;
    FakeClock clock;
    player.setPosition(7.5);
    MediaClock media(player, clock);
    clock.advance(3);
    QCOMPARE(media.now(), 7.5);
    QVERIFY(!media.running());
    // A report while not playing is not a run.
    player.report(7.6, 3);
    clock.advance(1);
    QCOMPARE(media.now(), 7.5);
}

void TstMediaClock::startGap() {
    FakeMediaPlayer player;
    FakeClock clock;
    player.setDuration(60);
    MediaClock media(player, clock);
    QVERIFY(player.play());
    // Audio starts some hundreds of milliseconds after play: the clock waits.
    clock.advance(0.3);
    QCOMPARE(media.now(), 0.0);
    // The player saying again where it stands is not the media moving.
    player.report(0, 0.3);
    clock.advance(0.1);
    QCOMPARE(media.now(), 0.0);
    QVERIFY(!media.running());
    player.report(0.046, 0.42);
    QVERIFY(media.running());
    QCOMPARE(media.mediaTimeAt(0.42), 0.046);
    QCOMPARE(media.mediaTimeAt(0.45), 0.076);
    // An instant inside the gap reads as the held start, not before it.
    QCOMPARE(media.mediaTimeAt(0.35), 0.0);
}

void TstMediaClock::runsAtTheRate_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("0.5x") << 0.5;
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("4x") << 4.0;
}

void TstMediaClock::runsAtTheRate() {
    QFETCH(double, rate);
    Playing p(rate);
    QCOMPARE(p.media.mediaTimeAt(1.0), 10.001);
    QVERIFY(qFuzzyCompare(p.media.mediaTimeAt(1.04), 10.001 + 0.04 * rate));
    p.clock.advance(0.02);
    QVERIFY(qFuzzyCompare(p.media.now(), 10.001 + 0.02 * rate));
}

void TstMediaClock::instantBeforeTheLatestReport() {
    // A key press handled after the next report came in: it still reads the media time at the
    // press, counted back from that report.
    Playing p;
    p.player.report(10.041, 1.04);
    QVERIFY(qFuzzyCompare(p.media.mediaTimeAt(1.03), 10.031));
    QVERIFY(qFuzzyCompare(p.media.mediaTimeAt(1.05), 10.051));
}

void TstMediaClock::neverBackwards() {
    Playing p;
    p.clock.advance(0.04);
    const double said = p.media.now();
    QVERIFY(qFuzzyCompare(said, 10.041));
    // The player's next step comes in 10 ms behind what the clock has already said.
    p.player.report(10.031, 1.04);
    double last = said;
    for (int ms = 0; ms <= 40; ms += 5) {
        const double t = p.media.mediaTimeAt(1.04 + ms / 1000.0);
        QVERIFY2(t >= last, qPrintable(QStringLiteral("%1 ms: %2 < %3").arg(ms).arg(t).arg(last)));
        last = t;
    }
    // Once the new anchor catches up it is followed.
    QVERIFY(qFuzzyCompare(p.media.mediaTimeAt(1.08), 10.071));
}

void TstMediaClock::jumpIsTaken() {
    // A jump the clock was not told about (far from its extrapolation) is where the media is.
    Playing p;
    p.player.report(4.0, 1.04);
    QCOMPARE(p.media.mediaTimeAt(1.04), 4.0);
    QVERIFY(qFuzzyCompare(p.media.mediaTimeAt(1.06), 4.02));
}

void TstMediaClock::neverPastTheEnd() {
    Playing p;
    p.player.setDuration(10.05);
    QCOMPARE(p.media.mediaTimeAt(1.2), 10.05);
    p.clock.advance(5);
    QCOMPARE(p.media.now(), 10.05);
}

void TstMediaClock::seekHoldsUntilMoving() {
    Playing p;
    p.clock.advance(0.5);
    p.player.setCurrentPosition(3);  // back, while playing
    QCOMPARE(p.media.now(), 3.0);
    p.clock.advance(0.2);
    QCOMPARE(p.media.now(), 3.0);
    p.player.report(3, 1.7);  // the restart: still at the target
    p.clock.advance(0.1);
    QCOMPARE(p.media.now(), 3.0);
    p.player.report(3.04, 1.85);
    QVERIFY(qFuzzyCompare(p.media.mediaTimeAt(1.9), 3.09));
    // Forward, too.
    p.player.setCurrentPosition(40);
    QCOMPARE(p.media.mediaTimeAt(2.0), 40.0);
}

void TstMediaClock::pauseFreezes() {
    Playing p;
    p.clock.advance(0.125);
    QVERIFY(p.player.pause());
    const double frozen = p.media.now();
    QVERIFY(qFuzzyCompare(frozen, 10.126));
    p.clock.advance(2);
    p.player.report(10.2, p.clock.now());  // a late report after the pause changes nothing
    QCOMPARE(p.media.now(), frozen);
    // Playing again waits for the media to move.
    QVERIFY(p.player.play());
    p.clock.advance(0.2);
    QCOMPARE(p.media.now(), frozen);
    p.player.report(frozen + 0.03, p.clock.now());
    p.clock.advance(0.01);
    QVERIFY(qFuzzyCompare(p.media.now(), frozen + 0.04));
}

void TstMediaClock::speedChangeReanchors() {
    Playing p;
    p.clock.advance(0.1);  // 10.101
    p.player.setRate(2);
    p.clock.advance(0.1);
    QVERIFY(qFuzzyCompare(p.media.now(), 10.301));
    p.player.setRate(0.5);
    p.clock.advance(0.1);
    QVERIFY(qFuzzyCompare(p.media.now(), 10.351));
}

void TstMediaClock::stopAndEnd() {
    Playing p;
    p.clock.advance(0.1);
    p.player.stop();
    QCOMPARE(p.media.now(), 0.0);
    p.clock.advance(1);
    QCOMPARE(p.media.now(), 0.0);
    // Played to the end: the player stops by itself and stands at 0.
    Playing q;
    q.player.setPosition(0);
    q.player.setState(State::Stopped);
    QCOMPARE(q.media.mediaTimeAt(1.1), 0.0);
}

void TstMediaClock::stalledPlayer() {
    // With no report for a long time the player has stalled: the clock does not run on for ever.
    Playing p;
    const double later = p.media.mediaTimeAt(3);
    QVERIFY(later > 10.1 && later < 10.5);
    QCOMPARE(p.media.mediaTimeAt(9), later);
}

QTEST_MAIN(TstMediaClock)
#include "tst_mediaclock.moc"
