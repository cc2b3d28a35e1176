/*
 * Drives the command line of the divide, join, split and merge tools inside the test process and
 * checks the exit status, both text streams and the files left behind. Status 0 is success, 1 a
 * refusal, a failure or a merge that lost a file, and 2 wrong usage. run captures the streams;
 * outputArgs and outputIn together build a command and name the file it writes. initTestCase makes
 * one shared song in m_dir, and tests that write there use file names of their own so that their
 * order does not matter.
 */
#include <sys/stat.h>
#include <QBuffer>
#include <QTest>

#include "cli/cliarguments.h"
#include "cli/lrctoolcli.h"
#include "support/edgefiles.h"
#include "support/testsupport.h"
#include "toolfixture.h"

namespace {

using Run = TestSupport::CliRun;

Run run(const QStringList& args) {
    return TestSupport::runCli(runLrcToolCli, args);
}

// Where a command writes in dir (divide: its first piece), and the arguments that send it there,
// with the options that make the tools' results short: split at two characters, merge one item
// a line.
QString outputIn(const QString& command, const QTemporaryDir& dir) {
    // Must agree with outputArgs: the prefix out given there plus the number of the first piece
    // makes out1.lrc.
    return dir.filePath(command == u"divide" ? "out1.lrc" : command == u"merge" ? "out.txt" : "out.lrc");
}
// The source is left out so that a test can append more options and then the path. UTF-8 is fixed
// here to keep the results independent of the tools' default.
QStringList outputArgs(const QString& command, const QTemporaryDir& dir) {
    QStringList args{command, "--encoding", "utf-8"};
    if (command == u"divide")
        args << "-d" << dir.path() << "-p"
             << "out";
    else
        args << "-o" << outputIn(command, dir);
    if (command == u"split")
        args << "--length"
             << "2";
    if (command == u"merge") args << "--line-break";
    return args;
}

}  // namespace

class TestLrcToolCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_song;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The song is shaped for the defaults: the first line has 16 characters, one more than
        // split takes, with 2 s up to B, and C at 31 minutes falls into divide's second piece.
        m_song = ToolFixture::writeLines(
            m_dir, "song.lrc",
            {"[ti:歌]", "[00:01.00]一二三四五六七八九十甲乙丙丁戊己", "[00:03.00]B", "[31:00.00]C"});
    }

    // Wrong usage is what shows in the form of the command: the verb, the options, the number of
    // sources and the names of encodings and profiles. Numbers out of range belong to the refusals
    // of the next test.
    void wrongUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"cut", "a.lrc"};
        QTest::newRow("unknown option") << QStringList{"join", "--odd", "-o", "o.lrc", "a.lrc"};
        QTest::newRow("join without -o") << QStringList{"join", "a.lrc"};
        QTest::newRow("join with two sources") << QStringList{"join", "-o", "o.lrc", "a.lrc", "b.lrc"};
        QTest::newRow("divide without -p") << QStringList{"divide", "-d", "/tmp", "a.lrc"};
        QTest::newRow("merge without sources") << QStringList{"merge", "-o", "o.txt"};
        QTest::newRow("option of another command") << QStringList{"split", "--even", "-o", "o.lrc", "a.lrc"};
        QTest::newRow("unknown encoding")
            << QStringList{"split", "--encoding", "latin1", "-o", "o.lrc", "a.lrc"};
        QTest::newRow("unknown chinese profile")
            << QStringList{"split", "--chinese", "s2twp", "-o", "o.lrc", "a.lrc"};
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        const Run r = run(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains(QStringLiteral("用法：tonvelle-lrctool")));
        QVERIFY(r.out.isEmpty());
    }

    // The test creates no a.lrc: except in the last row, the message concerns a parameter and not
    // what a source contains.
    void refusedWithTheWindowsMessages_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("divide too short")
            << QStringList{"divide", "--minutes", "1", "--seconds", "90", "-d", "/tmp", "-p", "x", "a.lrc"}
            << "间隔时间过短！";
        QTest::newRow("divide negative hours")
            << QStringList{"divide", "--hours=-1", "-d", "/tmp", "-p", "x", "a.lrc"}
            << "请输入正确的分隔时间";
        // An option given with an empty value counts as given: it passes the usage check and is
        // refused by the tool with status 1, where leaving it out ends in status 2.
        QTest::newRow("divide empty prefix")
            << QStringList{"divide", "-d", "/tmp", "-p", "", "a.lrc"} << "请输入正确的文件前缀";
        QTest::newRow("divide not lrc")
            << QStringList{"divide", "-d", "/tmp", "-p", "x", "a.txt"} << "请选择正确的输入文件";
        QTest::newRow("join output not lrc")
            << QStringList{"join", "-o", "o.txt", "a.lrc"} << "请选择正确的输入、输出文件";
        QTest::newRow("split length 1")
            << QStringList{"split", "--length", "1", "-o", "o.lrc", "a.lrc"} << "参数错误，请重新选择";
        // A length that is no number gets the same answer as one too small, not the usage text.
        QTest::newRow("split length not a number")
            << QStringList{"split", "--length", "abc", "-o", "o.lrc", "a.lrc"} << "参数错误，请重新选择";
        QTest::newRow("merge empty output")
            << QStringList{"merge", "-o", "", "a.lrc"} << "请选择TXT输出文件保存位置！";
        QTest::newRow("join missing input")
            << QStringList{"join", "-o", "/tmp/o-never.lrc", "/nonexistent/a.lrc"}
            << "非法LRC文件或磁盘写入错误!";
    }
    void refusedWithTheWindowsMessages() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = run(args);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, message + u'\n');
        QVERIFY(r.out.isEmpty());
    }

    // Every tool on the same lyrics with LF, CR and CR LF line ends gives the same files.
    void everyToolReadsEveryLineEnd_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QStringList>("output");
        // The source has 四 at 5 s before 一二三 at 1 s, so the results also show the sorting. join
        // puts both lines under the first time with a space between; split cuts three characters
        // at two and halves the 4 s, which gives 3.00.
        const QList<std::pair<const char*, QStringList>> commands = {
            {"divide", {"[00:01.00]一二三", "[00:05.00]四"}},
            {"join", {"[00:01.00]一二三 四"}},
            {"split", {"[00:01.00]一二", "[00:03.00]三", "[00:05.00]四"}},
            {"merge", {"一二三", "四", ""}},
        };
        const QList<std::pair<const char*, QByteArray>> ends = {
            {"lf", "\n"}, {"cr", "\r"}, {"cr lf", "\r\n"}};
        for (const auto& [command, output] : commands)
            for (const auto& [end, bytes] : ends)
                QTest::addRow("%s, %s", command, end) << command << bytes << output;
    }
    void everyToolReadsEveryLineEnd() {
        QFETCH(QString, command);
        QFETCH(QByteArray, lineEnd);
        QFETCH(QStringList, output);
        QTemporaryDir dir;
        const QString source = ToolFixture::writeBytes(
            dir, "song.lrc",
            ToolFixture::withLineEnds({"[ti:歌]", "[00:05.00]四", "", "[00:01.00]一二三"}, lineEnd));
        const Run r = run(outputArgs(command, dir) << source);
        QCOMPARE(r.status, 0);
        QCOMPARE(ToolFixture::readLines(outputIn(command, dir)), output);
    }

    // The lyric lines are converted as they are read, before the tool runs: split still cuts
    // 后来的我们 after two characters, whatever the profile.
    void chineseConversionBeforeTheTool_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("output");
        const QStringList simplified{"[ti:后来]", "[00:05.00]头发", "[00:01.00]后来的我们"};
        QTest::newRow("divide s2t") << "divide"
                                    << "s2t" << simplified
                                    << QStringList{"[00:01.00]後來的我們", "[00:05.00]頭髮"};
        QTest::newRow("join s2tw") << "join"
                                   << "s2tw" << simplified << QStringList{"[00:01.00]後來的我們 頭髮"};
        // Five characters at two make three pieces, and the 4 s between the lines give 1.33 s to
        // each: 1.00, 2.33 and 3.66, the last cut off and not rounded up.
        QTest::newRow("split s2hk") << "split"
                                    << "s2hk" << simplified
                                    << QStringList{"[00:01.00]後來", "[00:02.33]的我", "[00:03.66]們",
                                                   "[00:05.00]頭髮"};
        QTest::newRow("merge t2s") << "merge"
                                   << "t2s" << QStringList{"[00:05.00]頭髮", "[00:01.00]後來的我們"}
                                   << QStringList{"后来的我们", "头发", ""};
        QTest::newRow("split none") << "split"
                                    << "none" << simplified
                                    << QStringList{"[00:01.00]后来", "[00:02.33]的我", "[00:03.66]们",
                                                   "[00:05.00]头发"};
    }
    void chineseConversionBeforeTheTool() {
        QFETCH(QString, command);
        QFETCH(QString, profile);
        QFETCH(QStringList, source);
        QTemporaryDir dir;
        const QString path = ToolFixture::writeLines(dir, "song.lrc", source);
        const Run r = run(outputArgs(command, dir) << "--chinese" << profile << path);
        QCOMPARE(r.status, 0);
        // QTEST fetches the expected value from the named column itself, so output needs no QFETCH
        // above.
        QTEST(ToolFixture::readLines(outputIn(command, dir)), "output");
    }

    // A source without a single time tag: the tool's failure message, status 1, nothing written.
    void noTimedLineFails_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("divide") << "divide"
                                << "非法LRC文件/磁盘写入错误!";
        QTest::newRow("join") << "join"
                              << "非法LRC文件或磁盘写入错误!";
        QTest::newRow("split") << "split"
                               << "非法LRC文件或磁盘写入错误!";
        QTest::newRow("merge") << "merge"
                               << "所有文件合并时均出错，未写入TXT文件！";
    }
    void noTimedLineFails() {
        QFETCH(QString, command);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // An MP3 renamed .lrc.
        const QString source =
            ToolFixture::writeBytes(dir, "song.lrc", QByteArray("ID3\x04\0\0\0\0\0\0\xFF\xFB\x90\x64", 14));
        const QStringList target =
            command == u"divide"
                ? QStringList{"-d", dir.path(), "-p", "out"}
                : QStringList{"-o", dir.filePath(command == u"merge" ? "out.txt" : "out.lrc")};
        const Run r = run(QStringList{command} + target + QStringList{source});
        QCOMPARE(r.status, 1);
        // merge reports the failed source before this closing message, so only the end of the text
        // is compared for the four commands.
        QVERIFY2(r.err.endsWith(message + u'\n'), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // The listing shows more than a check of one output path could: a piece from divide under
        // another number would turn up too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"song.lrc"});
    }

    void refusesHostileSources_data() { EdgeFiles::refusedSourceRows(); }
    void refusesHostileSources() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString source = dir.filePath("song.lrc");
        QVERIFY(EdgeFiles::make(source, kind));
        // merge is not in the loop because it wraps the reason in its own text about the failing
        // file, so the bare message would not match. divide follows apart since it takes a folder
        // and a prefix instead of -o.
        for (const char* command : {"join", "split"}) {
            const Run r = run({command, "-o", dir.filePath("out.lrc"), source});
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, message + u'\n');
        }
        const Run r = run({"divide", "-d", dir.path(), "-p", "out", source});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, message + u'\n');
        // QDir::System lists FIFOs, sockets and devices, which QDir::Files leaves out; without it
        // a special source would be missing from the listing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{"song.lrc"});
    }

    // "-o -": the result's bytes on standard output, what would be said there on standard error.
    void writesToStandardOutput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("join") << QStringList{"join", "--encoding", "gb18030"}
                              << QByteArray("[00:01.00]\xD2\xBB B\r\n[31:00.00]C\r\n") << "转换成功\n";
        QTest::newRow("split") << QStringList{"split", "--length", "3", "--encoding", "gb18030"}
                               << QByteArray("[00:01.00]\xD2\xBB\r\n[00:03.00]B\r\n[31:00.00]C\r\n")
                               << "转换成功！\n";
        // The missing source comes first, so its message is numbered 1, and the readable one is
        // appended by the test.
        QTest::newRow("merge, one file lost")
            << QStringList{"merge", "/nonexistent/x.lrc", "--encoding", "gb18030"}
            << QByteArray("\xD2\xBB  B  C  \r\n\r\n")
            << "第1个文件合并时出错！\n（文件路径：/nonexistent/x.lrc）\n转换完成，但部分文件转换出错\n";
    }
    void writesToStandardOutput() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString source =
            ToolFixture::writeLines(dir, "a.lrc", {"[00:03.00]B", "[00:01.00]一", "[31:00.00]C"});
        const EdgeFiles::PipeRun r =
            EdgeFiles::runIntoPipe(runLrcToolCli, args + QStringList{"-o", "-", source});
        // merge ends with 1 because a source was lost, although the merged text was still written
        // to the pipe.
        QCOMPARE(r.status, args.first() == u"merge" ? 1 : 0);
        QCOMPARE(r.data, bytes);
        QCOMPARE(r.err, said);
        // The dash must be taken as the pipe, not as the name of a file in the working directory.
        QVERIFY(!QFile::exists("-"));
        // A failed run puts nothing on the pipe: an MP3 renamed .lrc.
        const QString notText =
            ToolFixture::writeBytes(dir, "e.lrc", QByteArray("ID3\x04\0\0\0\0\0\0\xFF\xFB\x90\x64", 14));
        const EdgeFiles::PipeRun failed =
            EdgeFiles::runIntoPipe(runLrcToolCli, args + QStringList{"-o", "-", notText});
        // In the merge row both sources fail now, so there is nothing to write either.
        QCOMPARE(failed.status, 1);
        QVERIFY(failed.data.isEmpty());
    }

    // Every verb answers --help with the usage, and divide (which has no -o) asks nothing of an
    // option it does not define.
    void helpOnEveryVerb_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"divide", "join", "split", "merge"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void helpOnEveryVerb() {
        QFETCH(QString, command);
        // QCommandLineParser only warns when asked for an option that was not defined, and the run
        // would go on. Turning warnings into failures makes such a query visible.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const Run help = run({command, "--help"});
        QCOMPARE(help.status, 0);
        // Help that was asked for goes to standard output with status 0, while the same usage text
        // after a mistake goes to standard error with status 2.
        QVERIFY(help.out.startsWith(QStringLiteral("用法：tonvelle-lrctool")));
        QVERIFY(help.err.isEmpty());
        QTemporaryDir dir;
        // The real run is needed as well, since --help may return before the options are looked
        // up.
        const Run r = run(outputArgs(command, dir) << m_song);
        QCOMPARE(r.status, 0);
    }

    // As tonvelle-convert: an existing output is kept unless --force is given.
    void replacingNeedsForce_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"join", "split", "merge"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void replacingNeedsForce() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString out = outputIn(command, dir);
        ToolFixture::writeBytes(dir, QFileInfo(out).fileName(), "old");
        const Run refused = run(outputArgs(command, dir) << m_song);
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QStringLiteral("目标文件已存在：%1（使用 --force 覆盖）\n").arg(out));
        // The refusal must come before the output is opened for writing or replaced, or the old
        // content would be gone already.
        QCOMPARE(TestSupport::readBytes(out), QByteArray("old"));
        const Run forced = run(outputArgs(command, dir) << "--force" << m_song);
        QCOMPARE(forced.status, 0);
        QVERIFY(TestSupport::readBytes(out) != QByteArray("old"));
    }

    // Times the tools' fields cannot hold are refused with the line named, not cut into other
    // fields ([99999:99.999] came out as [99:99.99]); nothing is written.
    void timesBeyondTheFields_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // The tested line is put second in the source, hence 第 2 行 in the messages. Only the
        // offending tag is named, even when a good one stands in front of it on the same line.
        for (const char* c : {"divide", "join", "split"}) {
            QTest::addRow("%s, five-digit minutes", c)
                << QString::fromLatin1(c) << "[99999:99.999]Big"
                << "第 2 行的时间 [99999:99.999] 超出本工具能处理的范围";
            // A minus in front of the seconds stops the run; in front of the minutes it only drops
            // the line, as negativeTimeLinesAreCounted shows.
            QTest::addRow("%s, negative seconds", c) << QString::fromLatin1(c) << "[00:-2.00]Neg"
                                                     << "第 2 行的时间 [00:-2.00] 为负数，本工具无法处理";
            QTest::addRow("%s, too long in a second tag", c)
                << QString::fromLatin1(c) << "[00:02.00][1000:00.00]Far"
                << "第 2 行的时间 [1000:00.00] 超出本工具能处理的范围";
        }
        // Three-digit minutes are a layout of the divide tool only.
        QTest::newRow("join, three-digit minutes") << "join"
                                                   << "[100:00.00]Late"
                                                   << "第 2 行的时间 [100:00.00] 超出本工具能处理的范围";
    }
    void timesBeyondTheFields() {
        QFETCH(QString, command);
        QFETCH(QString, line);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString source = ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]A", line, "[00:03.00]B"});
        const Run r = run(outputArgs(command, dir) << source);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, message + u'\n');
        QVERIFY(!QFile::exists(outputIn(command, dir)));
    }

    void divideAcceptsThreeDigitMinutes() {
        QTemporaryDir dir;
        const QString source = ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]A", "[100:00.00]Late"});
        // With the default interval of 30 minutes the late line would land in a later piece with
        // its time shifted. 120 minutes keep it in the first piece, where [100:00.00] can be
        // compared unchanged.
        QCOMPARE(run(outputArgs("divide", dir) << "--minutes"
                                               << "120" << source)
                     .status,
                 0);
        QCOMPARE(TestSupport::readBytes(outputIn("divide", dir)),
                 QByteArray("[00:01.00]A\r\n[100:00.00]Late\r\n"));
    }

    // A line of a negative time is skipped as before, but the user is told how many.
    void negativeTimeLinesAreCounted_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"divide", "join", "split"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void negativeTimeLinesAreCounted() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString source = ToolFixture::writeLines(
            dir, "a.lrc", {"[-00:02.00]Neg", "[00:01.00]A", "[-1:00.00]N2", "[00:03.00]B"});
        const Run r = run(outputArgs(command, dir) << source);
        QCOMPARE(r.status, 0);
        // Skipped lines do not change the status: the count goes to standard error and the run
        // still ends with 0.
        QCOMPARE(r.err, QStringLiteral("2 行的时间为负数，已略过\n"));
        // N occurs only in the texts of the two negative lines, so one letter is enough to show
        // that both are gone.
        QVERIFY(!TestSupport::readBytes(outputIn(command, dir)).contains("N"));
    }

    // Standard output on a full disk: the failure is what is said, not a success first.
    void fullStandardOutputIsTheFailure() {
        // Opening /dev/full works but writing fails for lack of space. Since the stream and QFile
        // buffer, the error may not appear until a flush, so the tool has to flush before it
        // reports success.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
        QTextStream out(&full);
        QString said;
        QTextStream err(&said);
        const int status = runLrcToolCli({"join", "-o", "-", m_song}, out, err);
        err.flush();
        QCOMPARE(status, 1);
        QCOMPARE(said, QStringLiteral("无法写入标准输出\n"));
    }

    // File names are bytes: one that is not UTF-8 is named as such, not called missing.
    void argumentsThatAreNotUtf8_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QString>("problem");  // empty: taken as it is
        QTest::newRow("Chinese") << QByteArray("歌 词.lrc") << QString();
        QTest::newRow("a Latin-1 byte")
            << QByteArray("caf\xe9.lrc") << "文件名不是有效的 UTF-8 文本，无法打开：caf\\xe9.lrc";
        // Only the bytes that do not decode are shown as hex; 歌 in front of them stays readable.
        QTest::newRow("GBK beside UTF-8")
            << QByteArray("歌\xb8\xe8.lrc") << "文件名不是有效的 UTF-8 文本，无法打开：歌\\xb8\\xe8.lrc";
        QTest::newRow("a character cut off")
            << QByteArray("a\xe6\xad") << "文件名不是有效的 UTF-8 文本，无法打开：a\\xe6\\xad";
    }
    void argumentsThatAreNotUtf8() {
        QFETCH(QByteArray, argument);
        QFETCH(QString, problem);
        QByteArray program("tonvelle-lrctool"), verb("join");
        // argv needs writable characters, so the strings live in byte arrays. The closing nullptr
        // follows C's convention and is not in the count of 3.
        char* argv[] = {program.data(), verb.data(), argument.data(), nullptr};
        QStringList args;
        QString said;
        QCOMPARE(commandLineArguments(3, argv, &args, &said), problem.isEmpty());
        QCOMPARE(said, problem);
        if (problem.isEmpty()) QCOMPARE(args, (QStringList{"join", QString::fromUtf8(argument)}));
    }

    void divideWithDefaults() {
        const QString folder = m_dir.filePath("pieces");
        QVERIFY(QDir().mkpath(folder));
        const Run r = run({"divide", "-d", folder, "-p", "song", "--encoding", "utf-8", m_song});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("分割完成!\n"));
        // The default interval is 30 minutes, and times are counted from the start of the piece: C
        // at 31:00 becomes 01:00 in song2.lrc. The other two lines stay in song1.lrc.
        QCOMPARE(ToolFixture::readLines(folder + "/song2.lrc"), QStringList{"[01:00.00]C"});
        QCOMPARE(ToolFixture::readLines(folder + "/song1.lrc").size(), 2);
    }

    void joinEvenInGb18030() {
        const QString out = m_dir.filePath("joined.lrc");
        // --even gives a joined pair the time of its second line, 3 s here instead of 1 s. C has
        // no partner and keeps its own time.
        const Run r = run({"join", "--even", "--encoding", "gb18030", "-o", out, m_song});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("转换成功\n"));
        const QByteArray bytes = TestSupport::readBytes(out);
        QVERIFY(bytes.startsWith("[00:03.00]\xD2\xBB\xB6\xFE"));  // 一二 in GB18030
        QVERIFY(bytes.endsWith(" B\r\n[31:00.00]C\r\n"));
    }

    // Without --encoding the tools write UTF-8, as the converter does.
    void writesUtf8ByDefault() {
        const QString out = m_dir.filePath("joined-utf8.lrc");
        QCOMPARE(run({"join", "--even", "-o", out, m_song}).status, 0);
        QVERIFY(TestSupport::readBytes(out).startsWith("[00:03.00]一二"));
    }

    void splitDefaultLength() {
        const QString out = m_dir.filePath("split.lrc");
        const Run r = run({"split", "-o", out, "--encoding", "utf-8", m_song});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("转换成功！\n"));
        // 16 characters exceed the default of 15 by one, so 己 gets a piece of its own, halfway
        // through the 2 s up to B.
        QCOMPARE(ToolFixture::readLines(out), (QStringList{"[00:01.00]一二三四五六七八九十甲乙丙丁戊",
                                                           "[00:02.00]己", "[00:03.00]B", "[31:00.00]C"}));
    }

    void mergeReportsEachFailedFile() {
        const QString out = m_dir.filePath("all.txt");
        const QString missing = m_dir.filePath("missing.lrc");
        const Run r = run({"merge", "--time", "--line-break", "--separator", "==", "--encoding", "utf-8",
                           "-o", out, m_song, missing});
        QCOMPARE(r.status, 1);
        // The CR LF inside the message that mergeNext returns is a plain LF on standard error.
        QCOMPARE(r.err, QStringLiteral("第2个文件合并时出错！\n（文件路径：") + missing +
                            QStringLiteral("）\n转换完成，但部分文件转换出错\n"));
        // value(0) gives an empty string if nothing was written, so a bad run fails the comparison
        // instead of reading past the end.
        QCOMPARE(ToolFixture::readLines(out).value(0),
                 QStringLiteral("[00:01.00]一二三四五六七八九十甲乙丙丁戊己"));

        // --force is needed because the first run left all.txt behind. The same source twice is
        // merged twice and counted as two files.
        const Run ok = run({"merge", "--header", "--path", "--force", "-o", out, m_song, m_song});
        QCOMPARE(ok.status, 0);
        QCOMPARE(ok.out, QStringLiteral("2个文件全部合并成功\n"));
    }
};

QTEST_APPLESS_MAIN(TestLrcToolCli)
#include "tst_lrctoolcli.moc"
