// The real mpv player, hidden (sound only), on generated songs, with mpv's null audio output.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include <mpv/client.h>

#include "app/services/mpvfactory.h"
#include "generatedmedia.h"
#include "media/mpvmediaplayer.h"
#include "uikit/services/clock.h"
#include "uikit/services/mediaclock.h"

namespace {

// Waits until the player reports a position beyond `after`; false after one second.
bool advancesPast(const MediaPlayer& player, double after) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) {
        if (player.currentPosition() > after) return true;
        QTest::qWait(10);
    }
    return false;
}

// mpv's own reading, past the wrapper: what a seek really did.
double mpvOwnPosition(const MpvMediaPlayer& player) {
    double position = -1;
    mpv_get_property(player.handle(), "time-pos", MPV_FORMAT_DOUBLE, &position);
    return position;
}

// Waits until mpv itself reads within [low, high]; false after one second.
bool mpvComesWithin(const MpvMediaPlayer& player, double low, double high) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) {
        const double own = mpvOwnPosition(player);
        if (own >= low && own <= high) return true;
        QTest::qWait(5);
    }
    return false;
}

}  // namespace

class TestMediaPlayer : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void startsWithTheDefaultSettings();
    void playsAtWallSpeed_data();
    void playsAtWallSpeed();
    void everyPollGivesANewPosition();
    void reportsEveryMoveOfThePosition();
    void clockFollowsThePlayer_data();
    void clockFollowsThePlayer();
    void seekReadsBackTheTarget_data();
    void seekReadsBackTheTarget();
    void unperformedSeekReadsWhereMpvIs_data();
    void unperformedSeekReadsWhereMpvIs();
    void seeksAreClampedToTheMedia_data();
    void seeksAreClampedToTheMedia();
    void ratesChangeTheSpeed_data();
    void ratesChangeTheSpeed();
    void stopReadsZeroAndANegativeSeekIsTheStart();
    void endOfMediaReadsZero();
    void openDoesNotWait_data();
    void openDoesNotWait();
    void openReportsWhatItCannotPlay_data();
    void openReportsWhatItCannotPlay();
    void refusesWhatItCannotPlay_data();
    void refusesWhatItCannotPlay();
    void playsMidi();
    void showsOnlyTheSubtitleItIsGiven();
    void soundIntoNothingIsSilent();

  private:
    std::unique_ptr<MpvMediaPlayer> newPlayer() {
        MpvOptions options;
        options.audioOutput = QStringLiteral("null");
        return std::make_unique<MpvMediaPlayer>(MediaPlayer::Mode::Hidden, nullptr, options);
    }
    QString media(const QString& name) const { return m_media.path(name.toLatin1().constData()); }

    GeneratedMedia m_media;
};

void TestMediaPlayer::initTestCase() {
    QString error;
    if (!m_media.make(&error)) QFAIL(qPrintable(error));
}

// Through the factory, as the program creates players: the player library is loaded on demand
// and its signals reach the program.
void TestMediaPlayer::startsWithTheDefaultSettings() {
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    MpvMediaPlayerFactory factory(options);
    std::unique_ptr<MediaPlayer> player = factory.create(MediaPlayer::Mode::Hidden, nullptr);
    QCOMPARE(player->rate(), 1.0);
    QCOMPARE(player->volume(), 50);
    QCOMPARE(player->widget(), nullptr);
    QCOMPARE(player->state(), MediaPlayer::State::Stopped);

    // Auto-start: assigning the file starts it.
    QSignalSpy changes(player.get(), &MediaPlayer::stateChanged);
    QVERIFY2(player->setUrl(m_media.wav()), qPrintable(player->errorString()));
    QCOMPARE(player->url(), m_media.wav());
    QCOMPARE(player->state(), MediaPlayer::State::Playing);
    QCOMPARE(changes.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPosition() > 0, 1000);
    QVERIFY(std::abs(player->duration() - GeneratedMedia::kToneSeconds) < 0.1);
}

void TestMediaPlayer::playsAtWallSpeed_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("wav") << QStringLiteral("tone.wav");
    QTest::newRow("mp3") << QStringLiteral("tone.mp3");
}

void TestMediaPlayer::playsAtWallSpeed() {
    QFETCH(QString, file);
    auto player = newPlayer();
    QVERIFY2(player->setUrl(media(file)), qPrintable(player->errorString()));
    QVERIFY(advancesPast(*player, 0.2));

    QElapsedTimer wall;
    const double from = player->currentPosition();
    wall.start();
    QTest::qWait(3000);
    const double played = player->currentPosition() - from;
    const double elapsed = wall.elapsed() / 1000.0;
    QVERIFY2(std::abs(played - elapsed) <= 0.15,
             qPrintable(QStringLiteral("played %1 s in %2 s").arg(played).arg(elapsed)));
}

void TestMediaPlayer::everyPollGivesANewPosition() {
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.mp3()));
    QVERIFY(advancesPast(*player, 0.2));
    double previous = player->currentPosition();
    for (int tick = 0; tick < 20; ++tick) {
        QTest::qWait(50);
        const double now = player->currentPosition();
        QVERIFY2(now > previous,
                 qPrintable(QStringLiteral("tick %1: %2 after %3").arg(tick).arg(now).arg(previous)));
        previous = now;
    }
}

// Each move of mpv's position comes as a report with the instant it was true; none come while
// paused or before a seek has restarted playback.
void TestMediaPlayer::reportsEveryMoveOfThePosition() {
    auto player = newPlayer();
    QList<std::pair<double, double>> reports;
    connect(player.get(), &MediaPlayer::positionReported, this, [&](double seconds, double at) {
        reports.append({seconds, at});
    });
    QVERIFY(player->setUrl(m_media.wav()));
    QVERIFY(advancesPast(*player, 0.2));
    reports.clear();
    QTest::qWait(500);
    QVERIFY2(reports.size() >= 5, qPrintable(QString::number(reports.size())));
    for (qsizetype i = 1; i < reports.size(); ++i) {
        QVERIFY(reports[i].first > reports[i - 1].first);
        QVERIFY(reports[i].second > reports[i - 1].second);
        // A report tells where the media was when it came, not some moment long before.
        QVERIFY(reports[i].second <= steadySeconds());
    }
    QVERIFY(player->pause());
    QTest::qWait(100);
    reports.clear();
    QTest::qWait(300);
    QCOMPARE(reports.size(), 0);

    // After a seek back the first report is at the target, never the old place.
    QVERIFY(player->play());
    QVERIFY(advancesPast(*player, 1.0));
    reports.clear();
    player->setCurrentPosition(0.5);
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 1000);
    QVERIFY2(reports.first().first >= 0.5 && reports.first().first < 0.7,
             qPrintable(QString::number(reports.first().first)));
}

void TestMediaPlayer::clockFollowsThePlayer_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// The media clock over the real player agrees with mpv's own position: read at the instant of
// each report, it is within a few milliseconds of what mpv reported for that instant.
void TestMediaPlayer::clockFollowsThePlayer() {
    QFETCH(double, rate);
    auto player = newPlayer();
    SystemClock clock;
    MediaClock media(*player, clock);
    QList<double> errors;
    connect(player.get(), &MediaPlayer::positionReported, this, [&](double seconds, double at) {
        // Asked before the clock takes this report in: its extrapolation from the last one.
        if (media.running()) errors.append(media.mediaTimeAt(at) - seconds);
    });
    QVERIFY(player->setUrl(m_media.wav()));
    player->setRate(rate);
    QVERIFY(advancesPast(*player, 0.5));
    QVERIFY(media.running());
    errors.clear();
    QTest::qWait(1500);
    QVERIFY(errors.size() >= 10);
    std::sort(errors.begin(), errors.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    const double median = std::abs(errors[errors.size() / 2]);
    QVERIFY2(median <= 0.015 * rate, qPrintable(QStringLiteral("median error %1 s").arg(median)));
    // Paused, the clock stands still.
    QVERIFY(player->pause());
    const double held = media.now();
    QTest::qWait(200);
    QCOMPARE(media.now(), held);
}

void TestMediaPlayer::seekReadsBackTheTarget_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("from");  // played up to here before the seek
    QTest::addColumn<double>("target");
    QTest::addColumn<bool>("paused");
    QTest::newRow("wav forward, playing") << QStringLiteral("tone.wav") << 0.3 << 12.34 << false;
    QTest::newRow("mp3 forward, playing") << QStringLiteral("tone.mp3") << 0.3 << 15.5 << false;
    QTest::newRow("mp4 back, playing") << QStringLiteral("counter.mp4") << 3.0 << 0.3 << false;
    QTest::newRow("wav back, playing") << QStringLiteral("tone.wav") << 3.5 << 1.0 << false;
    QTest::newRow("wav, paused") << QStringLiteral("tone.wav") << 0.3 << 7.77 << true;
    QTest::newRow("mp3, paused") << QStringLiteral("tone.mp3") << 0.3 << 9.01 << true;
    QTest::newRow("mp4, paused") << QStringLiteral("counter.mp4") << 0.3 << 5.0 << true;
    QTest::newRow("mp3 back, paused") << QStringLiteral("tone.mp3") << 3.0 << 0.8 << true;
}

void TestMediaPlayer::seekReadsBackTheTarget() {
    QFETCH(QString, file);
    QFETCH(double, from);
    QFETCH(double, target);
    QFETCH(bool, paused);
    auto player = newPlayer();
    QVERIFY(player->setUrl(media(file)));
    QVERIFY(advancesPast(*player, 0.3));
    QTRY_VERIFY_WITH_TIMEOUT(mpvOwnPosition(*player) > from, int(from * 1000) + 2000);
    if (paused) {
        QVERIFY(player->pause());
        QCOMPARE(player->state(), MediaPlayer::State::Paused);
    }

    QElapsedTimer sinceSeek;
    sinceSeek.start();
    player->setCurrentPosition(target);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(player->currentPosition() - target) <= 0.05, 1000);

    if (paused) {
        // mpv itself settles a little before the target while paused (about 0.19 s for audio); the
        // reading must not, but only where mpv really went.
        QVERIFY2(
            mpvComesWithin(*player, target - 0.3, target + 0.01),
            qPrintable(
                QStringLiteral("mpv at %1 after seeking to %2").arg(mpvOwnPosition(*player)).arg(target)));
        QTest::qWait(300);
        QVERIFY(std::abs(player->currentPosition() - target) <= 0.05);
        QVERIFY(player->play());
        sinceSeek.restart();
    }
    // Playback goes on from the target, not from where it was before: by mpv's own reading.
    QVERIFY2(
        mpvComesWithin(*player, target + 0.2, target + 1.0),
        qPrintable(QStringLiteral("mpv at %1 after seeking to %2").arg(mpvOwnPosition(*player)).arg(target)));
    const double own = mpvOwnPosition(*player);
    QVERIFY2(own <= target + sinceSeek.elapsed() / 1000.0 + 0.05,
             qPrintable(QStringLiteral("mpv at %1 after seeking to %2").arg(own).arg(target)));
    // Once mpv plays on, the player's reading is mpv's, within one of its steps.
    const double position = player->currentPosition();
    QVERIFY2(position >= own && position <= mpvOwnPosition(*player) + 0.001,
             qPrintable(QStringLiteral("%1 read, mpv at %2").arg(position).arg(own)));
}

// A seek mpv takes but never carries out (here: nothing is loaded any more, as mpv was stopped
// behind the player's back) reads back as mpv's own position once the grace for taking it up is
// over, paused as well as playing, never as the target for good.
void TestMediaPlayer::unperformedSeekReadsWhereMpvIs_data() {
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << false;
    QTest::newRow("paused") << true;
}

void TestMediaPlayer::unperformedSeekReadsWhereMpvIs() {
    QFETCH(bool, paused);
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.wav()));
    QVERIFY(advancesPast(*player, 0.3));
    if (paused) QVERIFY(player->pause());
    QVERIFY(mpv_command_string(player->handle(), "stop") >= 0);
    player->setCurrentPosition(5.0);
    QTRY_COMPARE_WITH_TIMEOUT(player->currentPosition(), 0.0, 3000);
    QTest::qWait(200);
    QCOMPARE(player->currentPosition(), 0.0);
}

void TestMediaPlayer::seeksAreClampedToTheMedia_data() {
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("ended");
    // mpv alone would play a negative seek from 5 s before the end.
    QTest::newRow("before the start") << -5.0 << 0.0 << false;
    QTest::newRow("past the end") << 99.0 << 0.0 << true;
}

void TestMediaPlayer::seeksAreClampedToTheMedia() {
    QFETCH(double, target);
    QFETCH(double, expected);
    QFETCH(bool, ended);
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.wav()));
    QVERIFY(advancesPast(*player, 0.3));
    player->setCurrentPosition(target);
    if (ended) {
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), MediaPlayer::State::Stopped, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(player->currentPosition(), 0.0, 1000);
    } else {
        QVERIFY(advancesPast(*player, expected + 0.2));
        QVERIFY2(player->currentPosition() < expected + 1.0,
                 qPrintable(QString::number(player->currentPosition())));
    }
}

void TestMediaPlayer::ratesChangeTheSpeed_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("half") << 0.5;
    QTest::newRow("double") << 2.0;
}

void TestMediaPlayer::ratesChangeTheSpeed() {
    QFETCH(double, rate);
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.wav()));
    QVERIFY(advancesPast(*player, 0.2));
    player->setRate(rate);
    QCOMPARE(player->rate(), rate);
    QTest::qWait(300);  // let the new speed reach the output

    QElapsedTimer wall;
    const double from = player->currentPosition();
    wall.start();
    QTest::qWait(2000);
    const double measured = (player->currentPosition() - from) / (wall.elapsed() / 1000.0);
    QVERIFY2(std::abs(measured - rate) <= rate * 0.08,
             qPrintable(QStringLiteral("advanced at %1").arg(measured)));
}

void TestMediaPlayer::stopReadsZeroAndANegativeSeekIsTheStart() {
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.mp3()));
    QVERIFY(advancesPast(*player, 0.5));
    player->stop();
    QCOMPARE(player->state(), MediaPlayer::State::Stopped);
    QTRY_COMPARE_WITH_TIMEOUT(player->currentPosition(), 0.0, 1000);
    QTest::qWait(200);
    QCOMPARE(player->currentPosition(), 0.0);

    // A position below 0 is the start (mpv itself would count it back from the end).
    player->setCurrentPosition(-1);
    QTest::qWait(200);
    QCOMPARE(player->currentPosition(), 0.0);
    QVERIFY(player->play());
    QVERIFY(advancesPast(*player, 0.1));
    QVERIFY(player->currentPosition() < 1.0);
}

void TestMediaPlayer::endOfMediaReadsZero() {
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.wav()));
    QVERIFY(advancesPast(*player, 0.2));
    QSignalSpy changes(player.get(), &MediaPlayer::stateChanged);
    player->setCurrentPosition(player->duration() - 0.4);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), MediaPlayer::State::Stopped, 1000);
    QVERIFY(changes.count() >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(player->currentPosition(), 0.0, 1000);
    QTest::qWait(200);
    QCOMPARE(player->currentPosition(), 0.0);
    QVERIFY(std::abs(player->duration() - GeneratedMedia::kToneSeconds) < 0.1);

    // Played again, it starts over.
    QVERIFY(player->play());
    QVERIFY(advancesPast(*player, 0.1));
    QVERIFY(player->currentPosition() < 1.0);
}

// open hands the file over and returns; what is asked for meanwhile holds once it is loaded.
void TestMediaPlayer::openDoesNotWait_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<MediaPlayer::State>("state");
    QTest::addColumn<double>("position");
    QTest::newRow("nothing: plays from the start") << QString() << MediaPlayer::State::Playing << 0.0;
    QTest::newRow("seek then pause") << QStringLiteral("seek pause") << MediaPlayer::State::Paused << 1.5;
    QTest::newRow("pause, seek, play")
        << QStringLiteral("pause seek play") << MediaPlayer::State::Playing << 1.5;
    QTest::newRow("seek then stop: the start")
        << QStringLiteral("seek stop") << MediaPlayer::State::Stopped << 0.0;
}

void TestMediaPlayer::openDoesNotWait() {
    QFETCH(QString, meanwhile);
    QFETCH(MediaPlayer::State, state);
    QFETCH(double, position);
    auto player = newPlayer();
    QSignalSpy loaded(player.get(), &MediaPlayer::mediaLoaded);
    QSignalSpy failed(player.get(), &MediaPlayer::loadFailed);
    player->open(m_media.wav());
    // mpv's events reach us only through the event loop: nothing can be loaded yet.
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(player->url(), m_media.wav());
    QCOMPARE(player->duration(), 0.0);
    QCOMPARE(player->state(), MediaPlayer::State::Stopped);
    for (const QString& call : meanwhile.split(u' ', Qt::SkipEmptyParts)) {
        if (call == QLatin1String("seek")) player->setCurrentPosition(1.5);
        if (call == QLatin1String("pause")) QVERIFY(player->pause());
        if (call == QLatin1String("play")) QVERIFY(player->play());
        if (call == QLatin1String("stop")) player->stop();
    }
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 5000);
    QCOMPARE(failed.count(), 0);
    QVERIFY(std::abs(loaded.first().first().toDouble() - GeneratedMedia::kToneSeconds) < 0.1);
    QCOMPARE(player->state(), state);
    if (state == MediaPlayer::State::Playing) {
        QVERIFY(advancesPast(*player, position + 0.1));
        QVERIFY(player->currentPosition() < position + 1);
    } else {
        QVERIFY(std::abs(player->currentPosition() - position) <= 0.05);
        QVERIFY(mpvComesWithin(*player, position - 0.3, position + 0.05));
    }
}

void TestMediaPlayer::openReportsWhatItCannotPlay_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("text file") << QStringLiteral("notes.txt");
    QTest::newRow("missing file") << QStringLiteral("nowhere.mp3");
    QTest::newRow("text named as MIDI") << QStringLiteral("notes.mid");
}

void TestMediaPlayer::openReportsWhatItCannotPlay() {
    QFETCH(QString, file);
    QFile::copy(m_media.text(), media(QStringLiteral("notes.mid")));
    auto player = newPlayer();
    QVERIFY(player->setUrl(m_media.wav()));
    QSignalSpy loaded(player.get(), &MediaPlayer::mediaLoaded);
    QSignalSpy failed(player.get(), &MediaPlayer::loadFailed);
    player->open(media(file));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
    QCOMPARE(failed.first().first().toString(), player->errorString());
    QVERIFY(!player->errorString().isEmpty());
    QCOMPARE(player->state(), MediaPlayer::State::Stopped);
    QVERIFY(!player->play());
    QCOMPARE(player->duration(), 0.0);
    // One answer per load, also when mpv's events about the old file come late.
    QTest::qWait(300);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(loaded.count(), 0);

    // Still usable afterwards.
    player->open(m_media.mp3());
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 5000);
    QVERIFY(advancesPast(*player, 0.1));
}

void TestMediaPlayer::refusesWhatItCannotPlay_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("text file") << QStringLiteral("notes.txt");
    QTest::newRow("missing file") << QStringLiteral("nowhere.mp3");
    QTest::newRow("text named as MIDI") << QStringLiteral("notes.mid");
}

void TestMediaPlayer::refusesWhatItCannotPlay() {
    QFETCH(QString, file);
    QFile::copy(m_media.text(), media(QStringLiteral("notes.mid")));
    auto player = newPlayer();
    // A song that was playing gives way; the refused file leaves the player stopped.
    QVERIFY(player->setUrl(m_media.wav()));
    QVERIFY(!player->setUrl(media(file)));
    QVERIFY(!player->errorString().isEmpty());
    QCOMPARE(player->url(), media(file));
    QCOMPARE(player->state(), MediaPlayer::State::Stopped);
    QVERIFY(!player->play());
    QVERIFY(!player->pause());
    player->setCurrentPosition(3);
    QCOMPARE(player->currentPosition(), 0.0);
    QCOMPARE(player->duration(), 0.0);

    // Still usable afterwards.
    QVERIFY2(player->setUrl(m_media.mp3()), qPrintable(player->errorString()));
    QVERIFY(player->errorString().isEmpty());
    QVERIFY(advancesPast(*player, 0.1));
}

void TestMediaPlayer::playsMidi() {
    auto player = newPlayer();
    QVERIFY2(player->setUrl(m_media.midi()), qPrintable(player->errorString()));
    QCOMPARE(player->url(), m_media.midi());
    // The last note rings on for its release after the tune ends.
    QVERIFY2(player->duration() >= GeneratedMedia::kTuneSeconds &&
                 player->duration() < GeneratedMedia::kTuneSeconds + 4,
             qPrintable(QString::number(player->duration())));
    QVERIFY(advancesPast(*player, 0.5));
}

namespace {

QString mpvString(const MpvMediaPlayer& player, const char* property) {
    char* value = mpv_get_property_string(player.handle(), property);
    const QString text = value ? QString::fromUtf8(value) : QString();
    mpv_free(value);
    return text;
}

int subtitleTracks(const MpvMediaPlayer& player) {
    int count = 0;
    const int tracks = mpvString(player, "track-list/count").toInt();
    for (int i = 0; i < tracks; ++i)
        if (mpvString(player, QStringLiteral("track-list/%1/type").arg(i).toUtf8().constData()) == u"sub")
            ++count;
    return count;
}

}  // namespace

// A video with a subtitle file of the same name beside it (the one the user is not working on):
// mpv shows neither that nor anything else until a window hands over its own lines, and then
// shows those, updated at each call, across a new load, and gone when the list is empty.
void TestMediaPlayer::showsOnlyTheSubtitleItIsGiven() {
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("测试 视频.mp4"));
    QVERIFY(QFile::copy(m_media.mp4(), video));
    QFile sibling(dir.filePath(QStringLiteral("测试 视频.srt")));
    QVERIFY(sibling.open(QIODevice::WriteOnly));
    sibling.write("1\n00:00:00,000 --> 00:01:00,000\n\xE6\x97\x81\xE8\xBE\xB9\n\n");  // 旁边
    sibling.close();

    auto player = newPlayer();
    QVERIFY2(player->setUrl(video), qPrintable(player->errorString()));
    QVERIFY(advancesPast(*player, 0.3));
    QCOMPARE(subtitleTracks(*player), 0);
    QCOMPARE(mpvString(*player, "sub-text"), QString());

    player->showSubtitle({{0, 1.0, QStringLiteral("第一行")}, {1.0, 60, QStringLiteral("正在调校\n第二行")}});
    QCOMPARE(subtitleTracks(*player), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mpvString(*player, "sub-text"), QStringLiteral("正在调校\n第二行"), 3000);
    // An edit: the same line with new text, shown while paused as well.
    QVERIFY(player->pause());
    player->showSubtitle({{0, 60, QStringLiteral("改过的")}});
    QCOMPARE(subtitleTracks(*player), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mpvString(*player, "sub-text"), QStringLiteral("改过的"), 3000);

    QVERIFY(player->setUrl(video));
    QCOMPARE(subtitleTracks(*player), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mpvString(*player, "sub-text"), QStringLiteral("改过的"), 3000);

    player->showSubtitle({});
    QCOMPARE(subtitleTracks(*player), 0);
    QCOMPARE(mpvString(*player, "sub-text"), QString());
}

// The null output is where mpv's sound goes when no device opens (and where the tests send it).
void TestMediaPlayer::soundIntoNothingIsSilent() {
    auto player = newPlayer();
    QVERIFY(!player->isSilent());  // nothing loaded: nothing known
    QVERIFY(player->setUrl(m_media.wav()));
    QTRY_VERIFY_WITH_TIMEOUT(player->isSilent(), 3000);
}

QTEST_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"
