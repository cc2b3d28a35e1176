#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "buildconfig.h"
#include "cli/convertcli.h"
#include "cli/lrctoolcli.h"
#include "convert/formats/ssa.h"
#include "support/testsupport.h"

// Plain lyrics and subtitles whose text only looks like markup of another kind: brackets and
// parentheses in the words, "<3", tags apart by blanks or in mid-line, "{...}" in SSA text, KRC-like
// stamps in an LRC. The word-timed readers sniff files by such shapes; these must still read as the
// plain files they are. Each expected output under data/regress/expected/ was written by the
// 3.1 release (4f95ee9) with --encoding utf-8, and the current build must give the same bytes.
namespace {

const QString kData = QStringLiteral(TONVELLE_TEST_DATA "/regress/");

// The release named its home page in the SSA creator line; this build names its own, or none.
QByteArray withThisBuildsCreatorLine(QByteArray expected) {
    const QByteArray released = "!Tonvelle created file\r\n";
    const QByteArray ours = ssaCreatorComment(QString::fromUtf8(BuildConfig::kWebPage)).toUtf8() + "\r\n";
    return expected.replace(released, ours);
}

}  // namespace

class TstKeptBytes : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void convertsAsTheReleaseDid_data();
    void convertsAsTheReleaseDid();
    void plainLineOfAWordTimedLyricKeepsItsTime();
    void lrcToolsWorkAsTheReleaseDid_data();
    void lrcToolsWorkAsTheReleaseDid();
};

void TstKeptBytes::convertsAsTheReleaseDid_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    const QStringList sources{"tags.lrc",   "brackets.lrc",       "brackets-gbk-lf.lrc", "angles.lrc",
                              "parens.lrc", "angles-big5-cr.lrc", "tricky.srt",          "tricky.ass",
                              "tricky.krc", "numbers.lrc",        "spaced-angles.srt"};
    for (const QString& source : sources)
        for (const char* target : {"lrc", "srt", "ass", "ksc", "txt"})
            QTest::newRow(qPrintable(source + QStringLiteral(" -> ") + QLatin1String(target)))
                << source << QString::fromLatin1(target);
}

void TstKeptBytes::convertsAsTheReleaseDid() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.") + target);
    const TestSupport::CliRun run = TestSupport::runCli(
        runConvertCli, {"-t", target, "--encoding", "utf-8", "-o", output, kData + source});
    QCOMPARE(run.status, 0);
    const QByteArray expected =
        withThisBuildsCreatorLine(TestSupport::readBytes(kData + "expected/" + source + u'.' + target));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(TestSupport::readBytes(output), expected);
    // A plain file says nothing about word times or translations left out.
    QCOMPARE(run.err, QString());
}

// An enhanced lyric whose interlude line has no word tags: the line is a line of its own at 0:30,
// not the translation of the line before it (which ends at 0:02).
void TstKeptBytes::plainLineOfAWordTimedLyricKeepsItsTime() {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out.srt"));
    const TestSupport::CliRun run = TestSupport::runCli(
        runConvertCli, {"-t", "srt", "-o", output, kData + QStringLiteral("enhanced-interlude.lrc")});
    QCOMPARE(run.status, 0);
    const QString srt = QString::fromUtf8(TestSupport::readBytes(output));
    QVERIFY2(srt.contains(QStringLiteral("00:00:01,000 --> 00:00:02,000\r\n北国\r\n\r\n")), qPrintable(srt));
    QVERIFY2(srt.contains(QStringLiteral("00:00:30,000 --> 00:00:40,000\r\n（间奏）\r\n")), qPrintable(srt));
}

void TstKeptBytes::lrcToolsWorkAsTheReleaseDid_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    const QStringList merge{"merge", "--header", "--time", "--line-break"};
    for (const char* source : {"tags.lrc", "brackets.lrc", "parens.lrc", "angles.lrc", "angles-big5-cr.lrc"})
        QTest::newRow(qPrintable(QStringLiteral("merge ") + QLatin1String(source)))
            << merge << QString::fromLatin1(source) << QString::fromLatin1(source) + ".merge.txt";
    for (const char* source : {"angles.lrc", "angles-big5-cr.lrc"})
        for (const char* tool : {"join", "split"})
            QTest::newRow(qPrintable(QLatin1String(tool) + u' ' + QLatin1String(source)))
                << QStringList{QString::fromLatin1(tool)} << QString::fromLatin1(source)
                << QString::fromLatin1(source) + u'.' + QLatin1String(tool) + ".lrc";
}

void TstKeptBytes::lrcToolsWorkAsTheReleaseDid() {
    QFETCH(QStringList, command);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString output = dir.filePath(expected.endsWith(".txt") ? "out.txt" : "out.lrc");
    const TestSupport::CliRun run = TestSupport::runCli(
        runLrcToolCli, command + QStringList{"--encoding", "utf-8", "-o", output, kData + source});
    QCOMPARE(run.status, 0);
    const QByteArray bytes = TestSupport::readBytes(kData + "expected/" + expected);
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(TestSupport::readBytes(output), bytes);
}

QTEST_APPLESS_MAIN(TstKeptBytes)
#include "tst_keptbytes.moc"
