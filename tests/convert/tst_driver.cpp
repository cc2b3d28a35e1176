/*
 * Runs subtitle conversions on real files in a temporary folder and compares the bytes written,
 * the messages returned and the handling of an output that already exists. The single-file tests
 * go through Run, whose document outlives each convert() call, so one Run stands for several
 * conversions in a row. The batch test builds its own document and folders, then reads the log
 * that the document has gathered. The smaller steps (shifting times, checking options, splitting
 * lines, naming outputs) are called directly, mostly with data rows.
 */
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "convert/driver.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "support/testsupport.h"

// Registers TimeCode with Qt's type system, which addColumn<TimeCode> and QFETCH need. The macro
// has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(TimeCode)

namespace {

// The caller's side of a run: its answer to the overwrite question, and what it saw.
struct Host {
    // Yes by default, so a test that writes the same output twice goes through; a test of the
    // refusal sets this to false before convert().
    bool answer = true;
    QStringList asked;
    // Gets an output path only when the result was Succeeded; Failed and Cancelled leave no entry.
    QStringList succeeded;
};

// One conversion through the single-file run, reports collected.
struct Run {
    // Kept between convert() calls, so whatever one conversion leaves behind can reach the next;
    // laterConversionForgetsEarlierLines depends on this.
    SubtitleDocument doc;
    // Messages of every convert() call on this Run, appended and never cleared. A test that
    // compares the whole list needs a fresh Run.
    QStringList reports;
    Host host;
    // Target 1 is LRC, as the expected outputs show. The flag is set along with the number because
    // validateOptions turns down a document without a chosen target.
    Run() {
        doc.options.targetChosen = true;
        doc.options.targetType = 1;
    }
    // Hands the job and a callback to runSingleConversion and files the outcome: messages go to
    // reports, a successful output to host.succeeded. Leaving out options means the defaults of
    // OptionInput, under which the [offset:] tag is applied.
    ConversionResult convert(const QString& source, const QString& output, OptionInput options = {}) {
        const ConversionOutcome outcome =
            runSingleConversion(doc, {source, output, options}, [this](const QString& path) {
                // Recorded before the answer is given, so a refused overwrite shows up here too.
                host.asked << path;
                return host.answer;
            });
        reports += outcome.messages;
        if (outcome.result == ConversionResult::Succeeded) host.succeeded << output;
        return outcome.result;
    }
};

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The helpers sit under plain private so that they are not run as tests.
class TstDriver : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void shiftsByOffset_data();
    void shiftsByOffset();
    void validatesOptions_data();
    void validatesOptions();
    void preparesLoneLineFeeds_data();
    void preparesLoneLineFeeds();
    void convertsLoneLfLikeCrLf();
    void choosesReaderBySourceName();
    void offsetStepNormalisesStarts();
    void overwriteQuestion();
    void reportsReaderFailureThenConversionFailure();
    void laterConversionForgetsEarlierLines();
    void batchNamesLogsAndSkips();
    void proposesOutputPaths_data();
    void proposesOutputPaths();

  private:
    // One folder for all tests of this object, removed with the object and not between tests. Each
    // test therefore uses file names of its own.
    QTemporaryDir m_dir;
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        TestSupport::writeBytes(path, bytes);
        return path;
    }
};

// A TimeCode is written as minutes, seconds, milliseconds. The first row moves 59.999 s by +0.5 s
// to 60.499 s, which has to carry out of the milliseconds and then out of the seconds.
void TstDriver::shiftsByOffset_data() {
    QTest::addColumn<double>("offset");
    QTest::addColumn<TimeCode>("start");
    QTest::addColumn<TimeCode>("shifted");
    // A positive [offset:] comes earlier, so these rows move lines by minus the offset.
    QTest::newRow("-500 carries into the minute") << -500.0 << TimeCode{0, 59, 999} << TimeCode{1, 0, 499};
    // 59.999 s + 0.001 s is exactly 60 s, so each carry must already happen at the limit and not
    // just beyond it.
    QTest::newRow("-1 reaches exactly 1000 and 60") << -1.0 << TimeCode{0, 59, 999} << TimeCode{1, 0, 0};
    // 1.009 s - 2 s would be -0.991 s; a time before zero becomes zero. The next row does the same
    // from above a minute: 60.509 s - 61 s.
    QTest::newRow("+2000 before zero") << 2000.0 << TimeCode{0, 1, 9} << TimeCode{0, 0, 0};
    QTest::newRow("+61000 before zero") << 61000.0 << TimeCode{1, 0, 509} << TimeCode{0, 0, 0};
    // 120.509 s - 61 s is 59.509 s, so the minutes drop from 2 to 0 although only one full minute
    // is taken off.
    QTest::newRow("+61000 borrows a minute") << 61000.0 << TimeCode{2, 0, 509} << TimeCode{0, 59, 509};
    // Fractions of a millisecond are rounded, not cut off: cutting 123.7 would give 123.
    QTest::newRow("-123.7 rounds to 124 later") << -123.7 << TimeCode{0, 0, 0} << TimeCode{0, 0, 124};
    QTest::newRow("+1500 earlier") << 1500.0 << TimeCode{0, 10, 9} << TimeCode{0, 8, 509};
    QTest::newRow("-1500 later") << -1500.0 << TimeCode{0, 8, 509} << TimeCode{0, 10, 9};
    // Even an offset of 0 rewrites the time: 75 s becomes 1 min 15 s.
    QTest::newRow("zero normalises") << 0.0 << TimeCode{0, 75, 9} << TimeCode{1, 15, 9};
}

void TstDriver::shiftsByOffset() {
    QFETCH(double, offset);
    QFETCH(TimeCode, start);
    QFETCH(TimeCode, shifted);
    SubtitleDocument doc;
    // line() counts from 1, so line(1) is the single entry made here.
    doc.lines.resize(1);
    doc.line(1).start = start;
    doc.line(1).end = start;
    doOffset(doc, offset);
    QCOMPARE(doc.line(1).start, shifted);
    // Ends move the same way, so a line keeps its length.
    QCOMPARE(doc.line(1).end, shifted);
}

// An empty message column means that the options are accepted. The two refusal texts name their
// ranges: 0 to 3600 for the duration of the last line, 1 to 30 for the frame rate.
void TstDriver::validatesOptions_data() {
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("message");
    const QString lastLine = QStringLiteral("请输入正确的数值！/\\最后一行持续时间 参数范围：0～3600");
    const QString frame = QStringLiteral("请输入正确的数值！/\\帧率 参数范围：1～30");
    QTest::newRow("no target") << false << "5"
                               << "25"
                               << "请选择目标转换类型！";
    QTest::newRow("3600 accepted") << true << "3600"
                                   << "25"
                                   << "";
    QTest::newRow("3600.5 refused") << true << "3600.5"
                                    << "25" << lastLine;
    QTest::newRow("-1 refused") << true << "-1"
                                << "25" << lastLine;
    QTest::newRow("empty counts as 0") << true << ""
                                       << "25"
                                       << "";
    // The frame rate is rounded before the range check: 30.4 becomes 30 and passes, while 0.4
    // becomes 0 and 30.6 becomes 31, both outside 1 to 30.
    QTest::newRow("30.4 is 30") << true << "5"
                                << "30.4"
                                << "";
    QTest::newRow("0.4 is 0") << true << "5"
                              << "0.4" << frame;
    QTest::newRow("30.6 rounds past 30") << true << "5"
                                         << "30.6" << frame;
    QTest::newRow("NTSC film") << true << "5"
                               << "23.976"
                               << "";
    // 30000/1001 is about 29.97 and passes; 60000/1001 is about 59.94 and does not.
    QTest::newRow("as a fraction") << true << "5"
                                   << "30000/1001"
                                   << "";
    QTest::newRow("fraction over 30") << true << "5"
                                      << "60000/1001" << frame;
    // A zero denominator gives no usable rate and ends in the same message as a rate out of range.
    QTest::newRow("fraction by zero") << true << "5"
                                      << "25/0" << frame;
    // Too large for an int; it must still count as out of range and not wrap round to an accepted
    // number.
    QTest::newRow("huge frame") << true << "5"
                                << "1e30" << frame;
}

void TstDriver::validatesOptions() {
    QFETCH(bool, chosen);
    QFETCH(QString, lastLine);
    QFETCH(QString, frame);
    QFETCH(QString, message);
    SubtitleDocument doc;
    doc.options.targetChosen = chosen;
    doc.options.targetType = chosen ? 1 : -1;
    // validateOptions takes only the document, so the typed texts have to be copied into it first.
    copyOptions(doc, {lastLine, frame, true, true});
    QCOMPARE(validateOptions(doc), message);
}

// A line that holds LFs is split at each one, so the LF at the very end of the first row leaves an
// empty last line.
void TstDriver::preparesLoneLineFeeds_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("prepared");
    QTest::newRow("lf file") << QStringList{"a\nb\n"} << QStringList{"a", "b", ""};
    QTest::newRow("blank lines kept") << QStringList{"a\n\nb"} << QStringList{"a", "", "b"};
    // Once some line carries an LF, entries that were empty before the split are dropped, while
    // empty pieces made by the split stay, as in the row above.
    QTest::newRow("empty line without lf dropped")
        << QStringList{"a\nb", "", "c"} << QStringList{"a", "b", "c"};
    // Here the empty entry stays, since a list without any LF is left alone.
    QTest::newRow("no lf: untouched") << QStringList{"a", "", "b"} << QStringList{"a", "", "b"};
}

void TstDriver::preparesLoneLineFeeds() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, prepared);
    // The text-file unit already ends lines at every LF; lines that still carry one reach the
    // preparation only from memory.
    SubtitleDocument doc;
    SourceFile source(QStringLiteral("prep.lrc"));
    source.setLines(lines);
    check10(doc, source);
    QCOMPARE(source.lines(), prepared);
    // The flag has to be true exactly when the lines were changed; only the last row expects
    // false.
    QCOMPARE(source.prepared(), prepared != lines);
}

void TstDriver::convertsLoneLfLikeCrLf() {
    // The timed lines stand in reverse order, so the expected output also shows the sorting by
    // start.
    const QByteArray text = "[ti:x]\n[00:02.00]b\n[00:01.00]a\n";
    Run lf, crlf;
    QCOMPARE(lf.convert(file("lf.lrc", text), m_dir.filePath("lf-out.lrc")), ConversionResult::Succeeded);
    // A copy, because replace() changes the array it is called on.
    QByteArray crlfText = text;
    QCOMPARE(crlf.convert(file("crlf.lrc", crlfText.replace("\n", "\r\n")), m_dir.filePath("crlf-out.lrc")),
             ConversionResult::Succeeded);
    // The output ends its lines in CRLF although this source has bare LFs.
    QCOMPARE(TestSupport::readBytes(m_dir.filePath("lf-out.lrc")),
             QByteArray("[ti:x]\r\n[00:01.00]a\r\n[00:02.00]b\r\n"));
    QCOMPARE(TestSupport::readBytes(m_dir.filePath("crlf-out.lrc")),
             TestSupport::readBytes(m_dir.filePath("lf-out.lrc")));
    QCOMPARE(lf.host.succeeded, QStringList{m_dir.filePath("lf-out.lrc")});
    // Nothing is left behind in the temp folder or beside the source.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
}

// The extension picks the reader regardless of case: .LRC works, while the same text under .txt is
// refused although it would read as LRC. A missing file and an empty path each get a message of
// their own.
void TstDriver::choosesReaderBySourceName() {
    Run upper;
    QCOMPARE(upper.convert(file("song.LRC", "[00:01.00]a"), m_dir.filePath("upper-out.lrc")),
             ConversionResult::Succeeded);
    Run txt;
    QCOMPARE(txt.convert(file("song.txt", "[00:01.00]a"), m_dir.filePath("txt-out.lrc")),
             ConversionResult::Failed);
    QCOMPARE(txt.reports, QStringList{QStringLiteral("不支持的源文件类型！")});
    // A refused source must not leave an output file behind.
    QVERIFY(!QFile::exists(m_dir.filePath("txt-out.lrc")));
    Run missing;
    QCOMPARE(missing.convert(m_dir.filePath("missing.lrc"), m_dir.filePath("m.lrc")),
             ConversionResult::Failed);
    QCOMPARE(missing.reports, QStringList{QStringLiteral("源文件未找到，请重新选择！")});
    Run none;
    QCOMPARE(none.convert(QString(), m_dir.filePath("m.lrc")), ConversionResult::Failed);
    QCOMPARE(none.reports, QStringList{QStringLiteral("请先选择源文件！")});
}

// With the offset applied, 75 s + 0.3 s is written as 01:15.30. With keepOffset off the shifting
// step is skipped, and with it the carry, so the time stays 00:75.00. The [offset:] tag is gone
// from both outputs.
void TstDriver::offsetStepNormalisesStarts() {
    const QString source = file("offset.lrc", "[offset:-300]\r\n[00:75.00]a\r\n");
    const QString out = m_dir.filePath("offset-out.lrc");
    Run kept;
    kept.convert(source, out);
    // -300 comes 0.3 s later.
    QCOMPARE(TestSupport::readBytes(out), QByteArray("[01:15.30]a\r\n"));
    Run unticked;
    // The first run has already written this output, so the second needs a yes to replace it.
    unticked.host.answer = true;
    OptionInput options;
    options.keepOffset = false;
    unticked.convert(source, out, options);
    QCOMPARE(TestSupport::readBytes(out), QByteArray("[00:75.00]a\r\n"));
}

// A refusal gives Cancelled, not Failed: nothing is reported and the old file keeps its bytes. A
// yes replaces the whole content.
void TstDriver::overwriteQuestion() {
    const QString source = file("ow.lrc", "[00:01.00]a");
    const QString out = file("ow-out.lrc", "precious");
    Run no;
    no.host.answer = false;
    QCOMPARE(no.convert(source, out), ConversionResult::Cancelled);
    QCOMPARE(no.host.asked, QStringList{out});
    QVERIFY(no.reports.isEmpty());
    QCOMPARE(TestSupport::readBytes(out), QByteArray("precious"));
    Run yes;
    QCOMPARE(yes.convert(source, out), ConversionResult::Succeeded);
    QCOMPARE(TestSupport::readBytes(out), QByteArray("[00:01.00]a\r\n"));
}

// A header without timed lines is a format error to the LRC reader. Its own message comes first,
// then the general one.
void TstDriver::reportsReaderFailureThenConversionFailure() {
    const QString out = file("bad-out.lrc", "precious");
    Run bad;
    QCOMPARE(bad.convert(file("bad.lrc", "[ti:only a header]"), out), ConversionResult::Failed);
    QCOMPARE(bad.reports.size(), 2);
    QVERIFY(bad.reports[0].startsWith(QStringLiteral("LRC源文件格式错误！")));
    QCOMPARE(bad.reports[1], QStringLiteral("转换失败！"));
    // The host would have agreed to overwriting, yet a failed conversion leaves the old file as it
    // was.
    QCOMPARE(TestSupport::readBytes(out), QByteArray("precious"));
}

void TstDriver::laterConversionForgetsEarlierLines() {
    QByteArray ten = "[ar:Someone]\r\n";
    // arg() fills both %1 places with the number padded to two digits: i = 3 gives [00:03.00]l03.
    for (int i = 0; i < 10; ++i)
        ten += QStringLiteral("[00:%1.00]l%1\r\n").arg(i, 2, 10, QChar(u'0')).toUtf8();
    Run run;
    const QString out = m_dir.filePath("reuse-out.lrc");
    run.convert(file("ten.lrc", ten), out);
    run.convert(file("three.lrc", "[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n"), out);
    QCOMPARE(TestSupport::readBytes(out), QByteArray("[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n"));
}

// One batch meets a plain source, a missing one, one whose output name is taken, one the reader
// rejects and one of an unsupported type. No failure may stop the sources after it.
void TstDriver::batchNamesLogsAndSkips() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in/");
    const QString outFolder = dir.filePath("out/");
    QDir().mkpath(in);
    QDir().mkpath(outFolder);
    auto put = [](const QString& path, const QByteArray& bytes) { TestSupport::writeBytes(path, bytes); };
    put(in + "song.lrc", "[00:01.00]a");
    put(in + "taken.lrc", "[00:02.00]b");
    put(in + "broken.lrc", "[ti:x]");
    put(in + "notes.txt", "[00:01.00]a");
    // The plain name and the first alternative both exist, so -new has to be added twice.
    put(outFolder + "taken.lrc", "old");
    put(outFolder + "taken-new.lrc", "old too");

    SubtitleDocument doc;
    doc.options.targetChosen = true;
    doc.options.targetType = 1;
    copyOptions(doc, {});
    QStringList written;
    {
        // The folder goes in without its last slash; the expected paths below show that
        // batchOutputFolder adds it again.
        BatchConversion batch(doc, batchOutputFolder(outFolder.chopped(1), in + "song.lrc"));
        for (const char* name : {"song.lrc", "missing.lrc", "taken.lrc", "broken.lrc", "notes.txt"})
            written << batch.convert(in + QString::fromUtf8(name));
    }
    // One result for each source, in order; an empty string means that nothing was written.
    QCOMPARE(written, (QStringList{outFolder + "song.lrc", "", outFolder + "taken-new-new.lrc", "", ""}));
    // Unlike the single run, the batch has no question to ask: it keeps the existing file and
    // picks another name.
    QCOMPARE(TestSupport::readBytes(outFolder + "taken.lrc"), QByteArray("old"));
    QVERIFY(doc.report.hadError);
    // Each entry begins with a line feed, so piece 0 is empty and the entries start at 1. value()
    // gives an empty string past the end, so a log that is too short fails a comparison and does
    // not stop the program.
    const QStringList log = doc.report.errorLog.split(u'\n');
    QCOMPARE(log.value(0), QString());
    QCOMPARE(log.value(1), QStringLiteral("源文件未找到：") + in + "missing.lrc");
    // A changed output name is logged too, although that conversion succeeded.
    QCOMPARE(log.value(2), QStringLiteral("目标文件已存在，另存为：") + outFolder + "taken-new-new.lrc" +
                               QStringLiteral("（源文件：") + in + "taken.lrc）");
    QVERIFY(log.value(3).startsWith(
        QStringLiteral("在转换文件 ") + in +
        QStringLiteral("broken.lrc 时，出现以下错误：LRC源文件格式错误！")));
    // broken.lrc fills two entries: the reader's message, then the general failure.
    QCOMPARE(log.value(4), QStringLiteral("在转换文件 ") + in +
                               QStringLiteral("broken.lrc 时，出现以下错误：源文件读取错误造成转换失败！"));
    QCOMPARE(log.value(5), QStringLiteral("在转换文件 ") + in +
                               QStringLiteral("notes.txt 时，出现以下错误：不支持的源文件类型！"));
    // The empty first piece plus five entries; song.lrc adds none.
    QCOMPARE(log.size(), 6);

    // A fixed time with one-digit parts shows that the log pads them to 08:05:03.
    const QStringList file =
        batchLogLines(doc.report.errorLog, QDateTime(QDate(2026, 12, 15), QTime(8, 5, 3)));
    QCOMPARE(file.mid(0, 5), (QStringList{QStringLiteral("/* "), QStringLiteral("    Tonvelle 批量转换 日志"),
                                          QStringLiteral("    转换时间：2026-12-15 08:05:03"),
                                          QStringLiteral("*/ "), QString()}));
    QCOMPARE(validateBatch(doc, 0), QStringLiteral("请添加文件到列表后再转换！"));
    // Without a folder of its own, the batch writes beside the source.
    QCOMPARE(batchOutputFolder(QString(), QStringLiteral("/a/b/c.lrc")), QStringLiteral("/a/b/"));
}

// The columns are the arguments of proposeOutputPath: the source, what the output field holds, the
// target's extension and an optional fixed folder. An empty output is built from the source; a
// typed one keeps its folder and name and gets the target's extension.
void TstDriver::proposesOutputPaths_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("ownFolder");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("srt beside the source") << "/a/song.lrc"
                                           << ""
                                           << "srt"
                                           << ""
                                           << "/a/song.srt";
    QTest::newRow("same type gets -new") << "/a/song.lrc"
                                         << ""
                                         << "lrc"
                                         << ""
                                         << "/a/song-new.lrc";
    // The two names differ only in case and may be one file on some file systems, so they count as
    // equal.
    QTest::newRow("same name ignoring case") << "/a/song.LRC"
                                             << ""
                                             << "lrc"
                                             << ""
                                             << "/a/song-new.lrc";
    QTest::newRow("two-line smi") << "/a/song.lrc"
                                  << ""
                                  << "smi"
                                  << ""
                                  << "/a/song.smi";
    QTest::newRow("frame srt from srt") << "/a/clip.srt"
                                        << ""
                                        << "srt"
                                        << ""
                                        << "/a/clip-new.srt";
    QTest::newRow("own folder") << "/a/song.lrc"
                                << ""
                                << "txt"
                                << "/out/"
                                << "/out/song.txt";
    QTest::newRow("own folder without separator") << "/a/song.lrc"
                                                  << ""
                                                  << "txt"
                                                  << "/out"
                                                  << "/out/song.txt";
    QTest::newRow("typed name without extension") << "/a/song.lrc"
                                                  << "/x/name"
                                                  << "ksc"
                                                  << ""
                                                  << "/x/name.ksc";
    QTest::newRow("typed name with extension") << "/a/song.lrc"
                                               << "/x/name.srt"
                                               << "ksc"
                                               << ""
                                               << "/x/name.ksc";
    // Cutting a fixed three letters would leave part of .sami in the name.
    QTest::newRow("sami source loses its whole extension") << "/a/film.sami"
                                                           << ""
                                                           << "srt"
                                                           << "/out/"
                                                           << "/out/film.srt";
    QTest::newRow("sami source beside it") << "/a/film.SAMI"
                                           << ""
                                           << "srt"
                                           << ""
                                           << "/a/film.srt";
    QTest::newRow("ass source to ssa") << "/a/film.ass"
                                       << ""
                                       << "ssa"
                                       << ""
                                       << "/a/film.ssa";
    // Extensions of any length, and dots that are no extension.
    QTest::newRow("typed name with a four-letter extension") << "/a/song.lrc"
                                                             << "/x/name.sami"
                                                             << "srt"
                                                             << ""
                                                             << "/x/name.srt";
    QTest::newRow("source without extension in a dotted folder") << "/a.b/song"
                                                                 << ""
                                                                 << "srt"
                                                                 << ""
                                                                 << "/a.b/song.srt";
    // json is neither three letters long nor a known format, so it counts as part of the name and
    // .srt is appended.
    QTest::newRow("unknown long extension kept") << "/a/song.json"
                                                 << ""
                                                 << "srt"
                                                 << ""
                                                 << "/a/song.json.srt";
    // A two-character entry comes back as typed, without .ksc.
    QTest::newRow("short output unchanged") << "/a/song.lrc"
                                            << "ab"
                                            << "ksc"
                                            << ""
                                            << "ab";
}

void TstDriver::proposesOutputPaths() {
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QString, ext);
    QFETCH(QString, ownFolder);
    QFETCH(QString, proposed);
    QCOMPARE(proposeOutputPath(source, output, ext, ownFolder), proposed);
}

// Runs the tests without an application object, so they cannot rely on an event loop. The moc
// include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TstDriver)
#include "tst_driver.moc"
