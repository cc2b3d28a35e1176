/*
 * Checks the SSA reader and writer through small scripts built in memory, fixture files, and
 * documents written out and compared as text. events() wraps Dialogue lines in a minimal script,
 * readLines or readFile passes it to readSSA, and the slots compare the resulting SubtitleDocument
 * line by line. ssa() gathers the reader, the writer, the failure texts and the broken inputs into
 * one Format, which the constructor hands to FormatTestBase. Where a slot has a partner ending in
 * _data, Qt Test runs that partner first and then calls the slot once per row, so the column names
 * and types of the two must agree.
 */
#include <QTest>

#include "buildconfig.h"
#include "convert/formats/ssa.h"
#include "formattest.h"

using namespace FormatTest;
// Lets Qt Test store a TimeCode in a data table: the "expected" column of times_data() and its
// QFETCH need the metatype.
Q_DECLARE_METATYPE(TimeCode)

namespace {

// Serves both directions: the reading tests feed it in as the Format line, and
// writesFixedHeaderAndEvents() expects the writer to produce exactly this line, so a change here
// alters both. Text is the last of the ten columns, which is what lets it contain commas.
const QString kV4Plus =
    QStringLiteral("Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text");

// Puts the Format line directly under [Events] and before the dialogues, because the reader takes
// its column positions from it. An empty format leaves the line out altogether instead of adding a
// blank one.
QStringList events(const QString& format, const QStringList& dialogues) {
    QStringList lines = {"[Script Info]", "", "[Events]"};
    if (!format.isEmpty()) lines.append(format);
    lines.append(dialogues);
    return lines;
}

// One v4+ event with the given text, read back as the document's text.
QString readText(const QString& text) {
    // The failure check comes before line(1) is touched, as a failed read need not have a first
    // line. "<failed>" also keeps a refused script apart from an event that was read with empty
    // text.
    SubtitleDocument doc;
    readLines(doc, readSSA, events(kV4Plus, {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + text}));
    return doc.report.readFailed ? QStringLiteral("<failed>") : doc.line(1).text;
}

// The broken inputs each spoil one thing. "0:00:01" has no dot and is one character shorter than
// "0:00:07.", which times_data() accepts. 546:08 is 546 * 60 + 8 = 32768 minutes, one more than a
// signed 16-bit number can hold. The last two have no [Events] header with a bare line, and a
// Format line that names End and Text but not Start.
Format ssa() {
    return {
        .reader = readSSA,
        .readFailure = readFailureText(QStringLiteral("SSA")),
        .broken =
            {
                {"empty file", {}},
                {"short time", events(kV4Plus, {"Dialogue: 0,0:00:01,0:00:02.00,Default,,0,0,0,,x"})},
                {"no events", events(kV4Plus, {})},
                {"hours beyond the minute field",
                 events(kV4Plus, {"Dialogue: 0,546:08:00.00,546:08:01.00,Default,,0,0,0,,x"})},
                {"old layout without Marked", {"Dialogue: 0,0:00:01.00,0:00:02.00,x"}},
                {"format without start", events("Format: Layer, End, Text", {"Dialogue: 0,0:00:02.00,x"})},
            },
        .lead = events(kV4Plus, {}),
        .entry = [](int) { return QStringList{"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x"}; },
        .writers = {{"ssa", writeSSA}},
        .writeFailure = QStringLiteral("写入SSA文件时磁盘错误！"),
    };
}

}  // namespace

// Slots that have a _data partner are table driven; the others build or load one document and
// check it directly. Qt Test finds the slots by name, so renaming one of a pair without the other
// leaves the test without its rows.
class TstSsa : public FormatTestBase {
    Q_OBJECT

  public:
    TstSsa() : FormatTestBase(ssa()) {}

  private Q_SLOTS:
    void creatorCommentNamesThePageOnlyWhenThereIsOne() {
        QCOMPARE(ssaCreatorComment(QStringLiteral("https://tonvelle.test/")),
                 QStringLiteral("!Tonvelle created file (https://tonvelle.test/)"));
        // A null page drops the blank and the brackets too, not just the address between them.
        QCOMPARE(ssaCreatorComment(QString()), QStringLiteral("!Tonvelle created file"));
    }
    void readsColumnsByFormatLine_data();
    void readsColumnsByFormatLine();
    void readsFileWithCommentsAndBlankLines();
    void readsOldLayout();
    void readsFilesOfOtherTools();
    void readsOldLayoutWithAnyEffect();
    void eventLines_data();
    void eventLines();
    void readsWhatWeWroteBefore();
    void eventText_data();
    void eventText();
    void times_data();
    void times();
    void writesFixedHeaderAndEvents();
    void roundTripTruncatesToHundredths();
};

// The rows write the same event under different Format lines, so that one set of expected values
// in readsColumnsByFormatLine() fits them all. The text holds a comma on purpose: splitting the
// line at every comma would cut it down to "Hello".
void TstSsa::readsColumnsByFormatLine_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("v4+") << events(kV4Plus,
                                   {"Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,Hello, world"});
    // The first column holds "Marked=0" here instead of a plain number, and Name stands where the
    // v4+ row has Actor; neither may disturb the times or the text.
    QTest::newRow("v4") << events(
        "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
        {"Dialogue: Marked=0,0:00:01.50,0:00:03.20,Default,,0,0,0,,Hello, world"});
    // Names match with spaces removed and case ignored; the columns are where the Format line says.
    QTest::newRow("own order") << events("format:E nd,  START ,Text",
                                         {"Dialogue: 0:00:03.20, 0:00:01.50 ,Hello, world"});
    // The last Format line before the events decides.
    QTest::newRow("styles format first")
        << QStringList{"[V4+ Styles]", "Format: Name, Start", "[Events]", "Format: Start, End, Text",
                       "Dialogue: 0:00:01.50,0:00:03.20,Hello, world"};
}

// In the "own order" row End comes first, so a reader with fixed positions would swap the two
// times. In the "styles format first" row the first Format line has Start in second place; using
// it would take 0:00:03.20 as the start.
void TstSsa::readsColumnsByFormatLine() {
    QFETCH(QStringList, lines);
    SubtitleDocument doc;
    readLines(doc, readSSA, lines);
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(doc.lineCount(), 1);
    // TimeCode holds minutes, seconds and milliseconds, so the hundredths in the script are scaled
    // by ten: .50 becomes 500 and .20 becomes 200.
    QCOMPARE(doc.line(1).start, (TimeCode{0, 1, 500}));
    QCOMPARE(doc.line(1).end, (TimeCode{0, 3, 200}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello, world"));
}

void TstSsa::readsFileWithCommentsAndBlankLines() {
    SubtitleDocument doc;
    readFile(doc, readSSA, TestSupport::dataPath(QStringLiteral("ssa/v4plus.ass")));
    QVERIFY(doc.report.messages.isEmpty());
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello, world"));
    // There is no hour member: 83 minutes stand for 1 hour 23 minutes.
    QCOMPARE(doc.line(2).start, (TimeCode{83, 45, 670}));
    QCOMPARE(doc.line(2).end, (TimeCode{83, 47, 0}));
    // The doubled backslash is C++ escaping. The document marks a line break with the two
    // characters backslash and n, not with a newline character.
    QCOMPARE(doc.line(2).text, QStringLiteral("Hi there\\nNext"));
    // No player shows a Comment: event.
    QCOMPARE(doc.lineCount(), 2);
}

void TstSsa::readsOldLayout() {
    SubtitleDocument doc;
    readFile(doc, readSSA, TestSupport::dataPath(QStringLiteral("ssa/oldlayout.ssa")));
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(1).start, (TimeCode{0, 1, 0}));
    QCOMPARE(doc.line(1).end, (TimeCode{0, 3, 0}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello"));
    QCOMPARE(doc.line(2).end, (TimeCode{0, 5, 500}));
    QCOMPARE(doc.line(2).text, QStringLiteral("a}b"));

    // Reads into the document that already holds two lines. A count of 1 afterwards, not 3, shows
    // that the earlier lines are gone.
    readFile(doc, readSSA, TestSupport::dataPath(QStringLiteral("ssa/v4marked.ssa")));
    QCOMPARE(doc.lineCount(), 1);
    QCOMPARE(doc.line(1).text, QStringLiteral("One\\nTwo"));
}

void TstSsa::readsFilesOfOtherTools() {
    SubtitleDocument doc;
    QCOMPARE(readFixture(doc, readSSA, "ssa/other-tools.ass"), QStringList());
    QCOMPARE(doc.lineCount(), 3);
    // Hours of two and three digits; Comment:, ";" and Picture: lines are no subtitles.
    QCOMPARE(doc.line(1).start, (TimeCode{1, 39, 0}));
    QCOMPARE(doc.line(1).end, (TimeCode{1, 41, 500}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Two-digit hours"));
    QCOMPARE(doc.line(2).start, (TimeCode{62, 3, 40}));
    QCOMPARE(doc.line(2).text, QStringLiteral("Indented"));
    // 100 hours, counted as 100 * 60 = 6000 minutes.
    QCOMPARE(doc.line(3).start, (TimeCode{6000, 0, 0}));
    QCOMPARE(doc.line(3).end, (TimeCode{6000, 1, 0}));
    // The sections after the events end them.
    QCOMPARE(doc.line(3).text, QStringLiteral("Three-digit hours\\n\\nafter a blank"));
}

// The old layout with an effect field that is empty or holds another effect than "!Effect".
void TstSsa::readsOldLayoutWithAnyEffect() {
    SubtitleDocument doc;
    QCOMPARE(readFixture(doc, readSSA, "ssa/old-empty-effect.ssa"), QStringList());
    QCOMPARE(doc.lineCount(), 3);
    QCOMPARE(doc.line(1).start, (TimeCode{0, 1, 0}));
    QCOMPARE(doc.line(1).end, (TimeCode{0, 3, 0}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello, world"));
    QCOMPARE(doc.line(2).text, QStringLiteral("With an effect"));
    QCOMPARE(doc.line(3).text, QStringLiteral("Classic"));
}

// Which lines after the first event are events: texts read, or "<failed>".
void TstSsa::eventLines_data() {
    // Two valid events that frame the odd line in most rows: if b is still read, the line between
    // them was skipped without ending the events section.
    const QString a = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a";
    const QString b = "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,b";
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("comment event") << QStringList{a, "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,c", b}
                                   << QStringList{"a", "b"};
    // With the comment in front, the reader must get past an event it does not keep before it
    // finds the first one it does.
    QTest::newRow("comment first") << QStringList{"Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,c", a}
                                   << QStringList{"a"};
    // The line contains "Dialogue:", so looking for that word anywhere in a line would wrongly
    // take it for an event.
    QTest::newRow("semicolon line") << QStringList{a, "; Dialogue: 0,x", b} << QStringList{"a", "b"};
    QTest::newRow("other event kinds")
        << QStringList{a, "Sound: 0,0:00:01.00,0:00:02.00,,,0,0,0,,s.wav", b} << QStringList{"a", "b"};
    QTest::newRow("blanks and tabs before events")
        << QStringList{"  " + a, "\t" + b} << QStringList{"a", "b"};
    // "Dialogue: y" has the right prefix but stands under [Fonts], so it must neither become a
    // text nor make the read fail.
    QTest::newRow("later section") << QStringList{a, "[Fonts]", "fontname: x.ttf", "Dialogue: y"}
                                   << QStringList{"a"};
    QTest::newRow("extradata") << QStringList{a, b, "", "[Aegisub Extradata]", "Data: 1,x,y"}
                               << QStringList{"a", "b"};
    // Every event is skipped here, which leaves no subtitle at all, and that counts as a failed
    // read, not as an empty document.
    QTest::newRow("only comments") << QStringList{"Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,c"}
                                   << QStringList{"<failed>"};
}

void TstSsa::eventLines() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, texts);
    SubtitleDocument doc;
    readLines(doc, readSSA, events(kV4Plus, lines));
    QStringList read;
    // Document lines are numbered from 1, so the loop includes lineCount() itself.
    for (int i = 1; i <= doc.lineCount(); ++i)
        read.append(doc.line(i).text);
    // A failed read replaces the whole list, so a row that expects "<failed>" cannot be met by a
    // read that merely returned no texts.
    QCOMPARE(doc.report.readFailed ? QStringList{"<failed>"} : read, texts);
}

// Files this program wrote before "[Script Info]" came first.
void TstSsa::readsWhatWeWroteBefore() {
    SubtitleDocument doc;
    QCOMPARE(readFixture(doc, readSSA, "ssa/written-before.ssa"), QStringList());
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(1).start, (TimeCode{0, 1, 340}));
    QCOMPARE(doc.line(1).end, (TimeCode{0, 2, 0}));
    QCOMPARE(doc.line(1).text, QStringLiteral("One\\nTwo"));
    QCOMPARE(doc.line(2).start, (TimeCode{83, 5, 40}));
    QCOMPARE(doc.line(2).text, QStringLiteral("第二行"));
}

// Each row gives the raw Text column and what the document should keep of it. Blocks in braces go,
// \N and \n both become the document's break mark, and other characters stay.
void TstSsa::eventText_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("override blocks") << "{\\i1}Hi{\\i0} there"
                                     << "Hi there";
    // A closing brace with no opening one before it is ordinary text.
    QTest::newRow("lone close") << "a}b"
                                << "a}b";
    // Without a closing brace the block runs to the end of the event, so nothing is left. The
    // event still counts as a line with empty text.
    QTest::newRow("unclosed") << "{unclosed"
                              << "";
    // The first closing brace ends the block whatever was opened inside it: "{a{b}" is removed and
    // "c}" remains.
    QTest::newRow("no nesting") << "{a{b}c}"
                                << "c}";
    QTest::newRow("capital break") << "One\\NTwo"
                                   << "One\\nTwo";
    QTest::newRow("small break") << "One\\nTwo"
                                 << "One\\nTwo";
    QTest::newRow("ends in break") << "End\\N"
                                   << "End\\n";
    QTest::newRow("commas and braces kept apart") << "a,b,{x}c"
                                                  << "a,b,c";
    QTest::newRow("empty") << ""
                           << "";
    // After \p1 the text is drawing commands, here the coordinates of a shape, and has to be
    // dropped until \p0 switches back to words.
    QTest::newRow("drawing is no text") << "{\\p1}m 0 0 l 0 100 100 100{\\p0}Hi"
                                        << "Hi";
    // The drawing tag sits among others, right after \pos, which starts with the same letter, and
    // its value is 2, not 1. The closing block likewise holds a second tag after \p0.
    QTest::newRow("drawing with other tags") << "A{\\an7\\pos(10,10)\\p2\\c&HFFFFFF&}m 0 0 b 1 1{\\p0\\i1}B"
                                             << "AB";
    QTest::newRow("drawing to the end") << "x{\\p1}m 0 0 l 5 5"
                                        << "x";
    // Both tags begin with \p but go on with letters; matching the prefix alone would swallow the
    // text that follows.
    QTest::newRow("pos and pbo are no drawing") << "{\\pos(1,2)\\pbo5}text"
                                                << "text";
    // The tags of a block apply in order, so the last \p decides.
    QTest::newRow("p0 in the same block turns it off") << "{\\p1\\p0}text"
                                                       << "text";
}

void TstSsa::eventText() {
    QFETCH(QString, raw);
    QFETCH(QString, text);
    QCOMPARE(readText(raw), text);
}

void TstSsa::times_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<TimeCode>("expected");
    QTest::newRow("plain") << "0:00:01.50" << TimeCode{0, 1, 500};
    QTest::newRow("hours") << "1:23:45.67" << TimeCode{83, 45, 670};
    // The shortest accepted form: the dot must be there, but the digits after it may be missing
    // and then count as zero.
    QTest::newRow("eight characters") << "0:00:07." << TimeCode{0, 7, 0};
    // The number of digits sets the scale: .123 is 123 milliseconds, while .50 in the first row is
    // 500.
    QTest::newRow("three fraction digits") << "0:00:07.123" << TimeCode{0, 7, 123};
    QTest::newRow("two hour digits") << "00:01:39.00" << TimeCode{1, 39, 0};
    // 12 * 60 + 34 = 754 minutes.
    QTest::newRow("two hour digits past an hour") << "12:34:56.78" << TimeCode{754, 56, 780};
    QTest::newRow("three hour digits") << "100:00:01.50" << TimeCode{6000, 1, 500};
    // Before the start of the video (a script shifted back); the driver settles such lines.
    QTest::newRow("negative") << "-0:00:06.84" << TimeCode{0, -6, -840};
    // The sign goes to all three members: 1 hour 2 minutes become -62, the seconds -3, the
    // fraction -450. In the row before, the hours and minutes are zero, so only the seconds and
    // milliseconds can carry it.
    QTest::newRow("negative past an hour") << "-1:02:03.45" << TimeCode{-62, -3, -450};
}

void TstSsa::times() {
    QFETCH(QString, time);
    QFETCH(TimeCode, expected);
    SubtitleDocument doc;
    // One string fills both the Start and End columns, so both are checked with the same value; an
    // event of no length is still read.
    readLines(doc, readSSA, events(kV4Plus, {"Dialogue: 0," + time + "," + time + ",Default,,0,0,0,,x"}));
    QVERIFY(!doc.report.readFailed);
    QCOMPARE(doc.line(1).start, expected);
    QCOMPARE(doc.line(1).end, expected);
}

void TstSsa::writesFixedHeaderAndEvents() {
    SubtitleDocument doc;
    prepare(doc);
    doc.title = "not written";
    // Added first although it starts later, and expected first in the output: events are written
    // in document order, not sorted by time. 83 minutes come out as 1:23, 40 milliseconds as .04,
    // and the break mark as \N.
    addLine(doc, {83, 5, 40}, {83, 7, 0}, "A\\nB");
    // Hundredths are cut off, not rounded: 678 gives .67 and 9 gives .00. The braces and the comma
    // are written as they are, without escaping.
    addLine(doc, {0, 1, 678}, {0, 2, 9}, "a,{b}");
    QCOMPARE(
        written(doc, writeSSA),
        crlf({"[Script Info]", ssaCreatorComment(QString::fromUtf8(BuildConfig::kWebPage)),
              "ScriptType: v4.00+", "", "[V4+ Styles]",
              "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
              "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
              "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding",
              "Style: "
              "Default,Arial,20,&H00FFFFFF,&HF0000000,&H00000000,&HF0000000,1,0,0,0,100,100,0,0.00,1,1,0,"
              "2,30,30,10,134",
              "", "[Events]", kV4Plus, "Dialogue: 0,1:23:05.04,1:23:07.00,*Default,NTP,0000,0000,0000,,A\\NB",
              "Dialogue: 0,0:00:01.67,0:00:02.00,*Default,NTP,0000,0000,0000,,a,{b}"}));
    // Ties target number 3 to this writer, so renumbering the targets shows up here.
    QVERIFY(writerForTarget(3) == &writeSSA);
}

void TstSsa::roundTripTruncatesToHundredths() {
    SubtitleDocument doc;
    prepare(doc);
    // The start has a digit that hundredths cannot hold: 678 is written as .67 and comes back as
    // 670.
    addLine(doc, {0, 1, 678}, {0, 2, 0}, "Line\\none");
    // Multiples of ten milliseconds survive unchanged, which is why this line is compared with the
    // original. 125 minutes also pass through the hour field, as 2:05, and back.
    addLine(doc, {125, 59, 990}, {126, 0, 0}, "第二行");
    SubtitleDocument again;
    writeAndReadBack(doc, writeSSA, readSSA, again);
    QCOMPARE(again.lineCount(), 2);
    QCOMPARE(again.line(1).start, (TimeCode{0, 1, 670}));
    QCOMPARE(again.line(1).text, doc.line(1).text);
    QCOMPARE(again.line(2).start, doc.line(2).start);
    QCOMPARE(again.line(2).end, doc.line(2).end);
    QCOMPARE(again.line(2).text, doc.line(2).text);
}

// Runs the tests without creating an application object. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TstSsa)
#include "tst_ssa.moc"
