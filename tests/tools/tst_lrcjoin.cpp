/*
 * Checks joining the lines of a lyric file two by two, each pair becoming one line with the time
 * of its first or its second half. The slots pass runLrcJoin an input path, an output path, the
 * choice of time and an encoding, then compare the outcome and the output file. Refused paths,
 * input that cannot be read and output that cannot be written are kept apart from success by
 * result and message.
 */
#include <QFileInfo>
#include <QTest>

#include "toolfixture.h"
#include "tools/lrcjoin.h"

class TestLrcJoin : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void join_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<bool>("even");
        QTest::addColumn<QStringList>("output");
        const QStringList abc{"[00:01.00]A", "[00:03.00]B", "[00:05.00]C"};
        // A and B become one line with the time of A, the first of the pair. C has no partner and
        // stands alone.
        QTest::newRow("odd times") << abc << false << QStringList{"[00:01.00]A B", "[00:05.00]C"};
        // Now the pair takes the time of B, its second half. The single C keeps its own time in
        // either mode.
        QTest::newRow("even times") << abc << true << QStringList{"[00:03.00]A B", "[00:05.00]C"};
        // Pairs are formed after sorting by time. In the order of the file, C would be joined with
        // A.
        QTest::newRow("sorted first") << QStringList{"[00:05.00]C", "[00:01.00]A", "[00:03.00]B"} << false
                                      << QStringList{"[00:01.00]A B", "[00:05.00]C"};
        // The tags give four entries, sorted as Chorus at 10, Mid at 15, Chorus at 20 and End at
        // 25, and these are then paired.
        QTest::newRow("two tags are two entries")
            << QStringList{"[00:10.00][00:20.00]Chorus", "[00:15.00]Mid", "[00:25.00]End"} << false
            << QStringList{"[00:10.00]Chorus Mid", "[00:20.00]Chorus End"};
        // The empty text counts as one space and joining adds another, hence two spaces before
        // "Hi".
        QTest::newRow("tag alone joins with two spaces")
            << QStringList{"[00:07.00]", "[00:08.00]Hi"} << false << QStringList{"[00:07.00]  Hi"};
        // The third decimal falls away, so 12.345 is written as 12.34. The offset header is
        // dropped without being applied to the times.
        QTest::newRow("headers dropped, tags rewritten")
            << QStringList{"[ti:Song]", "[offset:300]", "[00:12.345]一", "[00:20.50]二"} << false
            << QStringList{"[00:12.34]一 二"};
        // A tag without a fraction is read as a full second and written back with hundredths.
        QTest::newRow("short layout")
            << QStringList{"[00:02]甲", "[00:04]乙"} << true << QStringList{"[00:04.00]甲 乙"};
    }
    void join() {
        QFETCH(QStringList, input);
        QFETCH(bool, even);
        QFETCH(QStringList, output);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.lrc");
        // Old content in the output shows that the file is replaced and not added to.
        ToolFixture::writeLines(dir, "out.lrc", {"something old"});
        const LrcToolOutcome outcome = runLrcJoin(
            {ToolFixture::writeLines(dir, "in.lrc", input), out, even, TextFile::OutputEncoding::Utf8});
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.message, QStringLiteral("转换成功"));
        QCOMPARE(ToolFixture::readLines(out), output);
    }

    void noTimedLine_data() { ToolFixture::noTimedLineRows(); }
    void noTimedLine() {
        QFETCH(QByteArray, source);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        const QString out = ToolFixture::writeLines(dir, "out.lrc", {"something old"});
        const LrcToolOutcome outcome = runLrcJoin(
            {ToolFixture::writeBytes(dir, "in.lrc", source), out, false, TextFile::OutputEncoding::Utf8});
        if (fails) {
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
            QCOMPARE(outcome.message, QStringLiteral("非法LRC文件或磁盘写入错误!"));
            // A failed run leaves the former output as it was.
            QCOMPARE(ToolFixture::readLines(out), QStringList{"something old"});
        } else {
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Succeeded);
            // A text without time tags is a success that replaces the old output with an empty
            // file.
            QCOMPARE(QFileInfo(out).size(), 0);
        }
    }

    void sameFileInAndOut() {
        QTemporaryDir dir;
        const QString path = ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]A", "[00:02.00]B"});
        // This works only if the input has been read in full before the same file is written.
        QVERIFY(runLrcJoin({path, path, false, TextFile::OutputEncoding::Utf8}).succeeded());
        QCOMPARE(ToolFixture::readLines(path), QStringList{"[00:01.00]A B"});
    }

    void gb18030Output() {
        QTemporaryDir dir;
        const QString out = dir.filePath("o.lrc");
        QVERIFY(runLrcJoin({ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]中"}), out, false,
                            TextFile::OutputEncoding::GB18030})
                    .succeeded());
        // Compared as raw bytes, since readLines would decode them as UTF-8. D6 D0 is 中 in
        // GB18030, and the line end stays CR LF.
        QCOMPARE(TestSupport::readBytes(out), QByteArray("[00:01.00]\xD6\xD0\r\n"));
    }

    void checks_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("no input") << ""
                                  << "/tmp/o.lrc";
        QTest::newRow("no output") << "/tmp/i.lrc"
                                   << "";
        QTest::newRow("output not lrc") << "/tmp/i.lrc"
                                        << "/tmp/o.txt";
        QTest::newRow("input not lrc") << "/tmp/i.srt"
                                       << "/tmp/o.lrc";
    }
    void checks() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const LrcToolOutcome outcome = runLrcJoin({in, out, false, TextFile::OutputEncoding::Utf8});
        // One message covers both paths, whether a path is empty or has the wrong extension.
        QCOMPARE(outcome.result, LrcToolOutcome::Result::Refused);
        QCOMPARE(outcome.message, QStringLiteral("请选择正确的输入、输出文件"));
        // Case does not matter in the extension, and an empty string means no complaint.
        QCOMPARE(checkLrcPaths("/x/A.LRC", "/x/b.Lrc"), QString());
    }

    void failures_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<bool>("outputIsFolder");
        QTest::newRow("seconds not a number") << QStringList{"[00:a1.00]A"} << false;
        // [mm:ss.x] is cut as [mm:ss.xx]: its hundredths run into the "]".
        QTest::newRow("one-digit fraction") << QStringList{"[00:01.00]A", "[00:20.5]B"} << false;
        QTest::newRow("output cannot be written") << QStringList{"[00:01.00]A"} << true;
    }
    void failures() {
        QFETCH(QStringList, input);
        QFETCH(bool, outputIsFolder);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.lrc");
        // A directory in the place of the output makes the write fail although the input is good.
        if (outputIsFolder) QVERIFY(QDir(dir.path()).mkdir("out.lrc"));
        const LrcToolOutcome outcome = runLrcJoin(
            {ToolFixture::writeLines(dir, "in.lrc", input), out, false, TextFile::OutputEncoding::Utf8});
        QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
        QCOMPARE(outcome.message, QStringLiteral("非法LRC文件或磁盘写入错误!"));
        // The check is left out when a directory was made there, because exists() is true for a
        // directory as well.
        if (!outputIsFolder) QVERIFY(!QFile::exists(out));
    }

    void proposedOutput() {
        // Without an output folder the proposal lies beside the source, so "-new" is needed to
        // keep the two apart.
        QCOMPARE(LrcToolPaths::proposedOutput("/a/song.lrc", QString()), QStringLiteral("/a/song-new.lrc"));
        // With another folder given, the name can stay as it is.
        QCOMPARE(LrcToolPaths::proposedOutput("/a/song.lrc", "/out"), QStringLiteral("/out/song.lrc"));
        // A path without the .lrc extension gets no proposal.
        QCOMPARE(LrcToolPaths::proposedOutput("/a/song", QString()), QString());
        // The extension is recognised in capitals but written in small letters.
        QCOMPARE(LrcToolPaths::newLrcPath("/a/song.LRC"), QStringLiteral("/a/song-new.lrc"));
    }
};

QTEST_APPLESS_MAIN(TestLrcJoin)
#include "tst_lrcjoin.moc"
