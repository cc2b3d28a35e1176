/*
 * Checks the bytes writeTXT produces: with the header lines kept or left out, in three encodings,
 * and the message when writing fails. A document is either read from LRC lines or built by hand,
 * gets its settings through doc.options, and is then turned into bytes by written. The data
 * functions fill the rows that the test functions fetch by column name, so the names must agree in
 * both.
 */
#include <QTest>

#include "convert/formats/lrc.h"
#include "convert/formats/txt.h"
#include "formattest.h"

using namespace FormatTest;

class TstTxt : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void writesWords_data();
    void writesWords();
    void writesEachEncoding_data();
    void writesEachEncoding();
    void writeFailureIsReported();
};

void TstTxt::writesWords_data() {
    QTest::addColumn<bool>("keepHeader");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("header kept") << true
                                 << crlf({"歌名：Song", "歌手：Singer", "时长：03:15", "One Two", "",
                                          "three"});
    QTest::newRow("header off") << false << crlf({"One Two", "", "three"});
}

void TstTxt::writesWords() {
    QFETCH(bool, keepHeader);
    QFETCH(QByteArray, expected);
    SubtitleDocument doc;
    // From an LRC source: no album or editor, and the offset is never written.
    readLines(doc, readLRC,
              {"[ti:Song]", "[ar:Singer]", "[tim:03:15]", "[offset:500]", "[00:01.00]One Two", "[00:02.00]",
               "[00:03.00]three"});
    // The stamp without text counts as a line; it becomes the empty row in the expected output.
    QCOMPARE(doc.lineCount(), 3);
    // A backslash and an n, two characters, stand for a line break inside a line; the writer puts
    // a space there, giving "One Two".
    doc.line(1).text = "One\\nTwo";
    doc.options.outputEncoding = TextFile::OutputEncoding::Utf8;
    doc.options.keepHeader = keepHeader;
    QCOMPARE(written(doc, writeTXT), expected);
    QVERIFY(writerForTarget(0) == &writeTXT);
}

void TstTxt::writesEachEncoding_data() {
    QTest::addColumn<int>("encoding");  // -1: as a document starts
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray utf8 = "专辑：专辑\r\n你好\r\n";
    QTest::newRow("utf-8 by default") << -1 << utf8;
    QTest::newRow("utf-8 with bom") << int(TextFile::OutputEncoding::Utf8Bom) << "\xEF\xBB\xBF" + utf8;
    // GB18030 is byte-identical to GBK here.
    QTest::newRow("gb18030") << int(TextFile::OutputEncoding::GB18030)
                             << QByteArray(
                                    "\xd7\xa8\xbc\xad\xa3\xba\xd7\xa8\xbc\xad\r\n\xc4\xe3\xba\xc3\r\n");
}

void TstTxt::writesEachEncoding() {
    QFETCH(int, encoding);
    SubtitleDocument doc;
    doc.reset();
    // With -1 the encoding stays as reset() left it, which the first row expects to be UTF-8
    // without a mark.
    if (encoding >= 0) doc.options.outputEncoding = TextFile::OutputEncoding(encoding);
    doc.options.keepHeader = true;
    doc.album = "专辑";
    addLine(doc, {}, {}, "你好");
    QTEST(written(doc, writeTXT), "bytes");
}

void TstTxt::writeFailureIsReported() {
    const QStringList expected{QStringLiteral("写入TXT文件时磁盘错误！")};
    QCOMPARE(writeFailureMessages(writeTXT), expected);
}

QTEST_APPLESS_MAIN(TstTxt)
#include "tst_txt.moc"
