/*
 * Merges small lyric files in a temporary folder into one text file and compares the outcome's
 * message, the per-file failure messages and the written lines or bytes. Most tests call
 * runLrcMerge, which does the whole run and hands failures to a callback. Two build an LrcMerge
 * and step it by hand, one mergeNext per source, to see what each step returns. The options helper
 * keeps the table rows short, and ToolFixture writes the sources and reads the results back.
 */
#include <QTest>

#include "support/edgefiles.h"
#include "toolfixture.h"
#include "tools/lrcmerge.h"

Q_DECLARE_METATYPE(LrcMergeOptions)

namespace {

// The braces fill LrcMergeOptions by position, so the parameters must keep the order of its
// fields. Four neighbouring bools swapped by mistake would still compile and only change the
// merged text.
LrcMergeOptions options(bool lineBreak, bool header, bool path, bool time,
                        const QString& separator = QString()) {
    return {lineBreak, header, path, time, separator};
}

}  // namespace

class TestLrcMerge : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Per source the rows expect an optional path line, the headers if asked for, the lyrics in
    // time order and an empty line to close the group. A separator adds itself and one more empty
    // line after each group, the last one included.
    void merge_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<LrcMergeOptions>("opts");
        QTest::addColumn<QStringList>("output");  // "$1" and "$2" stand for the sources' paths
        const QStringList one{"[ti:Song]", "[ar:Singer]", "[00:03.00]B", "[00:01.00]A"};
        const QStringList two{"[00:05]甲", "[00:01]乙"};
        // The tags decide the order, not the lines: A at 1 s comes before B at 3 s. Without line
        // breaks each item is followed by two spaces, also the last, and the headers are dropped.
        QTest::newRow("all off") << one << two << options(false, false, false, false)
                                 << QStringList{"A  B  ", "", "乙  甲  ", ""};
        QTest::newRow("line breaks and times")
            << one << two << options(true, false, false, true)
            << QStringList{"[00:01.00]A", "[00:03.00]B", "", "[00:01.00]乙", "[00:05.00]甲", ""};
        // AR is found in upper case, the x behind [al:Album] is lost, and tim and offset give no
        // line. The second source has no headers, and with line breaks that leaves no gap in front
        // of 乙.
        QTest::newRow("headers on their own lines")
            << QStringList{"[ti:Song]",   "[AR:Singer]", "[tim:03:45]",
                           "[offset:10]", "[al:Album]x", "[00:01.00]A"}
            << two << options(true, true, false, false)
            << QStringList{"歌名：Song", "歌手：Singer", "专辑：Album", "A", "", "乙", "甲", ""};
        // The two empty strings in a row have different causes: the first closes the first group,
        // the second is the header line of the second source, which has no headers but still ends
        // its line.
        QTest::newRow("headers on one line, empty group still a line")
            << one << two << options(false, true, false, false)
            << QStringList{"歌名：Song  歌手：Singer  ", "A  B  ", "", "", "乙  甲  ", ""};
        QTest::newRow("paths and separator")
            << one << two << options(true, false, true, false, "-----")
            << QStringList{"$1", "A", "B", "", "-----", "", "$2", "乙", "甲", "", "-----", ""};
        QTest::newRow("chorus twice in time order")
            << QStringList{"[00:10.00][00:30.00]Chorus", "[00:20.00]Verse"} << QStringList{"[09:00.00]z"}
            << options(true, false, false, true)
            << QStringList{"[00:10.00]Chorus", "[00:20.00]Verse", "[00:30.00]Chorus", "", "[09:00.00]z", ""};
        // The short layout of the first file does not carry over into the second.
        QTest::newRow("short layout starts off per file")
            << QStringList{"[00:05]a"} << QStringList{"[00:07.50]b"} << options(true, false, false, true)
            << QStringList{"[00:05.00]a", "", "[00:07.50]b", ""};
        // 1a is read as 1, which puts x at 1.00 after y at 0.50. LrcTags::readTableFromLines fails
        // the whole source on the same field, so the two differ in how they read numbers.
        QTest::newRow("fields that are not numbers read as their leading number")
            << QStringList{"[00:1a.00]x", "[00:00.50]y"} << QStringList{"[09:00.00]z"}
            << options(true, false, false, true)
            << QStringList{"[00:00.50]y", "[00:01.00]x", "", "[09:00.00]z", ""};
        QTest::newRow("hour layout, three-digit minutes")
            << QStringList{"[01:02:03.45]h", "[100:00.00]m"} << QStringList{"[09:00.00]z"}
            << options(true, false, false, true)
            << QStringList{"[62:03.45]h", "[100:00.00]m", "", "[09:00.00]z", ""};
    }
    void merge() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(LrcMergeOptions, opts);
        QFETCH(QStringList, output);
        QTemporaryDir dir;
        const QString a = ToolFixture::writeLines(dir, "a.lrc", first);
        const QString b = ToolFixture::writeLines(dir, "b.lrc", second);
        const QString out = dir.filePath("all.txt");
        // QFAIL inside the lambda returns from the lambda only. An unexpected failure message
        // marks the test as failed, but the merge and the checks below still run.
        const LrcToolOutcome outcome = runLrcMerge(out, {a, b}, opts, TextFile::OutputEncoding::Utf8,
                                                   [](const QString& m) { QFAIL(qPrintable(m)); });
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.message, QStringLiteral("2个文件全部合并成功"));
        output.replaceInStrings("$1", a).replaceInStrings("$2", b);
        QCOMPARE(ToolFixture::readLines(out), output);
    }

    // A lone LF ends a line like CR LF: "b" is a line of its own without a tag, not part of "a".
    void lfEndsALine() {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.lrc");
        TestSupport::writeBytes(a, "[00:02.00]x\r\n\n[00:01.00]a\nb\r\n");
        const QString out = dir.filePath("o.txt");
        QVERIFY(runLrcMerge(out, {a}, options(true, false, false, false), TextFile::OutputEncoding::Utf8, {})
                    .succeeded());
        // Compared as bytes to pin the CR LF after each written line. a at 1 s comes before x at 2
        // s, b is left out for want of a tag, and the last CR LF is the empty line of the group.
        QCOMPARE(TestSupport::readBytes(out), QByteArray("a\r\nx\r\n\r\n"));
    }

    void readsEveryLineEnd_data() { ToolFixture::lineEndRows(); }
    void readsEveryLineEnd() {
        QFETCH(QByteArray, lineEnd);
        QTemporaryDir dir;
        const QString a = ToolFixture::writeBytes(
            dir, "a.lrc", ToolFixture::withLineEnds({"[ti:歌]", "[00:03.00]B", "", "[00:01.00]A"}, lineEnd));
        const QString out = dir.filePath("o.txt");
        QVERIFY(runLrcMerge(out, {a}, options(true, true, false, true), TextFile::OutputEncoding::Utf8, {})
                    .succeeded());
        QCOMPARE(ToolFixture::readLines(out), (QStringList{"歌名：歌", "[00:01.00]A", "[00:03.00]B", ""}));
    }

    void noTimedLine_data() { ToolFixture::noTimedLineRows(); }
    void noTimedLine() {
        QFETCH(QByteArray, source);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        const QString bad = ToolFixture::writeBytes(dir, "bad.lrc", source);
        const QString good = ToolFixture::writeLines(dir, "good.lrc", {"[00:01.00]A"});
        const QString out = ToolFixture::writeLines(dir, "o.txt", {"old"});
        QStringList messages;
        LrcToolOutcome outcome =
            runLrcMerge(out, {bad}, options(false, false, true, false), TextFile::OutputEncoding::Utf8,
                        [&](const QString& m) { messages << m; });
        if (!fails) {
            // A lyric without lines: its path, the empty group's line and the separator.
            QCOMPARE(messages, QStringList{});
            QVERIFY(outcome.succeeded());
            QCOMPARE(outcome.message, QStringLiteral("1个文件全部合并成功"));
            QCOMPARE(ToolFixture::readLines(out), (QStringList{bad, "", ""}));
            return;
        }
        // Alone, nothing is merged: the old output stays.
        QCOMPARE(messages, QStringList{QStringLiteral("第1个文件合并时出错！\r\n（文件路径：") + bad + "）"});
        QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
        QCOMPARE(outcome.message, QStringLiteral("所有文件合并时均出错，未写入TXT文件！"));
        QCOMPARE(ToolFixture::readLines(out), QStringList{"old"});
        // With a good file, that one is merged and the bad one reported.
        outcome = runLrcMerge(out, {good, bad}, options(true, true, true, false),
                              TextFile::OutputEncoding::Utf8, {});
        // One merged file makes the run a success; the loss shows only in failedFiles and the
        // message. The callback is empty here although bad.lrc fails, so runLrcMerge must cope
        // with one that cannot be called. The failed source leaves no path line although paths are
        // on.
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.failedFiles, 1);
        QCOMPARE(outcome.message, QStringLiteral("转换完成，但部分文件转换出错"));
        QCOMPARE(ToolFixture::readLines(out), (QStringList{good, "A", ""}));
    }

    void refusedFileSaysWhy() {
        QTemporaryDir dir;
        const QString big = dir.filePath("big.lrc");
        QVERIFY(EdgeFiles::make(big, "large"));
        LrcMerge merge(dir.filePath("o.txt"), {big}, options(false, false, false, false),
                       TextFile::OutputEncoding::Utf8);
        // A source refused with a reason of its own gets that reason as an extra line between the
        // general message and the path. A missing file, as in the next test, has no such line.
        QCOMPARE(merge.mergeNext(), QStringLiteral("第1个文件合并时出错！\r\n") +
                                        EdgeFiles::tooLargeMessage() + QStringLiteral("\r\n（文件路径：") +
                                        big + "）");
    }

    void failedFileReportedOthersMerged() {
        QTemporaryDir dir;
        const QString a = ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]A"});
        const QString missing = dir.filePath("missing.lrc");
        const QString tooMany = ToolFixture::writeLines(dir, "many.lrc", ToolFixture::tagLines(5001));
        const QString out = dir.filePath("o.txt");
        LrcMerge merge(out, {missing, a, tooMany}, options(false, false, false, false),
                       TextFile::OutputEncoding::Utf8);
        QCOMPARE(merge.check(), QString());
        QCOMPARE(merge.mergeNext(), QStringLiteral("第1个文件合并时出错！\r\n（文件路径：") + missing + "）");
        // Progress counts sources dealt with, failed ones too, and rounds down: 1 of 3 is 33, 2 of
        // 3 is 66.
        QCOMPARE(merge.progressPercent(), 33);
        QCOMPARE(merge.mergeNext(), QString());
        QCOMPARE(merge.progressPercent(), 66);
        QCOMPARE(merge.mergeNext(), QStringLiteral("第3个文件合并时出错！\r\n（文件路径：") + tooMany + "）");
        QVERIFY(merge.atEnd());
        QCOMPARE(merge.progressPercent(), 100);
        const LrcToolOutcome outcome = merge.finish();
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.failedFiles, 2);
        QCOMPARE(outcome.message, QStringLiteral("转换完成，但部分文件转换出错"));
        QCOMPARE(ToolFixture::readLines(out), (QStringList{"A  ", ""}));
    }

    void checks_data() {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << "" << QStringList{"/x.lrc"} << "请选择TXT输出文件保存位置！";
        // With both missing the output is named first, which fixes the order of the checks.
        QTest::newRow("no output, no sources") << "" << QStringList{} << "请选择TXT输出文件保存位置！";
        QTest::newRow("no sources") << "/tmp/o.txt" << QStringList{} << "请选择LRC源文件！";
        QTest::newRow("output folder missing")
            << "/nonexistent-folder/o.txt" << QStringList{"/x.lrc"} << "写入TXT文件时磁盘错误！";
    }
    void checks() {
        QFETCH(QString, out);
        QFETCH(QStringList, sources);
        QFETCH(QString, message);
        const LrcToolOutcome outcome = runLrcMerge(out, sources, options(false, false, false, false),
                                                   TextFile::OutputEncoding::Utf8, {});
        // Refused is the answer to unusable parameters, the missing output folder among them;
        // Failed is kept for a run that tried its sources and could merge none.
        QCOMPARE(outcome.result, LrcToolOutcome::Result::Refused);
        QCOMPARE(outcome.message, message);
    }

    void existingOutputReplaced() {
        QTemporaryDir dir;
        const QString out = ToolFixture::writeLines(dir, "o.txt", {"old", "text", "here"});
        const QString a = ToolFixture::writeLines(dir, "a.lrc", {"[00:01.00]新"});
        QVERIFY(
            runLrcMerge(out, {a}, options(true, false, false, false), TextFile::OutputEncoding::GB18030, {})
                .succeeded());
        // D0 C2 is 新 in GB18030, so both the encoding and the replacement of the three old lines
        // are pinned. The merge itself replaces without asking; the refusal to overwrite belongs
        // to the command line.
        QCOMPARE(TestSupport::readBytes(out), QByteArray("\xD0\xC2\r\n\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestLrcMerge)
#include "tst_lrcmerge.moc"
