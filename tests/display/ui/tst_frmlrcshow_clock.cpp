#include <QTest>

#include "lrcshowfixture.h"

// Lines change at their tags, aimed from the media clock (or the clock mode's time) with a single
// shot, not at the first 50 ms tick after the tag.
class TstFrmLrcShowClock : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void lineChangesAtItsTag_data();
    void lineChangesAtItsTag();
    void notAimedWhileTheClockHolds();
    void clockModeAimsToo();
    void dueLinesWaitForTheTicks();
};

namespace {

const QStringList kSong{QStringLiteral("[00:01.00]One"), QStringLiteral("[00:02.00]Two")};

// The window playing song.mp3 with the lyrics above, the fake player already "playing".
FakeMediaPlayer* startSong(LrcShowFixture& f) {
    f.file(QStringLiteral("song.lrc"), kSong);
    f.dialogs.answerOpenFile(f.file(QStringLiteral("song.mp3")));
    f.cmd("CmdOpenMedia")->click();
    f.start();
    return f.media.last();
}

}  // namespace

void TstFrmLrcShowClock::lineChangesAtItsTag_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("aimMs");  // wall time from a report at 0.9207 s to the tag at 1.00 s
    QTest::newRow("1x") << 1.0 << 80;
    QTest::newRow("2x") << 2.0 << 40;
    QTest::newRow("0.5x") << 0.5 << 159;
}

void TstFrmLrcShowClock::lineChangesAtItsTag() {
    QFETCH(double, rate);
    QFETCH(int, aimMs);
    LrcShowFixture f;
    FakeMediaPlayer* player = startSong(f);
    player->setRate(rate);
    f.clock.advance(3);
    // The player's report puts the song at 0.9207 s now: the line is aimed at 79.3 ms of media
    // time ahead, rounded up to whole milliseconds of the wall clock.
    player->report(0.9207, f.clock.now());
    QTimer* aim = f.timer("LineTimer");
    QVERIFY(aim->isActive());
    QVERIFY(aim->isSingleShot());
    QCOMPARE(aim->interval(), aimMs);
    f.frame();  // the frames keep the aim, from the clock's answer
    QCOMPARE(aim->interval(), aimMs);
    QCOMPARE(f.text("LblNow"), QStringLiteral("00:00.92"));
    QCOMPARE(f.text("Label2"), QString());

    // A shot that comes a little early changes nothing and aims at the rest.
    f.clock.advance(0.0700 / rate);
    f.window->lineTimerFired();
    QCOMPARE(f.text("Label2"), QString());
    QVERIFY(aim->isActive());
    QCOMPARE(aim->interval(), int(std::ceil(9.3 / rate)));

    f.clock.advance(0.0093 / rate + 1e-6);
    f.window->lineTimerFired();
    QCOMPARE(f.text("Label2"), QStringLiteral("One"));
    QCOMPARE(f.text("Label3"), QStringLiteral("Two"));
    // And on to the next tag, one second of media time on.
    QVERIFY(aim->isActive());
    QCOMPARE(aim->interval(), int(std::ceil(1000 / rate)));

    // The last line: nothing left to aim at.
    f.clock.advance(1.0 / rate);
    player->report(2.0, f.clock.now());
    f.window->lineTimerFired();
    QCOMPARE(f.text("Label2"), QStringLiteral("Two"));
    QVERIFY(!aim->isActive());
}

void TstFrmLrcShowClock::notAimedWhileTheClockHolds() {
    LrcShowFixture f;
    FakeMediaPlayer* player = startSong(f);
    QTimer* aim = f.timer("LineTimer");
    // Started, but the song has not moved yet (audio starts some 150 ms after play).
    f.frame();
    QVERIFY(!aim->isActive());
    player->report(0.5, f.clock.now());
    QVERIFY(aim->isActive());
    QCOMPARE(aim->interval(), 500);

    f.cmd("CmdPause")->click();
    QVERIFY(!aim->isActive());
    f.frame();  // a frame while paused (a seek, a show)
    QVERIFY(!aim->isActive());

    f.start();
    player->report(0.75, f.clock.now());
    QCOMPARE(aim->interval(), 250);
    // A seek: held until the player reports moving from the new place.
    f.cmd("CmdForward1s")->click();
    f.frame();
    QVERIFY(!aim->isActive());
    QCOMPARE(f.text("Label2"), QStringLiteral("One"));
    player->report(1.875, f.clock.now());
    QCOMPARE(aim->interval(), 125);

    f.cmd("CmdStop")->click();
    QVERIFY(!aim->isActive());
}

void TstFrmLrcShowClock::clockModeAimsToo() {
    LrcShowFixture f;
    f.openLyrics(f.file(QStringLiteral("a.lrc"), kSong));
    f.start();
    f.clock.advance(0.9207);
    f.window->showFrame(0);
    QTimer* aim = f.timer("LineTimer");
    QVERIFY(aim->isActive());
    QCOMPARE(aim->interval(), 80);
    f.clock.advance(0.0794);
    f.window->lineTimerFired();
    QCOMPARE(f.text("Label2"), QStringLiteral("One"));
    QCOMPARE(aim->interval(), 1000);
    f.cmd("CmdPause")->click();
    QVERIFY(!aim->isActive());
}

void TstFrmLrcShowClock::dueLinesWaitForTheTicks() {
    // After a jump ahead the lines catch up one per tick, as they always have; the aim takes
    // over once the next tag lies ahead again.
    LrcShowFixture f;
    f.openLyrics(f.file(QStringLiteral("a.lrc"), secondLines(10)));
    f.start();
    f.clock.advance(1.5);
    f.window->showFrame(0);
    QCOMPARE(f.window->currentLine(), 1);
    f.cmd("CmdForward")->click();  // 6.5 s: lines 2 to 6 are due
    QTimer* aim = f.timer("LineTimer");
    QVERIFY(!aim->isActive());
    for (int line = 2; line <= 5; ++line) {
        f.window->showFrame(0);
        QCOMPARE(f.window->currentLine(), line);
        QVERIFY(!aim->isActive());
    }
    f.window->showFrame(0);
    QCOMPARE(f.window->currentLine(), 6);
    QVERIFY(aim->isActive());
    QCOMPARE(aim->interval(), 500);
}

QTEST_MAIN(TstFrmLrcShowClock)
#include "tst_frmlrcshow_clock.moc"
