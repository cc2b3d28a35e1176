/*
 * Cuts lyric lines longer than a maximum into pieces and checks the time given to each piece. A
 * line's time up to the next line is divided evenly among its pieces, whatever their length. The
 * tests write a source to a temporary folder, run runLrcSplit and read the output back; checks
 * alone also asks checkLrcSplit, whose empty message means the parameters are usable.
 */
#include <QFileInfo>
#include <QTest>

#include "toolfixture.h"
#include "tools/lrcsplit.h"

namespace {
// QChar holds one UTF-16 unit, so this cannot build characters outside the BMP; the row that needs
// them uses fromUtf8.
QString chars(int n, QChar c = u'字') {
    return QString(n, c);
}
}  // namespace

class TestLrcSplit : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void split_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<double>("length");
        QTest::addColumn<QStringList>("output");
        const QString twenty = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸");
        // 20 characters at 15 make two pieces, and the 4 s up to the next line give 2 s to each:
        // 10.00 and 12.00.
        QTest::newRow("20 characters in two") << QStringList{"[00:10.00]" + twenty, "[00:14.00]下"} << 15.0
                                              << QStringList{"[00:10.00]一二三四五六七八九十甲乙丙丁戊",
                                                             "[00:12.00]己庚辛壬癸", "[00:14.00]下"};
        // 10 s over three pieces is 3.33 s each; the third starts at 6.66, cut off and not rounded
        // to 6.67.
        QTest::newRow("31 characters in three")
            << QStringList{"[01:00.00]" + chars(30) + "x", "[01:10.00]end"} << 15.0
            << QStringList{"[01:00.00]" + chars(15), "[01:03.33]" + chars(15), "[01:06.66]x",
                           "[01:10.00]end"};
        // With no next line to measure against, 10 s are shared: 2:55.50 plus 5 s is 3:00.50.
        QTest::newRow("last line lasts 10 seconds")
            << QStringList{"[02:55.50]" + twenty} << 15.0
            << QStringList{"[02:55.50]一二三四五六七八九十甲乙丙丁戊", "[03:00.50]己庚辛壬癸"};
        QTest::newRow("exactly the maximum, tag alone")
            << QStringList{"[00:01.00]" + chars(15), "[00:02.00]"} << 15.0
            << QStringList{"[00:01.00]" + chars(15), "[00:02.00] "};
        QTest::newRow("same time: pieces share it")
            << QStringList{"[00:05.00]abcdef", "[00:05.00]x"} << 2.0
            << QStringList{"[00:05.00]ab", "[00:05.00]cd", "[00:05.00]ef", "[00:05.00]x"};
        QTest::newRow("carried into seconds and minutes")
            << QStringList{"[00:59.90]abcd", "[01:00.10]x"} << 2.0
            << QStringList{"[00:59.90]ab", "[01:00.00]cd", "[01:00.10]x"};
        // 14 characters plus two outside the BMP are 16, one over the maximum. In UTF-16 units
        // they are 18, and a cut after 15 units would tear the first pair apart.
        QTest::newRow("outside the BMP counts one")
            << QStringList{"[00:01.00]" + chars(14) + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7"),
                           "[00:03.00]x"}
            << 15.0
            << QStringList{"[00:01.00]" + chars(14) + QString::fromUtf8("\xF0\x9F\x98\x80"),
                           "[00:02.00]" + QString::fromUtf8("\xF0\xA0\xAE\xB7"), "[00:03.00]x"};
        // The piece length rounds down to 2, so five characters need three pieces of 1 s. Dividing
        // 5 by 2.5 would give two and lose the e.
        QTest::newRow("fractional maximum: what fits")
            << QStringList{"[00:00.00]abcde", "[00:03.00]x"} << 2.5
            << QStringList{"[00:00.00]ab", "[00:01.00]cd", "[00:02.00]e", "[00:03.00]x"};
        QTest::newRow("sorted, headers dropped") << QStringList{"[ar:x]", "[00:09]b", "[00:03]a"} << 15.0
                                                 << QStringList{"[00:03.00]a", "[00:09.00]b"};
    }
    void split() {
        QFETCH(QStringList, input);
        QFETCH(double, length);
        QFETCH(QStringList, output);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.lrc");
        const LrcToolOutcome outcome = runLrcSplit(
            {ToolFixture::writeLines(dir, "in.lrc", input), out, length, TextFile::OutputEncoding::Utf8});
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.message, QStringLiteral("转换成功！"));
        QCOMPARE(ToolFixture::readLines(out), output);
    }

    void noTimedLine_data() { ToolFixture::noTimedLineRows(); }
    void noTimedLine() {
        QFETCH(QByteArray, source);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.lrc");
        const LrcToolOutcome outcome = runLrcSplit(
            {ToolFixture::writeBytes(dir, "in.lrc", source), out, 15, TextFile::OutputEncoding::Utf8});
        if (fails) {
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Failed);
            QCOMPARE(outcome.message, QStringLiteral("非法LRC文件或磁盘写入错误!"));
            // After a failure there must be no output file; a source accepted without timed lines
            // gives an empty one instead.
            QVERIFY(!QFile::exists(out));
        } else {
            QCOMPARE(outcome.result, LrcToolOutcome::Result::Succeeded);
            QVERIFY(QFile::exists(out));
            QCOMPARE(QFileInfo(out).size(), 0);
        }
    }

    void checks_data() {
        QTest::addColumn<QString>("out");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("message");
        QTest::newRow("output not lrc") << "/tmp/x.txt" << 15.0 << "请选择正确的输入、输出文件";
        QTest::newRow("one") << "/tmp/x.lrc" << 1.0 << "参数错误，请重新选择";
        QTest::newRow("empty box reads 0") << "/tmp/x.lrc" << 0.0 << "参数错误，请重新选择";
        QTest::newRow("just below two") << "/tmp/x.lrc" << 1.99 << "参数错误，请重新选择";
        QTest::newRow("two") << "/tmp/x.lrc" << 2.0 << "";
    }
    void checks() {
        QFETCH(QString, out);
        QFETCH(double, length);
        QFETCH(QString, message);
        const LrcSplitParams p{"/tmp/in.lrc", out, length, TextFile::OutputEncoding::Utf8};
        QCOMPARE(checkLrcSplit(p), message);
        // Only refused rows are run: the accepted one would go on to a source in /tmp that the
        // test does not create.
        if (!message.isEmpty()) QCOMPARE(runLrcSplit(p).result, LrcToolOutcome::Result::Refused);
    }

    void entryLimit_data() {
        QTest::addColumn<int>("tags");
        QTest::addColumn<bool>("ok");
        QTest::newRow("4999 tags") << 4999 << true;
        // The limit is one tag lower than what the table reader itself accepts, since a slot has
        // to stay free for an end entry.
        QTest::newRow("5000 tags: no slot for the end") << 5000 << false;
    }
    void entryLimit() {
        QFETCH(int, tags);
        QFETCH(bool, ok);
        const QStringList lines = ToolFixture::tagLines(tags);
        QTemporaryDir dir;
        const LrcToolOutcome outcome =
            runLrcSplit({ToolFixture::writeLines(dir, "in.lrc", lines), dir.filePath("o.lrc"), 15,
                         TextFile::OutputEncoding::Utf8});
        QCOMPARE(outcome.succeeded(), ok);
        if (!ok) QCOMPARE(outcome.message, QStringLiteral("非法LRC文件或磁盘写入错误!"));
    }
};

QTEST_APPLESS_MAIN(TestLrcSplit)
#include "tst_lrcsplit.moc"
