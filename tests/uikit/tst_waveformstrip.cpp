#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include "support/ui/fakeclock.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepeaks.h"
#include "uikit/services/mediaclock.h"
#include "uikit/timing/frameticker.h"
#include "uikit/timing/waveformstrip.h"

using Status = PeaksProgress::Status;
// Lets Edge be a test data column and be read back from the QVariants that QSignalSpy records. The
// macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(WaveformStrip::Edge)

namespace {

// A 60 s song, loud from 3 s to 5 s, on a strip 1000 pixels wide showing 0 … 10 s.
struct StripFixture {
    FakePeaksFactory factory;
    FakeMediaPlayer player;
    FakeClock clock;
    MediaClock mediaClock{player, clock};
    // Last member, so it is destroyed before the player and the clock whose addresses setMedia()
    // gives it.
    WaveformStrip strip;

    explicit StripFixture(std::unique_ptr<FakePeaksSource> source = nullptr) {
        // The source must be queued before open() asks for it, and the view set after that,
        // because setView() limits the start by the song's length. Without a source the song has
        // no loud part; loudSong() supplies one.
        factory.willOpen(source ? std::move(source) : std::make_unique<FakePeaksSource>(60));
        strip.resize(1000, WaveformStrip::kHeight);
        strip.setMedia(&player, &mediaClock);
        strip.open(factory, QStringLiteral("/songs/a.mp3"));
        // 10 s over 1000 pixels makes 100 pixels a second, the scale behind the pixel numbers in
        // the tests that keep this view.
        strip.setView(0, 10);
    }
    // The player stands at seconds (the clock holds it there).
    void at(double seconds) { player.setPosition(seconds); }
    // buttons means those still held after the event, so a release passes NoButton. sendEvent()
    // delivers before it returns, so a test can check the result on its next line.
    void mouse(QEvent::Type type, double x, Qt::MouseButtons buttons = Qt::LeftButton) {
        QMouseEvent e(type, QPointF(x, 50), strip.mapToGlobal(QPointF(x, 50)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &e);
    }
    void wheel(double x, int notches) {
        QWheelEvent e(QPointF(x, 50), strip.mapToGlobal(QPointF(x, 50)), {}, QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&strip, &e);
    }
    // How many pixels of the wave's colour the column at x holds.
    int waveInColumn(const QImage& image, int x) const {
        int n = 0;
        // Only the exact colour counts, not a blend with something else, so the tests ask for a
        // minimum rather than a precise height.
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == QColor(96, 200, 128)) ++n;
        return n;
    }
};

std::unique_ptr<FakePeaksSource> loudSong() {
    auto source = std::make_unique<FakePeaksSource>(60);
    source->loud(3, 5);
    return source;
}

}  // namespace

// The rectangles the strip is asked to repaint, as its paint events arrive.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
    QList<QRect> rects;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(e)->rect();
        return false;
    }
};

class TstWaveformStrip : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void timeToPixel_data();
    void timeToPixel();
    void wheelZoomsAboutThePointer();
    void viewBeforeTheLengthIsKnown();
    void zoomIsBounded();
    void clickSeeksThePlayer();
    void followsThePlayhead_data();
    void followsThePlayhead();
    void playheadIsTheClocks();
    void dragMovesAnEdge_data();
    void dragMovesAnEdge();
    void dragNeedsAnEditableStrip();
    void paintsOnlyWhatIsDecoded();
    void saysWhatWentWrong_data();
    void saysWhatWentWrong();
    void snapsToSilenceEdges_data();
    void snapsToSilenceEdges();
    void extentCoversTheColumn();
    void repaintsOnlyWhatMoved();
    void framesOnlyWhilePlaying();
    void partOfTheStripPaintsAsTheWhole();
};

void TstWaveformStrip::timeToPixel_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("x");
    QTest::newRow("10 s from 0") << 0.0 << 10.0 << 2.5 << 250.0;
    // x = (seconds - start) / span * width: (30.5 - 30) / 2 * 1000 = 250.
    QTest::newRow("2 s from 30") << 30.0 << 2.0 << 30.5 << 250.0;
    QTest::newRow("2 s, left edge") << 30.0 << 2.0 << 30.0 << 0.0;
    QTest::newRow("whole song") << 0.0 << 60.0 << 45.0 << 750.0;
    // Times outside the view are not clamped to the strip: (19 - 20) / 5 * 1000 = -200.
    QTest::newRow("before the view") << 20.0 << 5.0 << 19.0 << -200.0;
    // A 10 s view of a 60 s song can start at 50 s at the latest, so 58 becomes 50 and 55 s falls
    // in the middle.
    QTest::newRow("start past the end is pulled back") << 58.0 << 10.0 << 55.0 << 500.0;
}

void TstWaveformStrip::timeToPixel() {
    QFETCH(double, start);
    QFETCH(double, span);
    QFETCH(double, seconds);
    QFETCH(double, x);
    StripFixture f;
    f.strip.setView(start, span);
    QCOMPARE(f.strip.xForTime(seconds), x);
    QCOMPARE(f.strip.timeForX(x), seconds);
}

void TstWaveformStrip::wheelZoomsAboutThePointer() {
    StripFixture f;
    f.strip.setView(10, 20);
    const double under = f.strip.timeForX(300);
    f.wheel(300, 1);
    // A notch in multiplies the span by 0.8, a notch out divides by it: 20 becomes 16, then 16 /
    // 0.8 / 0.8 = 25. Pixel 300 shows 16 s throughout, so the start moves from 10 to 11.2 and then
    // to 8.5.
    QCOMPARE(f.strip.viewSpan(), 16.0);
    QCOMPARE(f.strip.timeForX(300), under);
    f.wheel(300, -2);
    QCOMPARE(f.strip.viewSpan(), 25.0);
    QVERIFY(std::abs(f.strip.timeForX(300) - under) < 1e-9);
}

void TstWaveformStrip::viewBeforeTheLengthIsKnown() {
    WaveformStrip strip;  // nothing read yet, no player: the length is unknown
    strip.resize(1000, WaveformStrip::kHeight);
    strip.setView(58, 12);
    QCOMPARE(strip.viewSpan(), 12.0);
    // With no length to measure against, the span is kept but the start falls back to 0 instead of
    // 58.
    QCOMPARE(strip.viewStart(), 0.0);
}

void TstWaveformStrip::zoomIsBounded() {
    StripFixture f;
    for (int i = 0; i < 30; ++i)
        f.wheel(500, 1);
    // Unbounded, 30 notches would shrink 10 s to about 0.012 s.
    QCOMPARE(f.strip.viewSpan(), WaveformStrip::kMinSpan);
    for (int i = 0; i < 30; ++i)
        f.wheel(500, -1);
    // The way out ends at the song's length, which leaves 0 as the only possible start.
    QCOMPARE(f.strip.viewSpan(), 60.0);
    QCOMPARE(f.strip.viewStart(), 0.0);
}

void TstWaveformStrip::clickSeeksThePlayer() {
    StripFixture f;
    f.strip.setView(20, 4);
    f.mouse(QEvent::MouseButtonPress, 250);
    // 20 + 250 / 1000 * 4 = 21. The press alone seeks; no release is sent.
    QCOMPARE(f.player.calls(), QStringList{"seek 21"});
}

void TstWaveformStrip::followsThePlayhead_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("start");
    QTest::newRow("inside stays") << 8.5 << 0.0;
    // The page turns once the playhead passes 90 % of the view, here 9 s, and the new view puts it
    // 10 % in: 9.5 - 1 = 8.5.
    QTest::newRow("near the right edge turns the page") << 9.5 << 8.5;
    QTest::newRow("far ahead") << 41.0 << 40.0;
    // 59.5 - 1 = 58.5 would run past the song, so the start is held at 60 - 10 = 50.
    QTest::newRow("near the end stops at the end") << 59.5 << 50.0;
}

void TstWaveformStrip::followsThePlayhead() {
    QFETCH(double, position);
    QFETCH(double, start);
    StripFixture f;
    f.at(position);
    f.strip.tick();
    QCOMPARE(f.strip.viewStart(), start);
    // and back before the view (a seek back) brings it along
    f.at(1);
    f.strip.tick();
    QCOMPARE(f.strip.viewStart(), 0.0);
}

// While playing, the playhead is where the media clock puts the media now, between the player's
// reports (which come every 40-70 ms), not the last reported position.
void TstWaveformStrip::playheadIsTheClocks() {
    StripFixture f;
    f.player.setState(MediaPlayer::State::Playing);
    f.player.report(8.8, 0);
    f.clock.advance(0.15);
    f.strip.tick();
    // 8.8 + 0.15 = 8.95 s, still short of the 9 s where the page turns.
    QCOMPARE(f.strip.viewStart(), 0.0);
    f.clock.advance(0.1);  // 9.05 s: past 90 % of the 10 s view, with no new report
    f.strip.tick();
    QVERIFY2(std::abs(f.strip.viewStart() - 8.05) < 1e-9, qPrintable(QString::number(f.strip.viewStart())));
    QCOMPARE(f.player.currentPosition(), 8.8);
}

void TstWaveformStrip::dragMovesAnEdge_data() {
    QTest::addColumn<double>("grab");
    QTest::addColumn<double>("drop");
    QTest::addColumn<bool>("snapping");
    QTest::addColumn<WaveformStrip::Edge>("edge");
    QTest::addColumn<double>("seconds");
    // current line 2.0 … 4.0 s; the song is loud from 3 s to 5 s
    QTest::newRow("start later") << 2.0 << 2.5 << false << WaveformStrip::Edge::Start << 2.5;
    // 4.03 s is pixel 403, while the edge is at 400. The edge goes to where the pointer is
    // dropped, without keeping the 3 pixel offset: 3.5, not 3.47.
    QTest::newRow("end earlier, grabbed 3 px off") << 4.03 << 3.5 << false << WaveformStrip::Edge::End << 3.5;
    QTest::newRow("start snaps to the rise") << 2.0 << 2.93 << true << WaveformStrip::Edge::Start << 3.0;
    QTest::newRow("end snaps to the fall") << 4.0 << 5.08 << true << WaveformStrip::Edge::End << 5.0;
    // 0.15 s from the rise at 3 s, outside the 0.1 s reach of snapping, so the edge stays where it
    // was dropped.
    QTest::newRow("too far to snap") << 2.0 << 2.85 << true << WaveformStrip::Edge::Start << 2.85;
}

void TstWaveformStrip::dragMovesAnEdge() {
    QFETCH(double, grab);
    QFETCH(double, drop);
    QFETCH(bool, snapping);
    QFETCH(WaveformStrip::Edge, edge);
    QFETCH(double, seconds);
    StripFixture f(loudSong());
    f.strip.setEditable(true);
    f.strip.setSnapping(snapping);
    f.strip.setCurrent({2.0, 4.0, QStringLiteral("第一句")});
    QSignalSpy dragged(&f.strip, &WaveformStrip::edgeDragged);
    f.mouse(QEvent::MouseButtonPress, f.strip.xForTime(grab));
    f.mouse(QEvent::MouseMove, f.strip.xForTime(drop));
    f.mouse(QEvent::MouseButtonRelease, f.strip.xForTime(drop), Qt::NoButton);
    QCOMPARE(dragged.size(), 1);
    QCOMPARE(dragged[0][0].value<WaveformStrip::Edge>(), edge);
    QVERIFY2(std::abs(dragged[0][1].toDouble() - seconds) < 1e-9, qPrintable(dragged[0][1].toString()));
    QVERIFY(f.player.calls().isEmpty());  // a drag is not a seek
}

void TstWaveformStrip::dragNeedsAnEditableStrip() {
    StripFixture f;
    f.strip.setCurrent({2.0, 4.0, {}});
    QSignalSpy dragged(&f.strip, &WaveformStrip::edgeDragged);
    f.mouse(QEvent::MouseButtonPress, f.strip.xForTime(2.0));
    f.mouse(QEvent::MouseMove, f.strip.xForTime(3.0));
    f.mouse(QEvent::MouseButtonRelease, f.strip.xForTime(3.0), Qt::NoButton);
    QCOMPARE(dragged.size(), 0);
    // A strip is not editable until told so. The press on the edge then counts as an ordinary
    // click, and the move to 3 s adds no second seek.
    QCOMPARE(f.player.calls(), QStringList{"seek 2"});
}

// Loud all through, of which 4 s are ready: the wave stops where the peaks do.
void TstWaveformStrip::paintsOnlyWhatIsDecoded() {
    auto source = std::make_unique<FakePeaksSource>(60);
    source->loud(0, 60).readyUpTo(4);
    StripFixture f(std::move(source));
    const QImage image = f.strip.grab().toImage();
    QVERIFY(f.waveInColumn(image, 100) > 40);
    // 4 s is pixel 400, so columns 395 and 405 lie just on either side of where the peaks end.
    QVERIFY(f.waveInColumn(image, 395) > 40);
    QCOMPARE(f.waveInColumn(image, 405), 0);
    QCOMPARE(f.waveInColumn(image, 900), 0);
}

void TstWaveformStrip::saysWhatWentWrong_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("reached");
    QTest::addColumn<QString>("says");
    QTest::newRow("no audio") << int(Status::NoAudio) << 0.0 << QStringLiteral("无音频");
    QTest::newRow("unreadable") << int(Status::Failed) << 0.0 << QStringLiteral("无法读取音频");
    // Failed has two messages, chosen by whether anything was read before the failure. The time is
    // cut to whole seconds: 83.5 gives 01:23.
    QTest::newRow("broke off") << int(Status::Failed) << 83.5 << QStringLiteral("音频只读到 01:23");
    // 30 s of the source's 120 s.
    QTest::newRow("reading") << int(Status::Decoding) << 30.0 << QStringLiteral("读取音频 25%");
    QTest::newRow("done") << int(Status::Done) << 120.0 << QString();
}

void TstWaveformStrip::saysWhatWentWrong() {
    QFETCH(int, status);
    QFETCH(double, reached);
    QFETCH(QString, says);
    auto source = std::make_unique<FakePeaksSource>(120);
    source->readyUpTo(reached, Status(status));
    StripFixture f(std::move(source));
    QCOMPARE(f.strip.statusText(), says);
}

void TstWaveformStrip::snapsToSilenceEdges_data() {
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("snapped");
    // loud 3 … 5 s and 7.2 … 7.21 s (a click: too short to be an edge)
    QTest::newRow("just before the rise") << 2.95 << 3.0;
    QTest::newRow("just after the rise") << 3.099 << 3.0;
    // The reach of 0.1 s includes its limit: 2.9 still snaps, 2.89 does not.
    QTest::newRow("100 ms off") << 2.9 << 3.0;
    QTest::newRow("beyond 100 ms") << 2.89 << 2.89;
    QTest::newRow("inside the sound") << 4.0 << 4.0;
    QTest::newRow("the fall") << 4.96 << 5.0;
    // The 10 ms burst must neither attract the time nor move it from the burst's own start.
    QTest::newRow("a click is no edge") << 7.2 << 7.2;
    QTest::newRow("the very start") << 0.0 << 0.0;
}

void TstWaveformStrip::snapsToSilenceEdges() {
    QFETCH(double, at);
    QFETCH(double, snapped);
    auto source = std::make_unique<FakePeaksSource>(10);
    source->loud(3, 5).loud(7.2, 7.21);
    WaveformPeaks peaks;
    peaks.setSource(std::move(source));
    QCOMPARE(peaks.snapToEdge(at), snapped);
}

void TstWaveformStrip::extentCoversTheColumn() {
    auto source = std::make_unique<FakePeaksSource>(10);
    source->loud(3, 3.005, 50);  // one peak, 3.000 … 3.005 s
    WaveformPeaks peaks;
    peaks.setSource(std::move(source));
    int low = 0, high = 0;
    QVERIFY(peaks.extent(2.99, 3.01, &low, &high));
    QCOMPARE(low, -50);
    QCOMPARE(high, 50);
    QVERIFY(peaks.extent(3.0021, 3.0022, &low, &high));  // narrower than a peak: the peak under it
    QCOMPARE(high, 50);
    // Silence still returns true, with a height of 0. False is kept for a range without peaks,
    // such as one starting at the 10 s end of the source.
    QVERIFY(peaks.extent(3.01, 3.1, &low, &high));
    QCOMPARE(high, 0);
    QVERIFY(!peaks.extent(10.0, 10.5, &low, &high));
}

// A playhead that moves one column repaints a few columns, not the strip; a frame with nothing
// new, or lines set again as they were, repaints nothing.
void TstWaveformStrip::repaintsOnlyWhatMoved() {
    StripFixture f;
    f.strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.strip));
    f.at(2.0);
    f.strip.tick();
    PaintLog log(&f.strip);
    QCoreApplication::processEvents();
    log.rects.clear();

    f.at(2.01);  // one pixel on
    f.strip.tick();
    QCoreApplication::processEvents();
    QCOMPARE(log.rects.size(), 1);
    QVERIFY2(log.rects.first().width() <= 8, qPrintable(QString::number(log.rects.first().width())));
    QVERIFY(log.rects.first().contains(QPoint(201, 10)));

    log.rects.clear();
    f.strip.tick();
    f.strip.setCurrent({});
    f.strip.setNeighbours({}, {});
    QCoreApplication::processEvents();
    QVERIFY(log.rects.isEmpty());

    // A page turn moves everything.
    f.at(9.5);
    f.strip.tick();
    QCoreApplication::processEvents();
    QCOMPARE(log.rects.size(), 1);
    QCOMPARE(log.rects.first(), f.strip.rect());
}

// The playhead moves on the window's frames: no timer of the strip's own, nothing while paused,
// one column repainted per frame that moved it.
void TstWaveformStrip::framesOnlyWhilePlaying() {
    StripFixture f;
    f.strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.strip));
    FrameTicker* ticker = FrameTicker::find(&f.strip);
    QVERIFY(ticker);
    QCOMPARE(f.strip.findChildren<QTimer*>(), ticker->findChildren<QTimer*>());
    f.at(2.0);  // a seek while paused: one frame, then stillness
    QTest::qWait(3 * ticker->intervalMs());
    PaintLog log(&f.strip);
    QTest::qWait(3 * ticker->intervalMs());
    QVERIFY(!ticker->isRunning());
    QVERIFY(log.rects.isEmpty());

    f.player.setState(MediaPlayer::State::Playing);
    QVERIFY(ticker->isRunning());
    f.player.report(2.01, f.clock.now());  // one pixel on
    QTRY_VERIFY(!log.rects.isEmpty());
    QVERIFY(log.rects.first().width() <= 8);
    QVERIFY(log.rects.first().contains(QPoint(201, 10)));
    f.player.setState(MediaPlayer::State::Stopped);
    QVERIFY(!ticker->isRunning());
}

// A repaint of a few columns (the playhead moving) draws them exactly as a repaint of the whole
// strip does: the wave, the line's shade and text, the ruler and the playhead.
void TstWaveformStrip::partOfTheStripPaintsAsTheWhole() {
    StripFixture f(loudSong());
    f.strip.setNeighbours({3.2, 4.6, {}}, {});
    f.strip.setCurrent({6.0, 8.0, QStringLiteral("the line over silence")});
    f.at(4.0);
    f.strip.tick();
    const QImage whole = f.strip.grab().toImage();
    for (const QRect& part :
         {QRect(395, 0, 12, WaveformStrip::kHeight), QRect(0, 0, 1, WaveformStrip::kHeight),
          QRect(318, 0, 7, WaveformStrip::kHeight), QRect(990, 0, 10, WaveformStrip::kHeight),
          // inside the ruler's "00:04" and the line's text, away from where each begins
          QRect(420, 0, 6, WaveformStrip::kHeight), QRect(630, 0, 5, WaveformStrip::kHeight)}) {
        QImage image(whole.size(), whole.format());
        image.fill(Qt::magenta);
        f.strip.render(&image, part.topLeft(), QRegion(part));  // the part lands at the offset
        for (int x = part.left(); x <= part.right(); ++x)
            for (int y = part.top(); y <= part.bottom(); ++y)
                QVERIFY2(image.pixel(x, y) == whole.pixel(x, y),
                         qPrintable(QStringLiteral("%1,%2: %3 %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(image.pixel(x, y), 0, 16)
                                        .arg(whole.pixel(x, y), 0, 16)));
    }
}

// Defines main(), as the other test does, so the two build as separate programs. The moc output
// has to follow the class because the class is declared in a source file.
QTEST_MAIN(TstWaveformStrip)
#include "tst_waveformstrip.moc"
