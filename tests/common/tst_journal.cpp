#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "common/journal.h"
#include "common/journallock.h"
#include "common/safeopen.h"
#include "common/textfile.h"
#include "support/faultpaths.h"
#include "support/testsupport.h"

namespace {

// Ends every line with CRLF, the last one too, so an empty string still adds two bytes. The first
// record of kRecords comes to 3 + 3 + 4 + 17 = 27 bytes.
QByteArray utf8Lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

using FaultPaths::FileSizeLimit;

// Four-line records as the LRC stamp journal holds them, with characters of 1 to 4 UTF-8 bytes.
const QList<QStringList> kRecords = {
    {"0", "5", "30", QStringLiteral("我爱你中国")},
    {"0", "9", "7", QStringLiteral("ASCII only")},
    {"1", "2", "99", QString()},
    {"10", "59", "0", QStringLiteral("😀 and 𠮷 and é")},
};

}  // namespace

class TestJournal : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private Q_SLOTS:
    // A crash can stop the file at any byte: it must read back as whole records, losing at most
    // the record being written, and never a garbled line.
    void cutAtEveryByte() {
        QByteArray all;
        QList<qsizetype> ends;  // where each record's bytes end, from the test's own encoding
        for (const QStringList& r : kRecords) {
            all += utf8Lines(r);
            ends << all.size();
        }
        const QString path = file(QStringLiteral("cut.tmp"));
        Journal journal(path, Journal::fixedRecords(4));
        // Runs from 0, an empty file that must read as ok with no lines, up to and including the
        // full size, where nothing is torn.
        for (qsizetype cut = 0; cut <= all.size(); ++cut) {
            TestSupport::writeBytes(path, all.left(cut));
            const Journal::Read r = journal.read();
            QVERIFY2(r.ok, qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(r.error)));
            QStringList expected;
            qsizetype wholeBytes = 0;
            // A record counts once its final LF is inside the cut. At cut 27 the first record is
            // whole and nothing is torn; at cut 30 it is still the only whole one, with 3 torn
            // bytes after it.
            for (qsizetype i = 0; i < kRecords.size() && ends[i] <= cut; ++i) {
                expected << kRecords[i];
                wholeBytes = ends[i];
            }
            QCOMPARE(r.lines, expected);
            QCOMPARE(r.wholeBytes, wholeBytes);
            QCOMPARE(r.tornBytes, cut - wholeBytes);
        }
    }

    void recoverCutsTheTornTailSoAppendsFollowWholeRecords() {
        const QString path = file(QStringLiteral("recover.tmp"));
        const QByteArray whole = utf8Lines(kRecords[0]);
        // A crash in the middle of the second record, inside a character.
        TestSupport::writeBytes(path, whole + utf8Lines(kRecords[3]).left(9));
        Journal journal(path, Journal::fixedRecords(4));
        // recover() must also change the file: unless the partial record is gone from disk, the
        // append() below would join its first line to the leftover bytes.
        const Journal::Read r = journal.recover();
        QVERIFY(r.ok);
        QCOMPARE(r.lines, kRecords[0]);
        QCOMPARE(TestSupport::readBytes(path), whole);
        QVERIFY(journal.append(kRecords[1]));
        QCOMPARE(TestSupport::readBytes(path), whole + utf8Lines(kRecords[1]));
    }

    void damagedJournalIsAFailureNotText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GB18030 bytes") << QByteArray("\xce\xd2\xb0\xae\xc4\xe3\r\n");
        // One bad byte spoils the whole read: the good lines around it are not returned either.
        // The hex escape stops before the r, which is not a hex digit; a letter from a to f there
        // would be taken into it.
        QTest::newRow("a bad byte in a whole line") << QByteArray("ok\r\nb\xffroken\r\nok\r\n");
        QTest::newRow("lone CR inside a line") << QByteArray("a\rb\r\n");
    }
    void damagedJournalIsAFailureNotText() {
        QFETCH(QByteArray, bytes);
        const QString path = file(QStringLiteral("damaged.tmp"));
        TestSupport::writeBytes(path, bytes);
        // With one line per record, each row's CRLF-ended lines are whole records and cannot pass
        // as a torn tail.
        const Journal::Read r = Journal(path, Journal::fixedRecords(1)).read();
        QVERIFY(!r.ok);
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(r.error, OwnFile::damaged(path));
        QVERIFY(r.error.contains(QStringLiteral("damaged.tmp")));
    }

    void strictOwnFileRead() {
        const QString path = file(QStringLiteral("own.txt"));
        // The byte order mark must not show up in the first line, and the last line counts
        // although no line break ends it.
        TestSupport::writeBytes(path, "\xEF\xBB\xBF" + QStringLiteral("第一\r\n二").toUtf8());
        TextFile::ReadResult r = OwnFile::read(path);
        QVERIFY(r.ok);
        QCOMPARE(r.lines, (QStringList{QStringLiteral("第一"), QStringLiteral("二")}));
        // The same words in GB18030 are not guessed: they are a damaged own file.
        TestSupport::writeBytes(
            path, TextFile::encode(QStringLiteral("我爱你中国\r\n"), TextFile::OutputEncoding::GB18030));
        r = OwnFile::read(path);
        QVERIFY(!r.ok);
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(r.error, OwnFile::damaged(path));
    }

    // An append that the disk stops after n bytes leaves the journal at its last whole record,
    // and the next append is not glued onto torn bytes.
    void appendFailingPartwayIsCutBack_data() {
        QTest::addColumn<int>("allowed");
        const int size = int(utf8Lines(kRecords[3]).size());
        QTest::newRow("no byte") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("inside a character") << 12;
        QTest::newRow("all but the last byte") << size - 1;
    }
    void appendFailingPartwayIsCutBack() {
        QFETCH(int, allowed);
        const QString path = file(QStringLiteral("partway.tmp"));
        QFile::remove(path);
        Journal journal(path, Journal::fixedRecords(4));
        QVERIFY(journal.append(kRecords[0]));
        const QByteArray before = TestSupport::readBytes(path);
        QString error;
        {
            FileSizeLimit limit(rlim_t(before.size() + allowed));
            QVERIFY(limit.ok());
            QVERIFY(!journal.append(kRecords[3], &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestSupport::readBytes(path), before);
        QCOMPARE(journal.read().lines, kRecords[0]);
        QCOMPARE(journal.pending(), 1);
        // The refused record is not lost: it goes first, in front of the next one.
        QVERIFY(journal.append(kRecords[1]));
        QCOMPARE(journal.pending(), 0);
        QCOMPARE(TestSupport::readBytes(path), before + utf8Lines(kRecords[3]) + utf8Lines(kRecords[1]));
    }

    // Only the first BOM is the file's mark: a second one is text, and the torn tail is cut
    // exactly where it begins.
    void recoverCutsAtTheRightByteBehindTwoBoms() {
        const QString path = file(QStringLiteral("boms.tmp"));
        const QByteArray whole = "\xEF\xBB\xBF\xEF\xBB\xBF" + utf8Lines(kRecords[0]);
        TestSupport::writeBytes(path, whole + "1\r\n2");
        Journal journal(path, Journal::fixedRecords(4));
        const Journal::Read r = journal.recover();
        QVERIFY(r.ok);
        QCOMPARE(r.lines.size(), 4);
        QCOMPARE(r.lines.first(), QChar(0xFEFF) + kRecords[0].first());
        QCOMPARE(TestSupport::readBytes(path), whole);
    }

    // A full disk for several marks in a row: each failure is counted, and the first write that
    // succeeds puts every kept record on the disk in the order they came.
    void refusedRecordsWaitForTheNextSuccess_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("flushFirst");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("three") << 3 << false;
        QTest::newRow("three, then a flush") << 3 << true;
    }
    void refusedRecordsWaitForTheNextSuccess() {
        QFETCH(int, failures);
        QFETCH(bool, flushFirst);
        const QString path = file(QStringLiteral("full.tmp"));
        QFile::remove(path);
        Journal journal(path, Journal::fixedRecords(4));
        QVERIFY(journal.append(kRecords[0]));
        const qsizetype onDisk = TestSupport::readBytes(path).size();
        QStringList expected = kRecords[0];
        {
            FileSizeLimit limit(rlim_t(onDisk + 4));
            QVERIFY(limit.ok());
            for (int i = 0; i < failures; ++i) {
                QString error;
                QVERIFY(!journal.append(kRecords[1 + i % 3], &error));
                QVERIFY(!error.isEmpty());
                QCOMPARE(journal.pending(), i + 1);
                expected += kRecords[1 + i % 3];
            }
            QVERIFY(!journal.flush());
            QCOMPARE(journal.pending(), failures);  // a retry adds nothing to wait for
            QCOMPARE(TestSupport::readBytes(path).size(), onDisk);
        }
        if (flushFirst) {
            QVERIFY(journal.flush());
        } else {
            QVERIFY(journal.append(kRecords[0]));
            expected += kRecords[0];
        }
        QCOMPARE(journal.pending(), 0);
        QCOMPARE(journal.read().lines, expected);
    }

    // A rewrite (an undo) that fails supersedes the appends still waiting; the next success
    // writes the rewrite and what came after it, nothing of the superseded records.
    void refusedReplaceSupersedesWaitingRecords() {
        const QString path = file(QStringLiteral("rewrite.tmp"));
        QFile::remove(path);
        Journal journal(path, Journal::fixedRecords(4));
        QVERIFY(journal.append(kRecords[0] + kRecords[1]));
        {
            FileSizeLimit limit(8);
            QVERIFY(limit.ok());
            QVERIFY(!journal.append(kRecords[2]));
            QVERIFY(!journal.replace(kRecords[0]));
            QCOMPARE(journal.pending(), 2);
        }
        QCOMPARE(journal.read().lines, kRecords[0] + kRecords[1]);
        QVERIFY(journal.append(kRecords[3]));
        QCOMPARE(journal.pending(), 0);
        QCOMPARE(journal.read().lines, kRecords[0] + kRecords[3]);
        // Given up work does not come back with the next record.
        {
            FileSizeLimit limit(8);
            QVERIFY(!journal.append(kRecords[1]));
        }
        QVERIFY(journal.remove());
        QCOMPARE(journal.pending(), 0);
        QVERIFY(journal.append(kRecords[2]));
        QCOMPARE(journal.read().lines, kRecords[2]);
    }

    // Whoever can write into the program folder may leave a link, a pipe or a hard link where a
    // journal or lock goes: nothing is written through it, the thing stays as it is, and the
    // reason is said.
    void foreignThingsInPlaceOfAJournal_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        for (const char* kind : {"symlink", "dangling symlink", "hard link", "fifo"})
            for (const char* op : {"append", "replace", "recover", "lock"})
                QTest::addRow("%s, %s", kind, op) << QString::fromLatin1(kind) << QString::fromLatin1(op);
    }
    void foreignThingsInPlaceOfAJournal() {
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        const QString path = dir.filePath(QStringLiteral("makelrc2.tmp"));
        const QByteArray victimBytes = "0\r\n1\r\n2\r\nsecret\r\ntorn";
        if (kind != QStringLiteral("dangling symlink")) TestSupport::writeBytes(victim, victimBytes);
        const QByteArray nativePath = QFile::encodeName(path), nativeVictim = QFile::encodeName(victim);
        if (kind.contains(QStringLiteral("symlink")))
            QCOMPARE(::symlink(nativeVictim.constData(), nativePath.constData()), 0);
        else if (kind == QStringLiteral("hard link"))
            QCOMPARE(::link(nativeVictim.constData(), nativePath.constData()), 0);
        else
            QCOMPARE(::mkfifo(nativePath.constData(), 0644), 0);

        Journal journal(path, Journal::fixedRecords(4));
        QString error;
        bool ok = true;
        if (operation == QStringLiteral("append"))
            ok = journal.append(kRecords[0], &error);
        else if (operation == QStringLiteral("replace"))
            ok = journal.replace(kRecords[0], &error);
        else if (operation == QStringLiteral("recover")) {
            const Journal::Read r = journal.recover();
            ok = r.ok && r.lines.isEmpty();
            error = r.error;
        } else
            ok = JournalLock::take(path, &error) != nullptr;
        // A pipe that nobody writes reads as an empty journal: refusing is what matters for
        // the writes, and recovering it must not hang.
        if (!(kind == QStringLiteral("fifo") && operation == QStringLiteral("recover"))) {
            QVERIFY(!ok);
            QVERIFY(!error.isEmpty());
        }
        if (kind.contains(QStringLiteral("symlink")) && operation != QStringLiteral("recover"))
            QCOMPARE(error, SafeOpen::linkRefused(path));
        struct stat st;
        QCOMPARE(::lstat(nativePath.constData(), &st), 0);
        if (kind.contains(QStringLiteral("symlink"))) QVERIFY(S_ISLNK(st.st_mode));
        if (kind == QStringLiteral("fifo")) QVERIFY(S_ISFIFO(st.st_mode));
        if (kind == QStringLiteral("dangling symlink"))
            QVERIFY(!QFileInfo::exists(victim));
        else
            QCOMPARE(TestSupport::readBytes(victim), victimBytes);
    }

    // A path under a regular file cannot exist (ENOTDIR), also for root.
    void unwritablePlace() {
        const QString plain = FaultPaths::regularFileAsFolder(m_dir.path());
        Journal journal(plain + QStringLiteral("/j.tmp"), Journal::fixedRecords(1));
        QString error;
        QVERIFY(!journal.append({QStringLiteral("a")}, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!journal.replace({QStringLiteral("a")}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!journal.read().ok);
        QCOMPARE(TestSupport::readBytes(plain), QByteArray("plain file"));
    }

    void durableWriteKeepsTheOldFileOnFailure() {
        const QString path = file(QStringLiteral("song.lrc"));
        TestSupport::writeBytes(path, "old");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        {
            // Ten bytes leave room for the old content but stop the new 100 bytes partway.
            FileSizeLimit limit(10);
            QVERIFY(limit.ok());
            QVERIFY(!Durable::writeFile(path, QByteArray(100, 'n')));
        }
        QCOMPARE(TestSupport::readBytes(path), QByteArray("old"));
        // No temporary left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("song.lrc*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("song.lrc")});
        QVERIFY(Durable::writeFile(path, "new"));
        QCOMPARE(TestSupport::readBytes(path), QByteArray("new"));
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));  // the old file's permissions kept
    }

    void replaceAndRemove() {
        const QString path = file(QStringLiteral("replace.tmp"));
        Journal journal(path, Journal::fixedRecords(1));
        QVERIFY(journal.append({QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(journal.replace({QStringLiteral("c")}));
        QCOMPARE(TestSupport::readBytes(path), QByteArray("c\r\n"));
        QVERIFY(journal.remove());
        QVERIFY(!journal.exists());
        QVERIFY(journal.remove());  // nothing there is fine
        // A missing file differs from an empty one, which reads as ok: here both ok and exists are
        // false.
        const Journal::Read gone = journal.read();
        QVERIFY(!gone.ok);
        QVERIFY(!gone.exists);
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
