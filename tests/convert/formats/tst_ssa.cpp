#include <QTest>

#include "buildconfig.h"
#include "convert/formats/ssa.h"
#include "formattest.h"

using namespace FormatTest;
Q_DECLARE_METATYPE(TimeCode)

class TstSsa : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readsColumnsByFormatLine_data();
    void readsColumnsByFormatLine();
    void readsFileWithCommentsAndBlankLines();
    void readsOldLayout();
    void eventText_data();
    void eventText();
    void times_data();
    void times();
    void refusesBrokenInput_data();
    void refusesBrokenInput();
    void writesFixedHeaderAndEvents();
    void roundTripTruncatesToHundredths();
    void writeFailureIsReported();
};

namespace {

const QString kV4Plus =
    QStringLiteral("Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text");

QStringList events(const QString& format, const QStringList& dialogues) {
    QStringList lines = {"[Script Info]", "", "[Events]"};
    if (!format.isEmpty()) lines.append(format);
    lines.append(dialogues);
    return lines;
}

// One v4+ event with the given text, read back as the document's text.
QString readText(const QString& text) {
    SubtitleDocument doc;
    readLines(doc, readSSA, events(kV4Plus, {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + text}));
    return doc.readFailed ? QStringLiteral("<failed>") : doc.line(1).text;
}

}  // namespace

void TstSsa::readsColumnsByFormatLine_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("v4+") << events(kV4Plus,
                                   {"Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,Hello, world"});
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

void TstSsa::readsColumnsByFormatLine() {
    QFETCH(QStringList, lines);
    SubtitleDocument doc;
    readLines(doc, readSSA, lines);
    QVERIFY(!doc.readFailed);
    QCOMPARE(doc.lineCount, 1);
    QCOMPARE(doc.line(1).start(), (TimeCode{0, 1, 500}));
    QCOMPARE(doc.line(1).end(), (TimeCode{0, 3, 200}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello, world"));
}

void TstSsa::readsFileWithCommentsAndBlankLines() {
    SubtitleDocument doc;
    QStringList messages;
    TestSupport::collectReports(doc, &messages);
    readFile(doc, readSSA, TestSupport::dataPath(QStringLiteral("ssa/v4plus.ass")));
    QVERIFY(messages.isEmpty());
    QCOMPARE(doc.lineCount, 3);
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello, world"));
    QCOMPARE(doc.line(2).start(), (TimeCode{83, 45, 670}));
    QCOMPARE(doc.line(2).end(), (TimeCode{83, 47, 0}));
    QCOMPARE(doc.line(2).text, QStringLiteral("Hi there\\nNext"));
    // A Comment: line after the first Dialogue: line is read as an event too.
    QCOMPARE(doc.line(3).start(), (TimeCode{0, 5, 0}));
    QCOMPARE(doc.line(3).text, QStringLiteral("note"));
}

void TstSsa::readsOldLayout() {
    SubtitleDocument doc;
    readFile(doc, readSSA, TestSupport::dataPath(QStringLiteral("ssa/oldlayout.ssa")));
    QVERIFY(!doc.readFailed);
    QCOMPARE(doc.lineCount, 2);
    QCOMPARE(doc.line(1).start(), (TimeCode{0, 1, 0}));
    QCOMPARE(doc.line(1).end(), (TimeCode{0, 3, 0}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello"));
    QCOMPARE(doc.line(2).end(), (TimeCode{0, 5, 500}));
    QCOMPARE(doc.line(2).text, QStringLiteral("a}b"));

    readFile(doc, readSSA, TestSupport::dataPath(QStringLiteral("ssa/v4marked.ssa")));
    QCOMPARE(doc.lineCount, 1);
    QCOMPARE(doc.line(1).text, QStringLiteral("One\\nTwo"));
}

void TstSsa::eventText_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("override blocks") << "{\\i1}Hi{\\i0} there"
                                     << "Hi there";
    QTest::newRow("lone close") << "a}b"
                                << "a}b";
    QTest::newRow("unclosed") << "{unclosed"
                              << "";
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
    QTest::newRow("eight characters") << "0:00:07." << TimeCode{0, 7, 0};
    QTest::newRow("three fraction digits") << "0:00:07.123" << TimeCode{0, 7, 123};
}

void TstSsa::times() {
    QFETCH(QString, time);
    QFETCH(TimeCode, expected);
    SubtitleDocument doc;
    readLines(doc, readSSA, events(kV4Plus, {"Dialogue: 0," + time + "," + time + ",Default,,0,0,0,,x"}));
    QVERIFY(!doc.readFailed);
    QCOMPARE(doc.line(1).start(), expected);
    QCOMPARE(doc.line(1).end(), expected);
}

void TstSsa::refusesBrokenInput_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty file") << QStringList{};
    QTest::newRow("short time") << events(kV4Plus, {"Dialogue: 0,0:00:01,0:00:02.00,Default,,0,0,0,,x"});
    QTest::newRow("no events") << events(kV4Plus, {});
    QTest::newRow("later section") << events(
        kV4Plus, {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x", "[Fonts]"});
    QTest::newRow("old layout without Marked") << QStringList{"Dialogue: 0,0:00:01.00,0:00:02.00,x"};
    QTest::newRow("format without start") << events("Format: Layer, End, Text", {"Dialogue: 0,0:00:02.00,x"});
}

void TstSsa::refusesBrokenInput() {
    QFETCH(QStringList, lines);
    const QStringList expected{QStringLiteral("SSA源文件格式错误！/\\如果您确信SSA源文件格式正确，/\\") +
                               sendItToUs()};
    QCOMPARE(readFailureMessages(readSSA, lines), expected);
}

void TstSsa::writesFixedHeaderAndEvents() {
    SubtitleDocument doc;
    prepare(doc);
    doc.title = "not written";
    addLine(doc, {83, 5, 40}, {83, 7, 0}, "A\\nB");
    addLine(doc, {0, 1, 678}, {0, 2, 9}, "a,{b}");
    QCOMPARE(
        written(doc, writeSSA),
        crlf({"!Tonvelle created file (" + QString::fromUtf8(BuildConfig::kWebPage) + ")", "[V4+ Styles]",
              "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
              "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
              "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding",
              "Style: "
              "Default,Arial,20,&H00FFFFFF,&HF0000000,&H00000000,&HF0000000,1,0,0,0,100,100,0,0.00,1,1,0,"
              "2,30,30,10,134",
              "", "[Events]", kV4Plus, "Dialogue: 0,1:23:05.04,1:23:07.00,*Default,NTP,0000,0000,0000,,A\\NB",
              "Dialogue: 0,0:00:01.67,0:00:02.00,*Default,NTP,0000,0000,0000,,a,{b}"}));
    QVERIFY(writerForTarget(3) == &writeSSA);
}

void TstSsa::roundTripTruncatesToHundredths() {
    SubtitleDocument doc;
    prepare(doc);
    addLine(doc, {0, 1, 678}, {0, 2, 0}, "Line\\none");
    addLine(doc, {125, 59, 990}, {126, 0, 0}, "第二行");
    QTemporaryDir dir;
    const QString path = dir.filePath("again.ssa");
    writeSSA(doc, path);
    SubtitleDocument again;
    readFile(again, readSSA, path);
    QCOMPARE(again.lineCount, 2);
    QCOMPARE(again.line(1).start(), (TimeCode{0, 1, 670}));
    QCOMPARE(again.line(1).text, doc.line(1).text);
    QCOMPARE(again.line(2).start(), doc.line(2).start());
    QCOMPARE(again.line(2).end(), doc.line(2).end());
    QCOMPARE(again.line(2).text, doc.line(2).text);
}

void TstSsa::writeFailureIsReported() {
    const QStringList expected{QStringLiteral("写入SSA文件时磁盘错误！")};
    QCOMPARE(writeFailureMessages(writeSSA), expected);
}

QTEST_APPLESS_MAIN(TstSsa)
#include "tst_ssa.moc"
