/*
 * Checks the KRC reader, writer and time parser. krc() gathers the format's cases, and
 * FormatTestBase runs the checks common to the formats on them. The slots of TestKrc then cover
 * exact output bytes, single time values, header fields, and a file written and read back. They
 * share m_doc, which init() prepares afresh each time, and m_dir, where the written files go.
 */
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/krc.h"
#include "convert/formats/registry.h"
#include "convert/formats/wordformats.h"
#include "formattest.h"

using namespace FormatTest;

namespace {

// The fields left out keep their defaults, so the long source is nothing but equal lines:
// kMaxLines of them must all be read, although they share one start, and one more must bring the
// limit message. readFailure is only the head of the message; the shared check wants a separator
// and a reason after it. The last broken source has no bytes at all and must be refused too.
Format krc() {
    return {
        .reader = readKRC,
        .readFailure = readFailureText(
            QStringLiteral("KRC"),
            {QStringLiteral("本软件中的KRC文件指超级兔子快乐影音字幕文件；"),
             QStringLiteral("由于酷狗未公开它的KRC歌词的格式规范，故本软件无法支持酷狗KRC歌词。")}),
        .broken =
            {
                {"no line element", {"<song>", "<title>x</title>", "</song>"}},
                {"time without fraction", {"<line begin=\"01:02\">x</line>"}},
                {"one fraction digit", {"<line begin=\"01:02.3\">x</line>"}},
                {"value cut short", {"<line begin=\">x</line>"}},
                {"capitalised element", {"<Line Begin=\"00:01.00\">x</Line>"}},
                {"empty file", {}},
            },
        .entry = [](int) { return QStringList{QStringLiteral("<line begin=\"00:01.00\">x</line>")}; },
        .writers = {{"krc", writeKRC}},
        .writeFailure = QStringLiteral("写入KRC文件时磁盘错误！"),
    };
}

}  // namespace

// The inherited slots run on this object as well, but they build documents of their own and leave
// m_doc alone.
class TestKrc : public FormatTestBase {
    Q_OBJECT

  public:
    TestKrc() : FormatTestBase(krc()) {}

  private:
    // Lives as long as the test object, so files stay from one test to the next; each test writes
    // under its own name.
    QTemporaryDir m_dir;
    SubtitleDocument m_doc;

    // Hides FormatTest::readLines within this class: here the lines go through a scratch file, not
    // straight to the reader.
    void readLines(const QStringList& lines) { readBytes(m_doc, readKRC, crlf(lines)); }

  private Q_SLOTS:
    // Runs before each test function and each data row, so a keepHeader switched off or a title
    // set by one does not reach the next.
    void init() { prepare(m_doc); }

    // The extension is in capitals to show that the lookup ignores case.
    void registered() {
        // .krc is also KuGou's extension: the file's content decides, this reader takes the plain KRC
        // (tst_wordfiles checks that it does).
        QVERIFY(readerForSource(QStringLiteral("/music/song.KRC")) == &WordFormats::readKrcByContent);
        QVERIFY(writerForTarget(7) == &writeKRC);
    }

    void writesExactBytes() {
        m_doc.title = QStringLiteral("T");
        m_doc.artist = QStringLiteral("S");
        m_doc.album = QStringLiteral("Al");
        m_doc.editor = QStringLiteral("Ed");
        m_doc.tim = QStringLiteral("03:40");  // not written
        addLine(m_doc, {1, 2, 349}, QStringLiteral("Hello"));
        addLine(m_doc, {0, 5, 9}, QStringLiteral("a<b>&c one\\ntwo"));  // markup unchanged
        addLine(m_doc, {100, 0, 999}, QStringLiteral("末"));
        const QString path = m_dir.filePath(QStringLiteral("out.krc"));
        writeKRC(m_doc, path);
        QVERIFY(!m_doc.report.writeFailed);
        // Compared byte for byte, so a change to the header, spacing or line ends of the output
        // needs the fixture changed with it.
        QCOMPARE(TestSupport::readBytes(path),
                 TestSupport::readBytes(TestSupport::dataPath("krc/written.krc")));
    }

    void headerlessSongBlock_data() {
        QTest::addColumn<bool>("keepHeader");
        QTest::addColumn<QString>("title");
        QTest::newRow("keepHeader off") << false << QStringLiteral("T");
        QTest::newRow("fields empty") << true << QString();
    }
    // Two ways to the same bytes: a title that may not be written, and a header that is allowed
    // but has nothing in it. The song block stays, empty, in both.
    void headerlessSongBlock() {
        QFETCH(bool, keepHeader);
        QFETCH(QString, title);
        m_doc.options.keepHeader = keepHeader;
        m_doc.title = title;
        // The writer cuts to hundredths, so the 9 ms vanish and the start is written as 00:01.00.
        addLine(m_doc, {0, 1, 9}, QStringLiteral("x"));
        const QString path = m_dir.filePath(QStringLiteral("plain.krc"));
        writeKRC(m_doc, path);
        QCOMPARE(
            TestSupport::readBytes(path),
            QByteArray(
                "<song>\r\n</song>\r\n\r\n<Lyric>\r\n<line begin=\"00:01.00\">x</line>\r\n</Lyric>\r\n"));
    }

    void parsesTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("ms");
        // Two digits are hundredths and get 9 ms added as a mark: 34 becomes 340 + 9 = 349. Three
        // digits are taken as they are, as in the next row.
        QTest::newRow("hundredths") << "01:02.34" << true << 1 << 2 << 349;
        // Hours are folded into the minutes: 1 * 60 + 1 = 61.
        QTest::newRow("hours and milliseconds") << "1:01:02.345" << true << 61 << 2 << 345;
        // Seconds over 59 are accepted and not carried into the minutes.
        QTest::newRow("unnormalised seconds") << "00:75.00" << true << 0 << 75 << 9;
        QTest::newRow("no fraction") << "01:02" << false << 0 << 0 << 0;
        QTest::newRow("one fraction digit") << "01:02.3" << false << 0 << 0 << 0;
        QTest::newRow("four fraction digits") << "01:02.3456" << false << 0 << 0 << 0;
        QTest::newRow("seconds only") << "62.34" << false << 0 << 0 << 0;
        QTest::newRow("four fields") << "1:1:01:02.34" << false << 0 << 0 << 0;
        QTest::newRow("minutes beyond their width") << "99999:00.00" << false << 0 << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0;
        // Before the song starts: -1.47 s keeps the hundredth's mark (-1.47 + 0.009).
        QTest::newRow("negative hundredths") << "-00:01.47" << true << 0 << -1 << -461;
        // Three digits get no mark, and the sign goes to each field.
        QTest::newRow("negative milliseconds") << "-01:02.345" << true << -1 << -2 << -345;
        QTest::newRow("negative, no fraction") << "-01:02" << false << 0 << 0 << 0;
    }
    void parsesTimes() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        TimeCode t;
        QCOMPARE(parseKrcTime(text, &t), ok);
        // For refused text only the return value counts; the zeros in those rows are never
        // fetched.
        if (ok) {
            QFETCH(int, min);
            QFETCH(int, sec);
            QFETCH(int, ms);
            QCOMPARE(t, (TimeCode{min, sec, ms}));
        }
    }

    void readsHeaderAndLines() {
        readFile(m_doc, readKRC, TestSupport::dataPath("krc/read.krc"));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.title, QStringLiteral("歌"));
        QCOMPARE(m_doc.artist, QStringLiteral("歌手"));
        QCOMPARE(m_doc.album, QStringLiteral("专辑"));
        QCOMPARE(m_doc.editor, QStringLiteral("制作"));  // <name>; <editor> fills nothing
        QCOMPARE(m_doc.tim, QStringLiteral("03:40"));
        QCOMPARE(m_doc.lineCount(), 3);
        QCOMPARE(m_doc.line(1).text, QStringLiteral("第一句"));
        QCOMPARE(m_doc.line(1).start, (TimeCode{0, 1, 9}));
        // An end comes from the next line's start less 9 ms: 61:02.345 gives 61:02.336.
        QCOMPARE(m_doc.line(1).end, (TimeCode{61, 2, 336}));
        QCOMPARE(m_doc.line(2).start, (TimeCode{61, 2, 345}));
        // File order is kept: the earlier third line is not sorted in.
        QCOMPARE(m_doc.line(3).start, (TimeCode{0, 10, 509}));
        // No line follows, so the end is the start plus the 5 s that prepare() sets as lastLineMs.
        QCOMPARE(m_doc.line(3).end, (TimeCode{0, 15, 509}));
        // Its text runs off the line: the text of the tag before it stands.
        QCOMPARE(m_doc.line(3).text, QStringLiteral("第二句"));
    }

    // The starts all end in a 9 because only such times survive: 349 is written as .34 and read as
    // 340 + 9, while 345 would come back as 349 too. Ends are not compared, since the file holds
    // none. The empty text and the outer spaces must come back unchanged.
    void roundTripKeepsHeaderTimesAndTexts() {
        m_doc.title = QStringLiteral("标题");
        m_doc.artist = QStringLiteral("歌手");
        m_doc.album = QStringLiteral("专辑");
        m_doc.editor = QStringLiteral("编辑");
        addLine(m_doc, {0, 0, 9}, QString());
        addLine(m_doc, {1, 2, 349}, QStringLiteral("  spaced  "));
        addLine(m_doc, {59, 59, 999}, QStringLiteral("最后"));
        const QString path = m_dir.filePath(QStringLiteral("round.krc"));
        writeKRC(m_doc, path);
        SubtitleDocument back;
        // init() prepares m_doc only.
        prepare(back);
        readFile(back, readKRC, path);
        QVERIFY(!back.report.readFailed);
        QCOMPARE(back.title, m_doc.title);
        QCOMPARE(back.artist, m_doc.artist);
        QCOMPARE(back.album, m_doc.album);
        QCOMPARE(back.editor, m_doc.editor);
        QCOMPARE(back.lineCount(), 3);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(back.line(i).start, m_doc.line(i).start);
            QCOMPARE(back.line(i).text, m_doc.line(i).text);
        }
    }

    // Whatever follows a song or Lyric tag on the same line is ignored, so the title and the first
    // lyric are lost and only the line standing by itself is read.
    void songAndLyricTagsEndTheLine() {
        readLines({"<song><title>hidden</title>", "<Lyric><line begin=\"00:01.00\">hidden</line>",
                   "<line begin=\"00:02.00\">seen</line>"});
        QVERIFY(!m_doc.report.readFailed);
        QVERIFY(m_doc.title.isEmpty());
        QCOMPARE(m_doc.lineCount(), 1);
        QCOMPARE(m_doc.line(1).text, QStringLiteral("seen"));
    }
};

QTEST_APPLESS_MAIN(TestKrc)
#include "tst_krc.moc"
