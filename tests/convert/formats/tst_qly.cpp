/*
 * Checks reading and writing of QLY lyrics, where a mm:ss line is followed by the lyric in pieces
 * of 12 characters. qly() describes the format to FormatTestBase, and TestQly adds tests of its
 * own. After init() has prepared the shared m_doc, a test fills or reads it and compares the
 * result with literals or data files. Written files go into m_dir, which is deleted with the test
 * object.
 */
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/qly.h"
#include "convert/formats/registry.h"
#include "formattest.h"

using namespace FormatTest;

namespace {

// A text without a time line, a time line that no lyric follows and an empty file count as broken.
// The entry is the same for any index.
Format qly() {
    return {
        .reader = readQLY,
        .readFailure = readFailureText(QStringLiteral("QLY")),
        .broken =
            {
                {"no entry", {"歌名：x", "just text"}},
                {"ends with a time line", {"00:01", "a\n", "00:02"}},
                {"empty file", {}},
            },
        .entry =
            [](int) {
                return QStringList{"00:01", "x\n"};
            },
        .writers = {{"qly", writeQLY}},
        .writeFailure = QStringLiteral("写入QLY文件时磁盘错误！"),
    };
}

}  // namespace

class TestQly : public FormatTestBase {
    Q_OBJECT

  public:
    TestQly() : FormatTestBase(qly()) {}

  private:
    QTemporaryDir m_dir;
    SubtitleDocument m_doc;

  private Q_SLOTS:
    // Qt Test also calls this before each data row, so rows don't build on what an earlier one
    // left in m_doc.
    void init() { prepare(m_doc); }

    void registered() {
        // The upper-case extension has to find the reader too.
        QVERIFY(readerForSource(QStringLiteral("/music/song.QLY")) == &readQLY);
        QVERIFY(writerForTarget(8) == &writeQLY);
    }

    void writesExactBytes() {
        m_doc.title = QStringLiteral("歌");
        m_doc.artist = QStringLiteral("手");
        m_doc.editor = QStringLiteral("编");
        m_doc.tim = QStringLiteral("03:00");  // not written
        addLine(m_doc, {1, 2, 349}, QStringLiteral("你好"));
        // 30 characters, so pieces of 12, 12 and 6.
        addLine(m_doc, {0, 5, 9},
                QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二一二三四五六七八"));
        addLine(m_doc, {0, 10, 9}, QStringLiteral("abcdefghijkl"));  // exactly 12: one line
        addLine(m_doc, {100, 5, 9}, QStringLiteral("a\\nb"));
        const QString path = m_dir.filePath(QStringLiteral("out.qly"));
        writeQLY(m_doc, path);
        QVERIFY(!m_doc.report.writeFailed);
        QCOMPARE(TestSupport::readBytes(path),
                 TestSupport::readBytes(TestSupport::dataPath("qly/written.qly")));
    }

    void headerOnlyWithKeepHeader() {
        m_doc.options.keepHeader = false;
        m_doc.title = QStringLiteral("歌");
        addLine(m_doc, {0, 1, 9}, QString());
        const QString path = m_dir.filePath(QStringLiteral("plain.qly"));
        writeQLY(m_doc, path);
        // The time line, then an empty lyric with its bare LF and a CRLF. The title is missing
        // because keepHeader is off, and 1.009 s becomes 00:01.
        QCOMPARE(TestSupport::readBytes(path), QByteArray("00:01\r\n\n\r\n"));
    }

    // A character outside the BMP counts one and is never cut in half.
    void piecesCountCharacters() {
        // The emoji takes two UTF-16 units in a QString. The text below has 14 characters but 16
        // units, so a cut after 12 units would split the first emoji, while a cut after 12
        // characters falls behind it.
        const QString emoji = QString::fromUtf8("😀");
        addLine(m_doc, {0, 1, 9}, QString(11, u'x') + emoji + emoji + u'y');
        const QString path = m_dir.filePath(QStringLiteral("wide.qly"));
        writeQLY(m_doc, path);
        QCOMPARE(TestSupport::readBytes(path), (QStringLiteral("00:01\r\n") + QString(11, u'x') + emoji +
                                                QStringLiteral("\r\n") + emoji + QStringLiteral("y\r\n"))
                                                   .toUtf8());
    }

    void readsFile() {
        readFile(m_doc, readQLY, TestSupport::dataPath("qly/read.qly"));
        QVERIFY(!m_doc.report.readFailed);
        QVERIFY(m_doc.title.isEmpty());
        QCOMPARE(m_doc.lineCount(), 3);
        // The LF after a short lyric ends a line when the file is read, as the driver's
        // preparation always made it: the lyric is collected up to the next time line.
        QCOMPARE(m_doc.line(1).text, QStringLiteral("短句ignored after a complete lyric"));
        QCOMPARE(m_doc.line(1).start, (TimeCode{0, 1, 9}));
        // The end is the next time line without the 9 ms that starts carry. The last lyric has no
        // successor and lasts 5 s, from 1:30.009 to 1:35.009.
        QCOMPARE(m_doc.line(1).end, (TimeCode{0, 5, 0}));
        QCOMPARE(m_doc.line(2).text, QStringLiteral("一二三四五六七八九十一二三四五六"));
        QCOMPARE(m_doc.line(3).text, QStringLiteral("末句"));  // the last lyric keeps its text
        QCOMPARE(m_doc.line(3).start, (TimeCode{1, 30, 9}));
        QCOMPARE(m_doc.line(3).end, (TimeCode{1, 35, 9}));
    }

    // Through the driver a short lyric's LF has become a line end and an empty line.
    void readsPreparedLines() {
        SourceFile source(QStringLiteral("prepared.qly"));
        // The 12-character piece and the single character after it have to join into one lyric of
        // 13.
        source.setPreparedLines(
            {"00:01", "你好", "", "00:05", "一二三四五六七八九十一二", "三", "01:00", "末", ""});
        readQLY(m_doc, source);
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), 3);
        QCOMPARE(m_doc.line(1).text, QStringLiteral("你好"));
        QCOMPARE(m_doc.line(2).text, QStringLiteral("一二三四五六七八九十一二三"));
        QCOMPARE(m_doc.line(3).text, QStringLiteral("末"));
    }

    void timeLineRecognition_data() {
        QTest::addColumn<QString>("candidate");
        // The expected count: 2 if the candidate opens a second lyric, 1 if it doesn't.
        QTest::addColumn<int>("lines");
        QTest::newRow("mm:ss") << "12:34" << 2;
        QTest::newRow("three minute digits") << "100:05" << 1;
        QTest::newRow("letter first") << "a2:34" << 1;
        QTest::newRow("no colon") << "12.34" << 1;
        QTest::newRow("four characters") << "1:34" << 1;
        QTest::newRow("before the song starts") << "-12:34" << 2;
        QTest::newRow("minus before a letter") << "-a2:34" << 1;
    }
    void timeLineRecognition() {
        QFETCH(QString, candidate);
        QFETCH(int, lines);
        readBytes(m_doc, readQLY, crlf({"00:01", "first\n", candidate, "text"}));
        QVERIFY(!m_doc.report.readFailed);
        QCOMPARE(m_doc.lineCount(), lines);
    }

    void roundTrip() {
        // Lengths of 2, 30, 0 and exactly 12 characters.
        const QStringList texts{"你好", "一二三四五六七八九十一二三四五六七八九十一二一二三四五六七八", "",
                                "twelve chars"};
        // Starts are 0:59.999, 1:58.999 and so on. Milliseconds are cut off, not rounded, so
        // 1:58.999 returns as 1:58.009.
        for (int i = 0; i < texts.size(); ++i)
            addLine(m_doc, {i, 59 - i, 999}, texts[i]);
        const QString path = m_dir.filePath(QStringLiteral("round.qly"));
        writeQLY(m_doc, path);
        SubtitleDocument back;
        prepare(back);
        readFile(back, readQLY, path);
        QVERIFY(!back.report.readFailed);
        QCOMPARE(back.lineCount(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(back.line(i + 1).text, texts[i]);
            QCOMPARE(back.line(i + 1).start, (TimeCode{i, 59 - i, 9}));  // whole seconds only
        }
    }
};

// Generates main() without an application object. The .moc file is included because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestQly)
#include "tst_qly.moc"
