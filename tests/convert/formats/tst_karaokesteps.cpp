// Lines timed piece by piece in a two-row SMI: a SYNC for each piece, the steps between them the
// pieces' durations, and the file read back as the lines it was written from.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "convert/driver.h"
#include "convert/formats/smi.h"
#include "convert/targettypes.h"
#include "formattest.h"

using namespace FormatTest;

class TstKaraokeSteps : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void handTimedScriptKeepsItsDurations();
    void readsTheStepsBack();
    void stepsNeverPassTheNextLine();

  private:
    QString convertHandTimed();
    QTemporaryDir m_dir;
};

// The hand-timed KSC fixture written as a two-row SMI; returns the SMI's text.
QString TstKaraokeSteps::convertHandTimed() {
    return convertFixture(QStringLiteral("ksc/handtimed.ksc"), QStringLiteral("smi2"),
                          m_dir.filePath(QStringLiteral("handtimed.smi")));
}

void TstKaraokeSteps::handTimedScriptKeepsItsDurations() {
    const QString smi = convertHandTimed();
    QList<qint64> starts;
    static const QRegularExpression sync(QStringLiteral("<sync start=(\\d+)>"));
    for (auto it = sync.globalMatch(smi); it.hasNext();)
        starts << it.next().captured(1).toLongLong();
    // Each line's SYNC (its start less the hundredth mark, as always), then one step at the end of
    // each piece: 347, 373, 1400 ms; 600, 100, 300; 250, 250, 0, 2000. The fourth line's durations
    // did not fit it: one SYNC, as before. Then the blanking SYNC 5 s after the last start.
    QCOMPARE(starts, (QList<qint64>{991, 1338, 1711, 3111, 3991, 4591, 4691, 4991, 5991, 6241, 6491, 6491,
                                    8491, 8991, 13991}));
    // A step lights the pieces sung so far in its row; the line after waits in the other.
    QVERIFY(
        smi.contains("<sync start=1338><p class=HRBK><font color=#FFFFFF>我</font><font color=#6888E0>爱你"
                     "</font><br><font color=#6888E0>Hello　你</font>\r\n"));
    QVERIFY(
        smi.contains("<sync start=4591><p class=HRBK><font color=#6888E0>So 好</font><br>"
                     "<font color=#FFFFFF>Hello</font><font color=#6888E0>　你</font>\r\n"));
}

void TstKaraokeSteps::readsTheStepsBack() {
    const QString path = m_dir.filePath(QStringLiteral("back.smi"));
    TestSupport::writeBytes(path, convertHandTimed().toUtf8());
    SubtitleDocument doc;
    readFile(doc, readSMI, path);
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(doc.lineCount(), 4);
    const QList<QList<qint64>> durations = {{347, 373, 1400}, {600, 100, 300}, {250, 250, 0, 2000}, {}};
    const QStringList texts = {"我爱你", "Hello　你", "So 好", "不对"};
    for (int i = 1; i <= 4; ++i) {
        const TimedLine& l = doc.line(i);
        QCOMPARE(l.text, texts[i - 1]);
        QCOMPARE(l.syllables.size(), durations[i - 1].size());
        for (qsizetype k = 0; k < l.syllables.size(); ++k) {
            // SMI is read to the hundredth, as every SMI time is.
            QVERIFY2(qAbs(l.syllables[k].durationMs - durations[i - 1][k]) < 10,
                     qPrintable(QStringLiteral("line %1 piece %2").arg(i).arg(k)));
        }
    }
}

void TstKaraokeSteps::stepsNeverPassTheNextLine() {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 1, 0}, {0, 3, 0}, "ab");
    doc.line(1).syllables = {{"a", 1000, 500}, {"b", 1500, 1500}};
    addLine(doc, {0, 2, 0}, {0, 4, 0}, "c");  // starts before the first ends
    const QString smi =
        QString::fromUtf8(written(doc, [](SubtitleDocument& d, const QString& p) { writeSMI(d, p, 2); }));
    QList<qint64> starts;
    static const QRegularExpression sync(QStringLiteral("<sync start=(\\d+)>"));
    for (auto it = sync.globalMatch(smi); it.hasNext();)
        starts << it.next().captured(1).toLongLong();
    QCOMPARE(starts, (QList<qint64>{991, 1491, 1991, 1991, 6991}));
}

QTEST_APPLESS_MAIN(TstKaraokeSteps)
#include "tst_karaokesteps.moc"
