/*
 * Checks the two halves of tap calibration: the click track a user taps along to, and the reading
 * of those taps as one steady offset. The reading tests build tap times from beat numbers and
 * offsets, then compare status, counts and offset with the row. The sound tests decode the
 * generated WAV bytes by hand, first the header and then sample by sample. Both halves rest on the
 * same ClickTrack timing, whose standard values have a test of their own, as the rows of the tap
 * table assume them.
 */
#include <QTest>
#include <QtEndian>

#include "common/tapcalibration.h"

using namespace TapCalibration;

class TstTapCalibration : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readsTaps_data();
    void readsTaps();
    void standardTrack();
    void wavHeader();
    void clicksStartOnTheBeat_data();
    void clicksStartOnTheBeat();
};

// The macro has to stand at global scope and ahead of the first use of the type as a test column.
Q_DECLARE_METATYPE(Reading::Status)

namespace {

QList<int> allBeats() {
    QList<int> beats;
    for (int i = 0; i < 16; ++i)
        beats << i;
    return beats;
}

QList<double> same(double ms, int count = 16) {
    return QList<double>(count, ms);
}

// Reads at any byte offset and on any host byte order. There is no bounds check, so the offset
// must lie inside the data.
quint32 le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
// Skips the 44 header bytes; each mono sample takes two bytes, so i must stay below (size - 44) /
// 2.
qint16 sample(const QByteArray& wav, qint64 i) {
    return qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i);
}

}  // namespace

void TstTapCalibration::readsTaps_data() {
    // Taps on the given beats of the standard track (first beat at 1 s, 0.6 s apart), each
    // the given number of milliseconds after its beat; extra taps at absolute media seconds.
    QTest::addColumn<QList<int>>("beats");
    QTest::addColumn<QList<double>>("offsetsMs");
    QTest::addColumn<QList<double>>("extra");
    QTest::addColumn<Reading::Status>("status");
    // Rows that end in TooFewTaps or Scattered hold 0 here as a filler: readsTaps() does not
    // compare the offset for them.
    QTest::addColumn<int>("offsetMs");
    QTest::addColumn<int>("matched");
    QTest::addColumn<int>("kept");
    using S = Reading::Status;
    const QList<double> none;

    QTest::newRow("on the beat") << allBeats() << same(0) << none << S::Ok << 0 << 16 << 16;
    QTest::newRow("a steady 180 ms late") << allBeats() << same(180) << none << S::Ok << 180 << 16 << 16;
    QTest::newRow("35 ms early") << allBeats() << same(-35) << none << S::Ok << -35 << 16 << 16;
    QTest::newRow("a human hand around 120")
        << allBeats()
        << QList<double>{120, 100, 140, 110, 130, 105, 135, 120, 115, 125, 95, 145, 120, 118, 122, 120}
        << none << S::Ok << 120 << 16 << 16;
    // 310 ms after a beat is 290 ms before the next: still the same steady user.
    QTest::newRow("290 late, half the taps past half a beat")
        << allBeats()
        << QList<double>{270, 310, 270, 310, 270, 310, 270, 310, 270, 310, 270, 310, 270, 310, 270, 310}
        << none << S::Ok << 290 << 16 << 16;
    // Eight taps at 40 and eight at 50 leave no middle value, so the two in the middle are
    // averaged to 45.
    QTest::newRow("median of an even count")
        << allBeats() << QList<double>{40, 50, 40, 50, 40, 50, 40, 50, 40, 50, 40, 50, 40, 50, 40, 50} << none
        << S::Ok << 45 << 16 << 16;
    // The taps at 250 and -100 lie far from the median of 50: they still count as matched, but 14
    // of 16 are kept.
    QTest::newRow("outliers dropped")
        << allBeats() << QList<double>{50, 50, 50, 250, 50, 50, 50, 50, 50, -100, 50, 50, 50, 50, 50, 50}
        << none << S::Ok << 50 << 16 << 14;
    // The extra tap falls at 2.855 s, 55 ms after beat 3 at 2.8 s. Both taps on that beat count,
    // hence 17.
    QTest::newRow("a bounce on one beat")
        << allBeats() << same(40) << QList<double>{1.0 + 3 * 0.6 + 0.055} << S::Ok << 40 << 17 << 17;
    // What counts is the number of different beats: 14 taps here cover seven, one fewer than the
    // eight that suffice below. Nothing is kept when a reading stops this early.
    QTest::newRow("many taps on seven beats are too few")
        << QList<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6} << same(0, 14) << none << S::TooFewTaps << 0
        << 14 << 0;
    // The extra taps come 1 s before the first beat and 0.9 s after the last, too far from either
    // to be matched.
    QTest::newRow("taps before and after the track left out")
        << allBeats() << same(20) << QList<double>{0.0, 1.0 + 15 * 0.6 + 0.9} << S::Ok << 20 << 16 << 16;
    QTest::newRow("eight beats are enough")
        << QList<int>{0, 2, 4, 6, 8, 10, 12, 14} << same(-60, 8) << none << S::Ok << -60 << 8 << 8;
    QTest::newRow("seven beats are too few")
        << QList<int>{0, 2, 4, 6, 8, 10, 12} << same(0, 7) << none << S::TooFewTaps << 0 << 7 << 0;
    QTest::newRow("no taps") << QList<int>{} << QList<double>{} << none << S::TooFewTaps << 0 << 0 << 0;
    QTest::newRow("scattered ±80") << allBeats() << QList<double>{80, -80, 80, -80, 80, -80, 80, -80,
                                                                  80, -80, 80, -80, 80, -80, 80, -80}
                                   << none << S::Scattered << 0 << 16 << 16;
    QTest::newRow("off-beat taps in between")
        << allBeats() << QList<double>{0, 290, 0, 290, 0, 290, 0, 290, 0, 290, 0, 290, 0, 290, 0, 290} << none
        << S::Scattered << 0 << 16 << 16;
    // Nine beats are enough to start with, but the four taps at 100 and 150 ms either side of the
    // median 0 are dropped. Five remain, and the status is Scattered, not TooFewTaps.
    QTest::newRow("too few left after the outliers")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << QList<double>{0, 100, 0, -100, 0, 150, 0, -150, 0} << none
        << S::Scattered << 0 << 9 << 5;
    // Ten taps at 310 put the median there and the six at 280 are dropped. The offset is still
    // reported with this status, so the row gives the real figure.
    QTest::newRow("beyond the limit")
        << allBeats()
        << QList<double>{310, 280, 310, 280, 310, 280, 310, 280, 310, 280, 310, 280, 310, 310, 310, 310}
        << none << S::OutOfRange << 310 << 16 << 10;
}

void TstTapCalibration::readsTaps() {
    QFETCH(QList<int>, beats);
    QFETCH(QList<double>, offsetsMs);
    QFETCH(QList<double>, extra);
    const ClickTrack track;
    // Extra taps go in first, so the list is not in time order and readTaps() must cope with that.
    QList<double> taps = extra;
    for (qsizetype i = 0; i < beats.size(); ++i)
        taps << 1.0 + beats[i] * 0.6 + offsetsMs[i] / 1000;
    const Reading r = readTaps(track, taps);
    QTEST(r.status, "status");
    QTEST(r.matched, "matched");
    QTEST(r.kept, "kept");
    QFETCH(Reading::Status, status);
    QCOMPARE(r.ok(), status == Reading::Status::Ok);
    // The other two statuses come without an offset worth comparing.
    if (r.status == Reading::Status::Ok || r.status == Reading::Status::OutOfRange)
        QTEST(r.offsetMs, "offsetMs");
    if (r.status == Reading::Status::Scattered)
        QVERIFY2(r.scatterMs > kMaxScatterMs, qPrintable(QString::number(r.scatterMs)));
    else if (r.status == Reading::Status::Ok)
        QVERIFY(r.scatterMs <= kMaxScatterMs);
}

void TstTapCalibration::standardTrack() {
    // 16 beats at 100 a minute.
    const ClickTrack track;
    QCOMPARE(track.beats, 16);
    // QCOMPARE allows a tiny relative difference between doubles, which matters here as 0.6 has no
    // exact binary form.
    QCOMPARE(60 / track.interval, 100.0);
    QCOMPARE(track.beatTime(0), 1.0);
    QCOMPARE(track.beatTime(15), 10.0);
    QCOMPARE(track.length(), 11.0);
}

void TstTapCalibration::wavHeader() {
    const ClickTrack track{0.5, 0.25, 4, 0.5};  // last beat at 1.25 s, 1.75 s long
    const QByteArray wav = clickTrackWav(track, 8000);
    // 1.75 s at 8000 samples a second makes 14000 samples of two bytes after the 44-byte header.
    QCOMPARE(wav.size(), 44 + 14000 * 2);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own field and the tag before it, eight bytes together: 28044 -
    // 8 = 28036.
    QCOMPARE(le32(wav, 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(le32(wav, 16), 16u);
    QCOMPARE(le16(wav, 20), quint16(1));  // PCM
    QCOMPARE(le16(wav, 22), quint16(1));  // mono
    QCOMPARE(le32(wav, 24), 8000u);
    // Bytes per second: 8000 samples of 2 bytes. The next field is the size of one sample across
    // the single channel.
    QCOMPARE(le32(wav, 28), 16000u);
    QCOMPARE(le16(wav, 32), quint16(2));
    QCOMPARE(le16(wav, 34), quint16(16));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(le32(wav, 40), 28000u);
}

void TstTapCalibration::clicksStartOnTheBeat_data() {
    QTest::addColumn<double>("firstBeat");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QList<qint64>>("starts");  // the sample where each click begins
    // 0.25 s * 8000 is sample 2000, then 0.1 s * 8000 adds 800 each time. The starts are written
    // out as whole numbers so that a click one sample off is caught.
    QTest::newRow("8 kHz") << 0.25 << 0.1 << 4 << 8000 << QList<qint64>{2000, 2800, 3600, 4400};
    QTest::newRow("standard track") << 1.0 << 0.6 << 16 << 44100
                                    << QList<qint64>{44100,  70560,  97020,  123480, 149940, 176400,
                                                     202860, 229320, 255780, 282240, 308700, 335160,
                                                     361620, 388080, 414540, 441000};
}

void TstTapCalibration::clicksStartOnTheBeat() {
    QFETCH(double, firstBeat);
    QFETCH(double, interval);
    QFETCH(int, count);
    QFETCH(int, rate);
    QFETCH(QList<qint64>, starts);
    const QByteArray wav = clickTrackWav({firstBeat, interval, count, 1.0}, rate);
    const qint64 frames = (wav.size() - 44) / 2;
    // Silence everywhere but in the 25 ms after each start; the tone starts at its sine's zero,
    // so the first sound is one sample after the beat.
    const qint64 clickFrames = rate * 25 / 1000;
    for (qint64 i = 0; i < frames; ++i) {
        qint64 beat = -1;
        for (qsizetype k = 0; k < starts.size(); ++k)
            if (i >= starts[k] && i < starts[k] + clickFrames) beat = k;
        if (beat < 0 && sample(wav, i) != 0) QFAIL(qPrintable(QStringLiteral("sound at sample %1").arg(i)));
    }
    for (qint64 start : starts) {
        // These two checks fix the start from both sides: a click one sample early would already
        // sound here, and one sample late would still be silent at the next.
        QCOMPARE(sample(wav, start), qint16(0));
        QVERIFY2(std::abs(sample(wav, start + 1)) > 1000, qPrintable(QString::number(start)));
    }
}

QTEST_GUILESS_MAIN(TstTapCalibration)
#include "tst_tapcalibration.moc"
