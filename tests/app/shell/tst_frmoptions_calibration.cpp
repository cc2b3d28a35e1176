#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "app/backgroundmusic.h"
#include "app/frmoptions.h"
#include "support/ui/windowfixture.h"
#include "uikit/services/refusingmediaplayer.h"

// The key-latency calibration of the options window, over the fake player, clock and keys: the
// fake player "plays" the click track and reports its position as the real one does, the test
// presses keys at chosen instants, and the window reads the taps against the beats.
namespace {

enum class TapKey { F9, Space };

template <typename Factory = FakeMediaPlayerFactory>
struct OptionsFixture : WindowFixtureOf<Factory> {
    using WindowFixtureOf<Factory>::services;
    using WindowFixtureOf<Factory>::media;
    BackgroundMusic music{media};
    QPointer<FrmOptions> window;

    OptionsFixture() { reopen(); }
    ~OptionsFixture() { delete window.data(); }
    void reopen() {
        delete window.data();
        window = new FrmOptions(services, music);
        window->show();
    }
    QPushButton* cmd(const char* name) const { return child<QPushButton>(*window, name); }
    QString latencyText() const { return child<QLabel>(*window, "LblLatency")->text(); }
};

// The click track's beats: 1 s, then every 0.6 s, 16 of them.
double beat(int i) {
    return 1.0 + 0.6 * i;
}

// Plays the whole track after 开始校准: the song starts 150 ms after the click, the player reports
// its position every 40 ms, and a key goes down offsets[i] ms after beat i is heard (NaN: no
// tap). Returns when the window has read the taps.
void playAlong(OptionsFixture<>& f, TapKey key, const QList<double>& offsetsMs) {
    f.cmd("CmdCalibrate")->click();
    FakeMediaPlayer* player = f.media.last();
    QVERIFY(player);
    const double startAt = f.clock.now() + 0.150;  // the instant the track's time 0 is heard
    QList<double> pressAt;
    for (qsizetype i = 0; i < offsetsMs.size(); ++i)
        if (!std::isnan(offsetsMs[i])) pressAt << startAt + beat(int(i)) + offsetsMs[i] / 1000;
    // Whole milliseconds in the fake clock, as window-system time stamps are.
    const auto ms = [](double seconds) { return qint64(std::llround(seconds * 1000)); };
    for (int step = 1; step <= 1300 && f.cmd("CmdCalibrate")->text() != QStringLiteral("开始校准"); ++step) {
        f.clock.advance(0.010);
        const double now = f.clock.now();
        if (step % 4 == 0 && now > startAt) player->report(now - startAt, now);
        while (!pressAt.isEmpty() && ms(pressAt.first()) <= ms(now)) {
            const double at = pressAt.takeFirst();
            if (key == TapKey::F9) {
                f.keys.tap(KeyState::Key::F9, at);
                continue;
            }
            // Space on the focused 停止校准 button: a tap, never a click of the button.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            down.setTimestamp(quint64(ms(at)));
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            up.setTimestamp(quint64(ms(at) + 80));
            QApplication::sendEvent(f.cmd("CmdCalibrate"), &down);
            QApplication::sendEvent(f.cmd("CmdCalibrate"), &up);
        }
        if (step % 5 == 0) f.window->timerCalibrationTick();
    }
    QCOMPARE(f.cmd("CmdCalibrate")->text(), QStringLiteral("开始校准"));
}

QList<double> steady(double ms, int beats = 16) {
    return QList<double>(beats, ms);
}

}  // namespace

class TstFrmOptionsCalibration : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readsTheTaps_data();
    void readsTheTaps();
    void playsTheGeneratedTrack();
    void resetAndCancel();
    void closingStopsTheRun();
    void refusedTrack();
    void noSoundDeviceSaysSo();
};

void TstFrmOptionsCalibration::readsTheTaps_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<double>>("offsetsMs");
    QTest::addColumn<QString>("stored");  // Timing/KeyLatency before
    QTest::addColumn<int>("latency");     // shown and stored by 确定 after
    QTest::addColumn<QString>("note");    // the line under the value
    QTest::addColumn<QString>("warning");

    const QList<double> scattered{90, -90, 90, -90, 90, -90, 90, -90, 90, -90, 90, -90, 90, -90, 90, -90};
    QList<double> fiveTaps = steady(qQNaN());
    for (int i : {2, 5, 8, 11, 14})
        fiveTaps[i] = 20;
    QTest::newRow("F9 a steady 180 ms late")
        << int(TapKey::F9) << steady(180) << "" << 180 << "校准完成：16 次敲击，离散 0 毫秒"
        << "";
    QTest::newRow("Space 35 ms early")
        << int(TapKey::Space) << steady(-35) << "50" << -35 << "校准完成：16 次敲击，离散 0 毫秒"
        << "";
    QTest::newRow("scattered taps refused")
        << int(TapKey::F9) << scattered << "50" << 50 << "校准结果未采用"
        << "敲击太不均匀（离散 93 毫秒，应在 60 毫秒以内），结果未采用。请跟着节拍重新校准。";
    QTest::newRow("too few taps refused")
        << int(TapKey::Space) << fiveTaps << "-20" << -20 << "校准结果未采用"
        << "敲击次数太少（5 次）。请跟着节拍按 F9、空格或回车键，至少敲击 8 次。";
}

void TstFrmOptionsCalibration::readsTheTaps() {
    QFETCH(int, key);
    QFETCH(QList<double>, offsetsMs);
    QFETCH(QString, stored);
    QFETCH(int, latency);
    QFETCH(QString, note);
    QFETCH(QString, warning);
    OptionsFixture<> f;
    if (!stored.isEmpty()) {
        QVERIFY(writeIni(f.settings, SettingsKeys::TimingKeyLatency, stored));
        f.reopen();
    }
    if (!warning.isEmpty()) f.dialogs.answerMessage();
    playAlong(f, TapKey(key), offsetsMs);
    QCOMPARE(f.latencyText(), QStringLiteral("按键延迟补偿：%1毫秒\n").arg(latency) + note);
    QCOMPARE(f.dialogs.messages(), warning.isEmpty() ? QStringList{} : QStringList{warning});
    QVERIFY(f.dialogs.allAnswered());
    QVERIFY(f.cmd("CmdLatencyReset")->isEnabled());
    f.cmd("CmdOK")->click();
    QCOMPARE(readIni(f.settings, SettingsKeys::TimingKeyLatency), QString::number(latency));
}

void TstFrmOptionsCalibration::playsTheGeneratedTrack() {
    OptionsFixture<> f;
    f.cmd("CmdCalibrate")->click();
    QPointer<FakeMediaPlayer> player = f.media.last();
    QVERIFY(player);
    QCOMPARE(player->mode(), MediaPlayer::Mode::Hidden);
    QCOMPARE(player->calls().size(), 1);
    QVERIFY(player->calls().first().startsWith(QStringLiteral("setUrl ")));
    const QString track = player->url();
    QVERIFY(track.endsWith(QStringLiteral(".wav")));
    // 11 s of 16-bit mono at 44.1 kHz: the last beat at 10 s and a second after it.
    QCOMPARE(QFileInfo(track).size(), 44 + 11 * 44100 * 2);
    QCOMPARE(f.cmd("CmdCalibrate")->text(), QStringLiteral("停止校准"));
    QVERIFY(!f.cmd("CmdLatencyReset")->isEnabled());
    QCOMPARE(f.latencyText(), QStringLiteral("请跟着节拍按 F9、空格或回车键\n第 0 / 16 拍，已敲击 0 次"));

    // Heard two beats, tapped once.
    player->report(1.7, f.clock.now());
    f.keys.tap(KeyState::Key::F9);
    f.window->timerCalibrationTick();
    QCOMPARE(f.latencyText(), QStringLiteral("请跟着节拍按 F9、空格或回车键\n第 2 / 16 拍，已敲击 1 次"));

    // 停止校准: nothing measured, nothing asked, the track gone.
    f.cmd("CmdCalibrate")->click();
    QVERIFY(player.isNull());
    QVERIFY(!QFileInfo::exists(track));
    QCOMPARE(f.cmd("CmdCalibrate")->text(), QStringLiteral("开始校准"));
    QCOMPARE(f.latencyText(), QStringLiteral("按键延迟补偿：0毫秒"));
    QVERIFY(f.dialogs.prompts().isEmpty());
    // Space is a key of the window's buttons again.
    QSignalSpy clicked(f.cmd("CmdLatencyReset"), &QPushButton::clicked);
    QTest::keyClick(f.cmd("CmdLatencyReset"), Qt::Key_Space);
    QCOMPARE(clicked.size(), 1);
}

void TstFrmOptionsCalibration::resetAndCancel() {
    OptionsFixture<> f;
    QVERIFY(writeIni(f.settings, SettingsKeys::TimingKeyLatency, QStringLiteral("120")));
    f.reopen();
    QVERIFY(f.latencyText().startsWith(QStringLiteral("按键延迟补偿：120毫秒\n")));
    f.cmd("CmdLatencyReset")->click();
    QCOMPARE(f.latencyText(), QStringLiteral("按键延迟补偿：0毫秒"));
    QCOMPARE(f.window->keyLatencyMs(), 0);
    f.cmd("CmdCancel")->click();
    QCOMPARE(readIni(f.settings, SettingsKeys::TimingKeyLatency), QStringLiteral("120"));
    f.reopen();
    QCOMPARE(f.window->keyLatencyMs(), 120);
    f.cmd("CmdLatencyReset")->click();
    f.cmd("CmdOK")->click();
    QCOMPARE(readIni(f.settings, SettingsKeys::TimingKeyLatency), QStringLiteral("0"));
}

void TstFrmOptionsCalibration::closingStopsTheRun() {
    OptionsFixture<> f;
    f.cmd("CmdCalibrate")->click();
    QPointer<FakeMediaPlayer> player = f.media.last();
    QVERIFY(player);
    f.window->close();
    QVERIFY(player.isNull());
    QVERIFY(f.dialogs.prompts().isEmpty());
}

namespace {
struct RefusingFactory : MediaPlayerFactory {
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget*) override {
        return std::make_unique<RefusingMediaPlayer>(QStringLiteral("播放组件无法载入"));
    }
};
}  // namespace

void TstFrmOptionsCalibration::refusedTrack() {
    OptionsFixture<RefusingFactory> f;
    f.dialogs.answerMessage();
    f.cmd("CmdCalibrate")->click();
    QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("无法播放节拍音轨：播放组件无法载入")});
    QCOMPARE(f.cmd("CmdCalibrate")->text(), QStringLiteral("开始校准"));
    QVERIFY(f.cmd("CmdLatencyReset")->isEnabled());
}

// No sound device: the player plays on into nothing, and the user is told rather than left
// tapping to silence; the latency stays as it was.
void TstFrmOptionsCalibration::noSoundDeviceSaysSo() {
    OptionsFixture<> f;
    f.cmd("CmdCalibrate")->click();
    FakeMediaPlayer* player = f.media.last();
    QVERIFY(player);
    player->setSilent(true);
    f.dialogs.answerMessage();
    f.window->timerCalibrationTick();
    QCOMPARE(
        f.dialogs.messages(),
        QStringList{QStringLiteral(
            "找不到可用的声音设备，听不到节拍，无法校准。\n请接好耳机或音箱、检查系统的声音设置后再试。")});
    QCOMPARE(f.cmd("CmdCalibrate")->text(), QStringLiteral("开始校准"));
    QVERIFY(f.latencyText().startsWith(QStringLiteral("按键延迟补偿：0毫秒\n校准结果未采用")));
}

QTEST_MAIN(TstFrmOptionsCalibration)
#include "tst_frmoptions_calibration.moc"
