// Styles carried between SRT and SSA by a whole read and write: what a player shows as italic in
// one file is italic in the other, and formats without styles get the plain text as before.
#include <QTest>

#include "convert/formats/lrc.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "formattest.h"

namespace {

const QStringList kSsaHead = {
    "[Script Info]", "ScriptType: v4.00+", "", "[Events]",
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"};

QStringList ssaWith(const QString& text) {
    return kSsaHead + QStringList{"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + text};
}

QStringList srtWith(const QStringList& textLines) {
    return QStringList{"1", "00:00:01,000 --> 00:00:02,000"} + textLines + QStringList{""};
}

// The text of the last event line a written SSA holds.
QString lastEventText(const QByteArray& ssa) {
    const QStringList lines = QString::fromUtf8(ssa).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString last = lines.last();
    return last.section(u',', 9);
}

}  // namespace

class TstStyledSubtitles : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void srtToSsa_data() {
        QTest::addColumn<QStringList>("srtText");
        QTest::addColumn<QString>("ssaText");
        QTest::newRow("italic") << QStringList{"<i>斜体</i>"} << "{\\i1}斜体{\\i0}";
        QTest::newRow("colour and bold over two lines")
            << QStringList{"<b>粗体", "<font color=\"#FF0000\">红</font></b>"}
            << "{\\b1}粗体\\N{\\c&H0000FF&}红{\\c}{\\b0}";
        QTest::newRow("plain stays") << QStringList{"a < b"} << "a < b";
    }
    void srtToSsa() {
        QFETCH(QStringList, srtText);
        QFETCH(QString, ssaText);
        SubtitleDocument doc;
        FormatTest::prepare(doc);
        FormatTest::readLines(doc, readSRT, srtWith(srtText));
        QCOMPARE(doc.lineCount(), 1);
        QCOMPARE(lastEventText(FormatTest::written(doc, writeSSA)), ssaText);
    }

    void ssaToSrtAndBack_data() {
        QTest::addColumn<QString>("ssaText");
        QTest::addColumn<QStringList>("srtText");
        QTest::addColumn<QString>("ssaAgain");
        QTest::addColumn<QString>("lrcText");
        QTest::newRow("italic") << "{\\i1}斜体{\\i0}" << QStringList{"<i>斜体</i>"} << "{\\i1}斜体{\\i0}"
                                << "斜体";
        QTest::newRow("positioned, coloured, two lines")
            << "{\\pos(10,10)\\c&H00FF00&}绿\\N色" << QStringList{"<font color=\"#00FF00\">绿", "色</font>"}
            << "{\\c&H00FF00&}绿\\N色{\\c}"
            << "绿 色";
        QTest::newRow("drawing stays out") << "{\\p1}m 0 0 l 10 0 10 10{\\p0}字" << QStringList{"字"} << "字"
                                           << "字";
    }
    void ssaToSrtAndBack() {
        QFETCH(QString, ssaText);
        QFETCH(QStringList, srtText);
        QFETCH(QString, ssaAgain);
        QFETCH(QString, lrcText);
        SubtitleDocument doc;
        FormatTest::prepare(doc);
        FormatTest::readLines(doc, readSSA, ssaWith(ssaText));
        QCOMPARE(doc.lineCount(), 1);
        const QByteArray srt = FormatTest::written(doc, writeSRT);
        QCOMPARE(srt, FormatTest::crlf(srtWith(srtText)));
        QCOMPARE(lastEventText(FormatTest::written(doc, writeSSA)), ssaAgain);
        // LRC has no styles: the plain text, as it always was.
        QCOMPARE(FormatTest::written(doc, writeLRC), FormatTest::crlf({"[00:01.00]" + lrcText}));
    }

    // Styles are kept only for the text they were read with: a changed text is written plain,
    // never with the old words.
    void changedTextDropsTheStyles() {
        SubtitleDocument doc;
        FormatTest::prepare(doc);
        FormatTest::readLines(doc, readSSA, ssaWith("{\\i1}旧词{\\i0}"));
        doc.line(1).text = QStringLiteral("新词");
        QCOMPARE(FormatTest::written(doc, writeSRT), FormatTest::crlf(srtWith({"新词"})));
    }

    // Simplified to Traditional on the way converts the styled text too.
    void chineseConversionReachesTheStyles() {
        SubtitleDocument doc;
        FormatTest::prepare(doc);
        FormatTest::readLines(doc, readSSA, ssaWith("{\\i1}简体字{\\i0}"));
        doc.options.chineseConversion = ChineseConversion::S2T;
        QVERIFY(convertChineseTexts(doc));
        QCOMPARE(FormatTest::written(doc, writeSRT), FormatTest::crlf(srtWith({"<i>簡體字</i>"})));
    }
};

QTEST_GUILESS_MAIN(TstStyledSubtitles)
#include "tst_styledsubtitles.moc"
