/*
 * Drives a LineList through adding, moving, removing, importing, clearing and handing over items,
 * and compares the bytes of its save file with the items it should hold. A test builds a Journal
 * over a path in the shared temporary folder and passes its address to the list; the journal is
 * declared first, so it is destroyed after the list that points to it. cleanup() empties both save
 * paths between tests. The last three tests use no journal: they check blank-line folding, the
 * answer for an inserted line, and a table of numbered lines that closes with a marker.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "make/linelist.h"
#include "make/makefiles.h"
#include "makefixture.h"

// Lets a MakeKind travel inside a QVariant, which is how addColumn() and QFETCH pass a data row.
Q_DECLARE_METATYPE(MakeKind)

// The save file as a journal over the test folder, and what it holds.
class TestLineList : public QObject {
    Q_OBJECT
  private:
    // Qt Test runs all slots on one object, so this folder and what lies in it last for the whole
    // run, not for one test.
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // The journal is built straight into the caller's variable. The expected bytes below hold one
    // line per item, an empty item included.
    Journal save(const QString& name = MakeFiles::kLrcSave) const {
        return Journal(file(name), Journal::fixedRecords(1));
    }
    // Raw bytes, not lines, so that line ends and encoding take part in the comparison.
    QByteArray saved(const QString& name = MakeFiles::kLrcSave) const {
        return TestSupport::readBytes(file(name));
    }

  private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. A save path can hold a file
    // or, after the failed-write test, a folder; the call that does not fit simply has no effect.
    // Without it, memoryOnlyListWritesNothing() would find the LRC save file of an earlier test.
    void cleanup() {
        for (const QString& n : {MakeFiles::kLrcSave, MakeFiles::kSrtSave}) {
            QFile::remove(file(n));
            QDir(file(n)).removeRecursively();
        }
    }

    // Rows count from 0 and "selected" is the row to select afterwards. Moving row 1 of a, b, c up
    // gives b, a, c and 0, so the selection stays with the moved item. A move past either end
    // changes nothing and gives the row back, as does -1 for no selection.
    void move_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::newRow("up from the middle") << true << 1 << QStringList{"b", "a", "c"} << 0;
        QTest::newRow("up from the last") << true << 2 << QStringList{"a", "c", "b"} << 1;
        QTest::newRow("up on the first: nothing, still selected")
            << true << 0 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("down from the first") << false << 0 << QStringList{"b", "a", "c"} << 1;
        QTest::newRow("down on the last: nothing, still selected")
            << false << 2 << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("up, nothing selected") << true << -1 << QStringList{"a", "b", "c"} << -1;
        QTest::newRow("down, nothing selected") << false << -1 << QStringList{"a", "b", "c"} << -1;
    }
    void move() {
        QFETCH(bool, up);
        QFETCH(int, row);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        Journal journal = save();
        LineList list(MakeKind::Lrc, &journal);
        for (const char* t : {"a", "b", "c"})
            list.add(QString::fromLatin1(t));
        // The move has to come before the two comparisons below, which look at what it left in the
        // list and in the file.
        QCOMPARE(up ? list.moveUp(row) : list.moveDown(row), selected);
        QCOMPARE(list.items(), items);
        QCOMPARE(saved(), MakeFixture::crlfUtf8(items));  // the save file follows at once
    }

    // Follows one list through its kinds of change and looks at the file after each successful
    // one, since a crash at that point would leave just those bytes.
    void everyChangeReachesTheSaveFile() {
        Journal journal = save(MakeFiles::kSrtSave);
        LineList list(MakeKind::Srt, &journal);
        list.add(QString());  // Enter in an empty box adds an empty item
        list.add(QStringLiteral("二"));
        QCOMPARE(list.items(), (QStringList{"", "二"}));
        QCOMPARE(saved(MakeFiles::kSrtSave), MakeFixture::crlfUtf8({"", "二"}));
        // With two items the valid rows are 0 and 1, so -1 and 2 are the nearest wrong ones on
        // both sides. They must leave the list alone: after remove(0) exactly 二 has to remain.
        QVERIFY(!list.remove(-1));
        QVERIFY(!list.remove(2));
        QVERIFY(list.remove(0));
        QCOMPARE(saved(MakeFiles::kSrtSave), MakeFixture::crlfUtf8({"二"}));
        const QString txt = file(QStringLiteral("lyrics.txt"));
        TestSupport::writeBytes(txt, "one\n\ntwo\n");
        // An empty string means success here, an error text means failure. The import replaces the
        // list, so 二 is gone; the blank line between the texts becomes an item, the final line
        // break does not, and LF turns into CR LF in the save file.
        QCOMPARE(list.readTextFile(txt), QString());
        QCOMPARE(saved(MakeFiles::kSrtSave), MakeFixture::crlfUtf8({"one", "", "two"}));
        // An empty list leaves no save file behind.
        list.clear();
        QVERIFY(!QFile::exists(file(MakeFiles::kSrtSave)));
        QVERIFY(list.journalOk());
        // The other wizard's save file is a different one.
        QVERIFY(!QFile::exists(file(MakeFiles::kLrcSave)));
    }

    // The file must hold the same items in the same order before setItems() is called. If
    // setItems() appended them again, 旧 and the blank line would stand in the file twice.
    void resumedListGoesOnInItsJournal() {
        // The journal holds the resumed items already: a typed line goes behind them.
        TestSupport::writeBytes(file(MakeFiles::kLrcSave), MakeFixture::crlfUtf8({"旧", ""}));
        Journal journal = save();
        LineList list(MakeKind::Lrc, &journal);
        list.setItems({"旧", ""});
        list.add(QStringLiteral("新"));
        QCOMPARE(saved(), MakeFixture::crlfUtf8({"旧", "", "新"}));
        QCOMPARE(list.handOver(), QString());
    }

    // LRC needs two items, SRT one. Items are counted, not texts: "a" and an empty item are enough
    // for LRC. An empty message means the wizard may go on.
    void fewestItems_data() {
        QTest::addColumn<MakeKind>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("message");
        QTest::newRow("LRC, one item refused")
            << MakeKind::Lrc << QStringList{"a"} << "请输入歌词后再进入下一步";
        QTest::newRow("LRC, two go on") << MakeKind::Lrc << QStringList{"a", ""} << "";
        QTest::newRow("SRT, none refused, trailing blank kept")
            << MakeKind::Srt << QStringList{} << "请输入字幕后再进入下一步 ";
        QTest::newRow("SRT, one goes on") << MakeKind::Srt << QStringList{"a"} << "";
    }
    void fewestItems() {
        QFETCH(MakeKind, kind);
        QFETCH(QStringList, items);
        QFETCH(QString, message);
        // Both kinds use the LRC save name here: the path comes from the journal, not from the
        // kind.
        Journal journal = save();
        LineList list(kind, &journal);
        for (const QString& item : items)
            list.add(item);
        QCOMPARE(list.handOver(), message);
        // handOver() leaves the items in place, whether it refuses or not.
        QCOMPARE(list.items(), items);
    }

    // A folder cannot be opened as a file for writing, so each write fails until it is removed,
    // even for root.
    void failedWriteIsReportedAndRepeatedWhole() {
        QVERIFY(QDir().mkpath(file(MakeFiles::kLrcSave)));  // a folder where the save file goes
        Journal journal = save();
        LineList list(MakeKind::Lrc, &journal);
        list.add(QStringLiteral("a"));
        list.add(QStringLiteral("b"));
        // add() itself gives no sign of the failure here; journalOk() keeps it for later.
        QVERIFY(!list.journalOk());
        QCOMPARE(list.items(), (QStringList{"a", "b"}));  // the list itself loses nothing
        // There are enough items, so the refusal can only come from the disk. The folder is still
        // in place, which is why the repeated attempt by syncJournal() fails too.
        QCOMPARE(list.handOver(), kDiskWriteError);
        QVERIFY(!list.syncJournal());
        // The disk takes it again: the whole list is written, not the last line glued on.
        QVERIFY(QDir().rmdir(file(MakeFiles::kLrcSave)));
        // No syncJournal() stands between, so handOver() has to repeat the failed write itself.
        // Both items reach the file, though neither was written when it was added.
        QCOMPARE(list.handOver(), QString());
        QVERIFY(list.journalOk());
        QCOMPARE(saved(), MakeFixture::crlfUtf8({"a", "b"}));
        // After the recovery, adding works as before: c follows once behind the two lines.
        list.add(QStringLiteral("c"));
        QCOMPARE(saved(), MakeFixture::crlfUtf8({"a", "b", "c"}));
    }

    // A null journal is allowed and is no disk error: handOver() still lets the two items pass.
    void memoryOnlyListWritesNothing() {
        LineList list(MakeKind::Lrc, nullptr);
        list.add(QStringLiteral("a"));
        list.add(QStringLiteral("b"));
        QCOMPARE(list.handOver(), QString());
        QVERIFY(!QFile::exists(file(MakeFiles::kLrcSave)));
        QVERIFY(!QFile::exists(file(MakeFiles::kSrtSave)));
    }

    void failedReadKeepsTheList() {
        Journal journal = save();
        LineList list(MakeKind::Lrc, &journal);
        list.add(QStringLiteral("kept"));
        // The folder itself is passed as the text file, so reading must fail. The error has to be
        // noticed before the old items are dropped, because list and save file must both still
        // hold "kept".
        QCOMPARE(list.readTextFile(m_dir.path()), kTextFileReadError);
        QCOMPARE(list.items(), QStringList{"kept"});
        QCOMPARE(saved(), MakeFixture::crlfUtf8({"kept"}));
    }

    // An empty line stays only when a line with text stands directly before it: a, "", "", "", b
    // gives a, "", b, and leading blanks go altogether.
    void foldBlankLines_data() {
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("runs shrink to one") << QStringList{"a", "", "", "", "b"} << QStringList{"a", "", "b"};
        QTest::newRow("leading blanks vanish") << QStringList{"", "", "a"} << QStringList{"a"};
        QTest::newRow("one trailing blank stays") << QStringList{"a", "", ""} << QStringList{"a", ""};
        QTest::newRow("only blanks: no line") << QStringList{"", "", ""} << QStringList{};
        QTest::newRow("blanks of spaces are text") << QStringList{" ", " "} << QStringList{" ", " "};
    }
    void foldBlankLines() {
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        // The leading :: is needed, since inside the class the plain name means this test slot and
        // not the tested function.
        QCOMPARE(::foldBlankLines(in), out);
    }

    // "inserts" is the returned bool, "line" the text handed out. Only an answer that is <BR> as a
    // whole, in upper or lower case, stands for an empty line; an empty answer inserts nothing.
    void insertedLine_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("inserts");
        QTest::addColumn<QString>("line");
        QTest::newRow("text") << "新的一行" << true << "新的一行";
        QTest::newRow("<BR>") << "<BR>" << true << "";
        QTest::newRow("<br>") << "<br>" << true << "";
        QTest::newRow("<Br>") << "<Br>" << true << "";
        QTest::newRow("<bR>") << "<bR>" << true << "";
        QTest::newRow("<BR> inside text is text") << "a<BR>" << true << "a<BR>";
        QTest::newRow("empty answer") << "" << false << "";
    }
    void insertedLine() {
        QFETCH(QString, answer);
        QFETCH(bool, inserts);
        QFETCH(QString, line);
        // Preset to a text that no row expects, so a call that returned true without setting the
        // line would be caught.
        QString got = QStringLiteral("unchanged");
        QCOMPARE(insertedLineText(answer, &got), inserts);
        if (inserts) QCOMPARE(got, line);
    }

    // Places count from 1 and the marker stands one behind the last line, at 3 for two lines.
    // Places outside, here 0 and 4, give an empty text instead of failing.
    void lineTablePlaces() {
        LineTable t;
        t.setLines({"a", "b"});
        QCOMPARE(t.text(0), QString());
        QCOMPARE(t.text(1), QStringLiteral("a"));
        QCOMPARE(t.text(3), LineTable::kEndMarker);
        QCOMPARE(t.text(4), QString());
        t.insertAt(3, QStringLiteral("c"));  // at the marker's place: the marker moves on
        QCOMPARE(t.text(4), LineTable::kEndMarker);
        t.removeAt(1);
        QCOMPARE(t.lines(), (QStringList{"b", "c"}));
    }
};

QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
