/*
 * Runs the ini store and the program-folder choice against real files in temporary folders. Store
 * tests build a fresh SettingsStore, nearly all on one shared user.ini path, which init() clears
 * so that no test sees what an earlier one wrote. Results are checked through the read functions
 * for their meaning, and through the raw bytes where layout, spelling or encoding matters. The
 * last slots turn to ProgramFolder: how it joins paths, which folder it picks, and how it finds
 * out whether a folder can be written.
 */
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "support/faultpaths.h"
#include "support/testsupport.h"

class TestSettingsStore : public QObject {
    Q_OBJECT
  private:
    // Lives as long as the test object, so files other than user.ini stay from one slot to the
    // next unless a slot removes them.
    QTemporaryDir m_dir;
    QString ini() const { return m_dir.filePath(QStringLiteral("user.ini")); }

  private Q_SLOTS:
    // QtTest calls this before every test function and every data row. The result is ignored
    // because the file is often not there. If user.ini is a link, the link goes and not its
    // target.
    void init() { QFile::remove(ini()); }

    void blankKeyReadsEmptyWithoutTouchingFile() {
        SettingsStore store(ini());
        QCOMPARE(store.readIni(QStringLiteral("Convert"), QStringLiteral("  ")), QString());
        QVERIFY(!QFile::exists(ini()));
    }

    // Each row spoils one part and leaves the other two usable. The two value rows aim at the very
    // entry the test writes first, so a blank value that got through would show as a lost path.
    void blankPartsAreNotWritten_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty value") << "Output"
                                     << "Path"
                                     << "";
        QTest::newRow("blank value") << "Output"
                                     << "Path"
                                     << "   ";
        QTest::newRow("blank key") << "Output"
                                   << " "
                                   << "x";
        QTest::newRow("blank section") << ""
                                       << "Path"
                                       << "x";
    }
    void blankPartsAreNotWritten() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        SettingsStore store(ini());
        QVERIFY(store.writeIni(QStringLiteral("Output"), QStringLiteral("Path"), QStringLiteral("/music/")));
        QVERIFY(!store.writeIni(section, key, value));
        QCOMPARE(store.readIni(QStringLiteral("Output"), QStringLiteral("Path")), QStringLiteral("/music/"));
    }

    void sectionsAndKeysIgnoreCase() {
        SettingsStore store(ini());
        QVERIFY(store.writeIni(QStringLiteral("OutPut"), QStringLiteral("Opt"), QStringLiteral("2")));
        QVERIFY(store.writeIni(QStringLiteral("Output"), QStringLiteral("Path"), QStringLiteral("/a/")));
        // Differs from the first write only in case, so it has to find Opt again, past the Path
        // entry written in between, and turn its 2 into 1.
        QVERIFY(store.writeIni(QStringLiteral("OUTPUT"), QStringLiteral("opt"), QStringLiteral("1")));
        QCOMPARE(store.readIni(QStringLiteral("output"), QStringLiteral("OPT")), QStringLiteral("1"));
        const QByteArray bytes = TestSupport::readBytes(ini());
        QCOMPARE(bytes.count("[OutPut]"), 1);  // one section, first spelling kept
        // The count is case-sensitive: "pt=" matches both Opt= and opt= but not Path=, so a second
        // spelling added as a new line would give 2.
        QCOMPARE(bytes.count("pt="), 1);       // one key, replaced in place
    }

    void otherContentIsKept() {
        TestSupport::writeBytes(ini(),
                                "; my notes\r\n[Convert]\r\nFrame=30\r\nOther=x\r\n\r\n[Extra]\nA=b\n");
        SettingsStore store(ini());
        // Lastline is new to [Convert]. It goes after Other=x and before the blank line, so the
        // gap in front of [Extra] stays.
        QVERIFY(store.writeIni(QStringLiteral("Convert"), QStringLiteral("Lastline"), QStringLiteral("2.5")));
        QVERIFY(store.writeIni(QStringLiteral("Music"), QStringLiteral("File"), QStringLiteral("None")));
        // Untouched lines keep their text and order but not their line ends: the [Extra] lines
        // came in with a bare LF and go out with CR LF.
        QCOMPARE(TestSupport::readBytes(ini()),
                 QByteArray("; my notes\r\n[Convert]\r\nFrame=30\r\nOther=x\r\nLastline=2.5\r\n\r\n"
                            "[Extra]\r\nA=b\r\n[Music]\r\nFile=None\r\n"));
    }

    // One stored text is read in two ways. The number is the leading numeric part, or 0 where
    // there is none. The flag is that number as an integer, with halves going to the even
    // neighbour: 1.5 and 2.5 both give 2.
    void numbersAndFlags_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("flag");
        QTest::newRow("zero") << "0" << 0.0 << 0;
        QTest::newRow("fraction") << "2.5" << 2.5 << 2;
        QTest::newRow("text") << "abc" << 0.0 << 0;
        QTest::newRow("leading number") << "30fps" << 30.0 << 30;
        QTest::newRow("half up to even") << "1.5" << 1.5 << 2;
    }
    void numbersAndFlags() {
        QFETCH(QString, stored);
        SettingsStore store(ini());
        QVERIFY(writeIni(store, SettingsKeys::ConvertLastline, stored));
        // QTEST fetches the expected column by its name, so only the stored text needs a QFETCH.
        QTEST(readNumber(store, SettingsKeys::ConvertLastline), "number");
        QTEST(readFlag(store, SettingsKeys::ConvertLastline), "flag");
    }

    // A user.ini that is a link (someone with write access to a shared portable folder) is not
    // written: what it points at stays as it was, and so does the link.
    void linkInPlaceOfTheFileIsLeftAlone() {
        const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
        TestSupport::writeBytes(victim, "keep me");
        QVERIFY(QFile::link(victim, ini()));
        SettingsStore store(ini());
        QVERIFY(!store.writeIni(QStringLiteral("Output"), QStringLiteral("Path"), QStringLiteral("/a/")));
        QCOMPARE(TestSupport::readBytes(victim), QByteArray("keep me"));
        // Putting a new plain file in place of the link would also spare the victim, so the link
        // itself is checked too.
        QVERIFY(QFileInfo(ini()).isSymLink());
        QFile::remove(victim);
    }

    void missingFileReadsEmpty() {
        SettingsStore store(m_dir.filePath(QStringLiteral("none/user.ini")));
        QCOMPARE(readIni(store, SettingsKeys::MusicFile), QString());
    }

    void longValuesAreCutTo255Bytes() {
        SettingsStore store(ini());
        const QString ascii(300, u'a');
        // The write reports success although the value is shortened: the caller is not told of the
        // cut.
        QVERIFY(store.writeIni(QStringLiteral("Output"), QStringLiteral("Path"), ascii));
        QCOMPARE(store.readIni(QStringLiteral("Output"), QStringLiteral("Path")), ascii.left(255));
        // Two bytes each in the GBK code page: 127 whole characters fit, none is split.
        const QString chinese(200, QChar(0x4E2D));
        // 200 characters are 400 bytes in GBK. 127 of them take 254 and one more would need 256,
        // so a byte of the 255 stays unused. Counted in UTF-8, at three bytes each, only 85 would
        // fit.
        QVERIFY(store.writeIni(QStringLiteral("Output"), QStringLiteral("Path"), chinese));
        QCOMPARE(store.readIni(QStringLiteral("Output"), QStringLiteral("Path")), chinese.left(127));
    }

    void gbkFileFromWindowsReads() {
        QStringEncoder gbk("GBK");
        TestSupport::writeBytes(
            ini(), QByteArray(gbk.encode(QStringLiteral("[Music]\r\nFile=D:/歌曲/晴天.mp3\r\n"))));
        SettingsStore store(ini());
        QCOMPARE(readIni(store, SettingsKeys::MusicFile), QStringLiteral("D:/歌曲/晴天.mp3"));
        // Writing an unrelated key turns the whole file into UTF-8, the old GBK lines included.
        // The song's path must read the same before and after, and its bytes on disk must have
        // changed.
        QVERIFY(writeIni(store, SettingsKeys::ClipOutOpt, QStringLiteral("2")));
        QCOMPARE(readIni(store, SettingsKeys::MusicFile), QStringLiteral("D:/歌曲/晴天.mp3"));
        QVERIFY(TestSupport::readBytes(ini()).contains(QStringLiteral("晴天").toUtf8()));
    }

    void lineBreaksInValueCannotAddKeys() {
        SettingsStore store(ini());
        // Stored as it is, this value would end its own line and open a [Music] section with
        // File=x. The write still succeeds, so the value is not refused for its line breaks.
        QVERIFY(store.writeIni(QStringLiteral("Output"), QStringLiteral("Path"),
                               QStringLiteral("/a\r\n[Music]\nFile=x")));
        QCOMPARE(readIni(store, SettingsKeys::MusicFile), QString());
    }

    void programFolderFilePath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "/"
                              << "/user.ini";
        QTest::newRow("folder") << "/abc"
                                << "/abc/user.ini";
        QTest::newRow("trailing separator") << "/abc/"
                                            << "/abc/user.ini";
    }
    void programFolderFilePath() {
        QFETCH(QString, folder);
        QTEST(ProgramFolder(folder).filePath(QStringLiteral("user.ini")), "expected");
    }

    void programFolderChoice() {
        QTemporaryDir exe;
        const QString data = m_dir.filePath(QStringLiteral("data/tonvelle"));
        // Without a file named portable beside the program the data folder is chosen, and resolve
        // creates it together with its missing parent.
        QCOMPARE(ProgramFolder::resolve(exe.path(), data).path(), data);
        QVERIFY(QDir(data).exists());
        TestSupport::writeBytes(exe.filePath(QStringLiteral("portable")), "");
        QCOMPARE(ProgramFolder::resolve(exe.path(), data).path(), QDir(exe.path()).absolutePath());
    }

    // A portable copy in a read-only folder (a CD, a locked share) keeps its settings in the user's
    // data folder. Root writes anywhere, so this runs as an ordinary user in a child process.
    void readOnlyPortableFolderUsesDataFolder() {
        // The child hands back its findings as text, for the parent to compare. The folders are
        // made inside the lambda so that they belong to the ordinary user.
        const FaultPaths::UserRun run = FaultPaths::asOrdinaryUser([] {
            QTemporaryDir scratch;
            const QString exe = scratch.filePath(QStringLiteral("exe"));
            const QString data = scratch.filePath(QStringLiteral("data/tonvelle"));
            if (!scratch.isValid() || !QDir().mkdir(exe)) return QByteArray("cannot set up");
            TestSupport::writeBytes(exe + QStringLiteral("/portable"), "");
            // Reading and entering stay allowed, so the marker can be found but nothing new
            // created. This has to follow the writing of the marker.
            QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
            const QString chosen = ProgramFolder::resolve(exe, data).path();
            // Write permission must come back before scratch goes out of scope, or the marker
            // inside could not be deleted.
            QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            const QString made = QDir(data).exists() ? QStringLiteral("made") : QStringLiteral("missing");
            return (QDir(scratch.path()).relativeFilePath(chosen) + u'|' + made).toUtf8();
        });
        QVERIFY2(run.ran, qPrintable(run.problem));
        QCOMPARE(run.report, QByteArray("data/tonvelle|made"));
    }

    void probeLeavesNothingAndSparesUserFiles() {
        QTemporaryDir folder;
        TestSupport::writeBytes(folder.filePath(QStringLiteral("~tnvl437.tmp")), "mine");
        // The planted file carries the last three digits of 50437, so a probe that named its own
        // file by them would meet one that is already there.
        QVERIFY(ProgramFolder(folder.path()).probeWritable(50437));
        QCOMPARE(TestSupport::readBytes(folder.filePath(QStringLiteral("~tnvl437.tmp"))), QByteArray("mine"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("~tnvl437.tmp")});
    }

    void probeFailsWhereNothingCanBeCreated() {
        // A "folder" that is a plain file refuses new files even to root, unlike a chmod'ed one.
        const QString notAFolder = m_dir.filePath(QStringLiteral("plain"));
        TestSupport::writeBytes(notAFolder, "x");
        // The path exists, so testing for existence would not be enough to give false here.
        QVERIFY(!ProgramFolder(notAFolder).probeWritable(12));
        QCOMPARE(TestSupport::readBytes(notAFolder), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
