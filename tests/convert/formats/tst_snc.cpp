/*
 * Checks reading and writing of SNC lyrics, where a time line between ⑩ and ⑿ is followed by one
 * line of text. snc() gives FormatTestBase the reader, the writer and the broken inputs, and
 * TestSnc adds exact bytes, a data file and a round trip. init() prepares the shared m_doc before
 * each test.
 */
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/registry.h"
#include "convert/formats/snc.h"
#include "formattest.h"

using namespace FormatTest;

namespace {

// Digits without the two marks are no time line. A time line that no text follows makes the file
// broken too.
Format snc() {
    return {
        .reader = readSNC,
        .readFailure = readFailureText(QStringLiteral("SNC")),
        .broken =
            {
                {"no time line", {"00000500", "text"}},
                {"ends with a time line", {"⑩00000500⑿", "a", "⑩00000600⑿"}},
                {"empty file", {}},
            },
        .entry =
            [](int) {
                return QStringList{"⑩00000500⑿", "x"};
            },
        .writers = {{"snc", writeSNC}},
        .writeFailure = QStringLiteral("写入SNC文件时磁盘错误！"),
    };
}

}  // namespace

class TestSnc : public FormatTestBase {
    Q_OBJECT

  public:
    TestSnc() : FormatTestBase(snc()) {}

  private:
    QTemporaryDir m_dir;
    SubtitleDocument m_doc;

  private Q_SLOTS:
    void init() { prepare(m_doc); }

    void registered() {
        QVERIFY(readerForSource(QStringLiteral("/music/song.SNC")) == &readSNC);
        QVERIFY(writerForTarget(5) == &writeSNC);
    }

    void writesExactBytes() {
        m_doc.title = QStringLiteral("no header in SNC");
        addLine(m_doc, {0, 5, 9}, QStringLiteral("起"));
        // Minutes are not limited to 59: an hour and a quarter is 75 minutes.
        addLine(m_doc, {75, 30, 349}, QStringLiteral("a\\nb"));
        addLine(m_doc, {100, 0, 999}, QStringLiteral("末"));
        const QString path = m_dir.filePath(QStringLiteral("out.snc"));
        writeSNC(m_doc, path);
        QVERIFY(!m_doc.report.writeFailed);
        QCOMPARE(TestSupport::readBytes(path),
                 TestSupport::readBytes(TestSupport::dataPath("snc/written.snc")));
    }

    void readsFile() {
        readFile(m_doc, readSNC, TestSupport::dataPath("snc/read.snc"));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 3);
        QCOMPARE(m_doc.line(1).start, (TimeCode{0, 5, 9}));
        QCOMPARE(m_doc.line(1).text, QStringLiteral("起"));
        // The end is the next start without its 9 ms. The third line starts at 1:30 although it
        // follows 75:30, so lines keep the order of the file.
        QCOMPARE(m_doc.line(1).end, (TimeCode{75, 30, 340}));
        QCOMPARE(m_doc.line(2).start, (TimeCode{75, 30, 349}));
        // The line after a time line is its text, whatever it looks like.
        QCOMPARE(m_doc.line(2).text, QStringLiteral("⑩ text that looks like a time"));
        QCOMPARE(m_doc.line(3).start, (TimeCode{1, 30, 9}));
        QCOMPARE(m_doc.line(3).text, QString());
        // The last line lasts 5 s.
        QCOMPARE(m_doc.line(3).end, (TimeCode{1, 35, 9}));
    }

    void roundTrip() {
        // The starts end in 9 like those the reader makes, so they can come back unchanged.
        addLine(m_doc, {0, 0, 9}, QStringLiteral("第一"));
        addLine(m_doc, {61, 2, 349}, QString());
        addLine(m_doc, {75, 30, 349}, QStringLiteral("⑩ still text"));
        const QString path = m_dir.filePath(QStringLiteral("round.snc"));
        writeSNC(m_doc, path);
        // Reading into a second document keeps m_doc as the expected result.
        SubtitleDocument back;
        prepare(back);
        readFile(back, readSNC, path);
        QVERIFY(!back.report.readFailed);
        QCOMPARE(back.lineCount(), 3);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(back.line(i).start, m_doc.line(i).start);
            QCOMPARE(back.line(i).text, m_doc.line(i).text);
        }
    }
};

QTEST_APPLESS_MAIN(TestSnc)
#include "tst_snc.moc"
