/*
 * Checks that edits survive a crash and that lines survive a save. In the journal tests an
 * EditorSession writes each change through a JournalSink into the EditorJournal's file, and
 * recover() rebuilds the lines, their source and the change count from that file alone, also after
 * it was cut, damaged or refused a write. The remaining tests send lines through saveFile and
 * openFile and check how a path and the last choice pick the format. All tests share one temporary
 * folder, and the journal is removed after each so that none finds another's work.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "convert/formattable.h"
#include "editor/editorfiles.h"
#include "editor/editorjournal.h"
#include "support/faultpaths.h"

using namespace Editor;

namespace {

// The second line carries a translation, so a recovery that lost that field would fail the
// comparison of lines.
QList<Line> someLines() {
    return {Editor::makeLine(1000, 3000, QStringLiteral("夜风吹过")),
            Editor::makeLine(3000, 5000, QStringLiteral("second line"), QStringLiteral("第二句"))};
}

// Replaces the whole content, since WriteOnly truncates. A failing check in here returns from this
// helper only; the test that called it is marked failed but runs on.
void writeText(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

class TstEditorJournal : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }
    // Runs after every test and every table row. Tests that made no journal have nothing to
    // remove, so the result is ignored; other files stay until the folder itself goes.
    void cleanup() { QFile::remove(m_dir.filePath(EditorJournal::kFileName)); }
    void workComesBack();
    void tornTailIsIgnored();
    void damageIsNamedNotApplied();
    void refusedWriteIsWrittenWithTheNext();
    void oneProgramAtATime();
    void openAndSaveThroughTheConverter_data();
    void openAndSaveThroughTheConverter();
    void filterNamesItsFormat();
    void wordTimedFormatsKeepSyllables_data();
    void wordTimedFormatsKeepSyllables();
    void saveRefusedKeepsTheOldFile();

  private:
    QTemporaryDir m_dir;
};

void TstEditorJournal::workComesBack() {
    const ProgramFolder folder(m_dir.path());
    QList<Line> before;
    {
        // The inner scope matters: while this journal is open a second open on the same folder is
        // refused, so it must be destroyed before the recovery below.
        auto journal = EditorJournal::open(folder);
        QVERIFY(journal);
        EditorSession s{Timing::JournalSink(journal->journal())};
        s.mediaReady(600);
        s.setLines(someLines());
        // Starts the journal from the lines as they are now. setLines came before and is not
        // counted; each edit from here on is.
        QVERIFY(s.beginJournal(QStringLiteral("/歌 词/a.lrc")));
        s.markStart(1.2);
        s.tapSyllable(1.3);
        s.splitAt(1, 7);
        s.undo();
        s.insertAfter(0);
        before = s.lines();
        // The program dies here: the journal is all that is left.
    }
    auto journal = EditorJournal::open(folder);
    const EditorJournal::Left left = journal->recover();
    QVERIFY(left.ok);
    QVERIFY(left.any);
    QCOMPARE(left.source, QStringLiteral("/歌 词/a.lrc"));
    // The mark, tap, split, undo and insert make 5: an undo is recorded as a change of its own and
    // does not lower the count. The rows go 2, 3 after the split, 2 after the undo, and 3 after
    // the insert, as the question to the user says.
    QCOMPARE(left.changes, 5);
    QCOMPARE(left.lines, before);
    QVERIFY(EditorJournal::resumeQuestion(left).contains(QStringLiteral("已做 5 处修改，共 3 句")));

    // Taken back, the work goes on in a journal written afresh that still counts what was done.
    EditorSession again{Timing::JournalSink(journal->journal())};
    again.mediaReady(600);
    again.setLines(left.lines);
    // Passing the 5 earlier changes on makes the next edit number 6; without that argument the
    // count would cover only the new journal.
    QVERIFY(again.beginJournal(left.source, left.changes));
    again.removeRows(0, 1);
    const EditorJournal::Left later = journal->recover();
    QCOMPARE(later.changes, 6);
    QCOMPARE(later.lines, again.lines());

    // Saved: nothing is offered again.
    Timing::JournalSink sink(journal->journal());
    // The callback stands for the save and reports success, which is what allows the journal's
    // content to be discarded.
    QVERIFY(sink.saveThenDiscard([](QString*) { return true; }));
    QVERIFY(!journal->recover().any);
}

void TstEditorJournal::tornTailIsIgnored() {
    const ProgramFolder folder(m_dir.path());
    auto journal = EditorJournal::open(folder);
    EditorSession s{Timing::JournalSink(journal->journal())};
    s.mediaReady(600);
    s.setLines(someLines());
    QVERIFY(s.beginJournal(QString()));
    s.markStart(1.5);
    // The state after the first change, which is what must come back once the second record is
    // cut.
    const QList<Line> kept = s.lines();
    s.markEnd(2.5);
    // The last record was being written when the power went: its head and half of a line.
    QFile f(journal->path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Ten bytes are less than the last record, so the markEnd record loses its tail while the
    // markStart record before it stays complete.
    bytes.chop(10);
    writeText(journal->path(), bytes);
    const EditorJournal::Left left = journal->recover();
    // A cut last record is the normal trace of a crash, so recovery succeeds with the one whole
    // change and does not report damage.
    QVERIFY(left.ok);
    QCOMPARE(left.changes, 1);
    QCOMPARE(left.lines, kept);
}

void TstEditorJournal::damageIsNamedNotApplied() {
    const ProgramFolder folder(m_dir.path());
    auto journal = EditorJournal::open(folder);
    // A change whose replaced line is not the line the snapshot has.
    writeText(journal->path(),
              "Tonvelle editor 1\r\n\r\nS 1 0\r\n0\t100\tx\t\t\r\nC 0 1 1 0 0\r\n"
              "5\t100\ty\t\t\r\n0\t200\tz\t\t\r\n");
    // The snapshot line is "0 100 x" but the change says it replaces "5 100 y". Recovery then
    // offers nothing at all, not even the intact snapshot, and the error names the file.
    const EditorJournal::Left left = journal->recover();
    QVERIFY(!left.ok);
    QVERIFY(!left.any);
    QVERIFY(left.error.contains(EditorJournal::kFileName));
    // The file is kept for the user to look at.
    QVERIFY(QFileInfo::exists(journal->path()));
}

void TstEditorJournal::refusedWriteIsWrittenWithTheNext() {
    const ProgramFolder folder(m_dir.path());
    auto journal = EditorJournal::open(folder);
    EditorSession s{Timing::JournalSink(journal->journal())};
    s.mediaReady(600);
    s.setLines(someLines());
    QVERIFY(s.beginJournal(QString()));
    const qint64 size = QFileInfo(journal->path()).size();
    {
        // Leaves room for four more bytes, too few for a record, so the write of the next mark
        // fails. The limit ends with this scope, before markEnd.
        FaultPaths::FileSizeLimit limit(size + 4);
        QVERIFY(limit.ok());
        s.markStart(0.7);
    }
    // The refused change is still in the session's lines and is kept as pending, with a notice
    // telling the user so.
    QCOMPARE(s.journal().pending(), 1);
    QCOMPARE(s.notice(), QStringLiteral("1 个标记尚未写入磁盘"));
    // This write carries both changes. Recovering 2 of them also shows that whatever the failed
    // attempt left in the file does not spoil the later records.
    s.markEnd(2.9);
    QCOMPARE(s.journal().pending(), 0);
    const EditorJournal::Left left = journal->recover();
    QVERIFY(left.ok);
    QCOMPARE(left.lines, s.lines());
    QCOMPARE(left.changes, 2);
}

void TstEditorJournal::oneProgramAtATime() {
    const ProgramFolder folder(m_dir.path());
    auto first = EditorJournal::open(folder);
    QVERIFY(first);
    QString refusal;
    QVERIFY(!EditorJournal::open(folder, &refusal));
    QCOMPARE(refusal, kJournalInUse);
    // Destroying the first journal gives the folder free again, so the open after it succeeds.
    first.reset();
    QVERIFY(EditorJournal::open(folder));
}

void TstEditorJournal::openAndSaveThroughTheConverter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("firstStart");
    QTest::addColumn<QString>("firstText");
    QTest::newRow("lrc, LF") << QStringLiteral("歌 词.lrc")
                             << QByteArray("[00:01.50]第一句\n[00:03.00]第二句\n") << 2 << qint64(1509)
                             << QStringLiteral("第一句");
    // SRT holds milliseconds, so 00:00:02,345 must come back as exactly 2345.
    QTest::newRow("srt, CR LF") << QStringLiteral("a.srt")
                                << QByteArray(
                                       "1\r\n00:00:02,345 --> 00:00:04,000\r\nhello\r\n\r\n2\r\n00:00:05,000 "
                                       "--> 00:00:06,000\r\nworld\r\n")
                                << 2 << qint64(2345) << QStringLiteral("hello");
}

void TstEditorJournal::openAndSaveThroughTheConverter() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    writeText(path, bytes);
    const Opened opened = openFile(path);
    QVERIFY2(opened.ok, qPrintable(opened.error));
    // The cast is needed because QTEST compares with the column's declared type, int, and the size
    // of a QList is a wider type.
    QTEST(int(opened.lines.size()), "lines");
    QTEST(Editor::startMs(opened.lines[0]), "firstStart");
    QTEST(opened.lines[0].text, "firstText");
    QList<Line> lines = opened.lines;
    // Changes both time and text, then saves as SRT whatever the source was, so the lrc row also
    // crosses from one format to another.
    Editor::setStartMs(lines[0], 1250);
    lines[0].text = QStringLiteral("改过的第一句");
    const QString out = m_dir.filePath(QStringLiteral("out.srt"));
    QString error;
    QVERIFY2(saveFile(lines, out, 2, TextFile::OutputEncoding::Utf8, &error), qPrintable(error));
    const Opened back = openFile(out);
    QVERIFY(back.ok);
    QCOMPARE(Editor::startMs(back.lines[0]), 1250);
    QCOMPARE(back.lines[0].text, QStringLiteral("改过的第一句"));
}

void TstEditorJournal::filterNamesItsFormat() {
    // The dialog starts on the format last chosen; every format is offered once.
    const QStringList parts = saveFilter(1).split(u'|');
    // The filter alternates caption and pattern, hence two parts for each format.
    QCOMPARE(parts.size(), 2 * saveFormats().size());
    QCOMPARE(parts[0], QStringLiteral("LRC歌词文件 (*.lrc)"));
    QCOMPARE(parts[1], QStringLiteral("*.lrc"));
    QCOMPARE(parts.count(QStringLiteral("LRC歌词文件 (*.lrc)")), 1);
    QVERIFY(parts.contains(QStringLiteral("增强LRC（逐字） (*.lrc)")));
    // The extension decides regardless of case: .LRC gives 1 although 2 was chosen last.
    QCOMPARE(targetForPath(QStringLiteral("/a/歌.LRC"), 2), 1);
    QCOMPARE(targetForPath(QStringLiteral("/a/歌.srt"), 11), 11);  // frame-counted SRT, as chosen last
    // The last choice, 1, does not write .srt, so the path wins and gives 2. In the row before, 11
    // also writes .srt and is therefore kept.
    QCOMPARE(targetForPath(QStringLiteral("/a/歌.srt"), 1), 2);
    // Without an extension the last choice stands. withExtension likewise adds one only where none
    // is present, so .txt is left alone.
    QCOMPARE(targetForPath(QStringLiteral("/a/歌"), 4), 4);
    QCOMPARE(withExtension(QStringLiteral("/a/歌"), 1), QStringLiteral("/a/歌.lrc"));
    QCOMPARE(withExtension(QStringLiteral("/a/歌.txt"), 1), QStringLiteral("/a/歌.txt"));
}

void TstEditorJournal::wordTimedFormatsKeepSyllables_data() {
    QTest::addColumn<int>("target");
    for (const char* id : {"elrc", "vlrc", "krc-words", "qrc", "yrc", "lys", "ttml", "ass-karaoke", "vtt"})
        QTest::newRow(id) << Formats::targetTypeOf(QLatin1String(id));
}

// Saves two word-timed lines in each format and reads them back. The first has a gap, 1250 + 350 =
// 1600 against the next start at 1800; the second has words with trailing spaces.
void TstEditorJournal::wordTimedFormatsKeepSyllables() {
    QFETCH(int, target);
    // Times in whole centiseconds: the LRC-like formats and ASS hold no finer ones.
    Line tapped = Editor::makeLine(1000, 2500, QStringLiteral("夜风吹过"));
    tapped.syllables = {{QStringLiteral("夜"), 1000, 250},
                        {QStringLiteral("风"), 1250, 350},
                        {QStringLiteral("吹"), 1800, 300},
                        {QStringLiteral("过"), 2100, 400}};
    Line words = Editor::makeLine(3000, 4500, QStringLiteral("hold me "));
    words.syllables = {{QStringLiteral("hold "), 3000, 500}, {QStringLiteral("me "), 3500, 1000}};
    const QString path = withExtension(m_dir.filePath(QStringLiteral("逐字")), target);
    QString error;
    QVERIFY2(saveFile({tapped, words}, path, target, TextFile::OutputEncoding::Utf8, &error),
             qPrintable(error));
    const Opened back = openFile(path);
    QVERIFY2(back.ok, qPrintable(back.error));
    QCOMPARE(back.lines.size(), 2);
    // Trailing spaces are a format's own business; the characters and their times are not.
    for (int i = 0; i < 2; ++i) {
        const Line& want = i == 0 ? tapped : words;
        const Line& got = back.lines[i];
        QCOMPARE(got.syllables.size(), want.syllables.size());
        for (int k = 0; k < want.syllables.size(); ++k) {
            QCOMPARE(got.syllables[k].text.trimmed(), want.syllables[k].text.trimmed());
            QCOMPARE(got.syllables[k].startMs, want.syllables[k].startMs);
        }
        QCOMPARE(Editor::startMs(got), Editor::startMs(want));
    }
    QCOMPARE(Editor::endOf(back.lines[0].syllables[1]), 1600);  // the gap before 吹 is kept
    // Several targets share an extension, so the path alone cannot tell them apart. With the last
    // argument true the word-timed target is found even though 1, plain LRC, was the last choice;
    // a vlrc file is the exception and is taken for elrc.
    QCOMPARE(targetForPath(path, 1, true), target == Formats::targetTypeOf(QStringLiteral("vlrc"))
                                               ? Formats::targetTypeOf(QStringLiteral("elrc"))
                                               : target);
}

void TstEditorJournal::saveRefusedKeepsTheOldFile() {
    const QString out = m_dir.filePath(QStringLiteral("keep.srt"));
    writeText(out, "old bytes");
    QString error;
    // There is no target 99, so the save must fail before the existing file is touched.
    QVERIFY(!saveFile(someLines(), out, 99, TextFile::OutputEncoding::Utf8, &error));
    QVERIFY(!error.isEmpty());
    // A regular file stands where the path needs a folder, so this save fails on the file system
    // and not on the format.
    const QString under = FaultPaths::regularFileAsFolder(m_dir.path()) + QStringLiteral("/x.srt");
    QVERIFY(!saveFile(someLines(), under, 2, TextFile::OutputEncoding::Utf8, &error));
    QVERIFY(!error.isEmpty());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old bytes"));
}

QTEST_GUILESS_MAIN(TstEditorJournal)
#include "tst_editorjournal.moc"
