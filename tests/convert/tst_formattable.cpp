// The format table against everything that lists formats: the numbers settings keep, the
// lookups by name, and the lists outside the code (fuzz targets, shell completion, man page).
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "convert/driver.h"
#include "convert/formats/ksc.h"
#include "convert/formats/smi.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/formats/wordformats.h"
#include "convert/formattable.h"
#include "convert/targettypes.h"
#include "support/testsupport.h"

// Makes the function pointer type usable as a data column, so a row can name the reader it
// expects.
Q_DECLARE_METATYPE(ReaderFn)

namespace {

// Reads a file of the source tree, by a path relative to two levels above the test data folder.
// The checks on lists outside the code thus see the files as they are kept, not an installed copy.
QString sourceFile(const QString& relative) {
    return QString::fromUtf8(
        TestSupport::readBytes(TestSupport::dataPath(QStringLiteral("../../") + relative)));
}

}  // namespace

class TstFormatTable : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void targetsAreNumberedWithoutGaps();
    void keepsTheNumbersSettingsStore_data();
    void keepsTheNumbersSettingsStore();
    void choosesTheReaderByTheLongestExtension_data();
    void choosesTheReaderByTheLongestExtension();
    void namesOutputsByTheTargetsOwnExtensions_data();
    void namesOutputsByTheTargetsOwnExtensions();
    void replacesExtensionsOfAnyLength_data();
    void replacesExtensionsOfAnyLength();
    void renamesABatchOutputBeforeItsWholeExtension();
    void filtersOfferEveryFormatOnce();
    void fuzzTargetsCoverEveryReader();
    void shellCompletionListsTheTable();
    void manPageNamesEveryTarget();
};

// Walks the target numbers from 0 up and requires a row for each, numbered as it was asked for,
// with a writer, a caption, output extensions, command-line names and an id of its own. Numbers
// just outside the range must give null.
void TstFormatTable::targetsAreNumberedWithoutGaps() {
    QSet<QString> ids;
    for (int t = 0; t < Formats::targetCount(); ++t) {
        const Formats::FormatRow* row = Formats::target(t);
        // Ends the test on a null row before the lines below dereference it.
        QVERIFY2(row, qPrintable(QStringLiteral("no target %1").arg(t)));
        QCOMPARE(row->targetType, t);
        QVERIFY(row->writer);
        QVERIFY(!row->caption.isEmpty() && !row->outputExtensions.isEmpty() && !row->cliNames.isEmpty());
        QVERIFY(!ids.contains(row->id));
        ids.insert(row->id);
    }
    // A lower bound only: the table may hold more targets than the TargetTypes constants name.
    QVERIFY(Formats::targetCount() >= TargetTypes::kCount);
    QVERIFY(!Formats::target(Formats::targetCount()));
    QVERIFY(!Formats::target(-1));
    // A command-line name stands for one target only.
    const QStringList names = Formats::cliNames();
    // A set drops duplicates, so the sizes agree only if no name occurs twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

// Settings, batch lists and scripts keep target numbers: a new row must not move them.
void TstFormatTable::keepsTheNumbersSettingsStore_data() {
    QTest::addColumn<QString>("cliName");
    QTest::addColumn<int>("targetType");
    // The position is the number: txt is 0, srt is 2, srtframe is 11. Reordering this list would
    // change what the test protects; a new target belongs after the existing ones.
    const char* names[] = {"txt", "lrc", "srt", "ssa",  "ksc",  "snc",
                           "utf", "krc", "qly", "smi1", "smi2", "srtframe"};
    for (int t = 0; t < 12; ++t)
        QTest::newRow(names[t]) << QString::fromLatin1(names[t]) << t;
    // A second name for target 3, in capitals, so the lookup must also ignore case.
    QTest::newRow("ass is the SSA target") << "ASS" << 3;
}

void TstFormatTable::keepsTheNumbersSettingsStore() {
    QFETCH(QString, cliName);
    QFETCH(int, targetType);
    QCOMPARE(TargetTypes::fromCliName(cliName), targetType);
}

void TstFormatTable::choosesTheReaderByTheLongestExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<ReaderFn>("reader");
    // The cast gives each cell exactly the column's type; a bare nullptr in the rows below would
    // have a type of its own.
    QTest::newRow("sami, not a three-letter guess") << "/a/film.SAMI" << ReaderFn(readSMI);
    QTest::newRow("smi") << "/a/film.smi" << ReaderFn(readSMI);
    // With or without karaoke tags: the file's content decides (tst_wordfiles).
    QTest::newRow("ass") << "/a/film.Ass" << ReaderFn(WordFormats::readSsaByContent);
    QTest::newRow("ttml, four letters") << "/a/song.TTML" << ReaderFn(WordFormats::readTtml);
    QTest::newRow("utf reads as SRT") << "/a/film.utf" << ReaderFn(readSRT);
    QTest::newRow("ksc") << "/a/song.ksc" << ReaderFn(readKSC);
    // txt can be written (target 0) but not read, so there is no reader for it.
    QTest::newRow("unknown") << "/a/song.txt" << ReaderFn(nullptr);
    // The dot belongs to the folder; only the file name may supply an extension.
    QTest::newRow("no extension") << "/a.srt/song" << ReaderFn(nullptr);
}

void TstFormatTable::choosesTheReaderByTheLongestExtension() {
    QFETCH(QString, path);
    QFETCH(ReaderFn, reader);
    // Compares the function pointers themselves, so formats that share a reader, such as sami and
    // smi, expect the same value.
    QVERIFY(readerForSource(path) == reader);
}

// Each path is checked twice: for the target its extension names, with -1 for none, and for the
// extension that the SSA target (number 3) would give an output for that path.
void TstFormatTable::namesOutputsByTheTargetsOwnExtensions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("extensionForSsa");
    // Targets 2 and 11 are both SRT; the extension alone has to lead to 2. In the same way smi
    // leads to 9 and not to 10.
    QTest::newRow("srt, not the frame-counted one") << "/x/a.SRT" << 2 << "ssa";
    QTest::newRow("smi is the one-row SMI") << "/x/a.smi" << 9 << "ssa";
    // Target 3 writes .ass as well as .ssa, so a path that already ends in .ass keeps it. The
    // other paths fall back to ssa.
    QTest::newRow("ass kept for the SSA target") << "/x/a.ass" << 3 << "ass";
    QTest::newRow("ssa") << "/x/a.ssa" << 3 << "ssa";
    QTest::newRow("letters without a dot name nothing") << "/x/asrt" << -1 << "ssa";
    QTest::newRow("a dotted folder names nothing") << "/x.lrc/a" << -1 << "ssa";
}

void TstFormatTable::namesOutputsByTheTargetsOwnExtensions() {
    QFETCH(QString, path);
    QFETCH(int, target);
    QFETCH(QString, extensionForSsa);
    QCOMPARE(Formats::targetForPath(path), target);
    QCOMPARE(TargetTypes::extensionFor(3, path), extensionForSsa);
}

// An extension is replaced if the table knows it or if it has three letters. Anything else counts
// as part of the name, and the new extension is added after it.
void TstFormatTable::replacesExtensionsOfAnyLength_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("replaced");
    QTest::newRow("three letters") << "/x/a.lrc"
                                   << "/x/a.srt";
    QTest::newRow("four letters of the table") << "/x/a.sami"
                                               << "/x/a.srt";
    QTest::newRow("any three letters, as always") << "/x/a.doc"
                                                  << "/x/a.srt";
    QTest::newRow("unknown longer extension kept") << "/x/a.json"
                                                   << "/x/a.json.srt";
    QTest::newRow("no extension") << "/x/a"
                                  << "/x/a.srt";
    QTest::newRow("dot in the folder only") << "/x.y/ab"
                                            << "/x.y/ab.srt";
}

void TstFormatTable::replacesExtensionsOfAnyLength() {
    QFETCH(QString, path);
    QFETCH(QString, replaced);
    QCOMPARE(Formats::withExtension(path, QStringLiteral("srt")), replaced);
}

// film.sami is taken in the first call, so -new goes in front of the whole .sami. In the second
// call film.srt is free and the name stays as it is.
void TstFormatTable::renamesABatchOutputBeforeItsWholeExtension() {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    TestSupport::writeBytes(folder + QStringLiteral("film.sami"), "x");
    bool renamed = false;
    QCOMPARE(batchOutputPath(folder, QStringLiteral("/a/film.smi"), QStringLiteral("sami"), &renamed),
             folder + QStringLiteral("film-new.sami"));
    QVERIFY(renamed);
    QCOMPARE(batchOutputPath(folder, QStringLiteral("/a/film.sami"), QStringLiteral("srt"), &renamed),
             folder + QStringLiteral("film.srt"));
    // The flag was still true from the first call, so this shows that batchOutputPath also clears
    // it when nothing was renamed.
    QVERIFY(!renamed);
}

void TstFormatTable::filtersOfferEveryFormatOnce() {
    // Every readable extension in the open dialog's "all" entry and in exactly one entry of its own.
    const QStringList source = Formats::sourceFilter().split(u'|');
    // The filter alternates captions and patterns, separated by |, so its pieces come in pairs and
    // the patterns sit at the odd indexes.
    QCOMPARE(source.size() % 2, 0);
    for (const QString& ext : Formats::readableExtensions()) {
        const QString pattern = QStringLiteral("*.") + ext;
        QVERIFY2(source.at(1).split(u';').contains(pattern), qPrintable(ext));
        // Counts the entries that offer this extension. The loop starts at 3 to pass over the
        // "all" entry, whose patterns are at index 1.
        int own = 0;
        for (int i = 3; i < source.size(); i += 2)
            own += source.at(i).split(u';').contains(pattern);
        QCOMPARE(own, 1);
    }
    // Every target's output names in the save dialog, each once.
    const QStringList output = Formats::outputFilter().split(u'|');
    QStringList offered;
    for (int i = 1; i < output.size(); i += 2)
        offered += output.at(i).split(u';');
    // An extension that several targets share may still be offered only once, so such targets need
    // a common entry. All entries are counted here, so one that repeated every pattern would fail
    // the test.
    for (int t = 0; t < Formats::targetCount(); ++t)
        for (const QString& ext : Formats::target(t)->outputExtensions)
            QCOMPARE(offered.count(QStringLiteral("*.") + ext), 1);
}

void TstFormatTable::fuzzTargetsCoverEveryReader() {
    // One fuzz program per reader, named by the reader's first extension.
    QStringList expected;
    // Readers already counted. A reader used by several rows is named after the first of them, so
    // the order of the table decides which name is expected.
    QList<ReaderFn> seen;
    for (const Formats::FormatRow& row : Formats::table()) {
        // Rows without a reader can only be written and need no fuzz program.
        if (!row.reader || seen.contains(row.reader)) continue;
        seen << row.reader;
        expected << row.extensions.first();
    }
    const QString cmake = sourceFile(QStringLiteral("fuzz/CMakeLists.txt"));
    // Captures everything up to the first closing parenthesis, line breaks included.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("set\\(TONVELLE_FUZZ_FORMATS([^)]*)\\)")).match(cmake);
    QVERIFY(m.hasMatch());
    QStringList listed = m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Words that start with # are dropped, so a name written as #ksc counts as not listed.
    listed.removeIf([](const QString& w) { return w.startsWith(u'#'); });
    // In any order: each new reader's line goes where its author likes.
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
    // A fuzzer starts from the files of its seed folder; libFuzzer refuses to run without one.
    for (const QString& ext : expected) {
        // A missing folder gives an empty list as well, so it fails in the same way as a folder
        // without files.
        const QDir seeds(TestSupport::dataPath(QStringLiteral("../../fuzz/corpus/") + ext));
        QVERIFY2(!seeds.entryList(QDir::Files).isEmpty(), qPrintable(seeds.path()));
    }
}

void TstFormatTable::shellCompletionListsTheTable() {
    const QString script = sourceFile(QStringLiteral("data/bash-completion/tonvelle-convert"));
    const QRegularExpressionMatch types =
        QRegularExpression(QStringLiteral("-t \\| --type\\)\\s*COMPREPLY=\\(\\$\\(compgen -W '([^']*)'"))
            .match(script);
    QVERIFY(types.hasMatch());
    // Unlike the extensions below, the names must stand in the table's order, with single spaces
    // between them.
    QCOMPARE(types.captured(1).split(u' '), Formats::cliNames());
    const QRegularExpressionMatch files =
        QRegularExpression(QStringLiteral("_filedir '@\\(([^)]*)\\)'")).match(script);
    QVERIFY(files.hasMatch());
    QStringList expected = Formats::readableExtensions();
    // The shell pattern tells case apart, so each extension is expected twice, as srt and as SRT.
    // The loop runs over a fresh list because expected grows inside it.
    for (const QString& ext : Formats::readableExtensions())
        expected << ext.toUpper();
    QStringList listed = files.captured(1).split(u'|');
    // Sorting both lists leaves the order in the script free.
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
}

void TstFormatTable::manPageNamesEveryTarget() {
    // As the page reads: roff writes the hyphen of a name as a backslash and a minus.
    const QString page = sourceFile(QStringLiteral("data/man/tonvelle-convert.1"))
                             .replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // The word boundaries keep srt from being found only inside srtframe. The name goes into the
    // pattern unescaped, which suits names of letters and digits.
    for (const QString& name : Formats::cliNames())
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))), qPrintable(name));
}

// No application object is created, so code reached from here must work without one.
QTEST_APPLESS_MAIN(TstFormatTable)
#include "tst_formattable.moc"
