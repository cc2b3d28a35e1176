// A lyric made here plays right here: the [offset:] LRC Step 3 writes under its hint "正值表示整体
// 提前，负值错后" moves the lines the same way in the display and in the converter.
#include <QTest>
#include <cmath>

#include "convert/driver.h"
#include "convert/formats/lrc.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "display/displaylyrics.h"
#include "make/lrcoutput.h"

class TstOffsetSign : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void stepThreeOffsetMeansTheSameEverywhere_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("shift");  // seconds every line moves by
        QTest::newRow("500: half a second earlier") << "500" << -0.5;
        QTest::newRow("-1500ms: a second and a half later") << "-1500ms" << 1.5;
    }
    void stepThreeOffsetMeansTheSameEverywhere() {
        QFETCH(QString, box);
        QFETCH(double, shift);
        LrcDetails details;
        details.offset = box;
        const QStringList file = composeTappedLrc(details, {{LrcStamp{0, 2, 0}, QStringLiteral("第一句")},
                                                            {LrcStamp{0, 5, 50}, QStringLiteral("第二句")}});

        DisplayLyrics display;
        QVERIFY(display.load(file));
        QCOMPARE(display.entryCount(), 2);
        QCOMPARE(display.entry(1).timeSec, 2.0 + shift);
        QCOMPARE(display.entry(2).timeSec, 5.5 + shift);

        SubtitleDocument doc;
        doc.reset();
        SourceFile source(QStringLiteral("made.lrc"));
        source.setPreparedLines(file);
        readLRC(doc, source);
        QVERIFY(!doc.report.readFailed);
        doOffset(doc, doc.offsetMs);
        // Hundredths read back mark themselves with 9 ms.
        QCOMPARE(doc.line(1).start.totalMs(), qint64(std::llround((2.0 + shift) * 1000)) + 9);
        QCOMPARE(doc.line(2).start.totalMs(), qint64(std::llround((5.5 + shift) * 1000)) + 9);
    }
};

QTEST_APPLESS_MAIN(TstOffsetSign)
#include "tst_offsetsign.moc"
