// tonvelle-convert gains the SRT, UTF, frame SRT, SSA, KSC and TXT types through the registry.
#include <QTest>
#include <QTextStream>

#include "cli/convertcli.h"
#include "convert/formats/ssa.h"
#include "formattest.h"

// Runs the command-line converter inside the test process and checks the files it writes.
// convertsSrtSource turns one SRT fixture into each of six types and compares the first two lines
// of the output. derivedEndsBorrowFromTheSeconds starts from an LRC file, which gives starts only,
// and looks for the end worked out from the next line's start. Each data row works in a temporary
// folder of its own.
class TstFormats1Cli : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void convertsSrtSource_data();
    void convertsSrtSource();
    void derivedEndsBorrowFromTheSeconds_data();
    void derivedEndsBorrowFromTheSeconds();
};

void TstFormats1Cli::convertsSrtSource_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("txt") << "txt"
                         << "Hello World"
                         << "第二行";
    QTest::newRow("srt") << "srt"
                         << "1"
                         << "01:02:03,456 --> 01:02:05,000";
    QTest::newRow("utf") << "utf"
                         << "1"
                         << "01:02:03,456 --> 01:02:05,000";
    // The last field counts frames, not milliseconds: at 25 a second, 456 ms is 11.4, cut to 11.
    QTest::newRow("srtframe") << "srtframe"
                              << "1"
                              << "01:02:03,11 --> 01:02:05,00";
    // The second line depends on the web page set for this build, so it is built by the writer's
    // own helper and not spelled out.
    QTest::newRow("ssa") << "ssa"
                         << "[Script Info]" << ssaCreatorComment(QString::fromUtf8(BuildConfig::kWebPage));
    QTest::newRow("ksc") << "ksc"
                         << "karaoke := CreateKaraokeObject;"
                         << "karaoke.rows := 2;";
}

void TstFormats1Cli::convertsSrtSource() {
    QFETCH(QString, type);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    QTemporaryDir dir;
    const QString output = dir.filePath("out." + type);
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int status = runConvertCli(
        {"-t", type, "--encoding", "utf-8", "-o", output, TestSupport::dataPath("srt/sample.srt")}, out, err);
    QVERIFY2(status == 0, qPrintable(errText));
    const QStringList lines = QString::fromUtf8(TestSupport::readBytes(output)).split("\r\n");
    // Guards the two indexes below; a file of two ended lines already splits into three parts.
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[0], firstLine);
    QCOMPARE(lines[1], secondLine);
}

// An LRC start fewer than 9 ms into its second (milliseconds written by some tools) ends the line
// before it: that end borrows from the seconds and minutes, with or without the offset step.
void TstFormats1Cli::derivedEndsBorrowFromTheSeconds_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("offset");
    QTest::addColumn<QByteArray>("expected");
    // The second line starts at 60.005 s; 9 ms less is 59.996. SRT and KSC show it whole, SSA cuts
    // it to .99, frame SRT to frame 24 (24.9). KSC also carries the duration, 59.996 - 59.500 =
    // 496 ms.
    const std::pair<const char*, const char*> writers[] = {
        {"srt", "00:00:59,500 --> 00:00:59,996\r\n"},
        {"srtframe", "00:00:59,12 --> 00:00:59,24\r\n"},
        {"ssa", "0:00:59.50,0:00:59.99,"},
        {"ksc", "karaoke.add('000:59.500', '000:59.996', '[a]', '496');"},
    };
    // Both rows of a type expect the same bytes: switching the offset off must not change the
    // result.
    for (const auto& [type, expected] : writers) {
        QTest::addRow("%s", type) << type << true << QByteArray(expected);
        QTest::addRow("%s --no-offset", type) << type << false << QByteArray(expected);
    }
}

void TstFormats1Cli::derivedEndsBorrowFromTheSeconds() {
    QFETCH(QString, type);
    QFETCH(bool, offset);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath("in.lrc");
    TestSupport::writeBytes(source, "[00:59.500]a\r\n[01:00.005]b\r\n");
    const QString output = dir.filePath("out." + type);
    QStringList args{"-t", type, "--encoding", "utf-8", "-o", output, source};
    if (!offset) args.prepend("--no-offset");
    const TestSupport::CliRun run = TestSupport::runCli(runConvertCli, args);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QByteArray written = TestSupport::readBytes(output);
    QVERIFY2(written.contains(expected), written.constData());
    // Without a borrow the milliseconds would be 5 - 9 = -4, and a minus sign would follow the
    // separator.
    QVERIFY(!written.contains(",-") && !written.contains(".-"));
}

QTEST_APPLESS_MAIN(TstFormats1Cli)
#include "tst_formats1cli.moc"
