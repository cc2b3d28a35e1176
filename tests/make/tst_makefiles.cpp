/*
 * Tests the file layer below the making wizards. readUserTextFile() takes a text from outside, in
 * several encodings and with different line ends, and makes a list of lines of it, while
 * readOwnFile() and writeOwnFile() keep strictly to UTF-8 with CR LF. GrowingFile brings a file to
 * a given list of lines with each update(), also when the file was changed, removed or not
 * writable in between. Results are compared as bytes wherever the form on disk matters.
 */
#include <sys/stat.h>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "make/makefiles.h"
#include "makefixture.h"
#include "support/faultpaths.h"

class TestMakeFiles : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_dir;

    static QByteArray encoded(const char* encoding, const QString& text) {
        QStringEncoder e(encoding);
        // encode() returns an object that refers to the encoder and converts only when assigned,
        // so the bytes are made here while e still exists.
        QByteArray b = e.encode(text);
        return b;
    }

  private Q_SLOTS:
    // The same song in different encodings and with different line ends must give the same list. A
    // line break ends a line and does not open a new one, so a final break adds no empty item.
    void userTextFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList song{QStringLiteral("月亮代表我的心"), QString(),
                               QStringLiteral("你问我爱你有多深")};
        const QString text = song.join(u'\n');
        QTest::newRow("UTF-8, LF") << text.toUtf8() << song;
        QTest::newRow("UTF-8, CR LF, final break")
            << (song.join(QStringLiteral("\r\n")) + "\r\n").toUtf8() << song;
        QTest::newRow("UTF-8, lone CR") << song.join(u'\r').toUtf8() << song;
        QTest::newRow("GB18030, CR LF")
            << encoded("GB18030", song.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")) << song;
        const QStringList big5{QStringLiteral("月亮代表我的心"), QStringLiteral("輕輕的一個吻")};
        QTest::newRow("Big5, LF") << encoded("Big5", big5.join(u'\n')) << big5;
        QTest::newRow("ends mixed in one file")
            << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        // Four line breaks give four lines: an empty one, the text with its blanks, and two more
        // empty ones.
        QTest::newRow("blank lines and blanks kept")
            << QByteArray("\n  x  \n\n\n") << QStringList{"", "  x  ", "", ""};
        // One break alone is one empty line, while no bytes, or only a byte order mark, are no
        // line at all.
        QTest::newRow("one empty line") << QByteArray("\n") << QStringList{""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8 BOM only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    }
    void userTextFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_dir.filePath(QStringLiteral("歌词 a,b.txt"));
        TestSupport::writeBytes(path, bytes);
        const MakeFiles::Lines r = MakeFiles::readUserTextFile(path);
        // Shows the error text of the reader when a row fails.
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.lines, lines);
    }

    void binaryFileGivesWhatCanBeRead() {
        QByteArray bytes;
        // 131 is odd, so i * 131 + 7 runs through all 256 byte values before it repeats. The 4096
        // bytes hold each value 16 times, zero bytes and invalid sequences included.
        for (int i = 0; i < 4096; ++i)
            bytes += char((i * 131 + 7) % 256);
        const QString path = m_dir.filePath(QStringLiteral("binary.txt"));
        TestSupport::writeBytes(path, bytes);
        const MakeFiles::Lines r = MakeFiles::readUserTextFile(path);
        // A user's file is read as well as it can be: bytes that fit no encoding are no reason to
        // refuse it.
        QVERIFY(r.ok);
        QVERIFY(!r.lines.isEmpty());
    }

    void refusesWhatIsNoRegularFile() {
        QVERIFY(!MakeFiles::readUserTextFile(m_dir.path()).ok);
        QVERIFY(!MakeFiles::readOwnFile(m_dir.filePath(QStringLiteral("missing"))).ok);
        const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
        // mkfifo() returns 0 on success. Without this check a pipe that was never created would be
        // refused as missing, and the test would prove nothing.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Would block for ever if it were opened.
        QVERIFY(!MakeFiles::readUserTextFile(fifo).ok);
    }

    // Includes an empty line, a tab and a character outside the basic plane, which all have to
    // survive the way to disk and back.
    void ownFileIsUtf8CrLfAndReadsBack() {
        const QString path = m_dir.filePath(QStringLiteral("makelrc.tmp"));
        const QStringList lines{QStringLiteral("第一行"), QString(), QStringLiteral("tab\there"),
                                QStringLiteral("😀")};
        QVERIFY(MakeFiles::writeOwnFile(path, lines).ok);
        QCOMPARE(TestSupport::readBytes(path), MakeFixture::crlfUtf8(lines));
        QCOMPARE(MakeFiles::readOwnFile(path).lines, lines);
    }

    // "next" is the second list; the first is always 1, 一. Only the first two rows leave those
    // lines in place at the front, so only there would appending be enough; in the others the old
    // content has to be replaced.
    void growingFileAppendsOrReplaces_data() {
        QTest::addColumn<QStringList>("next");
        QTest::newRow("lines added") << QStringList{"1", "一", "2", "二"};
        QTest::newRow("nothing added") << QStringList{"1", "一"};
        QTest::newRow("a line changed") << QStringList{"1", "改", "2", "二"};
        QTest::newRow("lines dropped") << QStringList{"1"};
        QTest::newRow("all dropped") << QStringList{};
    }
    void growingFileAppendsOrReplaces() {
        QFETCH(QStringList, next);
        const QString path = m_dir.filePath(QStringLiteral("makelrc2.tmp"));
        TestSupport::writeBytes(path, "stale\r\nfrom last time\r\n");  // never appended to
        MakeFiles::GrowingFile file(path, Journal::fixedRecords(1));
        // The new object has written nothing yet, so it must replace what it finds, even though
        // the path exists.
        QVERIFY(file.update({"1", "一"}));
        QCOMPARE(TestSupport::readBytes(path), MakeFixture::crlfUtf8({"1", "一"}));
        QVERIFY(file.update(next));
        QCOMPARE(TestSupport::readBytes(path), MakeFixture::crlfUtf8(next));
    }

    // The object must not rely on its memory of the last update alone; it has to notice what
    // became of the file.
    void growingFileChangedBehindOurBack() {
        const QString path = m_dir.filePath(QStringLiteral("makesrt2.tmp"));
        MakeFiles::GrowingFile file(path, Journal::fixedRecords(1));
        QVERIFY(file.update({"a"}));
        QFile::remove(path);
        // Adding just the new line would leave a file with b and no a.
        QVERIFY(file.update({"a", "b"}));
        QCOMPARE(TestSupport::readBytes(path), MakeFixture::crlfUtf8({"a", "b"}));
        // Only a is left of a, b. Adding c behind it would lose b, so the whole list must be
        // written.
        TestSupport::writeBytes(path, "a\r\n");  // shortened
        QVERIFY(file.update({"a", "b", "c"}));
        QCOMPARE(TestSupport::readBytes(path), MakeFixture::crlfUtf8({"a", "b", "c"}));
    }

    void growingFileAfterAFailedWrite() {
        const QString dir = m_dir.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkpath(dir));
        MakeFiles::GrowingFile file(dir + QStringLiteral("/f.tmp"), Journal::fixedRecords(1));
        QVERIFY(file.update({"a"}));
        // Removes the folder together with the file, so the next update has no place to write to.
        QVERIFY(QDir(dir).removeRecursively());
        QString error;
        // The failure is returned and explained in error, which the caller may also leave out, as
        // the other calls do.
        QVERIFY(!file.update({"a", "b"}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir().mkpath(dir));
        // The same list again: the failed attempt must not count as written, or b would be taken
        // for a line already on disk.
        QVERIFY(file.update({"a", "b"}));
        QCOMPARE(TestSupport::readBytes(file.path()), MakeFixture::crlfUtf8({"a", "b"}));
    }

    // Root-proof: the disk refuses the write partway (RLIMIT_FSIZE, SIGXFSZ ignored).
    void failedWriteKeepsTheOldFile() {
        const QString path = m_dir.filePath(QStringLiteral("makesrt.sav"));
        QVERIFY(MakeFiles::writeOwnFile(path, {QStringLiteral("old")}).ok);
        {
            // The new list needs 17 characters plus CR LF, 19 bytes, so a limit of 4 stops it
            // partway. The inner block ends the life of the limit object before the file is read
            // back.
            FaultPaths::FileSizeLimit limit(4);
            QVERIFY(limit.ok());
            QVERIFY(!MakeFiles::writeOwnFile(path, {QStringLiteral("a longer new list")}).ok);
        }
        // The old list must be whole, which rules out overwriting the file in place.
        QCOMPARE(MakeFiles::readOwnFile(path).lines, QStringList{QStringLiteral("old")});
    }

    // The program wrote its own files in UTF-8: anything else is damage, never guessed text.
    void ownFileInAnotherEncodingIsRefused() {
        const QString path = m_dir.filePath(QStringLiteral("makelrc.sav"));
        // These GB18030 bytes are not valid UTF-8. readUserTextFile() reads that encoding, so the
        // refusal shows that the two readers follow different rules.
        TestSupport::writeBytes(path, encoded("GB18030", QStringLiteral("我爱你中国\r\n")));
        const MakeFiles::Lines r = MakeFiles::readOwnFile(path);
        QVERIFY(!r.ok);
        // No part of a damaged file is handed out, and the message names the file so that the user
        // can find it.
        QVERIFY(r.lines.isEmpty());
        QVERIFY(r.error.contains(QStringLiteral("makelrc.sav")));
    }
};

QTEST_GUILESS_MAIN(TestMakeFiles)
#include "tst_makefiles.moc"
