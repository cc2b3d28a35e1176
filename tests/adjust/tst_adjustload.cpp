/*
 * Checks checkNext, which decides whether a choice of media, subtitle and target may go on to the
 * adjustment. One scratch folder, made the current directory before the tests run, holds the few
 * files that the relative names in the table refer to. Each table row gives three names and the
 * answer to the overwrite question, then the expected question, verdict and message, and together
 * the rows pin the order of the checks. Two more tests cover targets that cannot be written, one
 * of them in a child process.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "adjust/adjustload.h"
#include "adjust/adjustmessages.h"
#include "adjusttest.h"
#include "support/faultpaths.h"

using namespace Adjust;
using AdjustTest::scratch;
using TestSupport::readBytes;

class TstAdjustLoad : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void checksInOrder_data();
    void checksInOrder();
    void refusesFolderThatIsAFile();
    void refusesReadOnlyPlaces();

  private:
    QTemporaryDir m_dir;
};

void TstAdjustLoad::initTestCase() {
    QVERIFY(m_dir.isValid());
    // The table's names are relative, so the current directory has to be the scratch folder before
    // the first row runs.
    QDir::setCurrent(m_dir.path());
    scratch(m_dir, "clip.SRT", "1\r\n");
    scratch(m_dir, "old.srt", "old bytes");
    // A folder named like a subtitle: it exists, so the overwrite question comes up, but it can
    // never be written as a file.
    QVERIFY(QDir(m_dir.path()).mkdir("folder.srt"));
}

// Paths are relative to the scratch folder; "" stays empty.
void TstAdjustLoad::checksInOrder_data() {
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("overwrite");  // the answer to the overwrite question
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("pass");
    QTest::addColumn<QString>("message");
    QTest::newRow("no media") << ""
                              << "clip.SRT"
                              << "new.srt" << true << false << false << Text::kFillAll;
    // v.mp4, a.UTF and film.ass are never created, yet rows naming them pass: this check does not
    // need the media or the subtitle to exist.
    QTest::newRow("no target") << "v.mp4"
                               << "clip.SRT"
                               << "" << true << false << false << Text::kFillAll;
    // Names that differ only in case count as the same file, even where the file system would keep
    // them apart.
    QTest::newRow("same in another case") << "v.mp4"
                                          << "clip.SRT"
                                          << "CLIP.srt" << true << false << false << Text::kSameAsSource;
    // sub does not exist, so the comparison must not depend on that folder being there. The target
    // itself exists and still no question is asked: the comparison with the source comes first.
    QTest::newRow("same through a dot folder")
        << "v.mp4"
        << "clip.SRT"
        << "./sub/../clip.SRT" << true << false << false << Text::kSameAsSource;
    // The user's own "no" stops the step without a message.
    QTest::newRow("existing target, no") << "v.mp4"
                                         << "clip.SRT"
                                         << "old.srt" << false << true << false << "";
    QTest::newRow("existing target, yes") << "v.mp4"
                                          << "clip.SRT"
                                          << "old.srt" << true << true << true << "";
    // Both faults at once show the order: the question is asked first, and only after a "yes" is
    // notes.txt refused.
    QTest::newRow("asked before the type check") << "v.mp4"
                                                 << "notes.txt"
                                                 << "old.srt" << true << true << false << Text::kNotSubtitle;
    QTest::newRow("not a subtitle") << "v.mp4"
                                    << "notes.txt"
                                    << "new.srt" << true << false << false << Text::kNotSubtitle;
    QTest::newRow("utf subtitle") << "v.mp4"
                                  << "a.UTF"
                                  << "new.ssa" << true << false << true << "";
    QTest::newRow("ass subtitle") << "v.mp4"
                                  << "film.ass"
                                  << "new.srt" << true << false << true << "";
    QTest::newRow("missing folder") << "v.mp4"
                                    << "clip.SRT"
                                    << "nowhere/new.srt" << true << false << false
                                    << Text::kTargetNotWritable;
    QTest::newRow("target is a folder") << "v.mp4"
                                        << "clip.SRT"
                                        << "folder.srt" << true << true << false << Text::kTargetNotWritable;
}

void TstAdjustLoad::checksInOrder() {
    QFETCH(QString, media);
    QFETCH(QString, subtitle);
    QFETCH(QString, target);
    QFETCH(bool, overwrite);
    QFETCH(bool, asked);
    QFETCH(bool, pass);
    QFETCH(QString, message);
    bool wasAsked = false;
    // The callback stands in for the overwrite dialog and notes that it was called, so a row can
    // tell a refusal before the question from one after it.
    const NextCheck r = checkNext(media, subtitle, target, [&] {
        wasAsked = true;
        return overwrite;
    });
    QCOMPARE(wasAsked, asked);
    QCOMPARE(r.pass, pass);
    QCOMPARE(r.message, message);
    // The checks create and empty nothing.
    QVERIFY(!QFileInfo::exists("new.srt"));
    // The "utf subtitle" row passes with this target; passing must not leave an empty file behind
    // either.
    QVERIFY(!QFileInfo::exists("new.ssa"));
    QVERIFY(!QFileInfo::exists("nowhere"));
    QCOMPARE(readBytes("old.srt"), QByteArray("old bytes"));
}

// A folder that cannot take the target: refused before the adjustment starts, with nothing made.
// A path under a regular file fails for root as well as for anyone.
void TstAdjustLoad::refusesFolderThatIsAFile() {
    const QString plain = FaultPaths::regularFileAsFolder(m_dir.path());
    QVERIFY(!plain.isEmpty());
    const auto yes = [] { return true; };
    QCOMPARE(checkNext("v.mp4", "clip.srt", plain + "/new.srt", yes).message, Text::kTargetNotWritable);
    // One level deeper the direct parent does not exist at all, and its own parent is the regular
    // file.
    QCOMPARE(checkNext("v.mp4", "clip.srt", plain + "/sub/new.srt", yes).message, Text::kTargetNotWritable);
    QCOMPARE(readBytes(plain), QByteArray("plain file"));
}

// Read-only folders and files as the program's users meet them: permissions mean nothing to root,
// so the check runs in a child process that has given root up.
void TstAdjustLoad::refusesReadOnlyPlaces() {
    // The child hands its findings back as bytes, and the comparisons are made here in the parent.
    const FaultPaths::UserRun run = FaultPaths::asOrdinaryUser([] {
        QTemporaryDir dir;
        if (!dir.isValid()) return QByteArray("no scratch folder");
        const QString locked = dir.filePath("locked");
        const QString readOnly = dir.filePath("readonly.srt");
        TestSupport::writeBytes(readOnly, "keep");
        // The folder keeps its execute bit so that names inside it can still be looked up; only
        // creating files there is denied.
        if (!QDir(dir.path()).mkdir("locked") || !QFile::setPermissions(readOnly, QFile::ReadOwner) ||
            !QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner))
            return QByteArray("cannot set up");
        const auto yes = [] { return true; };
        QStringList seen;
        seen << checkNext("v.mp4", "clip.srt", locked + "/new.srt", yes).message;
        // This file lies in a writable folder, so its own permission has to cause the refusal.
        seen << checkNext("v.mp4", "clip.srt", readOnly, yes).message;
        seen << (QFileInfo::exists(locked + "/new.srt") ? "created" : "nothing created");
        seen << QString::fromUtf8(readBytes(readOnly));
        // Without write permission on the folder its entries cannot be removed, so it is given
        // back before dir cleans up.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return seen.join(u'|').toUtf8();
    });
    QVERIFY2(run.ran, qPrintable(run.problem));
    // A failed set-up also arrives as a report, such as "cannot set up", and shows up here as a
    // mismatch.
    QCOMPARE(QString::fromUtf8(run.report), QStringLiteral("目标文件所在目录不可写，请重新选择保存位置|"
                                                           "目标文件所在目录不可写，请重新选择保存位置|"
                                                           "nothing created|keep"));
}

QTEST_GUILESS_MAIN(TstAdjustLoad)
#include "tst_adjustload.moc"
