#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/textfile.h"
#include "support/testsupport.h"

using TestSupport::dataPath;

class TstTextFile : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void detectsEncoding_data();
    void detectsEncoding();
    void cutOffCharacterIsLossy();
    void tellsUtf8FromLegacyBytes_data();
    void tellsUtf8FromLegacyBytes();
    void splitsLines_data();
    void splitsLines();
    void writesCrLfInGb18030AndUtf8();
    void failedWriteKeepsOldFile();
    void missingFileIsAnError();
};

void TstTextFile::detectsEncoding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("secondLine");
    const QString simplified = QStringLiteral("[00:01.00]你问我爱你有多深");
    QTest::newRow("gbk") << "gbk.lrc" << QByteArray("GB18030") << simplified;
    QTest::newRow("big5") << "big5.lrc" << QByteArray("Big5") << QStringLiteral("[00:01.00]你問我愛你有多深");
    QTest::newRow("utf-8") << "utf8.lrc" << QByteArray("UTF-8") << simplified;
    QTest::newRow("utf-8 bom") << "utf8-bom.lrc" << QByteArray("UTF-8") << simplified;
    QTest::newRow("utf-16le bom") << "utf16le-bom.lrc" << QByteArray("UTF-16LE") << simplified;
    // Five characters, ten bytes: too short for statistical detectors.
    QTest::newRow("one-line gbk") << "gbk-oneline.lrc" << QByteArray("GB18030") << QString();
}

void TstTextFile::detectsEncoding() {
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, secondLine);
    const TextFile::ReadResult r = TextFile::read(dataPath(QStringLiteral("encodings/") + file));
    QVERIFY(r.ok);
    QCOMPARE(r.encoding, encoding);
    QVERIFY(!r.lossy);
    if (secondLine.isEmpty()) {
        QCOMPARE(r.lines, QStringList{QStringLiteral("五个汉字啊")});
    } else {
        QCOMPARE(r.lines.size(), 3);
        QVERIFY(!r.lines[0].startsWith(QChar(0xFEFF)));
        QCOMPARE(r.lines[1], secondLine);
    }
}

void TstTextFile::cutOffCharacterIsLossy() {
    const TextFile::ReadResult r = TextFile::read(dataPath(QStringLiteral("encodings/gbk-cut.lrc")));
    QVERIFY(r.ok);
    QVERIFY(r.lossy);
    QVERIFY(r.lines.value(0).startsWith(QStringLiteral("[00:01.00]歌词")));
}

void TstTextFile::tellsUtf8FromLegacyBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("four-byte utf-8") << QByteArray("a\xF0\x9F\x98\x80") << QByteArray("UTF-8");
    QTest::newRow("three-byte utf-8") << QByteArray("\xE6\xAD\x8C") << QByteArray("UTF-8");
    // Valid GBK pairs that are not UTF-8: an overlong form and an encoded surrogate.
    QTest::newRow("overlong") << QByteArray("\xC1\xA1") << QByteArray("GB18030");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\xB0\xA1") << QByteArray("GB18030");
    QTest::newRow("utf-8 cut at the end") << QByteArray("\xE6\xAD") << QByteArray("GB18030");
}

void TstTextFile::tellsUtf8FromLegacyBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QCOMPARE(TextFile::decode(bytes).encoding, encoding);
}

void TstTextFile::splitsLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("no final break") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("cr only") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("lone lf stays") << "a\nb\n" << QStringList{"a\nb\n"};
    QTest::newRow("blank lines") << "a\r\n\r\n\r\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("cr then lf then cr") << "a\r\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TstTextFile::splitsLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFile::splitLines(text), lines);
    // The same through a real file.
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    TestSupport::writeBytes(path, text.toUtf8());
    QCOMPARE(TextFile::read(path).lines, lines);
}

void TstTextFile::writesCrLfInGb18030AndUtf8() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.lrc"));
    const QStringList lines = {QStringLiteral("[00:01.00]歌词"), QStringLiteral("€ 😀")};

    TextFile::WriteResult r = TextFile::write(path, lines, TextFile::OutputEncoding::GB18030);
    QVERIFY(r.ok);
    QCOMPARE(r.unencodable, 0);
    // 歌词 is B8E8 B4CA in GBK; GB18030 holds € and the emoji as well, so nothing is lost.
    const QByteArray gb = TestSupport::readBytes(path);
    QVERIFY(gb.startsWith(QByteArray("[00:01.00]\xB8\xE8\xB4\xCA\r\n")));
    QVERIFY(gb.endsWith("\r\n"));
    QCOMPARE(TextFile::read(path).lines, lines);

    r = TextFile::write(path, lines, TextFile::OutputEncoding::Utf8);
    QVERIFY(r.ok);
    QCOMPARE(TestSupport::readBytes(path),
             (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void TstTextFile::failedWriteKeepsOldFile() {
    QTemporaryDir dir;
    // A name so long that the save's temporary file beside it cannot be created: the write fails
    // before the target is touched, whatever the permissions (root ignores read-only folders).
    const QString path = dir.filePath(QString(250, u'a') + QStringLiteral(".lrc"));
    TestSupport::writeBytes(path, "old");
    const TextFile::WriteResult r =
        TextFile::write(path, {QStringLiteral("new")}, TextFile::OutputEncoding::Utf8);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(TestSupport::readBytes(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TstTextFile::missingFileIsAnError() {
    const TextFile::ReadResult r = TextFile::read(QStringLiteral("/nonexistent/file.lrc"));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
}

QTEST_APPLESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
