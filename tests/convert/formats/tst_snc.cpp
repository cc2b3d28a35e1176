#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/registry.h"
#include "convert/formats/snc.h"
#include "docio.h"

using namespace DocIO;

class TestSnc : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    SubtitleDocument m_doc;

  private Q_SLOTS:
    void init() { startTest(m_doc); }

    void registered() {
        QVERIFY(readerForSource(QStringLiteral("/music/song.SNC")) == &readSNC);
        QVERIFY(writerForTarget(5) == &writeSNC);
    }

    void writesExactBytes() {
        m_doc.title = QStringLiteral("no header in SNC");
        setLine(m_doc, 1, 0, 5, 9, QStringLiteral("起"));
        setLine(m_doc, 2, 75, 30, 349, QStringLiteral("a\\nb"));
        setLine(m_doc, 3, 100, 0, 999, QStringLiteral("末"));
        const QString path = m_dir.filePath(QStringLiteral("out.snc"));
        writeSNC(m_doc, path);
        QVERIFY(!m_doc.writeFailed);
        QCOMPARE(TestSupport::readBytes(path),
                 TestSupport::readBytes(TestSupport::dataPath("snc/written.snc")));
    }

    void readsFile() {
        readFile(m_doc, TestSupport::dataPath("snc/read.snc"), readSNC);
        QVERIFY(!m_doc.readFailed);
        QCOMPARE(m_doc.lineCount, 3);
        QCOMPARE(m_doc.line(1).start(), (TimeCode{0, 5, 9}));
        QCOMPARE(m_doc.line(1).text, QStringLiteral("起"));
        QCOMPARE(m_doc.line(1).end(), (TimeCode{75, 30, 340}));
        QCOMPARE(m_doc.line(2).start(), (TimeCode{75, 30, 349}));
        // The line after a time line is its text, whatever it looks like.
        QCOMPARE(m_doc.line(2).text, QStringLiteral("⑩ text that looks like a time"));
        QCOMPARE(m_doc.line(3).start(), (TimeCode{1, 30, 9}));
        QCOMPARE(m_doc.line(3).text, QString());
        QCOMPARE(m_doc.line(3).end(), (TimeCode{1, 35, 9}));
    }

    void roundTrip() {
        setLine(m_doc, 1, 0, 0, 9, QStringLiteral("第一"));
        setLine(m_doc, 2, 61, 2, 349, QString());
        setLine(m_doc, 3, 75, 30, 349, QStringLiteral("⑩ still text"));
        const QString path = m_dir.filePath(QStringLiteral("round.snc"));
        writeSNC(m_doc, path);
        SubtitleDocument back;
        prepare(back);
        readFile(back, path, readSNC);
        QVERIFY(!back.readFailed);
        QCOMPARE(back.lineCount, 3);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(back.line(i).start(), m_doc.line(i).start());
            QCOMPARE(back.line(i).text, m_doc.line(i).text);
        }
    }

    void refusesBrokenInput_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no time line") << QStringList{"00000500", "text"};
        QTest::newRow("ends with a time line") << QStringList{"⑩00000500⑿", "a", "⑩00000600⑿"};
        QTest::newRow("empty file") << QStringList{};
    }
    void refusesBrokenInput() {
        QFETCH(QStringList, lines);
        checkRefused(m_doc, m_dir, lines, readSNC, readFailureMessage(QStringLiteral("SNC")));
        QVERIFY(m_doc.messages.front().startsWith(
            QStringLiteral("SNC源文件格式错误！/\\如果您确信SNC源文件格式正确，/\\请将该文件发送给")));
    }

    void refusesMoreLinesThanTheDocumentHolds() {
        checkTooManyLines(m_doc, m_dir, {"⑩00000500⑿", "x"}, readSNC);
    }

    void failedWriteReportsDiskError() {
        checkFailedWrite(m_doc, m_dir, writeSNC, QStringLiteral("写入SNC文件时磁盘错误！"));
    }
};

QTEST_APPLESS_MAIN(TestSnc)
#include "tst_snc.moc"
