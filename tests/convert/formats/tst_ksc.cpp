/*
 * Tests the KSC reader and writer from three sides: the time parser alone, captions read from
 * memory or sample files, and scripts compared text for text with what the writer must produce.
 * Round trips and one run of the full converter tie the two directions together. The class hands
 * the base class a description of the format, while its own slots hold the rules peculiar to KSC:
 * the unit of singing, its duration, and the quoting of letters. Table-driven slots take their
 * rows from the function of the same name ending in _data.
 */
#include <QTest>

#include <QRegularExpression>
#include <QStringEncoder>

#include "convert/driver.h"
#include "convert/formats/ksc.h"
#include "convert/targettypes.h"
#include "formattest.h"

using namespace FormatTest;
// Qt Test keeps table cells as QVariant, so TimeCode has to be a registered metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(TimeCode)

namespace {

// The writer's output is compared with these lines exactly, so order and spelling count. The empty
// last entry is the blank line between the settings and the first caption, and captionLines relies
// on it.
const QStringList kFixedLines = {"karaoke.AnimateBorderColor := RGB(255, 255, 255);",
                                 "karaoke.AnimateColor := RGB(0, 0, 255);",
                                 "karaoke.NormalBorderColor := RGB(0, 0, 0);",
                                 "karaoke.NormalColor := RGB(255, 255, 255);",
                                 "karaoke.TransparentColor := RGB(0, 128, 0);",
                                 "karaoke.AnimateBorderThickness := 1;",
                                 "karaoke.NormalBorderThickness := 1;",
                                 "karaoke.Font('黑体', 24, false);",
                                 "karaoke.Charset := 0;",
                                 "karaoke.Width := 318;",
                                 "karaoke.Height := 110;",
                                 "karaoke.AutoSize := true;",
                                 "karaoke.linespace := 4;",
                                 "karaoke.Rows := 2;",
                                 "karaoke.FirstAlignment := 0;",
                                 "karaoke.FirstIndent := 30;",
                                 "karaoke.NextAlignment := 1;",
                                 "karaoke.NextIndent := 30;",
                                 ""};
const QStringList kOpening = {"karaoke := CreateKaraokeObject;", "karaoke.rows := 2;", "karaoke.clear;", ""};

// The caption lines of a written script (everything after the fixed part).
QStringList captionLines(SubtitleDocument& doc) {
    // The writer's output is decoded as UTF-8 here, so documents passed in must be set up for that
    // encoding.
    const QString text = QString::fromUtf8(written(doc, writeKSC));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends with a line break, so split leaves an empty last piece that is not a caption.
    lines.removeLast();
    // The offset of 2 steps over the NextIndent line itself and the blank line behind it. Adding a
    // setting after NextIndent in the writer means changing this search as well.
    return lines.mid(lines.indexOf(QStringLiteral("karaoke.NextIndent := 30;")) + 2);
}

// The reader, its failure text, sample inputs and the writer are bundled here and passed on by the
// constructor. The entry function ignores its index and gives the same caption each time, with a
// bracketed letter lasting the full 1000 ms between its two times.
Format ksc() {
    return {
        .reader = readKSC,
        .readFailure = readFailureText(QStringLiteral("KSC"),
                                       {QStringLiteral("本软件中的KSC文件指小灰熊卡拉OK字幕文件，"),
                                        QStringLiteral("不支持MVBOX在线KTV的KSC文件。")}),
        .broken =
            {
                {"header only", {"karaoke := CreateKaraokeObject;", "karaoke.singer := 'x';"}},
                {"empty", {}},
                {"one fraction digit", {"karaoke.add('01:02.3', '01:04.000', 'x', '1');"}},
                {"no fraction", {"karaoke.add('01:02', '01:04.000', 'x', '1');"}},
                {"missing texts", {"karaoke.add('01:02.000');"}},
            },
        .entry = [](int) { return QStringList{"karaoke.add('000:01.000', '000:02.000', '[x]', '1000');"}; },
        .writers = {{"ksc", writeKSC}},
        .writeFailure = QStringLiteral("写入KSC文件时磁盘错误！"),
    };
}

}  // namespace

class TstKsc : public FormatTestBase {
    Q_OBJECT

  public:
    TstKsc() : FormatTestBase(ksc()) {}

  private Q_SLOTS:
    void parseTime_data();
    void parseTime();
    void readsCaptionLines();
    void writesScript_data();
    void writesScript();
    void captions_data();
    void captions();
    void roundTrip();
    void durationsMatchCharactersAfterS2t();
    void readsEachCharactersDuration_data();
    void readsEachCharactersDuration();
    void handTimedScriptKeepsItsDurations();
    void writesSyllablesOfAnyLength();
};

// Accepted forms need minutes, seconds and a fraction of two or three digits; hours are optional
// and folded into the minutes. So 1:02:03.456 gives 1 * 60 + 2 = 62 minutes, and a fraction of 34
// means 340 ms.
void TstKsc::parseTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<TimeCode>("time");
    QTest::newRow("written form") << "001:02.349" << true << TimeCode{1, 2, 349};
    QTest::newRow("hours") << "1:02:03.456" << true << TimeCode{62, 3, 456};
    QTest::newRow("hundredths") << "01:02.34" << true << TimeCode{1, 2, 340};
    QTest::newRow("one fraction digit") << "01:02.3" << false << TimeCode{};
    QTest::newRow("no fraction") << "01:02" << false << TimeCode{};
    QTest::newRow("seconds only") << "02.345" << false << TimeCode{};
    QTest::newRow("four fields") << "1:1:02:03.456" << false << TimeCode{};
    // 546 * 60 + 8 is 32768 minutes, one more than a signed 16-bit number can hold, so the parser
    // must refuse it instead of wrapping round.
    QTest::newRow("minutes overflow") << "546:08:00.000" << false << TimeCode{};
    QTest::newRow("empty") << "" << false << TimeCode{};
    // Before the song starts (a file shifted back); the driver settles such lines.
    QTest::newRow("negative") << "-00:06.843" << true << TimeCode{0, -6, -843};
    // The sign applies to each field, not just the first one, so that the parts still add up: -62
    // min, -3 s and -450 ms make -3723450 ms.
    QTest::newRow("negative hours") << "-1:02:03.45" << true << TimeCode{-62, -3, -450};
    QTest::newRow("minus alone") << "-" << false << TimeCode{};
    QTest::newRow("negative, no fraction") << "-01:02" << false << TimeCode{};
}

void TstKsc::parseTime() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(TimeCode, time);
    TimeCode t;
    QCOMPARE(parseKscTime(text, &t.min, &t.sec, &t.ms), ok);
    // The outputs are compared only on success; what a refused text leaves in them is not part of
    // the contract tested here.
    if (ok) QCOMPARE(t, time);
}

void TstKsc::readsCaptionLines() {
    SubtitleDocument doc;
    readFile(doc, readKSC, TestSupport::dataPath("ksc/sample.ksc"));
    // An accepted file must also be a quiet one: the header statements and the escaped quote may
    // not raise a message.
    QVERIFY(doc.report.messages.isEmpty());
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(1).start, (TimeCode{1, 2, 345}));
    QCOMPARE(doc.line(1).end, (TimeCode{1, 4, 0}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hi你好"));
    QCOMPARE(doc.line(2).start, (TimeCode{62, 3, 456}));
    QCOMPARE(doc.line(2).end, (TimeCode{62, 4, 0}));
    // The escaped quote ends the characters early; the full-width space stays.
    QCOMPARE(doc.line(2).text, QStringLiteral("　A"));
    // Header statements fill nothing.
    QVERIFY(doc.title.isEmpty());
}

// Title and artist lines appear only when there is something to put in them, and switching the
// header off removes TimeOffset too. The opening and the fixed settings stay in either case.
void TstKsc::writesScript_data() {
    QTest::addColumn<bool>("keepHeader");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QStringList>("header");
    QTest::newRow("header kept") << true << "Song's"
                                 << "Singer"
                                 << QStringList{"karaoke.singer := 'Singer';",
                                                "karaoke.songname := 'Song's';", "karaoke.TimeOffset := 0;"};
    QTest::newRow("no artist") << true << "Song"
                               << ""
                               << QStringList{"karaoke.songname := 'Song';", "karaoke.TimeOffset := 0;"};
    QTest::newRow("header off") << false << "Song"
                                << "Singer" << QStringList{};
}

void TstKsc::writesScript() {
    QFETCH(bool, keepHeader);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QStringList, header);
    SubtitleDocument doc;
    prepare(doc);
    doc.options.keepHeader = keepHeader;
    doc.title = title;
    doc.artist = artist;
    // No expected header contains the album, so the exact comparison below fails if the writer
    // ever starts to emit it.
    doc.album = "never";
    addLine(doc, {0, 1, 349}, {0, 3, 9}, "Hi 你");
    // The line lasts 3009 - 1349 = 1660 ms and has four units, 415 ms each. The plain space turns
    // into a full-width one and counts as a unit; Latin letters get brackets, while the Chinese
    // character and the space do not.
    QCOMPARE(written(doc, writeKSC),
             crlf(kOpening + header + kFixedLines +
                  QStringList{"karaoke.add('000:01.349', '000:03.009', '[H][i]　你', '415,415,415,415');"}));
    // Ties the target number to the writer, so renumbering the targets without adjusting the
    // lookup shows up here.
    QVERIFY(writerForTarget(4) == &writeKSC);
}

// Without syllable timing the length is divided evenly in whole milliseconds and the last unit
// takes the remainder: 1000 ms over three letters gives 333, 333 and 334, which keeps the sum
// equal to the line's length.
void TstKsc::captions_data() {
    QTest::addColumn<TimeCode>("start");
    QTest::addColumn<TimeCode>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("three characters")
        << TimeCode{0, 1, 0} << TimeCode{0, 2, 0} << "abc"
        << "karaoke.add('000:01.000', '000:02.000', '[a][b][c]', '333,333,334');";
    QTest::newRow("starts at zero") << TimeCode{0, 0, 0} << TimeCode{0, 1, 5} << "好"
                                    << "karaoke.add('000:00.005', '000:01.005', '好', '1000');";
    // An empty text is written as a single full-width space, so that there is still one unit to
    // carry the duration, here 0.
    QTest::newRow("empty text") << TimeCode{1, 0, 9} << TimeCode{1, 0, 9} << ""
                                << "karaoke.add('001:00.009', '001:00.009', '　', '0');";
    // The two-character break mark becomes one full-width space, making four units in 10 ms: 2, 2,
    // 2 and the remaining 4. The quote is doubled inside its brackets, and digits stand without
    // brackets.
    QTest::newRow("quote and break") << TimeCode{0, 1, 0} << TimeCode{0, 1, 10} << "'1\\n2"
                                     << "karaoke.add('000:01.000', '000:01.010', '['']1　2', '2,2,2,4');";
    // Minutes are padded to three digits but not limited to them. The length is taken across the
    // minute change: 1000:59.999 to 1001:00.001 is 2 ms.
    QTest::newRow("long minutes") << TimeCode{1000, 59, 999} << TimeCode{1001, 0, 1} << "x"
                                  << "karaoke.add('1000:59.999', '1001:00.001', '[x]', '2');";
}

void TstKsc::captions() {
    QFETCH(TimeCode, start);
    QFETCH(TimeCode, end);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    SubtitleDocument doc;
    prepare(doc);
    // A first line starting at 0 moves to 5 ms, and its length is measured from there.
    addLine(doc, start, end, text);
    QCOMPARE(captionLines(doc), QStringList{caption});
}

void TstKsc::roundTrip() {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 12, 349}, {0, 14, 0}, "Hi 你好");
    // A line that ends before it starts is not written, so the third line of this document comes
    // back as the second one below.
    addLine(doc, {0, 20, 0}, {0, 19, 0}, "backwards: left out");
    addLine(doc, {65, 0, 9}, {65, 2, 9}, "end");
    QTemporaryDir dir;
    const QString path = dir.filePath("again.ksc");
    writeKSC(doc, path);
    SubtitleDocument again;
    readFile(again, readKSC, path);
    QVERIFY(!again.report.readFailed);
    QCOMPARE(again.lineCount(), 2);
    QCOMPARE(again.line(1).start, doc.line(1).start);
    QCOMPARE(again.line(1).end, doc.line(1).end);
    // The space does not return as it was: the writer made it full-width, and the reader leaves it
    // so.
    QCOMPARE(again.line(1).text, QStringLiteral("Hi　你好"));
    QCOMPARE(again.line(2).start, doc.line(3).start);
    QCOMPARE(again.line(2).end, doc.line(3).end);
    QCOMPARE(again.line(2).text, QStringLiteral("end"));
}

// KSC gives each character its own duration, so Simplified -> Traditional must not change how
// many characters a caption has. 头发 becomes 頭髮 and 干净 乾淨 through phrases, one for one.
void TstKsc::durationsMatchCharactersAfterS2t() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.lrc"));
    // The source is encoded as GB18030 and the output is requested as UTF-8, so the run covers
    // detection and re-encoding as well as the change of script. The last time tag has no text and
    // must still yield a caption.
    TestSupport::writeBytes(source, QByteArray(QStringEncoder("GB18030").encode(QStringLiteral(
                                        "[ti:后来]\r\n[00:01.00]头发很长 后来\r\n[00:04.00]干净的爱 OK\r\n"
                                        "[00:07.00]我们的梦😀\r\n[00:09.00]\r\n"))));
    SubtitleDocument doc;
    doc.options.targetType = TargetTypes::fromCliName(QStringLiteral("ksc"));
    doc.options.targetChosen = true;
    OptionInput options;
    options.encoding = TextFile::OutputEncoding::Utf8;
    options.chinese = ChineseConversion::S2T;
    const QString output = dir.filePath(QStringLiteral("song.ksc"));
    const ConversionOutcome outcome =
        runSingleConversion(doc, {source, output, options}, [](const QString&) { return true; });
    QCOMPARE(outcome.result, ConversionResult::Succeeded);
    QCOMPARE(doc.report.sourceEncodingUsed, QByteArray("GB18030"));
    QCOMPARE(doc.title, QStringLiteral("後來"));

    const QString script = QString::fromUtf8(TestSupport::readBytes(output));
    // The first group takes any character except a quote, or a doubled quote within brackets, so a
    // quote in the lyrics does not end the match early. The second group is the list of durations.
    static const QRegularExpression add(
        QStringLiteral("karaoke\\.add\\('[^']*', '[^']*', '((?:[^']|\\[''\\])*)', '([0-9,]*)'\\);"));
    QStringList captions;
    for (auto it = add.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The bracketed quote has to be reduced first; with the brackets stripped beforehand, the
        // pattern would no longer match and the doubled quote would count as two characters.
        QString characters = m.captured(1);
        // Letters and quotes are bracketed, one duration each.
        characters.replace(QStringLiteral("['']"), QStringLiteral("'"));
        characters.remove(u'[').remove(u']');
        // Counted in code points, because the emoji takes two UTF-16 units but is sung as one
        // character: the third caption has five durations, not six.
        QCOMPARE(characters.toUcs4().size(), m.captured(2).split(u',').size());
        captions << characters;
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("頭髮很長　後來"), QStringLiteral("乾淨的愛　OK"),
                                    QStringLiteral("我們的夢😀"), QStringLiteral("　")}));
}

// The generated main runs the slots without an application object. The slots defined further down
// belong to the same class and run too; the moc include is needed because the Q_OBJECT class lives
// in a source file.
QTEST_APPLESS_MAIN(TstKsc)
#include "tst_ksc.moc"

// The fourth text holds one duration per sung unit (a bracketed group is one unit). Only when
// they are whole numbers, one each, adding up to the line's length, are they the line's timing.
void TstKsc::readsEachCharactersDuration_data() {
    // An empty list of pieces means that the reader accepted the caption but kept no syllables,
    // leaving the writer to share the time out evenly.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<qint64>>("durations");
    const QString head = QStringLiteral("karaoke.add('00:01.000', '00:02.000', ");
    QTest::newRow("one each") << head + "'我爱你', '300,300,400');" << QStringList{"我", "爱", "你"}
                              << QList<qint64>{300, 300, 400};
    QTest::newRow("bracketed word is one unit")
        << head + "'[Hi][!]你', '500,100,400');" << QStringList{"Hi", "!", "你"}
        << QList<qint64>{500, 100, 400};
    QTest::newRow("spaces around numbers")
        << head + "'我爱', ' 400 , 600 ');" << QStringList{"我", "爱"} << QList<qint64>{400, 600};
    QTest::newRow("surrogate pair is one character")
        << head + "'夢😀', '500,500');" << QStringList{"夢", "😀"} << QList<qint64>{500, 500};
    // 400 + 599 is 999 against a length of 1000. One missing millisecond is tolerated and the
    // numbers are kept as read, without stretching the last one.
    QTest::newRow("one millisecond short")
        << head + "'我爱', '400,599');" << QStringList{"我", "爱"} << QList<qint64>{400, 599};
    QTest::newRow("two milliseconds short: equal shares later")
        << head + "'我爱', '400,598');" << QStringList{} << QList<qint64>{};
    QTest::newRow("too few durations") << head + "'我爱你', '500,500');" << QStringList{} << QList<qint64>{};
    QTest::newRow("not numbers") << head + "'我爱', '500,5x0');" << QStringList{} << QList<qint64>{};
    // The two numbers add up to 1000, so only a check of each value, not the sum, can reject this
    // list.
    QTest::newRow("negative") << head + "'我爱', '1500,-500');" << QStringList{} << QList<qint64>{};
    QTest::newRow("no fourth text") << head + "'我爱');" << QStringList{} << QList<qint64>{};
    QTest::newRow("unpaired bracket") << head + "'[我爱', '500,500');" << QStringList{} << QList<qint64>{};
}

void TstKsc::readsEachCharactersDuration() {
    QFETCH(QString, call);
    QFETCH(QStringList, pieces);
    QFETCH(QList<qint64>, durations);
    SubtitleDocument doc;
    readLines(doc, readKSC, {call});
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(doc.lineCount(), 1);
    const TimedLine& l = doc.line(1);
    QStringList readPieces;
    QList<qint64> readDurations;
    // Start times are not in the script; they follow from adding up the durations. For the first
    // row that gives 1000, 1300 and 1600.
    qint64 at = l.start.totalMs();
    for (const Syllable& s : l.syllables) {
        readPieces << s.text;
        readDurations << s.durationMs;
        QCOMPARE(s.startMs, at);  // one after the other from the line's start
        at += s.durationMs;
    }
    QCOMPARE(readPieces, pieces);
    QCOMPARE(readDurations, durations);
    // Has to hold for the rows without syllables too, since an untimed line is also a valid one.
    QVERIFY(syllablesMatchText(l));
}

// A script a singer timed by hand, through the converter into a script again: every caption and
// every duration as it was, where today's equal shares would have replaced them.
void TstKsc::handTimedScriptKeepsItsDurations() {
    QTemporaryDir dir;
    const QString script = convertFixture(QStringLiteral("ksc/handtimed.ksc"), QStringLiteral("ksc"),
                                          dir.filePath(QStringLiteral("again.ksc")));
    // Stops with a clear failure if the conversion gave nothing, before the comparison of
    // captions.
    QVERIFY(!script.isEmpty());
    const QStringList lines = script.split(QStringLiteral("\r\n"));
    QStringList captions;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("karaoke.add("))) captions << line;
    // The first three captions keep their numbers because these fill the line, for example 347 +
    // 373 + 1400 = 2120 for 1.000 to 3.120. The group [Hello] stays one unit and is not split into
    // letters.
    QCOMPARE(captions, (QStringList{
                           "karaoke.add('000:01.000', '000:03.120', '我爱你', '347,373,1400');",
                           "karaoke.add('000:04.000', '000:05.000', '[Hello]　你', '600,100,300');",
                           // A unit sung in no time stays one: the space is read as a unit of its own.
                           "karaoke.add('000:06.000', '000:08.500', '[S][o]　好', '250,250,0,2000');",
                           // Durations that do not fit the line: equal shares, as before.
                           "karaoke.add('000:09.000', '000:10.000', '不对', '500,500');",
                       }));
}

// Pieces of other formats (a word, a word with its space, a pause) become units of their own.
void TstKsc::writesSyllablesOfAnyLength() {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 1, 0}, {0, 3, 0}, "Hey 好");
    // There are gaps on purpose: the pause ends at 1500 but the next piece starts at 1600, and
    // that one ends at 2500, before the line does at 3000.
    doc.line(1).syllables = {{"Hey ", 1000, 400}, {"", 1400, 100}, {"好", 1600, 900}};
    addLine(doc, {0, 4, 0}, {0, 5, 0}, "It's");
    doc.line(2).syllables = {{"It's", 4000, 1000}};
    const QStringList captions = captionLines(doc);
    // The pause is sung on the word before it; the quote in a group doubled as the script quotes.
    QCOMPARE(captions, (QStringList{"karaoke.add('000:01.000', '000:03.000', '[Hey　]好', '600,1400');",
                                    "karaoke.add('000:04.000', '000:05.000', '[It''s]', '1000');"}));
    SubtitleDocument again;
    readLines(again, readKSC, captions.mid(0, 1));
    // The pause has been merged for good: two syllables come back instead of three, with the space
    // inside the group now full-width.
    QCOMPARE(again.line(1).syllables, (QList<Syllable>{{"Hey　", 1000, 600}, {"好", 1600, 1400}}));
}
