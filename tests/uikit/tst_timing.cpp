/*
 * Tests the Timing helpers for windows that mark times against playing media: the question on
 * closing, stopping playback, the speed buttons and the time given to a mark. The helpers take the
 * player, dialogs and clock as arguments, so each test passes in fakes and reads the result from
 * them. For marks, reports from the fake player feed a MediaClock, which turns the instant of a
 * press into a media time that Timing::markTime then corrects for the user's latency.
 */
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "support/ui/fakeclock.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/scripteddialogs.h"
#include "uikit/services/mediaclock.h"
#include "uikit/timing/timing.h"

using State = MediaPlayer::State;

class TstTiming : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void closing_data();
    void closing();
    void closingStopsEverything();
    void speedRow();
    void markIsTheMediaTimeAtThePress_data();
    void markIsTheMediaTimeAtThePress();
    void markNeverBelowZero();
};

// An empty question closes without a dialog. When the player is passed in, Yes leaves it paused,
// while No restores the state from before the question: a playing player plays on, and one already
// paused is not started.
void TstTiming::closing_data() {
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("pausing");
    QTest::addColumn<State>("before");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<State>("after");
    QTest::newRow("nothing at stake") << false << 0 << true << State::Playing << true << State::Playing;
    QTest::newRow("yes") << true << int(DialogService::Yes) << false << State::Playing << true
                         << State::Playing;
    QTest::newRow("no") << true << int(DialogService::No) << false << State::Playing << false
                        << State::Playing;
    QTest::newRow("yes, paused for it")
        << true << int(DialogService::Yes) << true << State::Playing << true << State::Paused;
    QTest::newRow("no, plays on") << true << int(DialogService::No) << true << State::Playing << false
                                  << State::Playing;
    QTest::newRow("no, stays paused")
        << true << int(DialogService::No) << true << State::Paused << false << State::Paused;
}

void TstTiming::closing() {
    QFETCH(bool, asks);
    QFETCH(int, answer);
    QFETCH(bool, pausing);
    QFETCH(State, before);
    QFETCH(bool, closes);
    QFETCH(State, after);
    ScriptedDialogs dialogs;
    FakeMediaPlayer player;
    player.setState(before);
    QWidget window;
    // An answer is queued only when a question is due, because the closing allAnswered check would
    // fail on one left over.
    if (asks) dialogs.answerMessage(answer);
    const QString question = asks ? QStringLiteral("放弃？") : QString();

    QCloseEvent event;
    // Without pausing, a null player is passed, so the question must work with no player at all
    // and the real one keeps playing.
    QCOMPARE(Timing::confirmClose(&event, dialogs, &window, question, pausing ? &player : nullptr), closes);
    // A QCloseEvent starts out accepted, so a No has to ignore it explicitly to keep the window
    // open.
    QCOMPARE(event.isAccepted(), closes);
    QCOMPARE(dialogs.messages(), asks ? QStringList{question} : QStringList{});
    if (asks) QCOMPARE(dialogs.prompts().constLast().buttons, DialogService::Buttons::YesNo);
    QCOMPARE(player.state(), after);
    QVERIFY(dialogs.allAnswered());
}

void TstTiming::closingStopsEverything() {
    QObject owner;
    FakeMediaPlayer player;
    player.setState(State::Playing);
    player.setPosition(12);
    QTimer* clock = Timing::addTimer(&owner, "Timer1", [] {});
    QTimer* repeat = Timing::addTimer(&owner, "Timer2", [] {});
    clock->start();
    repeat->start();
    // addTimer was given no interval, so 50 ms is its own default.
    QCOMPARE(clock->interval(), 50);

    Timing::stopPlayback(player, {clock, repeat});
    QVERIFY(!clock->isActive());
    QVERIFY(!repeat->isActive());
    QCOMPARE(player.state(), State::Stopped);
    QCOMPARE(player.currentPosition(), 0.0);
}

void TstTiming::speedRow() {
    QWidget window;
    FakeMediaPlayer player;
    QList<QPushButton*> made;
    QList<int> indexes;
    // The helper leaves the making of each button to this callback and wires the returned button
    // to the player's rate. Giving the buttons a parent makes the window delete them.
    Timing::addSpeedButtons(&player, [&](int index, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, &window);
        b->setObjectName(QString::fromLatin1(name));
        made << b;
        indexes << index;
        return b;
    });
    QCOMPARE(indexes, (QList<int>{0, 1, 2, 3, 4, 5}));
    const QStringList names{"CmdSpeed05", "CmdSpeed06", "CmdSpeed08", "CmdSpeed1", "CmdSpeed2", "CmdSpeed4"};
    const QStringList captions{"0.5x", "0.6x", "0.8x", "1x", "2x", "4x"};
    const QList<double> rates{0.5, 0.6, 0.8, 1, 2, 4};
    QCOMPARE(made.size(), names.size());
    // Backwards, so that no rate is the one left by the button before.
    for (int i = int(made.size()) - 1; i >= 0; --i) {
        QCOMPARE(made[i]->objectName(), names[i]);
        QCOMPARE(made[i]->text(), captions[i]);
        made[i]->click();
        QCOMPARE(player.rate(), rates[i]);
    }
}

// The expected mark is 10 + rate × (pressAt − 100 − latencyMs / 1000). A positive latency moves
// the mark back and a negative one forward: 10.052 becomes 10.017 with 35 ms and 10.072 with −20
// ms.
void TstTiming::markIsTheMediaTimeAtThePress_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("pressAt");
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<double>("mark");
    // The player reported 10.000 s at instant 100.000 s and 10.040 s at 100.040 s.
    QTest::newRow("between reports") << 1.0 << 100.013 << 0 << 10.013;
    QTest::newRow("before the latest report") << 1.0 << 100.031 << 0 << 10.031;
    QTest::newRow("after the latest report") << 1.0 << 100.052 << 0 << 10.052;
    QTest::newRow("late user") << 1.0 << 100.052 << 35 << 10.017;
    QTest::newRow("early user") << 1.0 << 100.052 << -20 << 10.072;
    // Latency is real time, so it is scaled by the rate: the press falls at media time 10.030, and
    // 40 ms at half speed take off 0.020, giving 10.010.
    QTest::newRow("half speed, late user") << 0.5 << 100.060 << 40 << 10.010;
    QTest::newRow("double speed") << 2.0 << 100.045 << 0 << 10.090;
}

void TstTiming::markIsTheMediaTimeAtThePress() {
    QFETCH(double, rate);
    QFETCH(double, pressAt);
    QFETCH(int, latencyMs);
    QFETCH(double, mark);
    FakeMediaPlayer player;
    FakeClock clock;
    MediaClock media(player, clock);
    player.setRate(rate);
    // The position starts short of the first report, so that report shows the media moving. The
    // clock holds still until it sees movement while playing, which is why the state is set before
    // the reports.
    player.setPosition(9.9);
    player.setState(State::Playing);
    player.report(10.000, 100.000);
    player.report(10.000 + 0.040 * rate, 100.040);
    clock.advance(100.1);  // the press is handled later than it happened
    QVERIFY2(std::abs(Timing::markTime(media, pressAt, latencyMs) - mark) < 1e-9,
             qPrintable(QString::number(Timing::markTime(media, pressAt, latencyMs), 'f', 6)));
}

// 10 ms into the media, a latency of 300 ms would give −0.290 s, so the mark is held at 0.
void TstTiming::markNeverBelowZero() {
    FakeMediaPlayer player;
    FakeClock clock;
    MediaClock media(player, clock);
    player.setState(State::Playing);
    player.report(0.010, 5.0);
    QCOMPARE(Timing::markTime(media, 5.0, 300), 0.0);
}

QTEST_MAIN(TstTiming)
#include "tst_timing.moc"
