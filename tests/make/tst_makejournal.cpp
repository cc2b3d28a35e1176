/*
 * Tests the work files that let a making wizard resume after a crash. A journal is opened for one
 * wizard in one folder and holds a lock while it lives; lines, stamps and the media path are
 * stored through it, recover reads them back, and discard or a successful saveUserFile removes
 * them. Locking is tried against real helper processes as well as within this one, and each test
 * has its own temporary folder.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "make/makejournal.h"
#include "makefixture.h"
#include "support/faultpaths.h"

namespace {

// What a second running program does, as a real second process.
struct OtherProgram {
    QProcess process;
    explicit OtherProgram(const QString& folder) {
        // start returns at once. The helper program must lie beside the test binary, and its first
        // output line tells whether it got the lock.
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/journalholder"), {folder});
    }
    QString answer() {
        if (!process.waitForStarted(10000)) return QStringLiteral("not started");
        // Output may arrive in pieces, so the loop waits until a full line is there. Timeouts come
        // back as text, which makes a failed comparison show the cause.
        while (!process.canReadLine())
            if (!process.waitForReadyRead(10000)) return QStringLiteral("no answer");
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    ~OtherProgram() {
        // A kill gives the helper no chance to clean up, much like a crash. Waiting afterwards
        // makes sure it is gone before the folder is removed.
        process.kill();
        process.waitForFinished(10000);
    }
};

const QStringList kBlocks = {"1",
                             "00:00:01,000 --> 00:00:02,000",
                             QStringLiteral("第一句"),
                             "",
                             "2",
                             "00:00:03,000 --> 00:00:04,000",
                             "",
                             "",
                             "3",
                             "00:00:05,000 --> 00:00:06,000",
                             QStringLiteral("两"),
                             QStringLiteral("行"),
                             ""};

}  // namespace

class TestMakeJournal : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void oneProgramAtATime() {
        // Declared before the helpers, so it is destroyed after them, when they no longer hold
        // files in it.
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        OtherProgram first(dir.path());
        // Waiting for "held" fixes the order; without it this process might take the lock first.
        QCOMPARE(first.answer(), QStringLiteral("held"));
        QString refusal;
        QVERIFY(!MakeJournal::open(MakeWizard::LrcTyping, folder, &refusal));
        QCOMPARE(refusal, kJournalInUse);
        // The other wizards stay free.
        QVERIFY(MakeJournal::open(MakeWizard::SrtTyping, folder));
        QVERIFY(MakeJournal::open(MakeWizard::LrcListen, folder));
        OtherProgram second(dir.path());
        QCOMPARE(second.answer(), QStringLiteral("refused"));

        // The first program crashes: its lock is taken over.
        first.process.kill();
        // The takeover below may be tried only once the process has really ended.
        QVERIFY(first.process.waitForFinished(10000));
        std::shared_ptr<MakeJournal> mine = MakeJournal::open(MakeWizard::LrcTyping, folder);
        QVERIFY(mine);
        OtherProgram third(dir.path());
        // The lock also works the other way round: while this process holds it, a helper is turned
        // away.
        QCOMPARE(third.answer(), QStringLiteral("refused"));
        // Dropping the last shared pointer frees the lock, so the next open succeeds.
        mine.reset();
        QVERIFY(MakeJournal::open(MakeWizard::LrcTyping, folder));
    }

    void oneWindowAtATimeInOneProgram() {
        QTemporaryDir dir;
        std::shared_ptr<MakeJournal> a = MakeJournal::open(MakeWizard::SrtListen, ProgramFolder(dir.path()));
        QVERIFY(a);
        // The refusal holds although the second ProgramFolder is a separate object, so the lock
        // goes by folder and wizard. The first journal must stay alive in "a" for this.
        QVERIFY(!MakeJournal::open(MakeWizard::SrtListen, ProgramFolder(dir.path())));
    }

    // The work file of listen-and-make cut at every byte: whole SRT blocks only.
    void srtWorkFileCutAtEveryByte() {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        const QByteArray all = MakeFixture::crlfUtf8(kBlocks);
        const QList<int> blockEnds = {4, 8, 13};  // lines
        std::shared_ptr<MakeJournal> journal = MakeJournal::open(MakeWizard::SrtListen, folder);
        for (qsizetype cut = 0; cut <= all.size(); ++cut) {
            // The file is replaced beneath the open journal, so read has to look at the disk each
            // time.
            TestSupport::writeBytes(folder.filePath(QStringLiteral("srt.tmp")), all.left(cut));
            const Journal::Read r = journal->lines().read();
            // A cut may split a three-byte character or a CR LF pair. That is a normal trace of a
            // crash, so read must still succeed.
            QVERIFY(r.ok);
            QStringList expected;
            // The last block end that fits wins. One byte short of the end of block 2, only the
            // first 4 lines are expected.
            for (int end : blockEnds)
                if (MakeFixture::crlfUtf8(kBlocks.mid(0, end)).size() <= cut) expected = kBlocks.mid(0, end);
            QCOMPARE(r.lines, expected);
            // The position in blockEnds gives the count: 8 lines are found at index 1, hence 2
            // blocks.
            QCOMPARE(srtBlockCount(r.lines),
                     qsizetype(expected.isEmpty() ? 0 : blockEnds.indexOf(expected.size()) + 1));
        }
    }

    void recoverAndOffer_data() {
        // Stored as int because MakeWizard is not declared as a metatype here; the test casts it
        // back.
        QTest::addColumn<int>("wizard");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QString>("question");
        const QString ask = QStringLiteral("您是否要继续上次未完成的工作？\n");
        QTest::newRow("LRC typing") << int(MakeWizard::LrcTyping) << QStringList{"a", "b", "c"}
                                    << QStringList{"0", "1", "2", "a"}
                                    << ask + QStringLiteral(
                                                 "（歌词 3 行，已同步 1 行）\n媒体文件：/m/song.mp3");
        QTest::newRow("SRT typing") << int(MakeWizard::SrtTyping) << QStringList{"a"} << QStringList{}
                                    << ask + QStringLiteral(
                                                 "（字幕 1 行，已同步 0 行）\n媒体文件：/m/song.mp3");
        QTest::newRow("LRC listen") << int(MakeWizard::LrcListen) << QStringList{"[00:01.00]a", "[00:02.00]b"}
                                    << QStringList{}
                                    << ask + QStringLiteral("（已制作 2 行歌词）\n媒体文件：/m/song.mp3");
        // The 13 lines are counted as 3 subtitles, while the typing wizards count text lines and
        // four-line stamp records.
        QTest::newRow("SRT listen") << int(MakeWizard::SrtListen) << kBlocks << QStringList{}
                                    << ask + QStringLiteral("（已制作 3 条字幕）\n媒体文件：/m/song.mp3");
    }
    void recoverAndOffer() {
        QFETCH(int, wizard);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, stamps);
        QFETCH(QString, question);
        QTemporaryDir dir;
        auto journal = MakeJournal::open(MakeWizard(wizard), ProgramFolder(dir.path()));
        QVERIFY(journal->lines().append(lines));
        if (!stamps.isEmpty()) QVERIFY(journal->stamps().append(stamps));
        QVERIFY(journal->setMedia(QStringLiteral("/m/song.mp3")));
        const MakeJournal::Left left = journal->recover();
        QVERIFY(left.ok);
        QVERIFY(left.any);
        QCOMPARE(left.lines, lines);
        QCOMPARE(left.stamps, stamps);
        QCOMPARE(MakeJournal::resumeQuestion(MakeWizard(wizard), left), question);
        journal->discard();
        // Only the lock file stays: it is free once its holder is gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).constFirst().endsWith(QStringLiteral(".lock")));
    }

    void damagedJournalIsNotOffered() {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        // In UTF-8 the byte ce must be followed by one from 80 to bf; d2 is not, so the file
        // cannot be read as text.
        TestSupport::writeBytes(folder.filePath(QStringLiteral("makelrc.sav")), "\xce\xd2\xb0\xae\r\n");
        auto journal = MakeJournal::open(MakeWizard::LrcTyping, folder);
        const MakeJournal::Left left = journal->recover();
        QVERIFY(!left.ok);
        QVERIFY(!left.any);
        // The error names the file, so the user can find it.
        QVERIFY(left.error.contains(QStringLiteral("makelrc.sav")));
    }

    // The journals go only once the user's file is on the disk; a refused write keeps them.
    void journalsGoOnlyAfterTheUsersFile() {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        auto journal = MakeJournal::open(MakeWizard::LrcTyping, folder);
        QVERIFY(journal);
        QVERIFY(journal->lines().replace({"甲"}));
        QVERIFY(journal->stamps().replace({"0", "1", "0", "甲"}));
        // A path below a regular file cannot be created, whatever rights the user has, so the
        // first save must fail.
        const QString plain = FaultPaths::regularFileAsFolder(dir.path());
        const TextFile::WriteResult refused = journal->saveUserFile(
            plain + QStringLiteral("/歌.lrc"), {"[00:01.00]甲"}, TextFile::OutputEncoding::Utf8);
        QVERIFY(!refused.ok);
        QVERIFY(!refused.error.isEmpty());
        QVERIFY(journal->lines().exists() && journal->stamps().exists());
        const QString target = dir.filePath(QStringLiteral("歌 1.lrc"));
        QVERIFY(journal->saveUserFile(target, {"[00:01.00]甲"}, TextFile::OutputEncoding::Utf8).ok);
        // UTF-8 without a byte order mark, with CR LF after the line.
        QCOMPARE(TestSupport::readBytes(target), QByteArray("[00:01.00]\xe7\x94\xb2\r\n"));
        QVERIFY(!journal->lines().exists() && !journal->stamps().exists());
    }
};

QTEST_GUILESS_MAIN(TestMakeJournal)
#include "tst_makejournal.moc"
