/*
 * Checks when a FrameTicker emits frames and which media time they carry. Each test builds its own
 * TickerFixture: a fake player and a hand-moved clock feed a MediaClock, the ticker reads that,
 * and a signal spy collects the frames. Media time moves only when a test advances the fake clock,
 * while the ticker's timer runs in real time, so tests wait in multiples of its interval. Frames
 * arrive through the event loop, so events must be processed before the spy is read.
 */
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "support/ui/fakeclock.h"
#include "support/ui/fakemediaplayer.h"
#include "uikit/services/mediaclock.h"
#include "uikit/timing/frameticker.h"

using State = MediaPlayer::State;

namespace {

// A shown window with a player that stands at 12 s, paused.
struct TickerFixture {
    // Declaration order matters: the media clock refers to the player and clock, and the ticker is
    // looked up from a child that must already be in the window.
    FakeMediaPlayer player;
    FakeClock clock;
    MediaClock mediaClock{player, clock};
    QWidget window;
    QWidget* child = new QWidget(&window);
    FrameTicker* ticker = FrameTicker::of(child, player, mediaClock);
    QSignalSpy frames{ticker, &FrameTicker::frame};

    TickerFixture() {
        player.setDuration(60);
        player.setState(State::Paused);
        player.setPosition(12);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    // Lets the queued frames arrive and forgets them.
    void settle() {
        // Clearing alone would leave a queued frame to arrive later and be counted by the test.
        QCoreApplication::processEvents();
        frames.clear();
    }
    // The player plays: the clock runs from its first report of a move, 12.04 s now.
    void play() {
        player.setState(State::Playing);
        // The state alone does not start the media clock: it holds 12 until a report shows the
        // position has moved.
        player.report(12.04, clock.now());
        QCoreApplication::processEvents();
    }
};

}  // namespace

class TstFrameTicker : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void oneTickerPerWindow();
    void framesOnlyWhilePlayingAndSeen_data();
    void framesOnlyWhilePlayingAndSeen();
    void playingFramesCarryTheClocksTime();
    void comesToRestOnThePausedTime();
    void seekWhilePausedGivesOneFrame();
    void requestsAreCoalesced();
    void freeRunningWithoutMedia();
    void haltedGivesNothing();
};

void TstFrameTicker::oneTickerPerWindow() {
    TickerFixture f;
    auto* deep = new QWidget(f.child);
    FakeMediaPlayer other;
    MediaClock otherClock(other, f.clock);
    // A widget deeper in the same window gets the existing ticker, even when it passes another
    // player and clock.
    QCOMPARE(FrameTicker::of(deep, other, otherClock), f.ticker);
    QCOMPARE(FrameTicker::find(deep), f.ticker);
    QCOMPARE(f.ticker->parent(), &f.window);
    QWidget elsewhere;
    QCOMPARE(FrameTicker::find(&elsewhere), nullptr);
}

void TstFrameTicker::framesOnlyWhilePlayingAndSeen_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("running");
    QTest::newRow("playing, shown") << State::Playing << "shown" << true;
    QTest::newRow("paused, shown") << State::Paused << "shown" << false;
    QTest::newRow("stopped, shown") << State::Stopped << "shown" << false;
    QTest::newRow("playing, hidden") << State::Playing << "hidden" << false;
    QTest::newRow("playing, minimised") << State::Playing << "minimised" << false;
    QTest::newRow("playing, hidden then shown") << State::Playing << "shown again" << true;
}

void TstFrameTicker::framesOnlyWhilePlayingAndSeen() {
    QFETCH(State, state);
    QFETCH(QString, window);
    QFETCH(bool, running);
    TickerFixture f;
    f.player.setState(state);
    if (window == "hidden" || window == "shown again") f.window.hide();
    if (window == "minimised") f.window.setWindowState(Qt::WindowMinimized);
    if (window == "shown again") {
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    }
    // Drops frames caused by the state and window changes, so that the rows expecting none can
    // demand exactly zero.
    f.settle();
    QCOMPARE(f.ticker->isRunning(), running);
    QCOMPARE(f.ticker->findChild<QTimer*>("FrameTimer")->isActive(), running);
    // Five intervals pass but only two frames are required, which leaves room for a busy machine.
    QTest::qWait(5 * f.ticker->intervalMs());
    if (running)
        QVERIFY2(f.frames.size() >= 2, qPrintable(QString::number(f.frames.size())));
    else
        QCOMPARE(f.frames.size(), 0);
}

void TstFrameTicker::playingFramesCarryTheClocksTime() {
    TickerFixture f;
    QVERIFY(f.ticker->intervalMs() >= 4 && f.ticker->intervalMs() <= 50);
    f.play();
    f.frames.clear();
    // No events run between the clear and this advance, so the first frame reads 12.04 + 0.1 =
    // 12.14.
    f.clock.advance(0.1);
    QVERIFY(f.frames.wait(1000));
    QCOMPARE(f.frames.first().first().toDouble(), 12.14);
    QCOMPARE(f.ticker->mediaTime(), 12.14);
}

void TstFrameTicker::comesToRestOnThePausedTime() {
    TickerFixture f;
    f.play();
    // Stays below the point where the media clock treats a silent player as stalled, so the pause
    // lands on 12.04 + 0.25 = 12.29.
    f.clock.advance(0.25);
    f.player.pause();
    f.settle();
    // One frame after the pause, then none: the labels stay on where the media stopped.
    QCOMPARE(f.ticker->mediaTime(), 12.29);
    QVERIFY(!f.ticker->isRunning());
    QTest::qWait(3 * f.ticker->intervalMs());
    QCOMPARE(f.frames.size(), 0);
}

void TstFrameTicker::seekWhilePausedGivesOneFrame() {
    TickerFixture f;
    f.player.setCurrentPosition(30);
    // The frame is queued rather than timed, so one pass of the event loop delivers it.
    QCoreApplication::processEvents();
    QCOMPARE(f.frames.size(), 1);
    QCOMPARE(f.frames.first().first().toDouble(), 30.0);
    QVERIFY(!f.ticker->isRunning());
}

void TstFrameTicker::requestsAreCoalesced() {
    TickerFixture f;
    f.ticker->requestFrame();
    f.ticker->requestFrame();
    f.ticker->requestFrame();
    QCOMPARE(f.frames.size(), 0);  // from the event loop, not inside the caller
    QCoreApplication::processEvents();
    QCOMPARE(f.frames.size(), 1);
    QCOMPARE(f.frames.first().first().toDouble(), 12.0);
}

void TstFrameTicker::freeRunningWithoutMedia() {
    TickerFixture f;
    // The player stays paused throughout, so only this flag keeps the ticker running; a hidden
    // window still stops it.
    f.ticker->setFreeRunning(true);
    QVERIFY(f.ticker->isRunning());
    QTest::qWait(4 * f.ticker->intervalMs());
    QVERIFY(f.frames.size() >= 2);
    f.window.hide();
    QVERIFY(!f.ticker->isRunning());
    f.window.show();
    QVERIFY(f.ticker->isRunning());
    f.ticker->setFreeRunning(false);
    QVERIFY(!f.ticker->isRunning());
}

void TstFrameTicker::haltedGivesNothing() {
    TickerFixture f;
    f.play();
    f.ticker->halt();
    f.settle();
    QVERIFY(!f.ticker->isRunning());
    // While halted, even a seek and an explicit request, which otherwise give a frame each, are
    // dropped.
    f.player.setCurrentPosition(20);
    f.player.stop();
    f.ticker->requestFrame();
    QTest::qWait(3 * f.ticker->intervalMs());
    QCOMPARE(f.frames.size(), 0);
    // Playing does not lift the halt, but it leaves the player in a state where resume starts the
    // ticker at once.
    f.play();
    QVERIFY(!f.ticker->isRunning());
    f.ticker->resume();
    QVERIFY(f.ticker->isRunning());
}

// The tests create widgets, so they need the application object this macro sets up; a guiless main
// would not do.
QTEST_MAIN(TstFrameTicker)
#include "tst_frameticker.moc"
