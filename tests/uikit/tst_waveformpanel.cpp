/*
 * Builds a WaveformPanel on a plain 400 × 300 window and checks what it does to that window: the
 * added height, the switch, the strip, and the wave laid over the player's picture. PanelFixture
 * holds what the constructor takes, with fakes for peaks, player and time. Each test readies its
 * window first and builds the panel last, then drives it through toggle() or open() and reads back
 * geometry, settings or the factory's log.
 */
#include <QCheckBox>
#include <QTemporaryDir>
#include <QtTest>

#include "common/settingsstore.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepeaks.h"
#include "uikit/services/mediaclock.h"
#include "uikit/timing/waveformpanel.h"
#include "uikit/timing/waveformstrip.h"

namespace {

// Height the panel adds to the window while the strip shows: the switch row, the strip and 8
// pixels left free below it.
constexpr int kBand = WaveformPanel::kSwitchRow + WaveformStrip::kHeight + 8;

// The order of the members matters: settings takes its path from dir, and mediaClock is built on
// player and clock, so each must stand below what it uses.
struct PanelFixture {
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("user.ini"))};
    FakePeaksFactory factory;
    FakeMediaPlayer player;
    FakeClock clock;
    MediaClock mediaClock{player, clock};

    std::unique_ptr<QWidget> window(bool fixed) {
        auto w = std::make_unique<QWidget>();
        // The panel stores its switch under the window's object name, so windows made here share
        // one setting until a test renames one.
        w->setObjectName(QStringLiteral("FrmTest"));
        if (fixed)
            w->setFixedSize(400, 300);
        else
            w->resize(400, 300);
        return w;
    }
};

}  // namespace

class TstWaveformPanel : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void growsByTheBand_data();
    void growsByTheBand();
    void switchIsKeptPerWindow();
    void nothingWithoutFactory();
    void opensTheSong();
    void pictureShowsASong_data();
    void pictureShowsASong();
};

void TstWaveformPanel::growsByTheBand_data() {
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("hiddenHeight");
    QTest::newRow("fixed size gives the room back") << true << 300 + WaveformPanel::kSwitchRow;
    QTest::newRow("resizable keeps its band") << false << 300 + kBand;
}

void TstWaveformPanel::growsByTheBand() {
    QFETCH(bool, fixed);
    QFETCH(int, hiddenHeight);
    PanelFixture f;
    auto w = f.window(fixed);
    QWidget* control = new QWidget(w.get());
    control->setGeometry(10, 250, 100, 40);
    WaveformPanel panel(w.get(), &f.factory, f.settings, f.player, f.mediaClock, {});
    QCOMPARE(w->height(), 300 + kBand);
    // The room is added below the old content: a control ending 10 pixels above the former bottom
    // edge must not move.
    QCOMPARE(control->geometry(), QRect(10, 250, 100, 40));
    QVERIFY(panel.strip()->geometry().top() >= 300);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1 besides the 8 free
    // pixels.
    QCOMPARE(panel.strip()->geometry().bottom(), 300 + kBand - 8 - 1);
    QCOMPARE(panel.strip()->width(), 400 - 16);

    panel.toggle()->setChecked(false);
    QVERIFY(panel.strip()->isHidden());
    QCOMPARE(w->height(), hiddenHeight);
    panel.toggle()->setChecked(true);
    QCOMPARE(w->height(), 300 + kBand);
}

void TstWaveformPanel::switchIsKeptPerWindow() {
    PanelFixture f;
    {
        auto w = f.window(true);
        WaveformPanel panel(w.get(), &f.factory, f.settings, f.player, f.mediaClock, {});
        QVERIFY(panel.shown());
        panel.toggle()->setChecked(false);
    }
    // Panel and window are destroyed by now, so the value has outlived both. "2" stands for a
    // hidden strip.
    QCOMPARE(f.settings.readIni(QStringLiteral("Waveform"), QStringLiteral("FrmTest")), QStringLiteral("2"));
    auto again = f.window(true);
    WaveformPanel hidden(again.get(), &f.factory, f.settings, f.player, f.mediaClock, {});
    QVERIFY(!hidden.shown());
    QVERIFY(hidden.strip()->isHidden());
    QCOMPARE(again->height(), 300 + WaveformPanel::kSwitchRow);

    auto other = f.window(true);
    // Renamed before the panel is built, so that the panel finds no value stored under this name
    // and falls back to showing the strip.
    other->setObjectName(QStringLiteral("FrmOther"));
    WaveformPanel shown(other.get(), &f.factory, f.settings, f.player, f.mediaClock, {});
    QVERIFY(shown.shown());
}

void TstWaveformPanel::nothingWithoutFactory() {
    PanelFixture f;
    auto w = f.window(true);
    WaveformPanel panel(w.get(), nullptr, f.settings, f.player, f.mediaClock, {});
    QCOMPARE(panel.strip(), nullptr);
    QCOMPARE(w->findChild<QCheckBox*>(QStringLiteral("ChkWave")), nullptr);
    QCOMPARE(w->size(), QSize(400, 300));
    panel.open(QStringLiteral("/songs/a.mp3"));  // harmless
    QVERIFY(f.factory.opened().isEmpty());
}

void TstWaveformPanel::opensTheSong() {
    PanelFixture f;
    auto w = f.window(true);
    WaveformPanel panel(w.get(), &f.factory, f.settings, f.player, f.mediaClock, {});
    // The decoder is loaded ahead, while the window is being built; the song opens later.
    QCOMPARE(f.factory.prepared(), 1);
    QVERIFY(f.factory.opened().isEmpty());
    panel.open(QStringLiteral("/songs/a.mp3"));
    QCOMPARE(f.factory.opened(), QStringList{"/songs/a.mp3"});
    QCOMPARE(panel.strip()->mediaLength(), 60.0);
}

void TstWaveformPanel::pictureShowsASong_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("shown");
    // The test creates no file under these names, so the suffix has to decide, in capital or small
    // letters.
    QTest::newRow("MP3") << "歌.mp3" << true;
    QTest::newRow("FLAC") << "song.flac" << true;
    QTest::newRow("WAV, capital letters") << "SONG.WAV" << true;
    QTest::newRow("MP4 video") << "film.mp4" << false;
    QTest::newRow("Matroska video") << "film.mkv" << false;
}

// The player's picture area is black and empty for a song: it shows the song's waveform, whole,
// with the playhead, from the same peaks as the strip (one decoding).
void TstWaveformPanel::pictureShowsASong() {
    QFETCH(QString, file);
    QFETCH(bool, shown);
    PanelFixture f;
    auto w = f.window(false);
    FakeMediaPlayer visible(MediaPlayer::Mode::Visible, w.get());
    visible.widget()->setGeometry(10, 10, 200, 150);
    auto* picture = new QWidget(visible.widget());
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(0, 0, 200, 120);
    // The fixture's mediaClock follows f.player, so the visible player needs a clock of its own.
    MediaClock clock(visible, f.clock);
    auto source = std::make_unique<FakePeaksSource>(60);
    source->loud(30, 31);
    f.factory.willOpen(std::move(source));
    WaveformPanel panel(w.get(), &f.factory, f.settings, visible, clock, {});
    // isVisible() is true only when the ancestors are shown too, so without this the song rows
    // could not pass.
    w->show();
    WaveformStrip* wave = panel.pictureWave();
    QVERIFY(wave);
    QCOMPARE(wave->parentWidget(), picture);
    QVERIFY(!wave->isVisible());
    panel.open(f.dir.filePath(file));
    // One opening serves strip and picture together. A film is opened as well; only the wave over
    // its picture stays hidden.
    QCOMPARE(f.factory.opened().size(), 1);
    QCOMPARE(wave->isVisible(), shown);
    QCOMPARE(wave->geometry(), QRect(0, 0, 200, 120));
    picture->resize(300, 100);
    QCOMPARE(wave->geometry(), QRect(0, 0, 300, 100));
    // The whole minute across: 30 s in the middle, loud from the shared peaks.
    QCOMPARE(wave->xForTime(30), 150.0);
    int low = 0, high = 0;
    QVERIFY(wave->peaks().extent(30.2, 30.4, &low, &high));
    // loud() was given no level above, so 120 is the fake's default.
    QCOMPARE(high, 120);
    QCOMPARE(wave->mediaLength(), 60.0);
}

QTEST_MAIN(TstWaveformPanel)
#include "tst_waveformpanel.moc"
