// tonvelle-convert gains the SRT, UTF, frame SRT, SSA, KSC and TXT types through the registry.
#include <QTest>
#include <QTextStream>

#include "cli/convertcli.h"
#include "formattest.h"

class TstFormats1Cli : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void convertsSrtSource_data();
    void convertsSrtSource();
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
    QTest::newRow("srtframe") << "srtframe"
                              << "1"
                              << "01:02:03,11 --> 01:02:05,00";
    QTest::newRow("ssa") << "ssa"
                         << "!Tonvelle created file (" + QString::fromUtf8(BuildConfig::kWebPage) + ")"
                         << "[V4+ Styles]";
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
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[0], firstLine);
    QCOMPARE(lines[1], secondLine);
}

QTEST_APPLESS_MAIN(TstFormats1Cli)
#include "tst_formats1cli.moc"
