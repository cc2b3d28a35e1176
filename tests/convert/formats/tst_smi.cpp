/*
 * Checks reading and writing of SMI captions, whose SYNC tags carry start times in milliseconds.
 * The writer has a one-row layout (1) and a two-row karaoke layout (2). The reader recognises the
 * karaoke form and takes other files as one stream of text, in which a caption ends in a space.
 * The tests share m_doc, prepared by init(), and some write it to m_dir and read it back into the
 * same object. Times are read as hundredths plus 9 ms and written 9 ms early, so Start=1000 stands
 * for 1.009 s.
 */
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/registry.h"
#include "convert/formats/smi.h"
#include "convert/smisettings.h"
#include "formattest.h"

using namespace FormatTest;

// Lets a QVariant hold a TimeCode, which the lastEnd column of lastSync_data() needs. It has to
// stand at global scope and before that use.
Q_DECLARE_METATYPE(TimeCode)

namespace {

// The broken inputs have no caption to show or a time that can't be used: 99999999999 ms is more
// than 1.6 million minutes. In the two-row case a plain paragraph stands between two karaoke
// steps. Entries start at i * 10 ms, so their times rise with the index. The lambdas fix the
// layout number and pass default settings, because the writers are called with just a document and
// a path.
Format smi() {
    return {
        .reader = readSMI,
        .readFailure = readFailureText(QStringLiteral("SMI")),
        .broken =
            {
                {"no SYNC", {"<SAMI>", "<BODY>", "<P>text</P>", "</BODY>"}},
                {"one SYNC that blanks the screen",
                 {"<SAMI>", "<BODY>", "<SYNC Start=1000><P>&nbsp;", "</BODY>"}},
                {"SYNC without a start", {"<SYNC End=1000><P>a", "<SYNC Class=x><P>b"}},
                {"time too large", {"<SYNC Start=99999999999>a", "<SYNC Start=1>b"}},
                {"two-row line without its time",
                 {"<sync start=1000><p><font color=#FFFFFF>a</font><br><font color=#6888E0>b</font>",
                  "<p>x</p>",
                  "<sync start=2000><p><font color=#6888E0>c</font><br><font color=#FFFFFF>b</font>"}},
                {"empty", {}},
            },
        .entry = [](int i) { return QStringList{QStringLiteral("<SYNC Start=%1><P>x</P>").arg(i * 10)}; },
        .closingEntries = 0,
        .writers = {{"one-row", [](SubtitleDocument& doc,
                                   const QString& path) { writeSMI(doc, path, 1, SmiSettings()); }},
                    {"two-row", [](SubtitleDocument& doc,
                                   const QString& path) { writeSMI(doc, path, 2, SmiSettings()); }}},
        .writeFailure = QStringLiteral("写入SMI文件时磁盘错误！"),
    };
}

}  // namespace

class TestSmi : public FormatTestBase {
    Q_OBJECT

  public:
    TestSmi() : FormatTestBase(smi()) {}

  private:
    QTemporaryDir m_dir;
    SubtitleDocument m_doc;

    // Lines shared by several tests. Their starts are written as 1000, 2500 and 4000.
    void abc() {
        addLine(m_doc, {0, 1, 9}, QStringLiteral("A"));
        addLine(m_doc, {0, 2, 509}, QStringLiteral("B"));
        addLine(m_doc, {0, 4, 9}, QStringLiteral("C"));
    }
    // The mode is the layout, 1 or 2. m_doc is prepared again between writing and reading, so
    // afterwards it holds what the reader made. The lines written can no longer be compared with
    // it, and callers need their own expected values.
    QString writeAndReadBack(int mode) {
        const QString path = m_dir.filePath(QStringLiteral("round.smi"));
        writeSMI(m_doc, path, mode, SmiSettings());
        prepare(m_doc);
        readFile(m_doc, readSMI, path);
        return path;
    }

  private Q_SLOTS:
    void init() { prepare(m_doc); }

    // Target 9 is the one-row layout, 10 the two-row one, both with the settings in force.
    void registered() {
        QVERIFY(readerForSource(QStringLiteral("/video/film.SMI")) == &readSMI);
        abc();
        const QString one = m_dir.filePath(QStringLiteral("one.smi"));
        const QString two = m_dir.filePath(QStringLiteral("two.smi"));
        writerForTarget(9)(m_doc, one);
        writerForTarget(10)(m_doc, two);
        // C starts at 4.009 s, which is written as 4000. White is the text colour of the default
        // settings.
        QVERIFY(
            TestSupport::readBytes(one).contains("<sync start=4000><p class=HRBK><font color=#FFFFFF>C\r\n"));
        // This is the data file that writesTwoRowLayout() uses as well, so the settings of a
        // prepared document have to give the same bytes as a default SmiSettings.
        QCOMPARE(TestSupport::readBytes(two),
                 TestSupport::readBytes(TestSupport::dataPath("smi/abc-double.smi")));
    }

    void writesTwoRowLayout() {
        abc();
        const QString path = m_dir.filePath(QStringLiteral("abc.smi"));
        writeSMI(m_doc, path, 2, SmiSettings());
        QVERIFY(!m_doc.report.writeFailed);
        QCOMPARE(TestSupport::readBytes(path),
                 TestSupport::readBytes(TestSupport::dataPath("smi/abc-double.smi")));
    }

    void writesOneRowLayoutWithHeaderAndStyle() {
        m_doc.title = QStringLiteral("T");
        m_doc.artist = QStringLiteral("Ar");
        m_doc.editor = QStringLiteral("Ed");
        m_doc.tim = QStringLiteral("03:00");  // never written
        addLine(m_doc, {0, 1, 9}, QStringLiteral("Hi"));
        // 1:00.509 is 60509 ms and is written as 60500. The backslash and the n are two
        // characters, the document's mark for a line break.
        addLine(m_doc, {1, 0, 509}, QStringLiteral("one\\ntwo"));
        // 62345 ms less 9 gives 62336.
        addLine(m_doc, {1, 2, 345}, QStringLiteral("毫秒"));  // a millisecond start is written 9 ms early
        // Settings passed as an argument are used instead of those in m_doc.options.smi, which
        // writerUsesDocumentSettings() covers.
        SmiSettings s;
        s.fontName = QStringLiteral("黑体");
        s.fontSize = QStringLiteral("10.5");
        s.fontBold = s.fontItalic = QStringLiteral("1");
        s.color1 = QStringLiteral("#FF0000");
        s.color3 = QStringLiteral("#101010");
        const QString path = m_dir.filePath(QStringLiteral("single.smi"));
        writeSMI(m_doc, path, 1, s);
        QCOMPARE(TestSupport::readBytes(path),
                 TestSupport::readBytes(TestSupport::dataPath("smi/header-single.smi")));
    }

    // Written times never go below 0, also for a start at 0:00.000 from a millisecond source.
    void startAtZeroIsNotWrittenNegative() {
        // Taking the usual 9 ms from 0 would give -9, so the writer has to stop at 0. The second
        // line is the normal case, 1009 becoming 1000.
        addLine(m_doc, {0, 0, 0}, QStringLiteral("x"));
        addLine(m_doc, {0, 1, 9}, QStringLiteral("y"));
        const QString path = m_dir.filePath(QStringLiteral("zero.smi"));
        writeSMI(m_doc, path, 1, SmiSettings());
        const QByteArray bytes = TestSupport::readBytes(path);
        QVERIFY(bytes.contains("<sync start=0><p class=HRBK><font color=#FFFFFF>x\r\n"));
        QVERIFY(!bytes.contains("start=-"));
    }

    void headerBlock_data() {
        QTest::addColumn<bool>("keepHeader");
        QTest::addColumn<QString>("album");
        // Tells whether the parameter block is expected in the file.
        QTest::addColumn<bool>("written");
        QTest::newRow("kept") << true << QStringLiteral("Al") << true;
        QTest::newRow("keepHeader off") << false << QStringLiteral("Al") << false;
        // The test sets no title, artist or editor, so without an album the four fields are empty.
        // The tim text alone must not open the block.
        QTest::newRow("all four empty") << true << QString() << false;
    }
    void headerBlock() {
        QFETCH(bool, keepHeader);
        QFETCH(QString, album);
        QFETCH(bool, written);
        m_doc.options.keepHeader = keepHeader;
        m_doc.album = album;
        m_doc.tim = QStringLiteral("tim alone opens no block");
        addLine(m_doc, {0, 1, 9}, QStringLiteral("x"));
        const QString path = m_dir.filePath(QStringLiteral("header.smi"));
        writeSMI(m_doc, path, 1, SmiSettings());
        const QByteArray bytes = TestSupport::readBytes(path);
        QCOMPARE(bytes.contains("<SAMIParam>"), written);
        // The album line is directly followed by the closing tag, so a tim line written between
        // them would be noticed. When no block is expected, this search has to fail like the one
        // above.
        QCOMPARE(bytes.contains("   Album     {Al}\r\n</SAMIParam>\r\n"), written);
    }

    void readsTwoRowFileBack() {
        abc();
        writeAndReadBack(2);
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 3);
        const TimeCode starts[] = {{0, 1, 9}, {0, 2, 509}, {0, 4, 9}};
        // B ends exactly where C starts, including the 9 ms. C has no successor and lasts 5 s,
        // from 4.009 to 9.009.
        const TimeCode ends[] = {{0, 2, 509}, {0, 4, 9}, {0, 9, 9}};
        const char* texts[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_doc.line(i + 1).start, starts[i]);
            QCOMPARE(m_doc.line(i + 1).end, ends[i]);
            QCOMPARE(m_doc.line(i + 1).text, QString::fromUtf8(texts[i]));
        }
        QVERIFY(m_doc.title.isEmpty());
    }

    // Equal lines in a row, and a line repeating the one two before it (a chorus), stay lines.
    void repeatedLinesSurviveTwoRowRoundTrip_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("ABBC") << QStringList{"A", "B", "B", "C"};
        QTest::newRow("AAB") << QStringList{"A", "A", "B"};
        QTest::newRow("ABAB") << QStringList{"A", "B", "A", "B"};
        QTest::newRow("empty line in the middle") << QStringList{"A", "", "C", "D"};
        QTest::newRow("single line") << QStringList{"solo"};
        QTest::newRow("chinese and nbsp") << QStringList{"你好", "a&nbsp;b", "再见"};
    }
    void repeatedLinesSurviveTwoRowRoundTrip() {
        QFETCH(QStringList, texts);
        for (int i = 0; i < texts.size(); ++i)
            addLine(m_doc, {0, i * 2, 9}, texts[i]);
        writeAndReadBack(2);
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), texts.size());
        // The reader turns the entity into a plain space. The expected texts are changed after the
        // lines were added and written, so the writer still gets the entity itself.
        texts.replaceInStrings(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(m_doc.line(i + 1).text, texts[i]);
            QCOMPARE(m_doc.line(i + 1).start, (TimeCode{0, i * 2, 9}));
        }
    }

    // A one-row file has no blanking SYNC: its last SYNC holds the last line, which lasts as a
    // last line does.
    void oneRowRoundTripKeepsLastLine() {
        abc();
        writeAndReadBack(1);
        QCOMPARE(m_doc.lineCount(), 3);
        // A one-row file is read as a stream, hence the space at the end of the texts. The two-row
        // reading leaves none.
        QCOMPARE(m_doc.line(1).text, QStringLiteral("A "));
        QCOMPARE(m_doc.line(2).text, QStringLiteral("B "));
        QCOMPARE(m_doc.line(2).end, (TimeCode{0, 4, 9}));
        QCOMPARE(m_doc.line(3).text, QStringLiteral("C "));
        QCOMPARE(m_doc.line(3).end, (TimeCode{0, 9, 9}));
    }

    // How other tools write the SYNC tag; every row is two captions at 1.00 s and 2.50 s.
    void syncAttributes_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("double quotes") << "<SYNC start=\"1000\">"
                                       << "<SYNC start=\"2500\">";
        QTest::newRow("single quotes, capitalised") << "<Sync Start='1000'>"
                                                    << "<Sync Start='2500'>";
        QTest::newRow("upper case") << "<SYNC START=1000>"
                                    << "<SYNC START=2500>";
        // The start has to be found by name. End=2000 comes first here and must not be taken for
        // it.
        QTest::newRow("another attribute first") << "<SYNC End=2000 Start=1000>"
                                                 << "<sync class=x start=2500>";
        // A tab may separate the attribute from the tag name, and blanks may surround the equals
        // sign and the value.
        QTest::newRow("blanks around =") << "<SYNC Start = 1000 >"
                                         << "<SYNC\tStart =\"2500\">";
    }
    void syncAttributes() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The SYNC at 4000 holds just a non-breaking space. It adds no line but ends the second
        // caption at 4.009 s.
        readBytes(m_doc, readSMI,
                  crlf({"<SAMI><BODY>", first + "<P Class=ENCC>one", second + "<P Class=ENCC>two",
                        "<SYNC Start=4000><P Class=ENCC>&nbsp;", "</BODY></SAMI>"}));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 2);
        QCOMPARE(m_doc.line(1).start, (TimeCode{0, 1, 9}));
        QCOMPARE(m_doc.line(2).start, (TimeCode{0, 2, 509}));
        QCOMPARE(m_doc.line(2).end, (TimeCode{0, 4, 9}));
        QCOMPARE(m_doc.line(2).text, QStringLiteral("two "));
    }

    // The last SYNC: blanking it only ends the caption before; showing text it is a caption.
    void lastSync_data() {
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QStringList>("texts");
        // The end of the last line read. A caption in the last SYNC lasts 5 s, so a start of 1000
        // gives 6.009 and 2000 gives 7.009. If the SYNC at 2000 is blank, the line before it ends
        // there, at 2.009.
        QTest::addColumn<TimeCode>("lastEnd");
        QTest::newRow("one caption") << QStringList{"<SYNC Start=1000><P>solo</P>"} << QStringList{"solo "}
                                     << TimeCode{0, 6, 9};
        QTest::newRow("cut short after a caption")
            << QStringList{"<SYNC Start=1000><P>a", "<SYNC Start=2000><P>b"} << QStringList{"a ", "b "}
            << TimeCode{0, 7, 9};
        QTest::newRow("blank with nbsp") << QStringList{"<SYNC Start=1000><P>a", "<SYNC Start=2000><P>&nbsp;"}
                                         << QStringList{"a "} << TimeCode{0, 2, 9};
        QTest::newRow("blank with a full-width space")
            << QStringList{"<SYNC Start=1000><P>a", "<SYNC Start=2000><P>\u3000"} << QStringList{"a "}
            << TimeCode{0, 2, 9};
        QTest::newRow("blank with only a break")
            << QStringList{"<SYNC Start=1000><P>a", "<SYNC Start=2000><P><br>"} << QStringList{"a "}
            << TimeCode{0, 2, 9};
        // The second SYNC has an empty top row but B lit in the bottom one, so it is a caption and
        // not a blank. The texts end without a space because the two-row layout is recognised.
        QTest::newRow("two-row karaoke without a closing SYNC")
            << QStringList{"<sync start=1000><p><font color=#FFFFFF>A</font><br><font color=#6888E0>B</font>",
                           "<sync start=2000><p><font color=#6888E0></font><br><font color=#FFFFFF>B</font>"}
            << QStringList{"A", "B"} << TimeCode{0, 7, 9};
    }
    void lastSync() {
        QFETCH(QStringList, body);
        QFETCH(QStringList, texts);
        QFETCH(TimeCode, lastEnd);
        readBytes(m_doc, readSMI, crlf(QStringList{"<SAMI>", "<BODY>"} + body + QStringList{"</BODY>"}));
        QVERIFY(!m_doc.report.readFailed);
        QStringList read;
        // Lines are numbered from 1. The whole list is compared first, so a wrong count is
        // reported before the end of the last line is looked at.
        for (int i = 1; i <= m_doc.lineCount(); ++i)
            read.append(m_doc.line(i).text);
        QCOMPARE(read, texts);
        QCOMPARE(m_doc.line(m_doc.lineCount()).end, lastEnd);
    }

    void readsGeneralLayout() {
        readFile(m_doc, readSMI, TestSupport::dataPath("smi/general.smi"));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 2);
        QCOMPARE(m_doc.line(1).text, QStringLiteral("Hi "));
        QCOMPARE(m_doc.line(1).start, (TimeCode{0, 0, 509}));
        QCOMPARE(m_doc.line(1).end, (TimeCode{0, 1, 9}));
        // The line break in the caption becomes a backslash and an n inside the text, and the
        // space still follows at the very end.
        QCOMPARE(m_doc.line(2).text, QStringLiteral("Hello\\nWorld "));
        QCOMPARE(m_doc.line(2).end, (TimeCode{0, 3, 9}));
    }

    void generalLayoutCases_data() {
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QStringList>("texts");
        // The line end between the two halves of the word is dropped. The space after the text
        // comes from the reader and is not in the input, here and in the other rows.
        QTest::newRow("text continued on the next line joins without a space")
            << QStringList{"<SYNC Start=0><P>Hel", "lo</P>", "<SYNC Start=900>"} << QStringList{"Hello "};
        // The reader has to carry an open tag across the line end. Otherwise the second half of
        // the attribute would show up as caption text.
        QTest::newRow("tag spanning lines")
            << QStringList{"<SYNC Start=0><P Cl", "ass=ENCC>x<BR>y", "<SYNC Start=900><P>"}
            << QStringList{"x\\ny "};
        QTest::newRow("br with slash is no break")
            << QStringList{"<SYNC Start=0>a<br/>b<br />c", "<SYNC Start=900>"} << QStringList{"abc "};
        QTest::newRow("text before the first SYNC line is skipped")
            << QStringList{"junk <p>", "<sync start=10><p>x", "<sync start=900><p>"} << QStringList{"x "};
        // The SYNCs at 900 and 990 come after the closing tag and are ignored, both on the same
        // line and on the next. This leaves b in the last SYNC, where it counts as a caption.
        QTest::newRow("body ends at the closing tag")
            << QStringList{"<SYNC Start=0><P>a", "<SYNC Start=500><P>b</BODY><SYNC Start=900>c",
                           "<SYNC Start=990><P>d"}
            << QStringList{"a ", "b "};
        // The same for a lower-case tag at the start of a line: the SYNC at 990 adds no third
        // caption.
        QTest::newRow("closing tag beginning a line")
            << QStringList{"<SYNC Start=0><P>a", "<SYNC Start=500><P>b", "</body>", "<SYNC Start=990><P>d"}
            << QStringList{"a ", "b "};
    }
    void generalLayoutCases() {
        QFETCH(QStringList, body);
        QFETCH(QStringList, texts);
        readBytes(m_doc, readSMI, crlf(QStringList{"<SAMI>", "<BODY>"} + body));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(m_doc.line(i + 1).text, texts[i]);
    }

    // Only the two <font> rows around one <br> of a karaoke file choose the two-row layout: a
    // caption with a line break is read as one stream (before, "three" came back as "thre").
    void plainLineBreakKeepsGeneralLayout() {
        // The first caption has two rows but no font tags, and an empty line follows it. The blank
        // SYNC at 3000 ends the second caption and is not counted.
        readBytes(m_doc, readSMI,
                  crlf({"<SYNC Start=1000><P>one<br>two</P>", "", "<SYNC Start=2000><P>three</P>",
                        "<SYNC Start=3000><P>&nbsp;</P>"}));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 2);
        QCOMPARE(m_doc.line(1).text, QStringLiteral("one\\ntwo "));
        QCOMPARE(m_doc.line(2).text, QStringLiteral("three "));
        QCOMPARE(m_doc.line(2).start, (TimeCode{0, 2, 9}));
    }

    void readsFilesOfOtherTools_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        // The second text is a blank caption in the middle of the file. It stays a line, here of
        // two spaces, because a blank is dropped at the last SYNC and not before.
        QTest::newRow("line break in the first caption")
            << "smi/generic-break.smi" << QStringList{"one a\\none b ", "  ", "two ", "three "};
        // Two <font> rows that are two languages, not a karaoke pair.
        QTest::newRow("two rows in two languages")
            << "smi/bilingual-rows.smi" << QStringList{"Hello\\n안녕 ", "Bye\\n잘 가 "};
        // The lit line always in the top row, the next one moving up to it.
        QTest::newRow("scrolling karaoke") << "smi/scrolling.smi" << QStringList{"A", "B", "C"};
        QTest::newRow("first SYNC after <BODY>, indented SYNCs")
            << "smi/body-sync-indented.smi" << QStringList{"first ", "second ", "third "};
    }
    void readsFilesOfOtherTools() {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        readFile(m_doc, readSMI, TestSupport::dataPath(file));
        QVERIFY(!m_doc.report.readFailed);
        QStringList read;
        // The data files used here share one timing: caption i runs from i to i + 1 seconds, plus
        // 9 ms, so the third ends at 4.009 s. A data file added to the table has to keep to it.
        for (int i = 1; i <= m_doc.lineCount(); ++i) {
            read.append(m_doc.line(i).text);
            QCOMPARE(m_doc.line(i).start, (TimeCode{0, i, 9}));
            QCOMPARE(m_doc.line(i).end, (TimeCode{0, i + 1, 9}));
        }
        QCOMPARE(read, texts);
    }

    // Our own two-row files with their SYNC lines moved about by an editor.
    void readsTwoRowFileLaidOutAnew_data() {
        QTest::addColumn<QString>("indent");
        QTest::addColumn<bool>("onBodyLine");
        QTest::newRow("tab") << "\t" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("first SYNC on the body line") << "" << true;
    }
    void readsTwoRowFileLaidOutAnew() {
        QFETCH(QString, indent);
        QFETCH(bool, onBodyLine);
        // The layouts are made from the known two-row file. Splitting and joining both use CRLF,
        // so nothing but the SYNC lines changes.
        const QStringList written =
            QString::fromUtf8(TestSupport::readBytes(TestSupport::dataPath("smi/abc-double.smi")))
                .split("\r\n");
        QStringList lines;
        for (const QString& line : written) {
            // Puts the first SYNC at the end of the line before it. last() needs a line in the
            // list already, so the data file must not begin with this SYNC.
            if (onBodyLine && line.startsWith("<sync start=1000>"))
                lines.last() += line;
            else
                lines.append(line.startsWith("<sync") ? indent + line : line);
        }
        readBytes(m_doc, readSMI, lines.join("\r\n").toUtf8());
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 3);
        // The joined text also shows which reading was chosen: taken as a stream, each text would
        // end in a space and the result would not be ABC.
        QCOMPARE(m_doc.line(1).text + m_doc.line(2).text + m_doc.line(3).text, QStringLiteral("ABC"));
        QCOMPARE(m_doc.line(3).end, (TimeCode{0, 9, 9}));
    }

    void timeSplitsIntoHundredths() {
        // 3723456 ms are 62 min, 3 s and 456 ms. The reader keeps the hundredths and puts a 9 in
        // the last place, so 456 becomes 459 while 999 stays as it is. The end of the first line
        // is the start of the second.
        readBytes(m_doc, readSMI, crlf({"<SYNC Start=3723456>a", "<SYNC Start=3723999>b"}));
        QCOMPARE(m_doc.line(1).start, (TimeCode{62, 3, 459}));
        QCOMPARE(m_doc.line(1).end, (TimeCode{62, 3, 999}));
    }

    // Without explicit settings the writer uses the document's, which the driver copies in from
    // the conversion options.
    void writerUsesDocumentSettings() {
        addLine(m_doc, {0, 1, 9}, QStringLiteral("x"));
        m_doc.options.smi.color1 = QStringLiteral("#00FF00");
        const QString path = m_dir.filePath(QStringLiteral("options.smi"));
        // Without a settings argument the colour has to come from m_doc.options.smi.
        writeSMI(m_doc, path, 1);
        QVERIFY(TestSupport::readBytes(path).contains("<font color=#00FF00>x"));
    }
};

// Generates main(), which makes this test a program of its own.
QTEST_APPLESS_MAIN(TestSmi)
#include "tst_smi.moc"
