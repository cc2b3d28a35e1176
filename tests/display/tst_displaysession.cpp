#include <QTest>

#include "display/displaysession.h"
#include "timing/clock.h"

using State = DisplaySession::State;
using Timing::Step;

namespace {

class SteppedClock : public Clock {
  public:
    double secondsSinceMidnight() const override { return m_now; }
    double monotonicSeconds() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

  private:
    double m_now = 1000;
};

// "[00:01.00]L1" ... one line a second.
DisplayLyrics secondLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("[00:%1.00]L%2").arg(i, 2, 10, QLatin1Char('0')).arg(i);
    DisplayLyrics lyrics;
    lyrics.load(lines);
    return lyrics;
}

}  // namespace

// The display's whole run without a window: the clock or the song, the delay, pause, stop and
// seeks, each answered with what the player is to do.
class TstDisplaySession : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void startNeedsLyrics();
    void clockModeRunsPausesAndStops();
    void mediaModeFollowsTheSong();
    void delayEndsInTheStart_data();
    void delayEndsInTheStart();
    void clockSeeksCatchUpOneLinePerFrame();
};

void TstDisplaySession::startNeedsLyrics() {
    SteppedClock clock;
    DisplaySession s(clock);
    const Step step = s.start(0);
    QVERIFY(step.refused);
    QCOMPARE(step.message.text, QStringLiteral("请先选择歌词文件！"));
    QCOMPARE(s.state(), State::Idle);
    QCOMPARE(s.phase(), Timing::Phase::Empty);
}

void TstDisplaySession::clockModeRunsPausesAndStops() {
    SteppedClock clock;
    DisplaySession s(clock);
    s.setLyrics(secondLines(5));
    QCOMPARE(s.lines().nextText(), QStringLiteral("L1"));
    const Step started = s.start(0);
    QCOMPARE(started.playback, Step::Playback::Keep);  // no song to play
    QCOMPARE(s.state(), State::Playing);
    clock.advance(1.5);
    QVERIFY(s.frame(0).changed);
    QCOMPARE(s.lines().currentText(), QStringLiteral("L1"));
    QCOMPARE(s.frameTime(), 1.5);
    s.pause();
    QVERIFY(!s.following());
    clock.advance(10);
    QVERIFY(!s.frame(0).changed);
    QCOMPARE(s.frameTime(), 1.5);
    // Resumed where it paused, not where the wall clock went.
    QVERIFY(s.resuming());
    s.start(0);
    clock.advance(0.6);
    QVERIFY(s.frame(0).changed);
    QCOMPARE(s.lines().currentText(), QStringLiteral("L2"));
    QVERIFY(qAbs(s.frameTime() - 2.1) < 1e-9);
    s.stop();
    QCOMPARE(s.state(), State::Stopped);
    QCOMPARE(s.currentLine(), 0);
    QCOMPARE(s.lines().nextText(), QStringLiteral("L1"));
    s.start(0);
    clock.advance(0.5);
    s.frame(0);
    QCOMPARE(s.frameTime(), 0.5);  // from the top again
}

void TstDisplaySession::mediaModeFollowsTheSong() {
    SteppedClock clock;
    DisplaySession s(clock);
    s.setLyrics(secondLines(3));
    s.useMedia();
    s.mediaLoading();
    QCOMPARE(s.phase(), Timing::Phase::Loading);
    Step step = s.start(0);
    QCOMPARE(step.playback, Step::Playback::Play);
    QCOMPARE(step.seek.value(), 0.0);
    // Nothing follows a song that is not there yet.
    QVERIFY(!s.following());
    QVERIFY(!s.frame(2.5).changed);
    s.mediaReady(20);
    QVERIFY(s.frame(2.5).changed);
    QVERIFY(s.frame(2.5).changed);
    QCOMPARE(s.lines().currentText(), QStringLiteral("L2"));
    QCOMPARE(s.nextLineTime().value(), 3.0);
    QCOMPARE(s.pause().playback, Step::Playback::Pause);
    QVERIFY(!s.nextLineTime());
    // The held position still shows while paused.
    QVERIFY(s.following());
    // +5 s seeks to the target and shows its line at once.
    step = s.handle({Timing::Action::SeekForward, 0.5, 5});
    QCOMPARE(step.seek.value(), 5.5);
    QCOMPARE(s.lines().currentText(), QStringLiteral("L3"));
    s.start(0);
    s.ended();
    QCOMPARE(s.state(), State::Ended);
    QVERIFY(!s.following());
    QCOMPARE(s.lines().nextText(), QStringLiteral("L1"));
    step = s.start(0);
    QCOMPARE(step.seek.value(), 0.0);  // the song again from its beginning
    QCOMPARE(s.stop().playback, Step::Playback::Stop);
}

void TstDisplaySession::delayEndsInTheStart_data() {
    QTest::addColumn<bool>("media");
    QTest::newRow("clock") << false;
    QTest::newRow("media") << true;
}

void TstDisplaySession::delayEndsInTheStart() {
    QFETCH(bool, media);
    SteppedClock clock;
    DisplaySession s(clock);
    s.setLyrics(secondLines(3));
    if (media) s.useMedia();
    s.start(5);
    QVERIFY(s.delaying());
    QCOMPARE(s.countdown(), 6);
    QVERIFY(s.start(0).refused);  // one start at a time
    clock.advance(5.99);
    QVERIFY(!s.delayTick().changed);
    QCOMPARE(s.countdown(), 0);
    clock.advance(0.01);  // the wait lasts a second longer than the number typed
    const Step step = s.delayTick();
    QVERIFY(step.changed);
    QCOMPARE(step.playback, media ? Step::Playback::Play : Step::Playback::Keep);
    QCOMPARE(s.state(), State::Playing);
}

void TstDisplaySession::clockSeeksCatchUpOneLinePerFrame() {
    SteppedClock clock;
    DisplaySession s(clock);
    s.setLyrics(secondLines(10));
    s.start(0);
    clock.advance(4);
    // −5 s at 4 s does nothing.
    QVERIFY(!s.handle({Timing::Action::SeekBack, 0, 5}).changed);
    s.frame(0);
    QCOMPARE(s.currentLine(), 1);
    s.handle({Timing::Action::SeekForward, 0, 5});
    for (int line = 2; line <= 9; ++line) {
        s.frame(0);
        QCOMPARE(s.currentLine(), line);
    }
    s.frame(0);
    QCOMPARE(s.currentLine(), 9);
    // Back 5 s from 9: the lines show 4 s at once.
    QVERIFY(s.handle({Timing::Action::SeekBack, 0, 5}).changed);
    QCOMPARE(s.currentLine(), 3);
}

QTEST_APPLESS_MAIN(TstDisplaySession)
#include "tst_displaysession.moc"
