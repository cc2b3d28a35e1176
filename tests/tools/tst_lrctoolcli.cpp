#include <QTest>

#include "cli/lrctoolcli.h"
#include "support/testsupport.h"
#include "toolfixture.h"

namespace {

using Run = TestSupport::CliRun;

Run run(const QStringList& args) {
    return TestSupport::runCli(runLrcToolCli, args);
}

}  // namespace

class TestLrcToolCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_song;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_song = ToolFixture::writeLines(
            m_dir, "song.lrc",
            {"[ti:歌]", "[00:01.00]一二三四五六七八九十甲乙丙丁戊己", "[00:03.00]B", "[31:00.00]C"});
    }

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
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        const Run r = run(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains(QStringLiteral("用法：tonvelle-lrctool")));
        QVERIFY(r.out.isEmpty());
    }

    void refusedWithTheWindowsMessages_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("divide too short")
            << QStringList{"divide", "--minutes", "1", "--seconds", "90", "-d", "/tmp", "-p", "x", "a.lrc"}
            << "间隔时间过短！";
        QTest::newRow("divide negative hours")
            << QStringList{"divide", "--hours=-1", "-d", "/tmp", "-p", "x", "a.lrc"}
            << "请输入正确的分隔时间";
        QTest::newRow("divide empty prefix")
            << QStringList{"divide", "-d", "/tmp", "-p", "", "a.lrc"} << "请输入正确的文件前缀";
        QTest::newRow("divide not lrc")
            << QStringList{"divide", "-d", "/tmp", "-p", "x", "a.txt"} << "请选择正确的输入文件";
        QTest::newRow("join output not lrc")
            << QStringList{"join", "-o", "o.txt", "a.lrc"} << "请选择正确的输入、输出文件";
        QTest::newRow("split length 1")
            << QStringList{"split", "--length", "1", "-o", "o.lrc", "a.lrc"} << "参数错误，请重新选择";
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

    void divideWithDefaults() {
        const QString folder = m_dir.filePath("pieces");
        QVERIFY(QDir().mkpath(folder));
        const Run r = run({"divide", "-d", folder, "-p", "song", "--encoding", "utf-8", m_song});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("分割完成!\n"));
        QCOMPARE(ToolFixture::readLines(folder + "/song2.lrc"), QStringList{"[01:00.00]C"});
        QCOMPARE(ToolFixture::readLines(folder + "/song1.lrc").size(), 2);
    }

    void joinEvenInGb18030() {
        const QString out = m_dir.filePath("joined.lrc");
        const Run r = run({"join", "--even", "-o", out, m_song});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("转换成功\n"));
        const QByteArray bytes = TestSupport::readBytes(out);
        QVERIFY(bytes.startsWith("[00:03.00]\xD2\xBB\xB6\xFE"));  // 一二 in GB18030
        QVERIFY(bytes.endsWith(" B\r\n[31:00.00]C\r\n"));
    }

    void splitDefaultLength() {
        const QString out = m_dir.filePath("split.lrc");
        const Run r = run({"split", "-o", out, "--encoding", "utf-8", m_song});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("转换成功！\n"));
        QCOMPARE(ToolFixture::readLines(out), (QStringList{"[00:01.00]一二三四五六七八九十甲乙丙丁戊",
                                                           "[00:02.00]己", "[00:03.00]B", "[31:00.00]C"}));
    }

    void mergeReportsEachFailedFile() {
        const QString out = m_dir.filePath("all.txt");
        const QString missing = m_dir.filePath("missing.lrc");
        const Run r = run({"merge", "--time", "--line-break", "--separator", "==", "--encoding", "utf-8",
                           "-o", out, m_song, missing});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QStringLiteral("第2个文件合并时出错！\n（文件路径：") + missing +
                            QStringLiteral("）\n转换完成，但部分文件转换出错\n"));
        QCOMPARE(ToolFixture::readLines(out).value(0),
                 QStringLiteral("[00:01.00]一二三四五六七八九十甲乙丙丁戊己"));

        const Run ok = run({"merge", "--header", "--path", "-o", out, m_song, m_song});
        QCOMPARE(ok.status, 0);
        QCOMPARE(ok.out, QStringLiteral("2个文件全部合并成功\n"));
    }
};

QTEST_APPLESS_MAIN(TestLrcToolCli)
#include "tst_lrctoolcli.moc"
