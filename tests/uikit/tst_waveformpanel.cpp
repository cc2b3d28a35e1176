#include <QCheckBox>
#include <QTemporaryDir>
#include <QtTest>

#include "common/settingsstore.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/fakepeaks.h"
#include "uikit/timing/waveformpanel.h"
#include "uikit/timing/waveformstrip.h"

namespace {

constexpr int kBand = WaveformPanel::kSwitchRow + WaveformStrip::kHeight + 8;

struct PanelFixture {
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("user.ini"))};
    FakePeaksFactory factory;
    FakeMediaPlayer player;

    std::unique_ptr<QWidget> window(bool fixed) {
        auto w = std::make_unique<QWidget>();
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
    WaveformPanel panel(w.get(), &f.factory, f.settings, &f.player, {});
    QCOMPARE(w->height(), 300 + kBand);
    QCOMPARE(control->geometry(), QRect(10, 250, 100, 40));
    QVERIFY(panel.strip()->geometry().top() >= 300);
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
        WaveformPanel panel(w.get(), &f.factory, f.settings, &f.player, {});
        QVERIFY(panel.shown());
        panel.toggle()->setChecked(false);
    }
    QCOMPARE(f.settings.readIni(QStringLiteral("Waveform"), QStringLiteral("FrmTest")), QStringLiteral("2"));
    auto again = f.window(true);
    WaveformPanel hidden(again.get(), &f.factory, f.settings, &f.player, {});
    QVERIFY(!hidden.shown());
    QVERIFY(hidden.strip()->isHidden());
    QCOMPARE(again->height(), 300 + WaveformPanel::kSwitchRow);

    auto other = f.window(true);
    other->setObjectName(QStringLiteral("FrmOther"));
    WaveformPanel shown(other.get(), &f.factory, f.settings, &f.player, {});
    QVERIFY(shown.shown());
}

void TstWaveformPanel::nothingWithoutFactory() {
    PanelFixture f;
    auto w = f.window(true);
    WaveformPanel panel(w.get(), nullptr, f.settings, &f.player, {});
    QCOMPARE(panel.strip(), nullptr);
    QCOMPARE(w->findChild<QCheckBox*>(QStringLiteral("ChkWave")), nullptr);
    QCOMPARE(w->size(), QSize(400, 300));
    panel.open(QStringLiteral("/songs/a.mp3"));  // harmless
    QVERIFY(f.factory.opened().isEmpty());
}

void TstWaveformPanel::opensTheSong() {
    PanelFixture f;
    auto w = f.window(true);
    WaveformPanel panel(w.get(), &f.factory, f.settings, &f.player, {});
    panel.open(QStringLiteral("/songs/a.mp3"));
    QCOMPARE(f.factory.opened(), QStringList{"/songs/a.mp3"});
    QCOMPARE(panel.strip()->mediaLength(), 60.0);
}

QTEST_MAIN(TstWaveformPanel)
#include "tst_waveformpanel.moc"
