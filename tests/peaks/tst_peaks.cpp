#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "generatedmedia.h"
#include "peaks/ffmpegpeakssource.h"
#include "peaks/peakscache.h"
#include "support/testsupport.h"

using Status = PeaksProgress::Status;

namespace {

// 440 Hz at 0.8 between 1.00 s and 1.50 s, silence elsewhere, 3 s in all.
// Stereo from the start: ffmpeg's own mono-to-stereo would lower it by 3 dB.
const QString kBurst = QStringLiteral(
    "aevalsrc=exprs='0.8*sin(2*PI*440*t)*between(t,1,1.5)|0.8*sin(2*PI*440*t)*between(t,1,1.5)':s=44100:d=3");

std::vector<Peak> readAll(const PeaksSource& source) {
    std::vector<Peak> peaks(size_t(source.progress().count));
    peaks.resize(size_t(source.read(0, qint64(peaks.size()), peaks.data())));
    return peaks;
}

int level(const Peak& p) {
    return std::max(std::abs(int(p.low)), std::abs(int(p.high)));
}

}  // namespace

class TstPeaks : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void burstOnly_data();
    void burstOnly();
    void noAudio();
    void unreadable();
    void cacheIsUsedAndRenewed();
    void damagedCacheEntryIsDecodedAgain();
    void failedCacheWriteLosesNothing();
    void noNoticeAfterDestruction();

  private:
    std::unique_ptr<FfmpegPeaksSource> open(const QString& path, std::atomic<int>* notices = nullptr);
    QString cacheFolder() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString media(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

void TstPeaks::initTestCase() {
    QVERIFY(m_dir.isValid());
    QString error;
    const QString picture = QStringLiteral("testsrc=size=160x120:rate=25:duration=3");
    QVERIFY2(runFfmpeg({"-f", "lavfi", "-i", kBurst, media("burst.wav")}, &error), qPrintable(error));
    QVERIFY2(runFfmpeg({"-i", media("burst.wav"), "-c:a", "flac", media("burst.flac")}, &error),
             qPrintable(error));
    QVERIFY2(runFfmpeg({"-f", "lavfi", "-i", picture, "-i", media("burst.wav"), "-c:v", "mpeg4", "-c:a",
                        "aac", "-shortest", media("burst.mp4")},
                       &error),
             qPrintable(error));
    QVERIFY2(runFfmpeg({"-f", "lavfi", "-i", picture, "-c:v", "mpeg4", media("silent.mp4")}, &error),
             qPrintable(error));
    TestSupport::writeBytes(media("notes.mp3"), "[00:01.00]a lyric, not a song\r\n");
    TestSupport::writeBytes(media("broken.mp3"), "abc");
}

std::unique_ptr<FfmpegPeaksSource> TstPeaks::open(const QString& path, std::atomic<int>* notices) {
    auto source = std::make_unique<FfmpegPeaksSource>(path, cacheFolder(), [notices] {
        if (notices) ++*notices;
    });
    const QDeadlineTimer deadline(30000);
    while (!source->progress().finished() && !deadline.hasExpired())
        QThread::msleep(5);
    return source;
}

// The tone must show from 1.00 s to 1.50 s and nowhere else. PCM and FLAC are exact to the
// sample, so to a peak (5 ms); AAC in a video smears the edges over a frame of its own.
void TstPeaks::burstOnly_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("slack");       // peaks either side of each edge left unjudged
    QTest::addColumn<int>("countSlack");  // AAC ends on a whole frame of its own
    QTest::newRow("wav") << "burst.wav" << 0 << 0;
    QTest::newRow("flac") << "burst.flac" << 0 << 0;
    QTest::newRow("video with aac") << "burst.mp4" << 12 << 5;
}

void TstPeaks::burstOnly() {
    QFETCH(QString, file);
    QFETCH(int, slack);
    QFETCH(int, countSlack);
    auto source = open(m_dir.filePath(file));
    const PeaksProgress p = source->progress();
    QCOMPARE(p.status, Status::Done);
    QVERIFY(!p.fromCache);
    QVERIFY2(std::abs(p.count - 600) <= countSlack, qPrintable(QString::number(p.count)));
    QVERIFY(std::abs(p.duration - 3.0) < 0.05);
    const std::vector<Peak> peaks = readAll(*source);
    for (qint64 i = 0; i < qint64(peaks.size()); ++i) {
        const bool inside = i >= 200 + slack && i < 300 - slack;
        const bool outside = i < 200 - slack || i >= 300 + slack;
        if (inside)
            QVERIFY2(level(peaks[size_t(i)]) >= 95, qPrintable(QStringLiteral("quiet at peak %1").arg(i)));
        if (outside)
            QVERIFY2(level(peaks[size_t(i)]) <= 3, qPrintable(QStringLiteral("loud at peak %1").arg(i)));
    }
    // Mixed to mono, the tone swings both ways.
    QVERIFY(peaks[250].low < -95 && peaks[250].high > 95);
}

void TstPeaks::noAudio() {
    auto source = open(media("silent.mp4"));
    QCOMPARE(source->progress().status, Status::NoAudio);
    QCOMPARE(source->progress().count, 0);
    source.reset();
    // Known as such the next time too.
    QVERIFY(open(media("silent.mp4"))->progress().fromCache);
}

void TstPeaks::unreadable() {
    // A lyric under a song's name is a subtitle stream to FFmpeg: there is no sound in it.
    QCOMPARE(open(media("notes.mp3"))->progress().status, Status::NoAudio);
    for (const QString& path : {media("broken.mp3"), media("missing.wav")}) {
        auto source = open(path);
        const PeaksProgress p = source->progress();
        QCOMPARE(p.status, Status::Failed);
        QCOMPARE(p.count, 0);
        QVERIFY(!p.error.isEmpty());
    }
    QVERIFY(!QFile::exists(PeaksCache(cacheFolder()).entryPath(media("broken.mp3"))));
}

void TstPeaks::cacheIsUsedAndRenewed() {
    const QString song = media("renewed.wav");
    QVERIFY(QFile::copy(media("burst.wav"), song));
    std::atomic<int> notices = 0;
    const std::vector<Peak> first = readAll(*open(song, &notices));
    QVERIFY(notices > 0);
    QVERIFY(QFile::exists(PeaksCache(cacheFolder()).entryPath(song)));

    notices = 0;
    auto cached = open(song, &notices);
    QVERIFY(cached->progress().fromCache);
    QCOMPARE(cached->progress().status, Status::Done);
    QCOMPARE(notices, 0);
    const std::vector<Peak> again = readAll(*cached);
    QCOMPARE(again.size(), first.size());
    QVERIFY(std::equal(again.begin(), again.end(), first.begin(),
                       [](Peak a, Peak b) { return a.low == b.low && a.high == b.high; }));

    // Touched (same bytes, new time): decoded again.
    QFile touched(song);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(!open(song)->progress().fromCache);
    QVERIFY(open(song)->progress().fromCache);

    // Another song under the same name: decoded again, and the entry now holds the new one.
    QString error;
    QVERIFY(QFile::remove(song));
    QVERIFY2(runFfmpeg({"-f", "lavfi", "-i", "anullsrc=r=22050:cl=mono", "-t", "2", song}, &error),
             qPrintable(error));
    QCOMPARE(open(song)->progress().count, 400);
    auto reread = open(song);
    QVERIFY(reread->progress().fromCache);
    const std::vector<Peak> silence = readAll(*reread);
    QCOMPARE(silence.size(), size_t(400));
    QVERIFY(std::all_of(silence.begin(), silence.end(), [](Peak p) { return level(p) == 0; }));
}

void TstPeaks::damagedCacheEntryIsDecodedAgain() {
    const QString song = media("damaged.wav");
    QVERIFY(QFile::copy(media("burst.wav"), song));
    open(song);
    const QString entry = PeaksCache(cacheFolder()).entryPath(song);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() - 7));  // a torn write
    file.close();
    auto source = open(song);
    QVERIFY(!source->progress().fromCache);
    QCOMPARE(source->progress().status, Status::Done);
    QCOMPARE(source->progress().count, 600);
    source.reset();                             // the worker writes the entry after its last notice
    QVERIFY(open(song)->progress().fromCache);  // and the entry was written whole again
}

// The cache folder cannot be made (a file stands where a folder should be): the peaks are all
// there anyway, and the next opening decodes again.
void TstPeaks::failedCacheWriteLosesNothing() {
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    TestSupport::writeBytes(blocker, "not a folder");
    const QString folder = blocker + QStringLiteral("/cache");
    for (int round = 0; round < 2; ++round) {
        FfmpegPeaksSource source(media("burst.wav"), folder, [] {});
        const QDeadlineTimer deadline(30000);
        while (!source.progress().finished() && !deadline.hasExpired())
            QThread::msleep(5);
        QCOMPARE(source.progress().status, Status::Done);
        QVERIFY(!source.progress().fromCache);
        QCOMPARE(source.progress().count, 600);
        QVERIFY(level(readAll(source)[250]) >= 95);
    }
    QCOMPARE(TestSupport::readBytes(blocker), QByteArray("not a folder"));
}

// Closing a window while its song is still being read: the worker stops and says nothing more.
void TstPeaks::noNoticeAfterDestruction() {
    const QString song = media("long.mp3");
    QString error;
    QVERIFY2(runFfmpeg({"-f", "lavfi", "-i", "sine=f=220:r=22050", "-t", "300", "-b:a", "32k", song}, &error),
             qPrintable(error));
    auto notices = std::make_shared<std::atomic<int>>(0);
    bool finishedEarly = true;
    {
        FfmpegPeaksSource source(song, cacheFolder(), [notices] { ++*notices; });
        QThread::msleep(10);
        finishedEarly = source.progress().finished();
    }
    const int atDestruction = *notices;
    QThread::msleep(100);
    QCOMPARE(int(*notices), atDestruction);
    // Half a song is never taken for the whole one.
    if (!finishedEarly) QVERIFY(!QFile::exists(PeaksCache(cacheFolder()).entryPath(song)));
}

QTEST_GUILESS_MAIN(TstPeaks)
#include "tst_peaks.moc"
