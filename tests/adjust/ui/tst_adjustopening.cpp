#include <QCryptographicHash>
#include <QFileInfo>
#include <QtTest>
#include <memory>

#include "adjust/adjustjournal.h"
#include "adjust/adjustmessages.h"
#include "adjust/adjusttest.h"
#include "adjust/ui/adjustopening.h"
#include "adjustuifixture.h"
#include "make/ui/makewizards.h"
#include "support/faultpaths.h"
#include "support/testsupport.h"

using AdjustTest::crlf;
using TestSupport::readBytes;

namespace {

const QString kResume = QStringLiteral("您是否要继续上次未完成的工作？");
const QString kInUse = QStringLiteral("另一个Tonvelle正在使用此功能");
// Asked only after No to kResume; its own No leaves the old work alone, so a single wrong click
// cannot delete it.
const QString kReplace =
    QStringLiteral("开始新的工作将删除上次未完成的工作，无法恢复。\n您确定不再继续上次的工作么？");
const QString kJournal = QStringLiteral("srtsync.tmp");

// What an earlier run left: the head over the fixture's files, then the changes as written.
QByteArray leaveJournal(AdjustUiFixture& f, const QStringList& changes, const QString& target = {}) {
    // The fingerprint is the subtitle's size, a space and its SHA-256 in hex, taken from the file
    // as it is now. Put the subtitle in its final state before calling this, unless a mismatch is
    // wanted.
    const QByteArray subtitle = readBytes(f.subtitle);
    const QString print =
        QString::number(subtitle.size()) + u' ' +
        QString::fromLatin1(QCryptographicHash::hash(subtitle, QCryptographicHash::Sha256).toHex());
    const QByteArray bytes = crlf(QStringList{"Tonvelle adjustment 1", f.video, f.subtitle,
                                              target.isEmpty() ? f.target : target, print} +
                                  changes);
    f.write(kJournal, bytes);
    return bytes;
}

QByteArray journalBytes(AdjustUiFixture& f) {
    return f.journalBytes();
}

QWidget* open(AdjustUiFixture& f) {
    return f.openFromMenu();
}

QString box(QWidget& w, const char* name) {
    return edit(w, name)->text();
}

}  // namespace

class TstAdjustOpening : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void workIsJournaledAndComesBack();
    void offerAnswers_data();
    void offerAnswers();
    void anotherCopyHoldsTheAdjustment();
    void damagedJournalIsNamed();
    void resumeRefusedKeepsTheJournal();
    void journalGoesOnlyAfterASave_data();
    void journalGoesOnlyAfterASave();
};

// New work: every change reaches the journal at once; closing after "lose the changes" keeps
// it; the next opening offers it, and Yes goes on where the work stopped, into the same journal.
void TstAdjustOpening::workIsJournaledAndComesBack() {
    AdjustUiFixture f;
    {
        Window load(open(f));
        QVERIFY(qobject_cast<FrmSrtSync_load*>(load.w.data()));
        QVERIFY(f.dialogs.prompts().isEmpty());
        f.fillAndNext(*load, f.video, f.subtitle, f.target);
        QVERIFY(f.next);
        Window sync(qobject_cast<FrmSrtSync*>(f.next.data()));
        QVERIFY(sync.w);
        click(*sync, "CmdForward14");  // start +0.5 s
        click(*sync, "CmdDown");
        click(*sync, "CmdBack21");  // line 2's end -0.01 s
        QCOMPARE(journalBytes(f).right(27), QByteArray("1 5730 8000\r\n2 9000 11990\r\n"));
        const QByteArray kept = journalBytes(f);
        f.dialogs.answerMessage(DialogService::Yes);  // 您确认要放弃调校字幕么？
        sync->close();
        QVERIFY(sync.closed());
        QCOMPARE(journalBytes(f), kept);
    }
    f.dialogs.answerMessage(DialogService::Yes);
    Window resumed(qobject_cast<FrmSrtSync*>(open(f)));
    QVERIFY(resumed.w);
    QCOMPARE(f.dialogs.messages().last(), kResume + "\n（已调校 2 条字幕）\n媒体文件：" + f.video +
                                              "\n字幕文件：" + f.subtitle + "\n保存到：" + f.target);
    QCOMPARE(f.player()->url(), f.video);
    QCOMPARE(child<QLabel>(*resumed, "LblNumber")->text(), QStringLiteral("第 2 条 / 共 3 条"));
    QCOMPARE(box(*resumed, "TxtEnd"), QStringLiteral("00:00:11.990"));
    QCOMPARE(box(*resumed, "TxtSavefile"), f.target);
    const QByteArray before = journalBytes(f);
    click(*resumed, "CmdForward24");  // line 2's end +0.5 s
    QCOMPARE(journalBytes(f), before + "2 9000 12490\r\n");
    click(*resumed, "CmdUp");
    QCOMPARE(box(*resumed, "TxtStart"), QStringLiteral("00:00:05.730"));
    f.dialogs.answerMessage();  // saved
    click(*resumed, "CmdFinish");
    QVERIFY(f.dialogs.allAnswered());
    QCOMPARE(journalBytes(f), QByteArray("(none)"));
    QCOMPARE(readBytes(f.target),
             QByteArray("1\r\n00:00:05,730 --> 00:00:08,000\r\n\xe4\xbd\xa0\xe5\xa5\xbd\r\nWorld\r\n\r\n"
                        "2\r\n00:00:09,000 --> 00:00:12,490\r\nTwo\r\n\r\n"
                        "3\r\n00:00:13,000 --> 00:00:14,500\r\nThree\r\n\r\n"));
}

void TstAdjustOpening::offerAnswers_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("opens");  // "FrmSrtSync", "FrmSrtSync_load" or "" for nothing
    QTest::addColumn<bool>("journalKept");
    QTest::newRow("Yes: carried on") << QList<int>{DialogService::Yes} << "FrmSrtSync" << true;
    QTest::newRow("No, No: nothing opens, nothing lost")
        << QList<int>{DialogService::No, DialogService::No} << "" << true;
    QTest::newRow("No, Yes: new work")
        << QList<int>{DialogService::No, DialogService::Yes} << "FrmSrtSync_load" << false;
}

void TstAdjustOpening::offerAnswers() {
    QFETCH(QList<int>, answers);
    QFETCH(QString, opens);
    QFETCH(bool, journalKept);
    AdjustUiFixture f;
    const QByteArray left = leaveJournal(f, {"1 6000 8000"});
    for (int a : answers)
        f.dialogs.answerMessage(a);
    std::unique_ptr<QWidget> w(open(f));
    QVERIFY(f.dialogs.allAnswered());
    // With no window the null QString compares equal to the "" of the row.
    QCOMPARE(w ? w->objectName() : QString(), opens);
    QStringList asked = {kResume + "\n（已调校 1 条字幕）\n媒体文件：" + f.video + "\n字幕文件：" +
                         f.subtitle + "\n保存到：" + f.target};
    // A second answer in the row means the first was No, which is what brings up the replace
    // question.
    if (answers.size() > 1) asked << kReplace;
    QCOMPARE(f.dialogs.messages(), asked);
    QCOMPARE(f.dialogs.prompts().first().buttons, DialogService::Buttons::YesNo);
    // In the "new work" row the journal is already gone while the load window is still empty: the
    // second Yes deletes it, not the start of the new adjustment.
    QCOMPARE(journalBytes(f), journalKept ? left : QByteArray("(none)"));
    // 6.000 comes from the journal; the subtitle on disk still says 5.230.
    if (opens == u"FrmSrtSync") {
        w->show();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:06.000"));
    }
}

// A second running copy: told so, nothing opens and its journal stays as it is; the making
// wizards still open. Once the holder is gone, the work is offered.
void TstAdjustOpening::anotherCopyHoldsTheAdjustment() {
    AdjustUiFixture f;
    const QByteArray left = leaveJournal(f, {"2 9100 12000"});
    // Holding the journal object open in this process plays the part of the second running copy.
    std::shared_ptr<Adjust::AdjustJournal> other = Adjust::AdjustJournal::open(f.folder);
    QVERIFY(other);
    f.dialogs.answerMessage();
    QVERIFY(!open(f));
    QCOMPARE(f.dialogs.messages(), QStringList{kInUse});
    QCOMPARE(journalBytes(f), left);
    // Opened while the journal is still held, so this shows that the hold stops the adjustment
    // only.
    std::unique_ptr<QWidget> wizard(openMakeWizard(f.services, MakeWizard::LrcTyping, {}, nullptr));
    QVERIFY(wizard);
    wizard.reset();
    // Dropping the last reference releases the journal, and the same opening now leads to the
    // offer.
    other.reset();
    f.dialogs.answerMessage(DialogService::Yes);
    std::unique_ptr<QWidget> resumed(open(f));
    QVERIFY(resumed);
    QVERIFY(f.dialogs.messages().last().startsWith(kResume));
    // While it is open, this program cannot open it a second time either.
    f.dialogs.answerMessage();
    QVERIFY(!open(f));
    QCOMPARE(f.dialogs.messages().last(), kInUse);
}

// A journal that is not clean UTF-8 is named, not shown; No keeps every byte.
void TstAdjustOpening::damagedJournalIsNamed() {
    AdjustUiFixture f;
    QByteArray bytes = leaveJournal(f, {"1 6000 8000"});
    // Only the video path in the head is spoiled; the change lines stay readable, yet the journal
    // as a whole is refused.
    bytes.replace(f.video.toUtf8(), QByteArray("/\xb5\xe7\xd3\xb0.mp4"));  // 电影 in GB18030
    f.write(kJournal, bytes);
    // Two answers: one closes the damage message, the other says No to the replace question.
    // kResume is not asked, since there is nothing readable to offer.
    f.dialogs.answerMessage();
    f.dialogs.answerMessage(DialogService::No);
    QVERIFY(!open(f));
    QCOMPARE(f.dialogs.messages(),
             (QStringList{QStringLiteral("程序文件 srtsync.tmp 已损坏（不是有效的 UTF-8 文本），无法读取！"),
                          kReplace}));
    QCOMPARE(journalBytes(f), bytes);
}

// The subtitle changed since: said, nothing opens, the journal stays for when it is back.
void TstAdjustOpening::resumeRefusedKeepsTheJournal() {
    AdjustUiFixture f;
    const QByteArray left = leaveJournal(f, {"1 6000 8000"});
    f.write(QFileInfo(f.subtitle).fileName(),
            AdjustUiFixture::sample() + "4\n00:00:20,000 --> 00:00:21,000\nFour\n\n");
    f.dialogs.answerMessage(DialogService::Yes);
    f.dialogs.answerMessage();
    QVERIFY(!open(f));
    QCOMPARE(f.dialogs.messages().last(), Adjust::Text::subtitleChanged(f.subtitle));
    QCOMPARE(journalBytes(f), left);
}

void TstAdjustOpening::journalGoesOnlyAfterASave_data() {
    QTest::addColumn<bool>("sizeLimit");
    QTest::newRow("target's folder is a regular file") << false;
    QTest::newRow("file-size limit, target there before") << true;
}

// A save that fails keeps the journal and the file that was there; the journal goes once the
// subtitle is on the disk.
void TstAdjustOpening::journalGoesOnlyAfterASave() {
    QFETCH(bool, sizeLimit);
    AdjustUiFixture f;
    // The bad target goes into the journal's head, so the resumed window tries to save there
    // without any typing.
    const QString bad = sizeLimit ? f.write(QStringLiteral("旧.srt"), "old bytes")
                                  : QDir(FaultPaths::regularFileAsFolder(f.dir.path())).filePath("out.srt");
    const QByteArray left = leaveJournal(f, {"1 6000 8000", "3 13000 15000"}, bad);
    f.dialogs.answerMessage(DialogService::Yes);
    Window w(qobject_cast<FrmSrtSync*>(open(f)));
    QVERIFY(w.w);
    f.dialogs.answerMessage();            // the writer's message
    f.dialogs.answerSaveFile(QString());  // no other file
    {
        // The limit lives only for this click: the fixture's files and the journal are written
        // before it, and the retry below needs it lifted.
        std::unique_ptr<FaultPaths::FileSizeLimit> limit;
        if (sizeLimit) {
            limit = std::make_unique<FaultPaths::FileSizeLimit>(10);
            QVERIFY(limit->ok());
        }
        click(*w, "CmdFinish");
    }
    QVERIFY(f.dialogs.allAnswered());
    QCOMPARE(f.dialogs.messages().last(), Adjust::Text::kSrtWriteError);
    // The window stays open after the failure, so the same work can be saved again without
    // resuming.
    QVERIFY(!w.closed());
    QCOMPARE(journalBytes(f), left);
    if (sizeLimit) QCOMPARE(readBytes(bad), QByteArray("old bytes"));

    // The disk takes it again (the limit is gone), or another file is chosen.
    const QString good = sizeLimit ? bad : f.path(QStringLiteral("好.srt"));
    // Without the size limit the first target is still bad, so this click fails once more and the
    // file dialog then supplies a good one. With the limit lifted, the old target works directly
    // and only the closing message is left to answer.
    if (!sizeLimit) {
        f.dialogs.answerMessage();
        f.dialogs.answerSaveFile(good);
    }
    f.dialogs.answerMessage();
    click(*w, "CmdFinish");
    QVERIFY(f.dialogs.allAnswered());
    QVERIFY(w.closed());
    QCOMPARE(journalBytes(f), QByteArray("(none)"));
    QVERIFY(readBytes(good).startsWith("1\r\n00:00:06,000 --> 00:00:08,000\r\n"));
    QVERIFY(readBytes(good).contains("3\r\n00:00:13,000 --> 00:00:15,000\r\n"));
}

// These tests show real widgets, so they need the full application object rather than the guiless
// one.
QTEST_MAIN(TstAdjustOpening)
#include "tst_adjustopening.moc"
