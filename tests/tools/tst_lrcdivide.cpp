/*
 * Checks cutting a lyric file into numbered pieces of a given length, with the times in a piece
 * counted from its own start. The slots that cut real files work in a fresh temporary directory
 * and compare the reported outcome with what lies on disk. Three results are told apart: the run
 * succeeded, it was refused because the parameters do not pass checkLrcDivide, or it failed on
 * reading the input or writing a piece.
 */
#include <QFileInfo>
#include <QTest>

#include "toolfixture.h"
#include "tools/lrcdivide.h"

using Files = QList<QStringList>;

class TestLrcDivide : public QObject {
    Q_OBJECT

    static LrcDivideParams params(const QTemporaryDir& dir, const QString& input) {
        // Hours, minutes and seconds keep the defaults of the struct, so a slot that depends on
        // the length sets them itself.
        LrcDivideParams p;
        p.inputPath = input;
        // The slash is needed because prefix and number are put straight behind the folder, giving
        // for example part1.lrc inside it.
        p.folder = dir.path() + u'/';
        p.prefix = QStringLiteral("part");
        // The pieces are read back through ToolFixture::readLines, which decodes UTF-8.
        p.encoding = TextFile::OutputEncoding::Utf8;
        return p;
    }

  private Q_SLOTS:
    void segments_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<Files>("files");
        // The input is sorted first and the header dropped. 30:00.00 still belongs to file 1,
        // while 30:00.01 opens file 2 as 00:00.01. 75:10.20 lies in the third segment, which
        // starts at 60:00, and becomes 15:10.20.
        QTest::newRow("30 minutes, boundary belongs to the first file")
            << QStringList{"[ti:Talk]", "[75:10.20]D", "[30:00.01]C", "[30:00.00]B", "[12:34.56]A"} << 30.0
            << 0.0 << Files{{"[12:34.56]A", "[30:00.00]B"}, {"[00:00.01]C"}, {"[15:10.20]D"}};
        // The segments end at 2:40, 5:20 and 8:00. Nothing comes before 2:40, so file 1 is empty;
        // 5:30 less 5:20 gives 0:10, and 8:00 falls on the boundary and stays in file 3 as 2:40.
        QTest::newRow("2:40 segments")
            << QStringList{"[02:50.00]A", "[03:10.00]B", "[05:30.00]C", "[08:00.00]D"} << 2.0 << 40.0
            << Files{{}, {"[00:10.00]A", "[00:30.00]B"}, {"[00:10.00]C", "[02:40.00]D"}};
        // 2 minutes and 90 seconds make 3:30, so 3:20 stays in file 1 and 3:40 becomes 0:10 in
        // file 2.
        QTest::newRow("seconds typed past 60") << QStringList{"[03:20.00]A", "[03:40.00]B"} << 2.0 << 90.0
                                               << Files{{"[03:20.00]A"}, {"[00:10.00]B"}};
        // 65:00 lies in the third segment, 5:00 after its start. File 2 is written although empty,
        // so a file's number still tells which stretch of time it covers.
        QTest::newRow("a long gap leaves empty files") << QStringList{"[00:10.00]A", "[65:00.00]B"} << 30.0
                                                       << 0.0 << Files{{"[00:10.00]A"}, {}, {"[05:00.00]B"}};
        // Each tag is an entry of its own with a copy of the text: 31:30.50 less 30:00 gives
        // 1:30.50 in file 2.
        QTest::newRow("two tags land in different files")
            << QStringList{"[00:12.00][31:30.50]Chorus"} << 30.0 << 0.0
            << Files{{"[00:12.00]Chorus"}, {"[01:30.50]Chorus"}};
        // A tag without text is given a single space as its text, and that space is written out.
        QTest::newRow("tag alone keeps its space")
            << QStringList{"[00:20.00]"} << 30.0 << 0.0 << Files{{"[00:20.00] "}};
        // [01:75.00] is still in minute 1 and so before the 2:00 boundary; its time is then carried.
        QTest::newRow("fields compared as they stand")
            << QStringList{"[01:75.00]A"} << 2.0 << 0.0 << Files{{"[02:15.00]A"}};
    }
    void segments() {
        QFETCH(QStringList, input);
        QFETCH(double, minutes);
        QFETCH(double, seconds);
        QFETCH(Files, files);
        QTemporaryDir dir;
        LrcDivideParams p = params(dir, ToolFixture::writeLines(dir, "talk.lrc", input));
        p.minutes = minutes;
        p.seconds = seconds;
        const LrcToolOutcome outcome = runLrcDivide(p);
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.message, QStringLiteral("分割完成!"));
        // The sizes must match before the loop, since a failed QCOMPARE leaves the slot and so
        // keeps writtenFiles[n - 1] within range.
        QCOMPARE(outcome.writtenFiles.size(), files.size());
        // File names count from 1, the lists from 0.
        for (int n = 1; n <= files.size(); ++n) {
            const QString path = dir.filePath(QStringLiteral("part%1.lrc").arg(n));
            QCOMPARE(outcome.writtenFiles[n - 1], path);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            // readLines gives an empty list for an empty file, which is how the {} entries in the
            // rows match.
            QCOMPARE(ToolFixture::readLines(path), files[n - 1]);
        }
        // No further piece may follow the last expected one.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("part%1.lrc").arg(files.size() + 1))));
    }

    // File 1 is written even for a lyric file without a time tag (it is empty).
    void noTimedLine_data() { ToolFixture::noTimedLineRows(); }
    void noTimedLine() {
        QFETCH(QByteArray, source);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        const LrcToolOutcome outcome =
            runLrcDivide(params(dir, ToolFixture::writeBytes(dir, "talk.lrc", source)));
        if (fails) {
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
            QCOMPARE(outcome.message, QStringLiteral("非法LRC文件/磁盘写入错误!"));
            QVERIFY(outcome.writtenFiles.isEmpty());
            // The source is still there and no piece was left beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"talk.lrc"});
        } else {
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Succeeded);
            QCOMPARE(outcome.writtenFiles.size(), 1);
            // The piece is truly empty, without even a line end.
            QCOMPARE(QFileInfo(outcome.writtenFiles.first()).size(), 0);
        }
    }

    // An empty message stands for parameters that pass. The rows test the form of the paths and
    // the length, so they need no files on disk.
    void checks_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("message");
        QTest::newRow("no input") << ""
                                  << "p"
                                  << "/tmp/" << 0.0 << 30.0 << 0.0 << "请选择正确的输入文件";
        QTest::newRow("not lrc") << "/a/b.txt"
                                 << "p"
                                 << "/tmp/" << 0.0 << 30.0 << 0.0 << "请选择正确的输入文件";
        // The complaint is about the prefix, which shows that the extension .LRC in capitals was
        // accepted.
        QTest::newRow("no prefix") << "/a/b.LRC"
                                   << ""
                                   << "/tmp/" << 0.0 << 30.0 << 0.0 << "请输入正确的文件前缀";
        QTest::newRow("no folder") << "/a/b.lrc"
                                   << "p"
                                   << "" << 0.0 << 30.0 << 0.0 << "请选择正确的输出路径";
        QTest::newRow("negative hours") << "/a/b.lrc"
                                        << "p"
                                        << "/tmp/" << -1.0 << 30.0 << 0.0 << "请输入正确的分隔时间";
        // Each field is checked for its sign on its own: 30 minutes less 5 seconds would still be
        // a usable length, yet it is refused.
        QTest::newRow("negative seconds") << "/a/b.lrc"
                                          << "p"
                                          << "/tmp/" << 0.0 << 30.0 << -5.0 << "请输入正确的分隔时间";
        // 1 minute and 90 seconds make 2:30, longer than the 2:00 that passes below, and are still
        // refused: the seconds do not count towards the shortest length allowed.
        QTest::newRow("seconds never suffice") << "/a/b.lrc"
                                               << "p"
                                               << "/tmp/" << 0.0 << 1.0 << 90.0 << "间隔时间过短！";
        // 0.0001 hours are 0.36 seconds, far below one minute.
        QTest::newRow("hours that round to nothing") << "/a/b.lrc"
                                                     << "p"
                                                     << "/tmp/" << 0.0001 << 0.0 << 0.0 << "间隔时间过短！";
        QTest::newRow("two minutes pass") << "/a/b.lrc"
                                          << "p"
                                          << "/tmp/" << 0.0 << 2.0 << 0.0 << "";
        // Zero minutes are fine here, since the hour alone makes the segment long enough.
        QTest::newRow("one hour passes") << "/a/b.lrc"
                                         << "p"
                                         << "/tmp/" << 1.0 << 0.0 << 0.0 << "";
    }
    void checks() {
        QFETCH(QString, input);
        QFETCH(QString, prefix);
        QFETCH(QString, folder);
        QFETCH(double, hours);
        QFETCH(double, minutes);
        QFETCH(double, seconds);
        QFETCH(QString, message);
        LrcDivideParams p;
        p.inputPath = input;
        p.prefix = prefix;
        p.folder = folder;
        p.hours = hours;
        p.minutes = minutes;
        p.seconds = seconds;
        QCOMPARE(checkLrcDivide(p), message);
        // runLrcDivide makes the same check itself and must refuse with the same message. Accepted
        // rows are not run, because their input is never created.
        if (!message.isEmpty()) {
            const LrcToolOutcome outcome = runLrcDivide(p);
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Refused);
            QCOMPARE(outcome.message, message);
        }
    }

    void fractionalHours() {
        QTemporaryDir dir;
        LrcDivideParams p =
            params(dir, ToolFixture::writeLines(dir, "a.lrc", {"[89:59.00]A", "[90:00.50]B"}));
        // 1.5 hours are 90 minutes, so 89:59 stays in file 1 and 90:00.50 becomes 00:00.50 in file
        // 2.
        p.hours = 1.5;
        // Set to 0 so that a default number of minutes cannot lengthen the segment.
        p.minutes = 0;
        QVERIFY(runLrcDivide(p).succeeded());
        QCOMPARE(ToolFixture::readLines(dir.filePath("part2.lrc")), QStringList{"[00:00.50]B"});
    }

    void brokenInputFails() {
        QTemporaryDir dir;
        LrcDivideParams p =
            params(dir, ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]A", "[00:0x.00]B"}));
        const LrcToolOutcome outcome = runLrcDivide(p);
        QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
        QCOMPARE(outcome.message, QStringLiteral("非法LRC文件/磁盘写入错误!"));
        // The first line is good, yet no piece is written: one broken tag fails the whole input.
        QVERIFY(!QFile::exists(dir.filePath("part1.lrc")));

        // A missing file is a failure and not a refusal, because the check looks at the path's
        // form and not at the disk.
        p.inputPath = dir.filePath("missing.lrc");
        QCOMPARE(runLrcDivide(p).result, LrcToolOutcome::Result::Failed);
    }

    // Half a lyric cut into files is of no use: the pieces written before the failure go again,
    // and what stood in the way is left as it was.
    void writeFailureRemovesEarlierFiles() {
        QTemporaryDir dir;
        LrcDivideParams p =
            params(dir, ToolFixture::writeLines(
                            dir, "a.lrc", {"[00:01.00]A", "[40:00.00]B", "[70:00.00]C", "[99:00.00]D"}));
        // A directory under that name blocks the write for every user, whereas missing file
        // permissions would not stop root.
        QVERIFY(QDir(dir.path()).mkdir("part3.lrc"));  // file 3 cannot be written
        const LrcToolOutcome outcome = runLrcDivide(p);
        QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
        QCOMPARE(outcome.message, QStringLiteral("非法LRC文件/磁盘写入错误!"));
        // Pieces removed again must not be reported as written.
        QVERIFY(outcome.writtenFiles.isEmpty());
        // Sub-directories are listed too, so the one in the way shows up. Pieces 1 and 2 are gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"a.lrc", "part3.lrc"}));
        QVERIFY(QFileInfo(dir.filePath("part3.lrc")).isDir());
    }

    void overwritesExistingFiles() {
        QTemporaryDir dir;
        LrcDivideParams p = params(dir, ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]新"}));
        // The old file has more lines than the new piece, so anything not replaced would show at
        // the end.
        ToolFixture::writeLines(dir, "part1.lrc", {"old", "lines"});
        QVERIFY(runLrcDivide(p).succeeded());
        QCOMPARE(ToolFixture::readLines(dir.filePath("part1.lrc")), QStringList{"[00:01.00]新"});
    }

    void fieldsFromInput_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        // The folder keeps its trailing slash, as the output path is made by plain joining.
        QTest::newRow("full path") << "/books/talk.lrc" << true << "/books/"
                                   << "talk";
        QTest::newRow("no folder") << "talk.lrc" << true << ""
                                   << "talk";
        // Nothing stands before the extension, so there is no name to offer as a prefix.
        QTest::newRow("too short") << ".lrc" << false << ""
                                   << "";
        QTest::newRow("no extension") << "/books/talk" << false << ""
                                      << "";
    }
    void fieldsFromInput() {
        QFETCH(QString, input);
        QFETCH(bool, filled);
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QString f, p;
        QCOMPARE(lrcDivideFieldsFromInput(input, &f, &p), filled);
        // The strings start out empty, so for a refused input this also shows that nothing was put
        // into them.
        QCOMPARE(f, folder);
        QCOMPARE(p, prefix);
        // The number follows the prefix without padding or separator. This check does not depend
        // on the row.
        QCOMPARE(lrcDivideOutputPath("/books/", "talk", 12), QStringLiteral("/books/talk12.lrc"));
    }
};

QTEST_APPLESS_MAIN(TestLrcDivide)
#include "tst_lrcdivide.moc"
