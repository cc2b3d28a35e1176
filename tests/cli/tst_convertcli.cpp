/*
 * Runs the converter's command line inside the test process and checks its exit status, its
 * messages and the exact bytes it writes. Status 0 stands for a finished run, 1 for a conversion
 * that failed and 2 for arguments that make no sense. A test usually writes a source into the
 * current temporary directory, passes its path to the runner and reads the output back from the
 * same directory. That directory is replaced before each test function and each data row, so
 * nothing carries over from one to the next, and a path is good only within the row that made it.
 */
#include <sys/stat.h>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "cli/convertcli.h"
#include "convert/subtitledocument.h"
#include "support/edgefiles.h"
#include "support/testsupport.h"

namespace {

using TestSupport::CliRun;

CliRun run(const QStringList& args) {
    return TestSupport::runCli(runConvertCli, args);
}

}  // namespace

class TstConvertCli : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void refusesWrongUsage_data();
    void refusesWrongUsage();
    void convertsOneFile();
    void convertsWordTimedLyrics();
    void neverOverwritesWithoutForce();
    void validatesOptionsWithTheDriversMessages();
    void convertsABatchWithNewNames();
    void badInputFailsAndKeepsFiles_data();
    void badInputFailsAndKeepsFiles();
    void refusesHostileSources_data();
    void refusesHostileSources();
    void writesToStandardOutput_data();
    void writesToStandardOutput();
    void deviceOutputStaysADevice();
    void fullStandardOutputIsTheFailure();
    void chosenSourceEncodingOverridesDetection();
    void convertsSimplifiedToTraditional();
    void readsAssAndSamiWritesAss_data();
    void readsAssAndSamiWritesAss();
    void reportsNegativeTimes();
    void settlesNegativeTimesOfEveryFormat_data();
    void settlesNegativeTimesOfEveryFormat();

  private:
    // Null until the first init(), so path() and put() may only be called from a running test, not
    // while data rows are being built.
    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Returns the full path of the file it wrote, so a call can stand directly in an argument
    // list.
    QString put(const QString& name, const QByteArray& bytes) {
        TestSupport::writeBytes(path(name), bytes);
        return path(name);
    }
};

// "-o -" into a full disk: the run fails, and "转换成功！" is never said.
void TstConvertCli::fullStandardOutputIsTheFailure() {
    // Linux's /dev/full opens normally and refuses the data with "no space left", so the failure
    // comes only once output is really pushed out.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
    const QString source = put("a.lrc", "[00:01.00]A\r\n");
    QTextStream out(&full);
    QString said;
    QTextStream err(&said);
    // Called directly instead of through run(), so that the stream given as standard output can be
    // the device itself.
    QCOMPARE(runConvertCli({"-t", "srt", "-o", "-", source}, out, err), 1);
    err.flush();
    // The whole error text is compared, not searched, which is what rules out a success message
    // before or after this line.
    QCOMPARE(said, QStringLiteral("无法写入标准输出\n"));
}

// QTest calls this before every test function and again for every data row. Deleting the old
// QTemporaryDir removes its files too; without that, rows that reuse a name such as song.lrc would
// find the output of the row before and run into the refusal to overwrite.
void TstConvertCli::init() {
    delete m_dir;
    m_dir = new QTemporaryDir;
}

// None of the files named here exist. A missing source gives status 1, so the expected 2 also
// shows that the arguments are judged before a source is looked for.
void TstConvertCli::refusesWrongUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no type") << QStringList{"a.lrc"};
    QTest::newRow("unknown type") << QStringList{"-t", "doc", "a.lrc"};
    QTest::newRow("no source") << QStringList{"-t", "lrc"};
    // -o names one file and -d a folder, so the two contradict each other; in the next row two
    // sources would have to share one output file.
    QTest::newRow("-o with -d") << QStringList{"-t", "lrc", "-o", "x.lrc", "-d", "out", "a.lrc"};
    QTest::newRow("-o with two sources") << QStringList{"-t", "lrc", "-o", "x.lrc", "a.lrc", "b.lrc"};
    // latin1 is a real encoding and s2twp below a real OpenCC profile: a name must be one this
    // command offers, not merely one that exists elsewhere.
    QTest::newRow("unknown encoding") << QStringList{"-t", "lrc", "--encoding", "latin1", "a.lrc"};
    QTest::newRow("unknown source encoding")
        << QStringList{"-t", "lrc", "--source-encoding", "latin1", "a.lrc"};
    QTest::newRow("unknown chinese profile") << QStringList{"-t", "lrc", "--chinese", "s2twp", "a.lrc"};
    QTest::newRow("unknown option") << QStringList{"-t", "lrc", "--frobnicate", "a.lrc"};
    QTest::newRow("unknown translation layout")
        << QStringList{"-t", "elrc", "--lrc-translation", "under", "a.lrc"};
    QTest::newRow("unknown karaoke tag") << QStringList{"-t", "ass-karaoke", "--karaoke-tag", "kt", "a.lrc"};
}

void TstConvertCli::refusesWrongUsage() {
    QFETCH(QStringList, args);
    const CliRun r = run(args);
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.contains(QStringLiteral("用法")));
}

void TstConvertCli::convertsOneFile() {
    // B8 E8 is 歌 in GB18030. The source is not UTF-8 and no source encoding is given, so all three
    // runs depend on detection.
    const QString source = put("song.lrc", "[ti:x]\r\n[00:01.00]\xB8\xE8\r\n");
    CliRun r = run({"-t", "lrc", "--no-header", source});
    QCOMPARE(r.status, 0);
    // Beside the source; "-new" because it would be the source itself. UTF-8 unless told.
    QCOMPARE(TestSupport::readBytes(path("song-new.lrc")), QByteArray("[00:01.00]歌\r\n"));
    r = run({"-t", "lrc", "--encoding", "gb18030", "-o", path("g.lrc"), source});
    QCOMPARE(r.status, 0);
    // Without --no-header the [ti:x] tag stays, and writing back in the source's own encoding
    // gives exactly the source's bytes.
    QCOMPARE(TestSupport::readBytes(path("g.lrc")), QByteArray("[ti:x]\r\n[00:01.00]\xB8\xE8\r\n"));
    r = run({"-t", "lrc", "--encoding", "utf-8-bom", "-o", path("b.lrc"), source});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("b.lrc")), QByteArray("\xEF\xBB\xBF[ti:x]\r\n[00:01.00]歌\r\n"));
}

// A word-timed lyric by its target name, the options of the word-timed writers, and what a target
// leaves out said on the errors.
void TstConvertCli::convertsWordTimedLyrics() {
    // "a" runs from 1.00 to 1.50 and "b" from 1.50 to 2.00. The untagged line with the same stamp
    // is taken as the translation of the first.
    const QString source = put("song.lrc", "[00:01.00]<00:01.00>a<00:01.50>b<00:02.00>\r\n[00:01.00]Hi\r\n");
    CliRun r = run({"-t", "krc-words", "-o", path("k.krc"), source});
    QCOMPARE(r.status, 0);
    // Milliseconds: the line starts at 1000 and lasts 1000, and each word's start counts from the
    // line's start, so "b" at 1.50 becomes 500.
    QVERIFY(TestSupport::readBytes(path("k.krc")).endsWith("[1000,1000]<0,500,0>a<500,500,0>b\r\n"));
    r = run({"-t", "vlrc", "--lrc-translation", "joined", "--translation-separator", " | ", "-o",
             path("v.lrc"), source});
    QCOMPARE(r.status, 0);
    // Every word has its own start stamp and the last stamp is the line's end; the translation
    // follows on the same row after the chosen separator.
    QCOMPARE(TestSupport::readBytes(path("v.lrc")),
             QByteArray("[00:01.000]a[00:01.500]b[00:02.000] | Hi\r\n"));
    r = run({"-t", "ass-karaoke", "--karaoke-tag", "ko", "-o", path("a.ass"), source});
    // Karaoke tags count in hundredths of a second, so each half-second word gets 50.
    QVERIFY(TestSupport::readBytes(path("a.ass")).contains("{\\ko50}a{\\ko50}b"));
    r = run({"-t", "txt", "-o", path("t.txt"), source});
    QCOMPARE(r.status, 0);
    // Losing word times and translation is only reported; the run still ends with 0.
    QCOMPARE(r.err, QStringLiteral("逐字时间未写入：TXT 只保存整句时间\n译文未写入：TXT 不保存译文\n"));
    // A plain LRC's same-stamp pairs, read as line and translation when asked.
    const QString pairs = put("pairs.lrc", "[00:01.00]你好\r\n[00:01.00]Hello\r\n");
    // The start 1.00 is written as 1,009, with a 9 in the milliseconds that LRC does not have. No
    // later line ends this one, so it lasts 5 seconds, up to 6,009.
    r = run({"-t", "srt", "--lrc-pairs", "-o", path("p.srt"), pairs});
    QCOMPARE(TestSupport::readBytes(path("p.srt")),
             QByteArray("1\r\n00:00:01,009 --> 00:00:06,009\r\n你好\r\nHello\r\n\r\n"));
    // And back: the caption's last row is the translation only when asked; a plain two-row SRT is
    // one line of text.
    r = run({"-t", "lrc", "--srt-translation", "-o", path("back.lrc"), path("p.srt")});
    QCOMPARE(r.status, 0);
    // LRC keeps hundredths, and 1,009 must be cut to 01.00: rounding would give 01.01 and the
    // round trip would drift.
    QCOMPARE(TestSupport::readBytes(path("back.lrc")), QByteArray("[00:01.00]你好\r\n[00:01.00]Hello\r\n"));
    r = run({"-t", "lrc", "-o", path("plain.lrc"), path("p.srt")});
    QCOMPARE(TestSupport::readBytes(path("plain.lrc")), QByteArray("[00:01.00]你好 Hello\r\n"));
}

void TstConvertCli::neverOverwritesWithoutForce() {
    const QString source = put("a.lrc", "[00:01.00]a");
    const QString out = put("out.lrc", "precious");
    CliRun r = run({"-t", "lrc", "-o", out, source});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(QStringLiteral("目标文件已存在")));
    // The status alone is not enough: a run that emptied the target before refusing would also
    // return 1.
    QCOMPARE(TestSupport::readBytes(out), QByteArray("precious"));
    r = run({"-t", "lrc", "--force", "-o", out, source});
    QCOMPARE(r.status, 0);
    // The source had no line end after its last line; the writer adds one.
    QCOMPARE(TestSupport::readBytes(out), QByteArray("[00:01.00]a\r\n"));
}

// A number out of range is a failed run with status 1, not wrong usage with status 2. The source
// is valid in both runs, so only the option can cause the failure, and both values lie just
// outside the range named in the message.
void TstConvertCli::validatesOptionsWithTheDriversMessages() {
    const QString source = put("a.lrc", "[00:01.00]a");
    CliRun r = run({"-t", "lrc", "--last-line", "3600.5", source});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("请输入正确的数值！\n最后一行持续时间 参数范围：0～3600\n"));
    r = run({"-t", "lrc", "--frame-rate", "0.4", "-d", path("out"), source});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("请输入正确的数值！\n帧率 参数范围：1～30\n"));
    // The number is checked before anything is written to the output folder.
    QVERIFY(!QFile::exists(path("out/a.lrc")));
}

void TstConvertCli::convertsABatchWithNewNames() {
    // The lines are out of order on purpose: the output must be sorted by time.
    const QString a = put("a.lrc", "[00:02.00]a2\r\n[00:01.00]a1");
    const QString b = put("b.lrc", "[00:01.00]b");
    QDir().mkpath(path("out"));
    // Takes the name that b.lrc would get. With -d a taken name leads to a "-new" file and status
    // 0, whereas an existing -o target without --force fails the run.
    put("out/b.lrc", "old");
    CliRun r = run({"-t", "lrc", "-d", path("out"), a, b});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("out/a.lrc")), QByteArray("[00:01.00]a1\r\n[00:02.00]a2\r\n"));
    QCOMPARE(TestSupport::readBytes(path("out/b.lrc")), QByteArray("old"));
    QCOMPARE(TestSupport::readBytes(path("out/b-new.lrc")), QByteArray("[00:01.00]b\r\n"));
    QVERIFY(r.err.contains(QStringLiteral("目标文件已存在，另存为：") + path("out/b-new.lrc") +
                           QStringLiteral("（源文件：") + b + u'）'));

    // One missing source makes the whole run return 1, yet the other is still converted. The
    // folder out2 does not exist before the run.
    r = run({"-t", "lrc", "-d", path("out2"), a, path("missing.lrc")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(QStringLiteral("源文件未找到：") + path("missing.lrc")));
    QVERIFY(QFile::exists(path("out2/a.lrc")));
}

void TstConvertCli::badInputFailsAndKeepsFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString format = QStringLiteral("LRC源文件格式错误！");
    QTest::newRow("empty") << QByteArray() << format;
    // The length is needed because the first byte is 0: read as a C string this would be empty and
    // merely repeat the row above. It counts the eight bytes and the literal's closing zero.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xFF\xFE[\x00\x80", 9) << format;
    // The first line is sound, but a stamp cut off at the end still fails the whole file.
    QTest::newRow("no closing bracket") << QByteArray("[00:01.00]a\r\n[00:0") << format;
}

void TstConvertCli::badInputFailsAndKeepsFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString source = put("bad.lrc", bytes);
    const QString out = put("kept.lrc", "precious");
    // --force takes away the refusal to overwrite, so only the unreadable source stops the run.
    // The old target must survive, which means it may not be emptied before the source has been
    // read.
    const CliRun r = run({"-t", "lrc", "--force", "-o", out, source});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QVERIFY(r.err.endsWith(QStringLiteral("转换失败！\n")));
    QCOMPARE(TestSupport::readBytes(out), QByteArray("precious"));
}

void TstConvertCli::refusesHostileSources_data() {
    // The rows must supply the "kind" and "message" columns that the test fetches.
    EdgeFiles::refusedSourceRows();
}

void TstConvertCli::refusesHostileSources() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString source = path("song.lrc");
    QVERIFY(EdgeFiles::make(source, kind));
    CliRun r = run({"-t", "srt", "-o", path("out.srt"), source});
    QCOMPARE(r.status, 1);
    // The reason, then the run's own end as for any source that cannot be read.
    QCOMPARE(r.err, message + QStringLiteral("\n转换失败！\n"));
    QVERIFY(!QFile::exists(path("out.srt")));

    const QString good = put("good.lrc", "[00:01.00]a\r\n");
    // The refused source comes first, so the good one is converted only if the batch goes on after
    // a failure.
    r = run({"-t", "srt", "-d", path("out"), source, good});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("在转换文件 ") + source + QStringLiteral(" 时，出现以下错误：") +
                            message),
             qPrintable(r.err));
    // The listing must hold exactly one name, so a partial output of the refused source would show
    // up too.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList{"good.srt"});
}

void TstConvertCli::writesToStandardOutput_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("bytes");  // empty: those of the same run into a file
    // These bytes also pin down the sorting by time and the change from LF to CRLF; the rows with
    // empty bytes only require pipe and file to agree.
    QTest::newRow("lrc in gb18030") << QStringList{"-t", "lrc", "--no-header", "--encoding", "gb18030"}
                                    << QByteArray("[00:01.00]\xB8\xE8\r\n[00:02.00]b\r\n");
    QTest::newRow("srt in utf-8") << QStringList{"-t", "srt", "--encoding", "utf-8"} << QByteArray();
    QTest::newRow("ssa") << QStringList{"-t", "ssa"} << QByteArray();
}

void TstConvertCli::writesToStandardOutput() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, bytes);
    // Lone LF line ends, as most files on Linux have them.
    const QString source = put("song.lrc", "[ti:x]\n[00:02.00]b\n[00:01.00]\xB8\xE8\n");
    const EdgeFiles::PipeRun r =
        EdgeFiles::runIntoPipe(runConvertCli, options + QStringList{"-o", "-", source});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QStringLiteral("转换成功！ （标准输出）\n"));
    // No output file may appear, not even one named "-". This has to be checked before the next
    // run creates file.out.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"song.lrc"});
    if (!bytes.isEmpty()) QCOMPARE(r.data, bytes);
    QCOMPARE(run(options + QStringList{"-o", path("file.out"), source}).status, 0);
    QCOMPARE(r.data, TestSupport::readBytes(path("file.out")));
    // Two empty results would compare equal above, so emptiness is ruled out separately.
    QVERIFY(!r.data.isEmpty());

    // A failed run puts nothing on the pipe.
    const EdgeFiles::PipeRun failed =
        EdgeFiles::runIntoPipe(runConvertCli, options + QStringList{"-o", "-", put("bad.lrc", "")});
    QCOMPARE(failed.status, 1);
    QVERIFY(failed.data.isEmpty());
}

void TstConvertCli::deviceOutputStaysADevice() {
    const QString source = put("a.lrc", "[00:01.00]a\r\n");
    const QString out = path("out.lrc");
    // --force is needed because the link counts as an existing target. A writer that puts a
    // finished file in the target's place would replace the link, or /dev/null itself if it
    // followed the link first; the checks below cover both.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), out));
    const CliRun r = run({"-t", "lrc", "--force", "-o", out, source});
    QCOMPARE(r.status, 0);
    QCOMPARE(QFileInfo(out).symLinkTarget(), QStringLiteral("/dev/null"));
    struct stat device;
    QCOMPARE(::stat("/dev/null", &device), 0);
    QVERIFY(S_ISCHR(device.st_mode));
}

// 童話 in Big5 is 担杠 in GBK, and both decode strictly: detection takes Big5 by its common
// characters, and the user can still force either reading.
void TstConvertCli::chosenSourceEncodingOverridesDetection() {
    const QString source = put("a.lrc", "[00:01.00]\xB5\xA3\xB8\xDC\r\n");
    CliRun r = run({"-t", "lrc", "--encoding", "utf-8", "-o", path("auto.lrc"), source});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("auto.lrc")), QByteArray("[00:01.00]童話\r\n"));
    r = run(
        {"-t", "lrc", "--encoding", "utf-8", "--source-encoding", "GB18030", "-o", path("gb.lrc"), source});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("gb.lrc")), QByteArray("[00:01.00]担杠\r\n"));
    // Forced decoding has to work with -d as well as with -o. Each of the three runs has its own
    // output, since a second run onto the same file would be refused without --force.
    r = run({"-t", "lrc", "--encoding", "utf-8", "--source-encoding", "big5", "-d", path("out"), source});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("out/a.lrc")), QByteArray("[00:01.00]童話\r\n"));
}

void TstConvertCli::convertsSimplifiedToTraditional() {
    const QString source = put("song.lrc", QStringLiteral("[ti:后来]\r\n[00:01.00]头发很长\r\n").toUtf8());
    // 发 has two traditional forms, 髮 for hair and 發 otherwise, so 头发 needs the word and not just
    // the character. The title tag is converted along with the lyric.
    CliRun r = run({"-t", "lrc", "--chinese", "s2t", "--encoding", "utf-8", "-o", path("t.lrc"), source});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("t.lrc")),
             QStringLiteral("[ti:後來]\r\n[00:01.00]頭髮很長\r\n").toUtf8());
    // Reads the file the first run wrote, so the text must come back as it started.
    r = run({"-t", "lrc", "--chinese", "t2s", "--encoding", "utf-8", "-o", path("s.lrc"), path("t.lrc")});
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readBytes(path("s.lrc")),
             QStringLiteral("[ti:后来]\r\n[00:01.00]头发很长\r\n").toUtf8());
}

void TstConvertCli::readsAssAndSamiWritesAss_data() {
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("outputName");
    QTest::addColumn<QByteArray>("outputStart");
    const QByteArray ass =
        "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,Hello\r\n";
    const QByteArray sami =
        "<SAMI><BODY>\r\n<SYNC Start=1500><P Class=ENCC>Hello\r\n"
        "<SYNC Start=3200><P Class=ENCC>&nbsp;\r\n</BODY></SAMI>\r\n";
    const QByteArray srt = "1\r\n00:00:01,500 --> 00:00:03,200\r\nHello";
    QTest::newRow("ass source") << "film.ass" << ass << QStringList{"-t", "srt"} << "film.srt" << srt;
    // The extension is matched whatever its case, and is replaced by the target's own.
    QTest::newRow("ASS in capitals") << "film.ASS" << ass << QStringList{"-t", "srt"} << "film.srt" << srt;
    // The blank &nbsp; caption at 3200 only ends "Hello" and does not become a caption itself. As
    // with LRC, the last millisecond digit is written as 9: 1500 becomes 1,509.
    QTest::newRow("sami source") << "film.sami" << sami << QStringList{"-t", "srt"} << "film.srt"
                                 << QByteArray("1\r\n00:00:01,509 --> 00:00:03,209\r\nHello \r\n");
    QTest::newRow("-t ass") << "a.lrc" << QByteArray("[00:01.00]a\r\n") << QStringList{"-t", "ass"} << "a.ass"
                            << QByteArray("[Script Info]");
    QTest::newRow("-t ass into a folder")
        << "a.lrc" << QByteArray("[00:01.00]a\r\n") << QStringList{"-t", "ASS", "-d", "out"} << "out/a.ass"
        << QByteArray("[Script Info]");
}

void TstConvertCli::readsAssAndSamiWritesAss() {
    QFETCH(QString, sourceName);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, args);
    QFETCH(QString, outputName);
    QFETCH(QByteArray, outputStart);
    const int dir = int(args.indexOf(QStringLiteral("-d")));
    // A data function runs before init() makes the row's directory, so the row can only hold a
    // relative folder; it becomes a full path here.
    if (dir >= 0) args[dir + 1] = path(args[dir + 1]);
    const CliRun r = run(args << put(sourceName, source));
    QCOMPARE(r.status, 0);
    const QByteArray written = TestSupport::readBytes(path(outputName));
    QVERIFY2(written.startsWith(outputStart), written.constData());
    // Swaps the three-letter extension, as in a.ass to a.ssa: the ASS target must not write under
    // the SSA name.
    QVERIFY(!QFile::exists(path(outputName.chopped(3) + QStringLiteral("ssa"))));
}

void TstConvertCli::reportsNegativeTimes() {
    const QString source = put("shifted.srt",
                               "1\r\n-00:00:06,843 --> -00:00:02,850\r\nGone\r\n\r\n"
                               "2\r\n-00:00:01,000 --> 00:00:02,000\r\nFrom zero\r\n\r\n"
                               "3\r\n00:00:03,000 --> 00:00:04,000\r\nAs it was\r\n");
    CliRun r = run({"-t", "srt", "-o", path("out.srt"), source});
    QCOMPARE(r.status, 0);
    // The caption wholly before 0 is gone, the one crossing 0 now starts there with its end
    // unchanged, and the numbering starts again at 1.
    QCOMPARE(TestSupport::readBytes(path("out.srt")),
             QByteArray("1\r\n00:00:00,000 --> 00:00:02,000\r\nFrom zero\r\n\r\n"
                        "2\r\n00:00:03,000 --> 00:00:04,000\r\nAs it was\r\n\r\n"));
    // The first number counts lines moved to start at 0, the second lines dropped.
    QVERIFY(r.err.contains(negativeTimesNotice(1, 1)));
    QVERIFY(r.err.contains(QStringLiteral("1 行字幕整行在 0 秒之前")));

    // The batch run adds up every file's lines.
    const QString lrc = put("early.lrc", "[-00:01.47]a\r\n[00:02.00]b\r\n");
    r = run({"-t", "lrc", "-d", path("out"), source, lrc});
    QCOMPARE(r.status, 0);
    // The SRT adds one moved and one dropped line. In the LRC, "a" starts at -1.47 and lasts until
    // 2.00, so it is moved and not dropped: 1 + 1 moved, 1 + 0 dropped.
    QVERIFY(r.err.contains(negativeTimesNotice(2, 1)));
    QCOMPARE(TestSupport::readBytes(path("out/early.lrc")), QByteArray("[00:00.00]a\r\n[00:02.00]b\r\n"));

    // Nothing left after 0: the file fails rather than being written empty.
    const QString gone = put("gone.srt", "1\r\n-00:00:06,843 --> -00:00:02,850\r\nGone\r\n");
    r = run({"-t", "srt", "-o", path("gone-out.srt"), gone});
    QCOMPARE(r.status, 1);
    QVERIFY(!QFile::exists(path("gone-out.srt")));
}

// Every reader takes a time before 0 as negative (a file shifted back by some tool): each source
// holds a line wholly before 0, one that runs on past 0 and one after it.
void TstConvertCli::settlesNegativeTimesOfEveryFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray srt =
        "1\r\n00:00:00,000 --> 00:00:02,000\r\nFrom zero\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\nAs it was\r\n\r\n";
    // For sources that give only start times, where a line ends as the next one starts: "Gone"
    // ends at -1.00 and is dropped, "From zero" lasts until 3.00 and is moved to 0.
    const QByteArray lrc = "[00:00.00]From zero\r\n[00:03.00]As it was\r\n";
    QTest::newRow("ass") << "shifted.ass"
                         << QByteArray(
                                "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                                "MarginV, Effect, Text\r\n"
                                "Dialogue: 0,-0:00:06.84,-0:00:02.85,Default,,0,0,0,,Gone\r\n"
                                "Dialogue: 0,-0:00:01.00,0:00:02.00,Default,,0,0,0,,From zero\r\n"
                                "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,As it was\r\n")
                         << "srt" << srt;
    // The last field is the length in milliseconds and agrees with the times: 6843 - 2850 = 3993,
    // and 1000 + 2000 = 3000 across 0.
    QTest::newRow("ksc") << "shifted.ksc"
                         << QByteArray(
                                "karaoke.add('-00:06.843', '-00:02.850', 'Gone', '3993');\r\n"
                                "karaoke.add('-00:01.000', '00:02.000', 'From zero', '3000');\r\n"
                                "karaoke.add('00:03.000', '00:04.000', 'As it was', '1000');\r\n")
                         << "srt" << srt;
    QTest::newRow("krc") << "shifted.krc"
                         << QByteArray(
                                "<Lyric>\r\n<line begin=\"-00:06.84\">Gone</line>\r\n"
                                "<line begin=\"-00:01.00\">From zero</line>\r\n"
                                "<line begin=\"00:03.00\">As it was</line>\r\n</Lyric>\r\n")
                         << "lrc" << lrc;
    // Stamps here have whole seconds only, so -6.84 is given as -00:06.
    QTest::newRow("qly") << "shifted.qly"
                         << QByteArray(
                                "-00:06\r\nGone\n\r\n-00:01\r\nFrom zero\n\r\n00:03\r\nAs it was\n\r\n")
                         << "lrc" << lrc;
    // The stamps count in hundredths: 00000684 is 6.84 seconds. The last stamp is split into two
    // literals because a hex escape takes in every hex digit after it and would swallow the zeros;
    // in the other two the minus sign ends the escape.
    QTest::newRow("snc") << "shifted.snc"
                         << QByteArray(
                                "\xE2\x91\xA9-00000684\xE2\x91\xBF\r\nGone\r\n"
                                "\xE2\x91\xA9-00000100\xE2\x91\xBF\r\nFrom zero\r\n"
                                "\xE2\x91\xA9"
                                "00000300\xE2\x91\xBF\r\nAs it was\r\n")
                         << "lrc" << lrc;
}

void TstConvertCli::settlesNegativeTimesOfEveryFormat() {
    QFETCH(QString, name);
    QFETCH(QByteArray, source);
    QFETCH(QString, target);
    QFETCH(QByteArray, expected);
    const QString output = path(QStringLiteral("out.") + target);
    const CliRun r = run({"-t", target, "-o", output, put(name, source)});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(TestSupport::readBytes(output), expected);
    // Each row holds one line of either kind, so both notices must say 1 whatever the source
    // format.
    QVERIFY2(r.err.contains(QStringLiteral("注意：有 1 行字幕开始于 0 秒之前，已改为从 0 秒开始。")),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("注意：有 1 行字幕整行在 0 秒之前，已删去。")), qPrintable(r.err));
}

// No application object is created, so the conversion code has to work without one.
QTEST_APPLESS_MAIN(TstConvertCli)
#include "tst_convertcli.moc"
