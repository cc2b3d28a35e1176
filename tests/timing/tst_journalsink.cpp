/*
 * Checks a sink that appends records to a journal file, holds back those the disk refuses, and
 * lets the journal go once the work is saved. The slots put a sink over a journal and read the
 * journal back to see what really reached the disk. Refusals are forced by capping the file size
 * at its present value, so no full disk is needed.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "common/journal.h"
#include "support/faultpaths.h"
#include "support/testsupport.h"
#include "timing/journalsink.h"

using Timing::JournalSink;

class TestJournalSink : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before each test slot. If the directory could not be made, the slot is skipped with a
    // clear failure here.
    void init() { QVERIFY(m_dir.isValid()); }

    void appendsWhileTheDiskTakesThem() {
        // A record is two lines long, and read() returns the lines of all records in one flat
        // list.
        Journal j(path(), Journal::fixedRecords(2));
        JournalSink sink(&j);
        QVERIFY(sink.append({"1", "a"}));
        QVERIFY(sink.append({"2", "b"}));
        QCOMPARE(j.read().lines, (QStringList{"1", "a", "2", "b"}));
        QCOMPARE(sink.pending(), 0);
        QVERIFY(sink.pendingText().isEmpty());
    }

    // A refused record is counted, and the next success writes it in its place, not after the
    // record that followed it.
    void refusedRecordsWaitForTheNextSuccess() {
        Journal j(path(), Journal::fixedRecords(2));
        JournalSink sink(&j);
        QVERIFY(sink.append({"1", "a"}));
        // With the limit at the present size the file can keep what it has but cannot grow, so the
        // next append fails.
        const qint64 size = QFileInfo(path()).size();
        {
            // The limit lasts as long as this object. The closing brace lifts it, which lets the
            // later append succeed.
            FaultPaths::FileSizeLimit limit(size);
            QVERIFY(limit.ok());
            QString error;
            QVERIFY(!sink.append({"2", "b"}, 1, &error));
            QVERIFY(!error.isEmpty());
            QVERIFY(!sink.append({"3", "c"}, 1));
        }
        // Two refused records count as 2, although they hold four lines.
        QCOMPARE(sink.pending(), 2);
        QCOMPARE(sink.pendingText(), QStringLiteral("2 个标记尚未写入磁盘"));
        // The refusals left no half record in the file.
        QCOMPARE(j.read().lines, (QStringList{"1", "a"}));
        // This one call writes three records: the two that waited, in their old order, and then
        // its own.
        QVERIFY(sink.append({"4", "d"}));
        QCOMPARE(sink.pending(), 0);
        QCOMPARE(j.read().lines, (QStringList{"1", "a", "2", "b", "3", "c", "4", "d"}));
    }

    // New work over a file an older run left: the first records replace it; resumed work goes on
    // behind it.
    void firstWriteReplacesUnlessAdopted() {
        TestSupport::writeBytes(path(), "old\r\n");
        Journal j(path(), Journal::fixedRecords(1));
        // A new sink replaces the file on its first write only: "a" removes "old", and "b" goes
        // behind "a".
        JournalSink fresh(&j);
        QVERIFY(fresh.append({"a"}));
        QVERIFY(fresh.append({"b"}));
        QCOMPARE(j.read().lines, (QStringList{"a", "b"}));
        JournalSink resumed(&j);
        // Must come before the first append, or "c" would replace "a" and "b".
        resumed.adopt();
        QVERIFY(resumed.append({"c"}));
        QCOMPARE(j.read().lines, (QStringList{"a", "b", "c"}));
    }

    void replaceClearsWhatWasPending() {
        Journal j(path(), Journal::fixedRecords(1));
        JournalSink sink(&j);
        QVERIFY(sink.append({"a"}));
        {
            FaultPaths::FileSizeLimit limit(QFileInfo(path()).size());
            QVERIFY(!sink.append({"b"}));
        }
        QCOMPARE(sink.pending(), 1);
        // An undo took "b" back: the journal is written as the session now stands.
        QVERIFY(sink.replace({"a"}, 1));
        QCOMPARE(sink.pending(), 0);
        // The refused "b" is dropped from the waiting records and does not turn up in the file
        // later.
        QCOMPARE(j.read().lines, QStringList{"a"});
    }

    void journalGoesOnlyAfterTheSave() {
        Journal j(path(), Journal::fixedRecords(1));
        int discards = 0;
        // The sink leaves the removal to this callback, and the counter shows when it is called.
        JournalSink sink(&j, [&] {
            ++discards;
            j.remove();
        });
        QVERIFY(sink.append({"a"}));
        QString error;
        // A failed save passes its reason on through error and must not touch the journal, which
        // is then the one copy of the work on disk.
        QVERIFY(!sink.saveThenDiscard(
            [](QString* why) {
                *why = QStringLiteral("磁盘已满");
                return false;
            },
            &error));
        QCOMPARE(error, QStringLiteral("磁盘已满"));
        QVERIFY(j.exists());
        QCOMPARE(discards, 0);
        QVERIFY(sink.saveThenDiscard([](QString*) { return true; }, &error));
        QVERIFY(!j.exists());
        QCOMPARE(discards, 1);
    }

    void withoutAJournal() {
        // Without a journal, appending and saving still succeed and nothing is left pending, so a
        // caller need not ask enabled() first.
        JournalSink sink;
        QVERIFY(!sink.enabled());
        QVERIFY(sink.append({"a"}));
        QVERIFY(sink.saveThenDiscard([](QString*) { return true; }));
        QCOMPARE(sink.pending(), 0);
    }

  private:
    QString path() const {
        // The file is named after the running slot, so slots sharing the directory do not meet
        // each other's journals.
        return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".tmp"));
    }
    // One directory serves all slots and is deleted with the test object.
    QTemporaryDir m_dir;
};

QTEST_APPLESS_MAIN(TestJournalSink)
#include "tst_journalsink.moc"
