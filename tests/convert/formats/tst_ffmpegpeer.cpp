// The SRT and SSA files we write, read by another program: ffmpeg's subtitle demuxers.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "formattest.h"

using namespace FormatTest;

// Writes one document as SRT and as SSA, lets ffprobe list the packets of each file, and compares
// their times with the document's own. initTestCase finds the program and skips the whole class
// when there is none, so peerReadsOurFiles can rely on m_ffprobe. Both sides are cut to hundredths
// of a second and sorted before they are compared one by one. Texts are not compared, only the
// number of events and their times.
class TstFfmpegPeer : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void peerReadsOurFiles_data();
    void peerReadsOurFiles();

  private:
    QString m_ffprobe;
};

namespace {

struct Event {
    qint64 start;  // hundredths of a second
    qint64 end;
    bool operator==(const Event&) const = default;
    // Equal starts fall back to the end, so that both lists sort into the same order.
    bool operator<(const Event& o) const { return start < o.start || (start == o.start && end < o.end); }
};

// Cuts, never rounds: 0:01.349 gives (0 * 60 + 1) * 100 + 34 = 134. SSA times hold no more than
// hundredths.
qint64 hundredths(const TimeCode& t) {
    return (qint64(t.min) * 60 + t.sec) * 100 + t.ms / 10;
}

// Packets as ffprobe lists them: "pts_time,duration_time" in seconds. The format is left for
// ffprobe to recognise, as players do.
QList<Event> probe(const QString& ffprobe, const QString& path, QString* error) {
    QProcess p;
    p.start(ffprobe,
            {"-v", "error", "-show_entries", "packet=pts_time,duration_time", "-of", "csv=p=0", path});
    // A timeout can leave the error text empty; the empty list then fails the caller's count
    // check.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QList<Event> events;
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& row : rows) {
        const QStringList cols = row.trimmed().split(u',');
        if (cols.size() < 2) continue;
        // To the millisecond first: the seconds come as decimal text, not as exact binary values.
        const qint64 startMs = std::llround(cols[0].toDouble() * 1000);
        // The second column is a length, not an end: "1.340000,0.660000" gives 1340 and 2000 ms,
        // stored as 134 and 200.
        const qint64 endMs = startMs + std::llround(cols[1].toDouble() * 1000);
        events.append({startMs / 10, endMs / 10});
    }
    std::sort(events.begin(), events.end());
    return events;
}

}  // namespace

void TstFfmpegPeer::initTestCase() {
    m_ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (m_ffprobe.isEmpty()) QSKIP("ffmpeg (ffprobe) is not installed");
}

void TstFfmpegPeer::peerReadsOurFiles_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("srt") << "srt";
    QTest::newRow("ssa") << "ssa";
}

void TstFfmpegPeer::peerReadsOurFiles() {
    QFETCH(QString, format);
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 1, 349}, {0, 2, 0}, "一行");
    addLine(doc, {0, 2, 9}, {0, 4, 678}, "Two\\nlines, with a comma");
    addLine(doc, {0, 5, 0}, {0, 6, 0}, "");
    // Crosses the hour within 11 ms: 359999 to 360001 hundredths.
    addLine(doc, {59, 59, 999}, {60, 0, 10}, "{braces} stay");
    addLine(doc, {100, 0, 5}, {101, 30, 0}, "past the first hour");
    QTemporaryDir dir;
    const QString path = dir.filePath("peer." + format);
    (format == u"srt" ? writeSRT : writeSSA)(doc, path);
    QVERIFY(!doc.report.writeFailed);

    QList<Event> expected;
    for (int i = 1; i <= doc.lineCount(); ++i) {
        // The millisecond SRT writer leaves out lines without text.
        if (format == u"srt" && doc.line(i).text.isEmpty()) continue;
        expected.append({hundredths(doc.line(i).start), hundredths(doc.line(i).end)});
    }
    std::sort(expected.begin(), expected.end());

    QString error;
    const QList<Event> events = probe(m_ffprobe, path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Must come before the loop, which indexes both lists by the size of one.
    QCOMPARE(events.size(), expected.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        QCOMPARE(events[i].start, expected[i].start);
        QCOMPARE(events[i].end, expected[i].end);
    }
}

// QProcess gets the QCoreApplication that QTEST_APPLESS_MAIN would not create.
QTEST_GUILESS_MAIN(TstFfmpegPeer)
#include "tst_ffmpegpeer.moc"
