// Translations written into SRT (the caption's last row) and SSA/ASS (events of their own style)
// and read back from there.
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/formats/wordformats.h"
#include "convert/formattable.h"
#include "formattest.h"

using namespace FormatTest;

namespace {

// A line as the tests compare it: its text and translation, "|" between.
QStringList textsOf(const SubtitleDocument& doc) {
    // A line without a translation ends in "|", so an expected "B|" also states that no
    // translation was found.
    QStringList out;
    for (int i = 1; i <= doc.lineCount(); ++i)
        out << doc.line(i).text + u'|' + doc.line(i).translation;
    return out;
}

// Every line lasts two seconds. The value goes straight into the seconds member with no carry into
// minutes, so fromSec has to stay below 58 for the end to remain a valid time.
void addLine(SubtitleDocument& doc, int fromSec, const QString& text, const QString& translation) {
    TimedLine& l = *doc.appendLine();
    l.start = {0, fromSec, 0};
    l.end = {0, fromSec + 2, 0};
    l.text = text;
    l.translation = translation;
}

// These scripts start at [Events], with no [Script Info] section before it.
const QString kHead = QStringLiteral("[Events]\n");
const QString kFormatLine =
    QStringLiteral("Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");

// times is the start and the end already joined by a comma, filling two columns. With layer 0, an
// empty name, zero margins and an empty effect this gives the ten columns of kFormatLine. The
// style is inserted as it is, so blanks around it reach the reader.
QString dialogue(const QString& times, const QString& style, const QString& text) {
    return QStringLiteral("Dialogue: 0,") + times + u',' + style + QStringLiteral(",,0,0,0,,") + text;
}

}  // namespace

// The tests look at translations from both sides: as rows or events that the readers attach to a
// line, and as what the writers put out for a line that has one.
class TstSubtitleTranslations : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void srtRows_data();
    void srtRows();
    void ssaEvents_data();
    void ssaEvents();
    void subtitleReadingKeepsTranslationEventsAsLines();
    void translationUnderAnEmptyLineIsWritten_data();
    void translationUnderAnEmptyLineIsWritten();
};

// Lines with translations (one of two rows, one without) written and read back.
void TstSubtitleTranslations::roundTrip_data() {
    QTest::addColumn<QString>("name");
    // The rows wrap each function in WriterFn(...) because Qt Test requires a cell to have exactly
    // the type of its column.
    QTest::addColumn<WriterFn>("writer");
    QTest::addColumn<bool>("srtLastRow");
    QTest::addColumn<QStringList>("expected");
    // What comes back when nothing is lost. The second line has a break in its text, so its SRT
    // caption has three rows of which just the last is the translation; the third has a single
    // row, which must stay the text.
    const QStringList same = {"你好|Hello", "第一行\\n第二行|Two rows", "没有译文|", "世界|World"};
    QTest::newRow("srt, last row read as translation") << "back.srt" << WriterFn(writeSRT) << true << same;
    QTest::newRow("utf, last row read as translation") << "back.utf" << WriterFn(writeSRT) << true << same;
    // What a plain two-row SRT means: the rows are the text.
    QTest::newRow("srt, rows read as text")
        << "back.srt" << WriterFn(writeSRT) << false
        << QStringList{"你好\\nHello|", "第一行\\n第二行\\nTwo rows|", "没有译文|", "世界\\nWorld|"};
    // The SRT option is off and the translations still come back, since here they are events with
    // a style of their own and need no guess about rows.
    QTest::newRow("ssa") << "back.ssa" << WriterFn(writeSSA) << false << same;
    QTest::newRow("ass, the setting for SRT changes nothing")
        << "back.ass" << WriterFn(writeSSA) << true << same;
}

// Writes the document, lets the path choose the reader as a real conversion would, and compares
// what comes back. Calling readSSA directly would not do for the SSA rows: it leaves translation
// events as separate lines.
void TstSubtitleTranslations::roundTrip() {
    QFETCH(QString, name);
    QFETCH(WriterFn, writer);
    QFETCH(bool, srtLastRow);
    QFETCH(QStringList, expected);
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, 1, "你好", "Hello");
    addLine(doc, 3, "第一行\\n第二行", "Two rows");
    addLine(doc, 5, "没有译文", "");
    addLine(doc, 7, "世界", "World");
    // The directory is deleted with its contents when this object goes out of scope, so it has to
    // live until the file has been read back.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writer(doc, path);
    QVERIFY(!doc.report.writeFailed);

    SubtitleDocument back;
    // The option steers how the rows are divided during reading, so it must be set before
    // readFile.
    back.options.words.srtLastRowAsTranslation = srtLastRow;
    readFile(back, Formats::forSource(path)->reader, path);
    QVERIFY2(!back.report.readFailed, qPrintable(back.report.errorMessage));
    QCOMPARE(textsOf(back), expected);
    // The texts were compared first, and a mismatch there ends the test, so both documents have
    // the same number of lines here and the index fits both.
    for (int i = 1; i <= back.lineCount(); ++i)
        QCOMPARE(back.line(i).start, doc.line(i).start);
}

// Each row is one small SRT file read with the last-row option on.
void TstSubtitleTranslations::srtRows_data() {
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("expected");
    // The last row is also the first one here. It stays the text, as otherwise the caption would
    // have a translation of nothing.
    QTest::newRow("one row has no translation")
        << QStringList{"1", "00:00:01,000 --> 00:00:02,000", "Alone", ""} << QStringList{"Alone|"};
    QTest::newRow("three rows: the last")
        << QStringList{"1", "00:00:01,000 --> 00:00:02,000", "A", "B", "C", ""} << QStringList{"A\\nB|C"};
    // Blank lines inside a cue are no rows of it.
    QTest::newRow("blank line inside the cue")
        << QStringList{"1", "00:00:01,000 --> 00:00:02,000", "A", "", "T", "",
                       "2", "00:00:03,000 --> 00:00:04,000", "B"}
        << QStringList{"A|T", "B|"};
    // A row holding a single blank is not an empty line: it counts as a row and is kept untrimmed
    // as the text, which leaves T as the translation.
    QTest::newRow("blank first row stays the text")
        << QStringList{"1", "00:00:01,000 --> 00:00:02,000", " ", "T", ""} << QStringList{" |T"};
}

void TstSubtitleTranslations::srtRows() {
    QFETCH(QStringList, file);
    QFETCH(QStringList, expected);
    SubtitleDocument doc;
    doc.options.words.srtLastRowAsTranslation = true;
    readLines(doc, readSRT, file);
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(textsOf(doc), expected);
}

// A translation event joins a line when its style is Translation, its times equal those of the
// line, and the line has no translation yet. Rows that break one of these conditions expect the
// event to remain a line.
void TstSubtitleTranslations::ssaEvents_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");
    const QString a = QStringLiteral("0:00:01.00,0:00:03.00");
    const QString b = QStringLiteral("0:00:04.00,0:00:06.00");
    QTest::newRow("under each line") << QStringList{dialogue(a, "Default", "甲"),
                                                    dialogue(a, "Translation", "A"),
                                                    dialogue(b, "Default", "乙"),
                                                    dialogue(b, "Translation", "B")}
                                     << QStringList{"甲|A", "乙|B"};
    // The match goes by times, not by position: A follows 乙 in the file but belongs to 甲.
    QTest::newRow("all translations after all lines")
        << QStringList{dialogue(a, "Default", "甲"), dialogue(b, "Default", "乙"),
                       dialogue(a, "Translation", "A"), dialogue(b, "Translation", "B")}
        << QStringList{"甲|A", "乙|B"};
    // No line has the times of B, so it is kept as a line with its words as the text instead of
    // being dropped.
    QTest::newRow("other times: a line of its own")
        << QStringList{dialogue(a, "Default", "甲"), dialogue(b, "Translation", "B")}
        << QStringList{"甲|", "B|"};
    // 甲 already has A, so A2 neither replaces it nor is added to it.
    QTest::newRow("a second translation for one line stays a line")
        << QStringList{dialogue(a, "Default", "甲"), dialogue(a, "Translation", "A"),
                       dialogue(a, "Translation", "A2")}
        << QStringList{"甲|A", "A2|"};
    // Both lines fit both translations by time. A goes to the first line, and B to the next one
    // still without a translation, so file order decides.
    QTest::newRow("two lines at one time take one translation each")
        << QStringList{dialogue(a, "Default", "甲"), dialogue(a, "Default", "乙"),
                       dialogue(a, "Translation", "A"), dialogue(a, "Translation", "B")}
        << QStringList{"甲|A", "乙|B"};
    // Only the style this program names translations with: two speakers at once are two lines.
    QTest::newRow("another style at the same times")
        << QStringList{dialogue(a, "Default", "甲"), dialogue(a, "Sign", "路牌"),
                       dialogue(a, "translation", "x")}
        << QStringList{"甲|", "路牌|", "x|"};
    // Blanks around the style name are ignored when matching, and the translation goes through the
    // same clean-up as a text: the italic tags go and \N becomes the document's break mark.
    QTest::newRow("override blocks and breaks of a translation")
        << QStringList{dialogue(a, "*Default", "甲"), dialogue(a, " Translation ", "{\\i1}One\\NTwo{\\i0}")}
        << QStringList{"甲|One\\nTwo"};
}

// Uses readSsaByContent, the reader that joins translations to their lines, unlike readSSA in the
// next test.
void TstSubtitleTranslations::ssaEvents() {
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);
    SubtitleDocument doc;
    readLines(doc, WordFormats::readSsaByContent, QStringList{kHead, kFormatLine} + events);
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(textsOf(doc), expected);
}

// The subtitle adjustment reads SSA for its lines and times each one: a translation event stays
// a line there.
void TstSubtitleTranslations::subtitleReadingKeepsTranslationEventsAsLines() {
    const QString a = QStringLiteral("0:00:01.00,0:00:03.00");
    SubtitleDocument doc;
    // The same two events as the first half of the "under each line" row, where they give the
    // single line "甲|A". Here both stay lines and neither has a translation.
    readLines(doc, readSSA,
              {kHead, kFormatLine, dialogue(a, "Default", "甲"), dialogue(a, "Translation", "A")});
    QCOMPARE(textsOf(doc), (QStringList{"甲|", "A|"}));
}

void TstSubtitleTranslations::translationUnderAnEmptyLineIsWritten_data() {
    QTest::addColumn<WriterFn>("writer");
    QTest::addColumn<QByteArray>("expected");
    // The second line is left out and the numbering closes up, so B becomes caption 2.
    QTest::newRow("milliseconds") << WriterFn(writeSRT)
                                  << QByteArray(
                                         "1\r\n00:00:01,000 --> 00:00:03,000\r\nHello\r\n\r\n"
                                         "2\r\n00:00:05,000 --> 00:00:07,000\r\nB\r\n\r\n");
    // The frame writer does write a caption for the line without words: number 2 with an empty
    // row, which makes B number 3. The last time field is a frame number of two digits, 00
    // throughout because all times are whole seconds.
    QTest::newRow("frames") << WriterFn(writeSRTframe)
                            << QByteArray(
                                   "1\r\n00:00:01,00 --> 00:00:03,00\r\nHello\r\n\r\n"
                                   "2\r\n00:00:03,00 --> 00:00:05,00\r\n\r\n\r\n"
                                   "3\r\n00:00:05,00 --> 00:00:07,00\r\nB\r\n\r\n");
}

// An LRC pair whose first line is blank gives a line of no text with a translation: the caption
// is the translation, not nothing. A line with neither stays out as before.
void TstSubtitleTranslations::translationUnderAnEmptyLineIsWritten() {
    QFETCH(WriterFn, writer);
    QFETCH(QByteArray, expected);
    SubtitleDocument doc;
    prepare(doc);
    // Needed for the frame row, where milliseconds are turned into frames.
    doc.options.frameRate = 25;
    // With no text, the translation is the whole caption; an empty row above it would show up in
    // the byte comparison.
    addLine(doc, 1, "", "Hello");
    // This text is not an empty string but consists of just a break mark, so a test for emptiness
    // alone would not recognise it as blank.
    addLine(doc, 3, "\\n", "");
    addLine(doc, 5, "B", "");
    QTemporaryDir dir;
    writer(doc, dir.filePath("out.srt"));
    // Comparing the bytes of the file also checks the CRLF line ends and the empty line after each
    // caption.
    QCOMPARE(TestSupport::readBytes(dir.filePath("out.srt")), expected);
}

// No application object is created, so the readers and writers tested here have to work without
// one.
QTEST_APPLESS_MAIN(TstSubtitleTranslations)
#include "tst_subtitletranslations.moc"
