#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "cli/convertcli.h"
#include "convert/driver.h"
#include "convert/subtitledocument.h"
#include "support/testsupport.h"

// Whole files re-timed on the way through tonvelle-convert. The true times are worked out here
// from how each file was made, never with the program's own map.

namespace {

using TestSupport::CliRun;

CliRun run(const QStringList& args) {
    return TestSupport::runCli(runConvertCli, args);
}

QString srtClock(qint64 ms) {
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// An SRT file of cues starting at starts (ms), each lasting 2 s.
QByteArray srtOf(const QList<qint64>& starts) {
    QByteArray bytes;
    for (qsizetype k = 0; k < starts.size(); ++k) {
        bytes += QByteArray::number(k + 1) + "\r\n";
        bytes +=
            (srtClock(starts[k]) + QStringLiteral(" --> ") + srtClock(starts[k] + 2000)).toUtf8() + "\r\n";
        bytes += "line " + QByteArray::number(k + 1) + "\r\n\r\n";
    }
    return bytes;
}

// Every start and end of an SRT file, in ms, in file order.
QList<qint64> srtTimes(const QString& path) {
    static const QRegularExpression time(QStringLiteral("(\\d+):(\\d\\d):(\\d\\d),(\\d\\d\\d)"));
    QList<qint64> times;
    const QString text = QString::fromUtf8(TestSupport::readBytes(path));
    for (auto it = time.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        times << ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 +
                  m.captured(3).toLongLong()) *
                         1000 +
                     m.captured(4).toLongLong();
    }
    return times;
}

// The largest distance between the times written and the truth of each original time.
double worstError(const QList<qint64>& original, const QList<qint64>& written,
                  const std::function<double(double)>& truth) {
    if (written.size() != original.size()) return 1e9;
    double worst = 0;
    for (qsizetype i = 0; i < original.size(); ++i)
        worst = std::max(worst, std::abs(double(written[i]) - truth(double(original[i]))));
    return worst;
}

QList<qint64> startsAndEnds(const QList<qint64>& starts) {
    QList<qint64> times;
    for (qint64 s : starts)
        times << s << s + 2000;
    return times;
}

// "12.345678" seconds for an exact number of ms with a fraction.
QString seconds(double ms) {
    return QString::number(ms / 1000, 'f', 6);
}

}  // namespace

class TstRetimeCli : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void changesFrameRateOfAFilm();
    void syncsALinearDriftByTwoPoints();
    void syncsPiecewiseByThreePoints();
    void shiftsIntoEveryTarget_data();
    void shiftsIntoEveryTarget();
    void stretchesAWordTimedLyric();
    void retimesABatch();
    void settlesWhatMovesBeforeZero();
    void countsFramesAtFractionalRates_data();
    void countsFramesAtFractionalRates();
    void refusesWrongRetiming_data();
    void refusesWrongRetiming();

  private:
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString put(const QString& name, const QByteArray& bytes) {
        TestSupport::writeBytes(path(name), bytes);
        return path(name);
    }
};

void TstRetimeCli::init() {
    delete m_dir;
    m_dir = new QTemporaryDir;
}

void TstRetimeCli::changesFrameRateOfAFilm() {
    // 90 minutes at 25 fps: every cue starts on a frame, at irregular steps; the last at 5400 s.
    QList<qint64> frames;
    for (qint64 f = 0; f < 135000; f += 61 + (f * 7) % 29)
        frames << f;
    frames << 135000;
    QList<qint64> starts;
    for (qint64 f : frames)
        starts << f * 40;
    const QString source = put("film.srt", srtOf(starts));
    const CliRun r = run({"-t", "srt", "--frame-rates", "25:23.976", "-o", path("out.srt"), source});
    QCOMPARE(r.status, 0);
    // On the 23.976 (24000/1001) release the same frame comes at frame × 1001/24 ms.
    const double worst = worstError(startsAndEnds(starts), srtTimes(path("out.srt")),
                                    [](double ms) { return ms / 40 * 1001 / 24; });
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    QCOMPARE(srtTimes(path("out.srt")).at(2 * (starts.size() - 1)), qint64(5630625));
}

void TstRetimeCli::syncsALinearDriftByTwoPoints() {
    // The subtitle runs 2.5 s early and 0.1 % fast against the video: truth = 2.5 s + t × 1.001.
    QList<qint64> starts;
    for (qint64 t = 1000; t < 5400000; t += 1700 + (t / 13) % 997)
        starts << t;
    const auto truth = [](double ms) { return 2500 + ms * 1.001; };
    const qint64 a = starts[5], b = starts[starts.size() - 8];
    const QString sync = seconds(double(a)) + u'=' + seconds(truth(double(a))) + u',' + seconds(double(b)) +
                         u'=' + seconds(truth(double(b)));
    const CliRun r =
        run({"-t", "srt", "--sync", sync, "-o", path("out.srt"), put("drift.srt", srtOf(starts))});
    QCOMPARE(r.status, 0);
    const double worst = worstError(startsAndEnds(starts), srtTimes(path("out.srt")), truth);
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

void TstRetimeCli::syncsPiecewiseByThreePoints() {
    // A subtitle cut for another edit: up to 20 min it is 1 s late; then a scene 4 s longer was
    // put in, spread as a 0.4 % stretch up to 60 min; after that the times run on at that stretch.
    QList<qint64> starts;
    for (qint64 t = 2000; t < 4500000; t += 2300 + (t / 7) % 1201)
        starts << t;
    const auto truth = [](double ms) {
        if (ms <= 1200000) return ms - 1000;
        return 1199000 + (ms - 1200000) * 1.004;  // 1200000 → 1199000, 3600000 → 3608600
    };
    const QString sync = QStringLiteral("00:00:10=00:00:09,00:20:00=00:19:59,01:00:00=01:00:08.600");
    const CliRun r = run({"-t", "srt", "--sync", sync, "-o", path("out.srt"), put("cut.srt", srtOf(starts))});
    QCOMPARE(r.status, 0);
    const double worst = worstError(startsAndEnds(starts), srtTimes(path("out.srt")), truth);
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

void TstRetimeCli::shiftsIntoEveryTarget_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("resolution");  // ms: what the format can tell apart
    for (const char* type :
         {"lrc", "srt", "ssa", "ass", "ksc", "snc", "utf", "krc", "smi1", "smi2", "srtframe"})
        QTest::newRow(type) << QString::fromLatin1(type) << 10;
    QTest::newRow("qly") << QStringLiteral("qly") << 1000;  // whole seconds
}

void TstRetimeCli::shiftsIntoEveryTarget() {
    // Each target written once as it is and once shifted by 61.52 s (whole frames at 25 fps), then both read
    // back as SRT: the shift is all that differs.
    QFETCH(QString, type);
    QFETCH(int, resolution);
    const QString source = put("a.srt", srtOf({1000, 5000, 9000}));
    QDir().mkpath(path("plain"));
    QDir().mkpath(path("shifted"));
    QCOMPARE(run({"-t", type, "-d", path("plain"), source}).status, 0);
    QCOMPARE(run({"-t", type, "--shift", "61.52", "-d", path("shifted"), source}).status, 0);
    const QString written = QDir(path("plain")).entryList(QDir::Files).value(0);
    QVERIFY(!written.isEmpty());
    QCOMPARE(run({"-t", "srt", "-o", path("plain.srt"), path("plain/" + written)}).status, 0);
    QCOMPARE(run({"-t", "srt", "-o", path("shifted.srt"), path("shifted/" + written)}).status, 0);
    const QList<qint64> plain = srtTimes(path("plain.srt")), shifted = srtTimes(path("shifted.srt"));
    QCOMPARE(shifted.size(), plain.size());
    QVERIFY(!plain.isEmpty());
    for (qsizetype i = 0; i < plain.size(); ++i)
        QVERIFY2(std::abs(shifted[i] - plain[i] - 61520) <= resolution,
                 qPrintable(QStringLiteral("%1 -> %2").arg(plain[i]).arg(shifted[i])));
}

void TstRetimeCli::stretchesAWordTimedLyric() {
    // A YRC lyric (word times in ms) made against the 25 fps release, for the 23.976 one and 0.7 s
    // later; the last word of line 2 is followed by a pause.
    const QString source = put("song.yrc",
                               "[1000,2000](1000,500,0)春(1500,500,0)眠(2000,1000,0)不觉\n"
                               "[4000,3000](4000,800,0)处(4800,700,0)处(5500,900,0)闻\n"
                               "[8000,1500](8000,1500,0)啼鸟\n");
    const CliRun r =
        run({"-t", "yrc", "--frame-rates", "25:23.976", "--shift", "0.7", "-o", path("out.yrc"), source});
    QCOMPARE(r.status, 0);
    // Read back with the program's reader; the truth is worked out here from the source's times.
    SubtitleDocument doc;
    QVERIFY(readSourceInto(doc, path("out.yrc")));
    const QList<QList<qint64>> words = {{1000, 1500, 2000, 3000}, {4000, 4800, 5500, 6400}, {8000, 9500}};
    const auto truth = [](qint64 ms) { return double(ms) * 25 * 1001 / 24000 + 700; };
    QCOMPARE(doc.lineCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        const TimedLine& l = doc.line(i);
        const QList<qint64>& bounds = words[i - 1];
        QCOMPARE(l.syllables.size(), bounds.size() - 1);
        qint64 previousEnd = l.start.totalMs();
        for (qsizetype k = 0; k < l.syllables.size(); ++k) {
            const Syllable& s = l.syllables[k];
            QVERIFY(s.startMs >= previousEnd);
            QVERIFY(s.endMs() <= l.end.totalMs());
            QVERIFY2(std::abs(double(s.startMs) - truth(bounds[k])) <= 1,
                     qPrintable(QString::number(s.startMs)));
            QVERIFY2(std::abs(double(s.endMs()) - truth(bounds[k + 1])) <= 1,
                     qPrintable(QString::number(s.endMs())));
            previousEnd = s.endMs();
        }
    }
}

void TstRetimeCli::retimesABatch() {
    const QString a = put("a.srt", srtOf({10000}));
    const QString b = put("b.lrc", "[00:20.00]b\r\n[00:30.00]c\r\n");
    const CliRun r = run({"-t", "srt", "--frame-rates", "25:24", "--shift", "-0.5", "-d", path("out"), a, b});
    QCOMPARE(r.status, 0);
    // 10 s × 25/24 - 0.5 s; the LRC's start carries the 9 ms of a hundredth: 20.009 s × 25/24 - 0.5 s.
    QCOMPARE(srtTimes(path("out/a.srt")), (QList<qint64>{9917, 12000}));
    QCOMPARE(srtTimes(path("out/b.srt")).first(), qint64(20343));
}

void TstRetimeCli::settlesWhatMovesBeforeZero() {
    const QString source = put("a.srt", srtOf({1000, 4000, 9000}));
    const CliRun r = run({"-t", "srt", "--shift", "-5", "-o", path("out.srt"), source});
    QCOMPARE(r.status, 0);
    // 1-3 s is gone, 4-6 s now starts at 0, 9-11 s is at 4-6 s.
    QCOMPARE(srtTimes(path("out.srt")), (QList<qint64>{0, 1000, 4000, 6000}));
    QVERIFY(r.err.contains(QStringLiteral("有 1 行字幕开始于 0 秒之前")));
    QVERIFY(r.err.contains(QStringLiteral("有 1 行字幕整行在 0 秒之前")));
    QVERIFY(run({"-t", "srt", "--shift", "-60", "-o", path("none.srt"), source}).status != 0);
    QVERIFY(!QFile::exists(path("none.srt")));
}

void TstRetimeCli::countsFramesAtFractionalRates_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("written");
    const QByteArray ms = "1\r\n00:00:01,500 --> 00:00:02,000\r\nx\r\n";
    const QByteArray frames = "1\r\n00:00:00,29 --> 00:00:01,00\r\nx\r\n";
    // 500 ms is frame 11.99 at 24000/1001, frame 12.5 at 25.
    QTest::newRow("write at 23.976") << "srtframe"
                                     << "23.976" << ms << QByteArray("00:00:01,11 --> 00:00:02,00");
    QTest::newRow("write at 25") << "srtframe"
                                 << "25" << ms << QByteArray("00:00:01,12 --> 00:00:02,00");
    QTest::newRow("write at 24000/1001") << "srtframe"
                                         << "24000/1001" << ms << QByteArray("00:00:01,11 --> 00:00:02,00");
    // Frame 29 starts 967.63 ms into the second at 30000/1001, 966.67 ms at 30.
    QTest::newRow("read at 29.97") << "srt"
                                   << "29.97" << frames << QByteArray("00:00:00,967 --> 00:00:01,000");
    QTest::newRow("read at 30") << "srt"
                                << "30" << frames << QByteArray("00:00:00,966 --> 00:00:01,000");
}

void TstRetimeCli::countsFramesAtFractionalRates() {
    QFETCH(QString, type);
    QFETCH(QString, rate);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, written);
    const CliRun r = run({"-t", type, "--frame-rate", rate, "-o", path("out.srt"), put("a.srt", source)});
    QCOMPARE(r.status, 0);
    const QByteArray out = TestSupport::readBytes(path("out.srt"));
    QVERIFY2(out.contains(written), out.constData());
}

void TstRetimeCli::refusesWrongRetiming_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("sync with shift") << QStringList{"--sync", "1=2", "--shift", "1"} << "--sync 不能与";
    QTest::newRow("rates without a colon") << QStringList{"--frame-rates", "25"} << "帧率换算格式错误";
    QTest::newRow("zero rate") << QStringList{"--frame-rates", "25:0"} << "帧率换算格式错误";
    QTest::newRow("shift not a time") << QStringList{"--shift", "later"} << "平移时间格式错误";
    QTest::newRow("sync reversing order") << QStringList{"--sync", "10=20,20=15"} << "新时间须随原时间递增";
    QTest::newRow("sync with SRT commas")
        << QStringList{"--sync", "00:00:01,000=00:00:02,000"} << "同步点格式错误";
}

void TstRetimeCli::refusesWrongRetiming() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString source = put("a.srt", srtOf({1000}));
    const CliRun r = run(QStringList{"-t", "srt", "-o", path("out.srt")} + args + QStringList{source});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(path("out.srt")));
}

QTEST_APPLESS_MAIN(TstRetimeCli)
#include "tst_retimecli.moc"
