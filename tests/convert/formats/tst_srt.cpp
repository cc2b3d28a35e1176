/*
 * Checks reading and writing of SRT subtitles, whose times end in milliseconds or in frames. The
 * tests go from parseSrtTime() alone to readSRT() on short line lists and data files, then to both
 * writers and a round trip. No document is shared: each test makes its own and sets the frame rate
 * or encoding it depends on. Unlike starts read from LRC, SRT times get no 9 ms added.
 */
#include <QTest>

#include "convert/formats/lrc.h"
#include "convert/formats/srt.h"
#include "formattest.h"

using namespace FormatTest;
// Needed for the TimeCode column in parseTime_data(), whose values are kept in a QVariant.
Q_DECLARE_METATYPE(TimeCode)

namespace {

// None of the broken inputs has a time line that can be read. One bad half is enough to spoil it,
// as the first two show. Both writers are listed with the same failure text.
Format srt() {
    return {
        .reader = readSRT,
        .readFailure = readFailureText(QStringLiteral("SRT")),
        .broken =
            {
                {"four ms digits", {"1", "00:00:01,5000 --> 00:00:02,000", "Text"}},
                {"end with one-digit seconds and no ms", {"1", "00:00:01,500 --> 00:00:2x", "Text"}},
                {"blank file", {"", "   ", ""}},
                {"empty file", {}},
                {"number only", {"1"}},
                {"no time lines", {"1", "Hello", "", "2", "World"}},
            },
        .entry =
            [](int i) {
                return QStringList{QString::number(i + 1), "00:00:01,000 --> 00:00:02,000", "x", ""};
            },
        .writers = {{"milliseconds", writeSRT}, {"frames", writeSRTframe}},
        .writeFailure = QStringLiteral("写入SRT文件时磁盘错误！"),
    };
}

}  // namespace

class TstSrt : public FormatTestBase {
    Q_OBJECT

  public:
    TstSrt() : FormatTestBase(srt()) {}

  private Q_SLOTS:
    // Qt Test fills the table of a test by calling the slot of the same name with _data added.
    // Renaming one of a pair breaks the link between them.
    void parseTime_data();
    void parseTime();
    void readsBlocksFromFile();
    void linesUpToTheNextBlockBelongToTheCue_data();
    void linesUpToTheNextBlockBelongToTheCue();
    void readsFilesOfOtherTools_data();
    void readsFilesOfOtherTools();
    void writesMilliseconds();
    void writesFrames();
    void writesNoEmptyLineInsideABlock_data();
    void writesNoEmptyLineInsideABlock();
    void lrcStartsAreWrittenWithTheirNineMilliseconds();
    void roundTrip();
};

// The length decides how the last part is read: 12 characters mean milliseconds and 11 mean
// frames. A leading minus is not counted, since the negative times below have 13 characters and
// are accepted.
void TstSrt::parseTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<TimeCode>("time");
    QTest::newRow("milliseconds") << "01:02:03,456" << 25 << true << TimeCode{62, 3, 456};
    QTest::newRow("point before ms") << "00:00:01.500" << 25 << true << TimeCode{0, 1, 500};
    // 12 frames at 25 per second are 12 * 1000 / 25 = 480 ms.
    QTest::newRow("frames at 25") << "00:00:01,12" << 25 << true << TimeCode{0, 1, 480};
    // 29 * 1000 / 30 is 966.67, cut to 966.
    QTest::newRow("frames at 30") << "00:00:01,29" << 30 << true << TimeCode{0, 1, 966};
    // Eleven characters are always frames, even a one-digit hour with milliseconds.
    QTest::newRow("one-digit hour") << "0:00:01,520" << 25 << true << TimeCode{0, 1, 800};
    // The 6000 minutes would fit, but the text has 13 characters.
    QTest::newRow("hours beyond 99") << "100:00:00,000" << 25 << false << TimeCode{};
    // 546 * 60 + 7 = 32767, the largest signed 16-bit number, and one minute more is refused. With
    // one-digit minutes the text still has 12 characters in spite of the three-digit hours.
    QTest::newRow("largest minutes") << "546:7:00,000" << 25 << true << TimeCode{32767, 0, 0};
    QTest::newRow("minutes overflow") << "546:8:00,000" << 25 << false << TimeCode{};
    QTest::newRow("four ms digits") << "00:00:01,5000" << 25 << false << TimeCode{};
    QTest::newRow("no ms") << "00:01:39" << 25 << true << TimeCode{1, 39, 0};
    QTest::newRow("no ms, one-digit hour") << "1:00:05" << 25 << true << TimeCode{60, 5, 0};
    QTest::newRow("no ms, minutes and seconds only") << "01:39" << 25 << false << TimeCode{};
    QTest::newRow("no ms, letters after the seconds") << "00:01:3x" << 25 << false << TimeCode{};
    // The minus applies to the seconds and the milliseconds alike, and in the next row to the
    // minutes as well.
    QTest::newRow("negative") << "-00:00:06,843" << 25 << true << TimeCode{0, -6, -843};
    QTest::newRow("negative minutes") << "-00:01:02,500" << 25 << true << TimeCode{-1, -2, -500};
    QTest::newRow("lone minus") << "-" << 25 << false << TimeCode{};
    QTest::newRow("empty") << "" << 25 << false << TimeCode{};
    // This one has the 12 characters of a millisecond time, so it is the extra field that gets it
    // refused.
    QTest::newRow("four fields") << "1:2:3:4,5678" << 25 << false << TimeCode{};
}

void TstSrt::parseTime() {
    QFETCH(QString, text);
    QFETCH(int, frameRate);
    QFETCH(bool, ok);
    QFETCH(TimeCode, time);
    const SrtTime t = parseSrtTime(text, frameRate);
    QCOMPARE(t.ok, ok);
    // The time columns of refused texts are placeholders, so the fields are compared after a
    // success and not otherwise.
    if (ok) QCOMPARE((TimeCode{t.min, t.sec, t.ms}), time);
}

void TstSrt::readsBlocksFromFile() {
    SubtitleDocument doc;
    readFile(doc, readSRT, TestSupport::dataPath(QStringLiteral("srt/sample.srt")));
    QVERIFY(doc.report.messages.isEmpty());
    QCOMPARE(doc.lineCount(), 3);
    // Block number 7 changes nothing.
    QCOMPARE(doc.line(1).start, (TimeCode{62, 3, 456}));
    QCOMPARE(doc.line(1).end, (TimeCode{62, 5, 0}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello\\nWorld"));
    // "." before the milliseconds, position coordinates after the end time.
    QCOMPARE(doc.line(2).start, (TimeCode{62, 6, 100}));
    QCOMPARE(doc.line(2).end, (TimeCode{62, 7, 0}));
    QCOMPARE(doc.line(2).text, QStringLiteral("第二行"));
    // Times with spaces in front; the first text line is taken even when empty.
    QCOMPARE(doc.line(3).start, (TimeCode{62, 8, 0}));
    QCOMPARE(doc.line(3).end, (TimeCode{62, 9, 500}));
    QCOMPARE(doc.line(3).text, QString());
    QVERIFY(doc.title.isEmpty());
}

// A number opens a block if a time line follows it. Otherwise it is text of the current cue,
// except for a lone number that closes the file. Blank lines inside a cue are dropped, and the
// remaining lines are joined with a backslash and an n.
void TstSrt::linesUpToTheNextBlockBelongToTheCue_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("texts");
    const QString t1 = "00:00:01,000 --> 00:00:02,000", t2 = "00:00:03,000 --> 00:00:04,000";
    // Before, "Line two" read as a block number and the whole next block as text.
    QTest::newRow("blank line inside a cue")
        << QStringList{"1", t1, "Line one", "", "Line two", "", "2", t2, "Second"}
        << QStringList{"Line one\\nLine two", "Second"};
    QTest::newRow("lines of spaces inside a cue")
        << QStringList{"1", t1, "A", "   ", "B", "", "2", t2, "C"} << QStringList{"A\\nB", "C"};
    QTest::newRow("number without a time line is text")
        << QStringList{"1", t1, "First", "", "2", "Orphan", "tail", "", "3", t2, "Last", "", "4", "End text"}
        << QStringList{"First\\n2\\nOrphan\\ntail", "Last\\n4\\nEnd text"};
    QTest::newRow("next block without a blank line before it")
        << QStringList{"1", t1, "One", "2", t2, "Two"} << QStringList{"One", "Two"};
    // The line right before t2 is no number, so it stays with the first cue.
    QTest::newRow("text line before a time line without number")
        << QStringList{"1", t1, "One", "tail", t2, "Two"} << QStringList{"One\\ntail", "Two"};
    // An arrow alone makes no time line. Both sides have to be times.
    QTest::newRow("arrow in a text is text")
        << QStringList{"1", t1, "a --> b", "", "c --> d", "", "2", t2, "C"}
        << QStringList{"a --> b\\nc --> d", "C"};
    QTest::newRow("empty cue") << QStringList{"1", t1, "", "", "2", t2, "B"} << QStringList{"", "B"};
    // The 2 directly below t1 is not taken as the cue's text, because t2 follows it.
    QTest::newRow("empty cue right before the next block")
        << QStringList{"1", t1, "2", t2, "B"} << QStringList{"", "B"};
    // Before the first block there is nothing to continue: dropped.
    QTest::newRow("lines before the first block")
        << QStringList{"x", "no time here", "", "1", t1, "A"} << QStringList{"A"};
    QTest::newRow("blocks without numbers")
        << QStringList{t1, "One", "", t2, "Two", "more"} << QStringList{"One", "Two\\nmore"};
    QTest::newRow("no numbers and no blank lines")
        << QStringList{t1, "One", t2, "Two"} << QStringList{"One", "Two"};
    // A file cut off after the next block's number.
    QTest::newRow("lone number after the last block")
        << QStringList{"1", t1, "One", "", "2", t2, "Two", "", "3", ""} << QStringList{"One", "Two"};
    QTest::newRow("lone number at the very end")
        << QStringList{"1", t1, "One", "", "2"} << QStringList{"One"};
    // More text comes after this 2, so it is not the number of a block that was cut off, as in the
    // two rows above.
    QTest::newRow("number inside the last text stays")
        << QStringList{"1", t1, "One", "2", "", "tail"} << QStringList{"One\\n2\\ntail"};
    // The start has no last part. The end has 11 characters, so its 04 is a frame number.
    QTest::newRow("time without milliseconds")
        << QStringList{"1", "00:00:01 --> 00:00:02,04", "One"} << QStringList{"One"};
}

void TstSrt::linesUpToTheNextBlockBelongToTheCue() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, texts);
    SubtitleDocument doc;
    readLines(doc, readSRT, lines);
    QVERIFY(!doc.report.readFailed);
    QStringList read;
    for (int i = 1; i <= doc.lineCount(); ++i)
        read.append(doc.line(i).text);
    QCOMPARE(read, texts);
    // In each row of the table the first cue starts at 1 s, whatever stands before it.
    QCOMPARE(doc.line(1).start, (TimeCode{0, 1, 0}));
}

void TstSrt::readsFilesOfOtherTools_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("blank line inside a cue")
        << "srt/blank-inside.srt" << QStringList{"Line one\\nLine two", "Second", "Third"};
    QTest::newRow("no block numbers") << "srt/no-numbers.srt" << QStringList{"One", "Two\\nTwo b", "Three"};
    QTest::newRow("paragraphs") << "srt/continued.srt"
                                << QStringList{"First\\nSecond paragraph\\nmore", "Last"};
}

void TstSrt::readsFilesOfOtherTools() {
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    SubtitleDocument doc;
    QCOMPARE(readFixture(doc, readSRT, file), QStringList());
    QCOMPARE(doc.lineCount(), texts.size());
    for (int i = 1; i <= doc.lineCount(); ++i) {
        QCOMPARE(doc.line(i).text, texts[i - 1]);
        // Cue i of a data file runs from 2 * i - 1 to 2 * i seconds, so the second from 3 to 4. A
        // file added to the table has to keep this timing.
        QCOMPARE(doc.line(i).start, (TimeCode{0, 2 * i - 1, 0}));
        QCOMPARE(doc.line(i).end, (TimeCode{0, 2 * i, 0}));
    }
}

void TstSrt::writesMilliseconds() {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {62, 3, 456}, {62, 5, 0}, "Hello\\nWorld");
    // The millisecond writer leaves out a line with empty text and gives it no number, so the line
    // at 100 minutes becomes block 2. Its hours are 100 / 60 = 1, with 40 minutes left.
    addLine(doc, {62, 6, 0}, {62, 7, 0}, "");
    addLine(doc, {100, 0, 5}, {100, 1, 0}, "C\\n");
    QCOMPARE(written(doc, writeSRT), crlf({"1", "01:02:03,456 --> 01:02:05,000", "Hello", "World", "", "2",
                                           "01:40:00,005 --> 01:40:01,000", "C", ""}));
    // The UTF target writes the same text.
    QVERIFY(writerForTarget(6) == &writeSRT);
    QVERIFY(writerForTarget(2) == &writeSRT);
}

void TstSrt::writesFrames() {
    SubtitleDocument doc;
    prepare(doc);
    doc.options.frameRate = 25;
    // 349 * 25 / 1000 is 8.7, cut to frame 8, and 999 ms give frame 24. The 40 ms in the next line
    // are exactly frame 1.
    addLine(doc, {0, 1, 349}, {0, 2, 999}, "A");
    addLine(doc, {0, 3, 0}, {0, 4, 40}, "");
    addLine(doc, {61, 0, 0}, {61, 1, 0}, "C");
    // The frame writer keeps the empty text as block 2, unlike writeSRT(), so the last line is
    // number 3.
    QCOMPARE(written(doc, writeSRTframe),
             crlf({"1", "00:00:01,08 --> 00:00:02,24", "A", "", "2", "00:00:03,00 --> 00:00:04,01", "", "",
                   "3", "01:01:00,00 --> 01:01:01,00", "C", ""}));
    QVERIFY(writerForTarget(11) == &writeSRTframe);
}

// A blank text line would end the block for other readers (and lose the rest of the cue).
void TstSrt::writesNoEmptyLineInsideABlock_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("textLines");
    QTest::newRow("two breaks in a row") << "A\\n\\nB" << QStringList{"A", "B"};
    QTest::newRow("break at the start") << "\\nA" << QStringList{"A"};
    QTest::newRow("break at the end") << "A\\n" << QStringList{"A"};
    QTest::newRow("spaces between breaks") << "A\\n  \\nB" << QStringList{"A", "B"};
    QTest::newRow("one line of spaces stays") << "  " << QStringList{"  "};
}

void TstSrt::writesNoEmptyLineInsideABlock() {
    QFETCH(QString, text);
    QFETCH(QStringList, textLines);
    SubtitleDocument doc;
    prepare(doc);
    doc.options.frameRate = 25;
    addLine(doc, {0, 1, 0}, {0, 2, 0}, text);
    addLine(doc, {0, 3, 0}, {0, 4, 0}, "next");
    // The next block is compared as well, which would show an extra empty line before its number.
    QCOMPARE(written(doc, writeSRT), crlf(QStringList{"1", "00:00:01,000 --> 00:00:02,000"} + textLines +
                                          QStringList{"", "2", "00:00:03,000 --> 00:00:04,000", "next", ""}));
    QCOMPARE(written(doc, writeSRTframe),
             crlf(QStringList{"1", "00:00:01,00 --> 00:00:02,00"} + textLines +
                  QStringList{"", "2", "00:00:03,00 --> 00:00:04,00", "next", ""}));
    // Read back, the cue is one cue.
    SubtitleDocument again;
    writeAndReadBack(doc, writeSRT, readSRT, again);
    QCOMPARE(again.lineCount(), 2);
    // The dropped breaks don't come back: A and B with two breaks between them are read as A and B
    // with one.
    QCOMPARE(again.line(1).text, textLines.join("\\n"));
}

void TstSrt::lrcStartsAreWrittenWithTheirNineMilliseconds() {
    SubtitleDocument doc;
    // There is no line after b, so this sets its length: 12.349 s plus 1000 ms is 13.349 s. The
    // end of a is the time tag of b without the 9 ms, 12.340 s.
    doc.options.lastLineMs = 1000;
    readLines(doc, readLRC, {"[00:10.00]a", "[00:12.34]b"});
    doc.options.outputEncoding = TextFile::OutputEncoding::Utf8;
    const QByteArray out = written(doc, writeSRT);
    QVERIFY(out.contains("00:00:10,009 --> 00:00:12,340\r\n"));
    QVERIFY(out.contains("00:00:12,349 --> 00:00:13,349\r\n"));
}

void TstSrt::roundTrip() {
    SubtitleDocument doc;
    readFile(doc, readSRT, TestSupport::dataPath(QStringLiteral("srt/sample.srt")));
    // GB18030 can hold the Chinese text of the sample, and the reader has to decode it again.
    doc.options.outputEncoding = TextFile::OutputEncoding::GB18030;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.srt"));
    writeSRT(doc, path);
    SubtitleDocument again;
    readFile(again, readSRT, path);
    // The empty third line is not written by the millisecond writer.
    QCOMPARE(again.lineCount(), 2);
    // The line left out is the last one, so the first two keep their numbers and can be compared
    // directly.
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(again.line(i).start, doc.line(i).start);
        QCOMPARE(again.line(i).end, doc.line(i).end);
        QCOMPARE(again.line(i).text, doc.line(i).text);
    }
    // Frames come back as the start of their frame.
    doc.options.frameRate = 25;
    writeSRTframe(doc, path);
    // The file holds bare frame numbers, so it has to be read with the rate it was written with.
    // 456 ms became frame 11, which starts at 440 ms.
    again.options.frameRate = 25;
    // This read has to replace the two lines already in the document. The frame writer also writes
    // the empty line, so the count is 3 and not 5.
    readFile(again, readSRT, path);
    QCOMPARE(again.lineCount(), 3);
    QCOMPARE(again.line(1).start, (TimeCode{62, 3, 440}));
    QCOMPARE(again.line(2).end, (TimeCode{62, 7, 0}));
}

// Generates main() for this test program without creating an application object.
QTEST_APPLESS_MAIN(TstSrt)
#include "tst_srt.moc"
