#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "make/makejournal.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrc_3.h"
#include "make/ui/frmlrcmake_1.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "make/ui/makewizards.h"
#include "makeuifixture.h"

using namespace MakeUi;

Q_DECLARE_METATYPE(MakeWizard)

namespace {

const QString kResume = QStringLiteral("您是否要继续上次未完成的工作？");
const QString kInUse = QStringLiteral("另一个Tonvelle正在使用此功能");

// The files of one wizard's journals, as an earlier run left them.
struct Left {
    QString lines;
    QString stamps;  // empty: the wizard has none
    QString media;
};

Left filesOf(MakeWizard wizard) {
    switch (wizard) {
        case MakeWizard::LrcTyping:
            return {"makelrc.sav", "makelrc2.tmp", "makelrc.media"};
        case MakeWizard::SrtTyping:
            return {"makesrt.sav", "makesrt2.tmp", "makesrt.media"};
        case MakeWizard::LrcListen:
            return {"makelrc.tmp", {}, "lrcmake.media"};
        case MakeWizard::SrtListen:
            break;
    }
    return {"srt.tmp", {}, "srtmake.media"};
}

const QStringList kLrcLines{"第一句", "第二句", "第三句"};
const QStringList kLrcStamps{"0", "1", "50", "第一句", "0", "3", "5", "第二句"};
const QStringList kSrtTrace{"0", "0", "1", "0", "0", "0", "2", "500", "第一句"};
const QStringList kListened{"[00:12.35]( Music )", "[00:12.35]第一句", "[00:15.50]第二句"};
const QStringList kBlocks{
    "1", "00:00:01,000 --> 00:00:02,500", "一", "", "2", "00:01:03,000 --> 00:01:04,125", "", "二", ""};

// Writes what an earlier run left of wizard's work; returns the files' bytes to compare later.
QMap<QString, QByteArray> leaveWork(WindowFixture& f, MakeWizard wizard, const QString& media) {
    const Left names = filesOf(wizard);
    QMap<QString, QByteArray> bytes;
    switch (wizard) {
        case MakeWizard::LrcTyping:
            bytes[names.lines] = crlf(kLrcLines);
            bytes[names.stamps] = crlf(kLrcStamps);
            break;
        case MakeWizard::SrtTyping:
            bytes[names.lines] = crlf(kLrcLines);
            bytes[names.stamps] = crlf(kSrtTrace);
            break;
        case MakeWizard::LrcListen:
            bytes[names.lines] = crlf(kListened);
            break;
        case MakeWizard::SrtListen:
            bytes[names.lines] = crlf(kBlocks);
            break;
    }
    bytes[names.media] = crlf({media});
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        f.write(it.key(), it.value());
    return bytes;
}

QMap<QString, QByteArray> onDisk(WindowFixture& f, const QMap<QString, QByteArray>& expected) {
    QMap<QString, QByteArray> out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (QFile::exists(f.folder.filePath(it.key())))
            out[it.key()] = readBytes(f.folder.filePath(it.key()));
    return out;
}

void allWizards() {
    QTest::addColumn<MakeWizard>("wizard");
    QTest::newRow("LRC typing") << MakeWizard::LrcTyping;
    QTest::newRow("SRT typing") << MakeWizard::SrtTyping;
    QTest::newRow("LRC listen") << MakeWizard::LrcListen;
    QTest::newRow("SRT listen") << MakeWizard::SrtListen;
}

}  // namespace

class TstMakeWizards : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void anotherCopyHoldsTheWizard_data() { allWizards(); }
    void anotherCopyHoldsTheWizard();
    void offerSaysWhatIsLeft_data();
    void offerSaysWhatIsLeft();
    void resumedWorkGoesOn_data() { allWizards(); }
    void resumedWorkGoesOn();
    void resumedFinishedStampsGoOnToStep3_data();
    void resumedFinishedStampsGoOnToStep3();
    void srtLinesComeBackFromTheTrace();
    void declining_data();
    void declining();
    void damagedJournalIsNotCarriedOn();
    void progressFileWaitsForLeftWork();
};

// A second running copy holds the wizard: said so, nothing opens, its journals stay as they were;
// the other wizards still open. Once the holder is gone the wizard opens.
void TstMakeWizards::anotherCopyHoldsTheWizard() {
    QFETCH(MakeWizard, wizard);
    WindowFixture f;
    const QMap<QString, QByteArray> work = leaveWork(f, wizard, f.path("a.mp3"));
    std::shared_ptr<MakeJournal> other = MakeJournal::open(wizard, f.folder);  // the lock's own file
    QVERIFY(other);
    f.dialogs.answerMessage();
    QVERIFY(!openMakeWizard(f.services, wizard, {}, nullptr));
    QCOMPARE(f.dialogs.messages(), QStringList{kInUse});
    QCOMPARE(onDisk(f, work), work);
    for (MakeWizard w :
         {MakeWizard::LrcTyping, MakeWizard::SrtTyping, MakeWizard::LrcListen, MakeWizard::SrtListen}) {
        if (w == wizard) continue;
        std::unique_ptr<QWidget> step1(openMakeWizard(f.services, w, {}, nullptr));
        QVERIFY(step1);
    }
    QCOMPARE(f.dialogs.messages().size(), 1);
    // A holder that went away, however it went, frees the wizard: the work is offered.
    other.reset();
    f.dialogs.answerMessage(DialogService::Yes);
    std::unique_ptr<QWidget> resumed(openMakeWizard(f.services, wizard, {}, nullptr));
    QVERIFY(resumed);
    QVERIFY(f.dialogs.messages().last().startsWith(kResume));
    // While the window is open, its own program cannot open the wizard twice either.
    f.dialogs.answerMessage();
    QVERIFY(!openMakeWizard(f.services, wizard, {}, nullptr));
    QCOMPARE(f.dialogs.messages().last(), kInUse);
    QVERIFY(f.dialogs.allAnswered());
}

void TstMakeWizards::offerSaysWhatIsLeft_data() {
    QTest::addColumn<MakeWizard>("wizard");
    QTest::addColumn<QString>("detail");
    QTest::newRow("LRC typing") << MakeWizard::LrcTyping << "（歌词 3 行，已同步 2 行）\n媒体文件：/歌/a.mp3";
    QTest::newRow("SRT typing") << MakeWizard::SrtTyping << "（字幕 3 行，已同步 1 行）\n媒体文件：/歌/a.mp3";
    QTest::newRow("LRC listen") << MakeWizard::LrcListen << "（已制作 3 行歌词）\n媒体文件：/歌/a.mp3";
    QTest::newRow("SRT listen") << MakeWizard::SrtListen << "（已制作 2 条字幕）\n媒体文件：/歌/a.mp3";
}

void TstMakeWizards::offerSaysWhatIsLeft() {
    QFETCH(MakeWizard, wizard);
    QFETCH(QString, detail);
    WindowFixture f;
    leaveWork(f, wizard, QStringLiteral("/歌/a.mp3"));
    f.dialogs.answerMessage(DialogService::No);
    f.dialogs.answerMessage(DialogService::No);
    QVERIFY(!openMakeWizard(f.services, wizard, {}, nullptr));
    QCOMPARE(f.dialogs.messages().first(), kResume + "\n" + detail);
    QCOMPARE(f.dialogs.prompts().first().buttons, DialogService::Buttons::YesNo);
}

// Yes opens the step the work stopped in, with everything the journals kept, and the work goes
// on into the same journals.
void TstMakeWizards::resumedWorkGoesOn() {
    QFETCH(MakeWizard, wizard);
    WindowFixture f;
    const QString song = f.write("歌.mp3", "x");
    leaveWork(f, wizard, song);
    const Left names = filesOf(wizard);
    f.dialogs.answerMessage(DialogService::Yes);
    std::unique_ptr<QWidget> w(openMakeWizard(f.services, wizard, {}, nullptr));
    QVERIFY(w);
    w->show();
    FakeMediaPlayer* player = f.media.last();
    QVERIFY(player);
    QCOMPARE(player->url(), song);
    switch (wizard) {
        case MakeWizard::LrcTyping: {
            auto* step2 = qobject_cast<FrmLrc_2*>(w.get());
            QVERIFY(step2);
            QCOMPARE(step2->session().table().lines(), kLrcLines);
            QCOMPARE(step2->session().stampedCount(), 2);
            QCOMPARE(text(*step2, "Label2"), QStringLiteral("第二句"));
            click(*step2, "CmdStart");
            player->setPosition(7.5);
            step2->frameTick();
            click(*step2, "CmdAdd");
            QCOMPARE(readBytes(f.folder.filePath(names.stamps)),
                     crlf(kLrcStamps + QStringList{"0", "7", "50", "第三句"}));
            break;
        }
        case MakeWizard::SrtTyping: {
            auto* step2 = qobject_cast<FrmSrt_2*>(w.get());
            QVERIFY(step2);
            QCOMPARE(step2->session().table().lines(), kLrcLines);
            QCOMPARE(step2->session().stampedCount(), 1);
            QCOMPARE(text(*step2, "Label2"), QStringLiteral("第二句"));
            click(*step2, "CmdStart");
            player->setPosition(5);
            step2->frameTick();
            click(*step2, "CmdAdd");
            player->setPosition(6.25);
            step2->frameTick();
            click(*step2, "CmdAdd2");
            QCOMPARE(readBytes(f.folder.filePath(names.stamps)),
                     crlf(kSrtTrace + QStringList{"0", "0", "5", "0", "0", "0", "6", "250", "第二句"}));
            break;
        }
        case MakeWizard::LrcListen: {
            auto* step2 = qobject_cast<FrmLrcMake_2*>(w.get());
            QVERIFY(step2);
            QCOMPARE(step2->session().finishedTexts(), (QStringList{"( Music )", "第一句", "第二句"}));
            QCOMPARE(step2->session().span().start, 15.5);
            QCOMPARE(player->currentPosition(), 15.5);  // the song waits where the work stopped
            player->setPosition(18);
            step2->frameTick();
            click(*step2, "CmdEnd");
            edit(*step2, "TxtLyric")->setText(QStringLiteral("第三句"));
            click(*step2, "CmdLyricOK");
            QCOMPARE(readBytes(f.folder.filePath(names.lines)),
                     crlf(kListened + QStringList{"[00:15.50]第三句"}));
            break;
        }
        case MakeWizard::SrtListen: {
            auto* step2 = qobject_cast<FrmSrtMake_2*>(w.get());
            QVERIFY(step2);
            QCOMPARE(step2->session().blockNumber(), 2);
            // On from where the last block ends.
            QCOMPARE(step2->session().span().start, 64.125);
            QCOMPARE(edit(*step2, "TxtStart")->text(), QStringLiteral("00:01:04.125"));
            player->setPosition(66);
            step2->frameTick();
            click(*step2, "CmdEnd");
            auto* lyric = child<QPlainTextEdit>(*step2, "TxtLyric");
            lyric->setPlainText(QStringLiteral("三"));
            click(*step2, "CmdLyricOK");
            QCOMPARE(readBytes(f.folder.filePath(names.lines)),
                     crlf(kBlocks + QStringList{"3", "00:01:04,125 --> 00:01:06,000", "三", ""}));
            break;
        }
    }
    QVERIFY(f.dialogs.allAnswered());
}

// Every line was stamped before the crash: 下一步 is open at once, even before the song is found.
void TstMakeWizards::resumedFinishedStampsGoOnToStep3_data() {
    QTest::addColumn<bool>("lineJournal");
    QTest::newRow("lines and stamps left") << true;
    // The stamps carry their texts: the lines come back from them, and reach the line journal.
    QTest::newRow("line journal gone") << false;
}

void TstMakeWizards::resumedFinishedStampsGoOnToStep3() {
    QFETCH(bool, lineJournal);
    WindowFixture f;
    if (lineJournal) f.write("makelrc.sav", crlf({"一", "二"}));
    f.write("makelrc2.tmp", crlf({"0", "1", "0", "一", "0", "2", "0", "二"}));
    f.dialogs.answerMessage(DialogService::Yes);
    QList<QWidget*> opened;
    std::unique_ptr<QWidget> w(openMakeWizard(
        f.services, MakeWizard::LrcTyping, [&opened](QWidget* step) { opened << step; }, nullptr));
    auto* step2 = qobject_cast<FrmLrc_2*>(w.get());
    QVERIFY(step2);
    QVERIFY(!child<QPushButton>(*step2, "CmdOpenMedia")->isHidden());  // no song yet
    QVERIFY(child<QPushButton>(*step2, "CmdNext")->isEnabled());
    QCOMPARE(step2->session().table().lines(), (QStringList{"一", "二"}));
    QCOMPARE(readBytes(f.folder.filePath("makelrc.sav")), crlf({"一", "二"}));
    click(*step2, "CmdNext");
    QCOMPARE(opened.size(), 1);
    std::unique_ptr<FrmLrc_3> step3(qobject_cast<FrmLrc_3*>(opened.first()));
    QVERIFY(step3);
    QCOMPARE(step3->lines(), (QList<StampedLine>{{{0, 1, 0}, "一"}, {{0, 2, 0}, "二"}}));
}

// SRT typing with its line journal gone: the trace's records carry their texts; the marked lines
// come back, finished, and reach the line journal again.
void TstMakeWizards::srtLinesComeBackFromTheTrace() {
    WindowFixture f;
    f.write("makesrt2.tmp",
            crlf(kSrtTrace + QStringList{"0", "0", "5", "0", "0", "0", "6", "250", "第二句"}));
    f.dialogs.answerMessage(DialogService::Yes);
    std::unique_ptr<QWidget> w(openMakeWizard(f.services, MakeWizard::SrtTyping, {}, nullptr));
    auto* step2 = qobject_cast<FrmSrt_2*>(w.get());
    QVERIFY(step2);
    QCOMPARE(step2->session().table().lines(), (QStringList{"第一句", "第二句"}));
    QCOMPARE(step2->session().stampedCount(), 1);  // the last line marked: only the save is left
    QVERIFY(child<QPushButton>(*step2, "CmdFinish")->isEnabled());
    QCOMPARE(readBytes(f.folder.filePath("makesrt.sav")), crlf({"第一句", "第二句"}));
}

void TstMakeWizards::declining_data() {
    QTest::addColumn<MakeWizard>("wizard");
    QTest::addColumn<bool>("replace");  // the answer to the second question
    for (bool replace : {false, true}) {
        const char* how = replace ? "replaced" : "kept";
        QTest::addRow("LRC typing %s", how) << MakeWizard::LrcTyping << replace;
        QTest::addRow("SRT typing %s", how) << MakeWizard::SrtTyping << replace;
        QTest::addRow("LRC listen %s", how) << MakeWizard::LrcListen << replace;
        QTest::addRow("SRT listen %s", how) << MakeWizard::SrtListen << replace;
    }
}

// No to the offer asks once more: only a second Yes lets new work replace the old; otherwise
// nothing opens and every journal stays as it was.
void TstMakeWizards::declining() {
    QFETCH(MakeWizard, wizard);
    QFETCH(bool, replace);
    WindowFixture f;
    const QMap<QString, QByteArray> work = leaveWork(f, wizard, f.path("a.mp3"));
    f.dialogs.answerMessage(DialogService::No);
    f.dialogs.answerMessage(replace ? DialogService::Yes : DialogService::No);
    std::unique_ptr<QWidget> w(openMakeWizard(f.services, wizard, {}, nullptr));
    QCOMPARE(f.dialogs.messages().size(), 2);
    QCOMPARE(f.dialogs.messages().last(), kReplaceJournalQuestion);
    QCOMPARE(f.dialogs.prompts().last().buttons, DialogService::Buttons::YesNo);
    if (!replace) {
        QVERIFY(!w);
        QCOMPARE(onDisk(f, work), work);
        return;
    }
    QVERIFY(w);
    QVERIFY(onDisk(f, work).isEmpty());
    if (auto* step1 = qobject_cast<FrmLrc_1*>(w.get()))
        QCOMPARE(child<QListWidget>(*step1, "ListLrc")->count(), 0);
    else
        QVERIFY(qobject_cast<FrmLrcMake_1*>(w.get()));
}

// A journal that is not clean UTF-8 is reported, never offered as garbled text; it goes only when
// the user says so.
void TstMakeWizards::damagedJournalIsNotCarriedOn() {
    for (bool replace : {false, true}) {
        WindowFixture f;
        QStringEncoder gb("GB18030");
        const QByteArray damaged = gb.encode(QStringLiteral("我爱你中国\r\n"));
        f.write("makelrc.sav", damaged);
        f.dialogs.answerMessage();
        f.dialogs.answerMessage(replace ? DialogService::Yes : DialogService::No);
        std::unique_ptr<QWidget> w(openMakeWizard(f.services, MakeWizard::LrcTyping, {}, nullptr));
        QVERIFY(f.dialogs.messages().first().contains(QStringLiteral("makelrc.sav")));
        QVERIFY(f.dialogs.messages().first().contains(QStringLiteral("已损坏")));
        QCOMPARE(f.dialogs.messages().last(), kReplaceJournalQuestion);
        QCOMPARE(bool(w), replace);
        QCOMPARE(QFile::exists(f.folder.filePath("makelrc.sav")), !replace);
        if (!replace) QCOMPARE(readBytes(f.folder.filePath("makelrc.sav")), damaged);
    }
}

// 读取制作进度 over work an earlier run left in the journal: the journal is offered first and never
// overwritten by the progress file without the two questions.
void TstMakeWizards::progressFileWaitsForLeftWork() {
    WindowFixture f;
    const QString song = f.write("片.mkv", "x");
    const QMap<QString, QByteArray> work = leaveWork(f, MakeWizard::SrtListen, song);
    const QString progress = f.write("p.hb",
                                     " 2\r\n/别的.mkv\r\n0\r\n1\r\n3\r\n\r\n# Subtitle "
                                     "Info\r\n1\r\n00:00:01,000 --> 00:00:02,000\r\n旧\r\n\r\n");
    // Kept: nothing opens, nothing changes.
    f.dialogs.answerMessage(DialogService::No);
    f.dialogs.answerMessage(DialogService::No);
    QVERIFY(!FrmSrtMake_2::resume(f.services, progress, nullptr));
    QCOMPARE(onDisk(f, work), work);
    // Resumed: the journal's work, not the progress file's.
    f.dialogs.answerMessage(DialogService::Yes);
    QString message;
    std::unique_ptr<FrmSrtMake_2> w(FrmSrtMake_2::resume(f.services, progress, &message));
    QVERIFY(w);
    QCOMPARE(message, QStringLiteral("已继续上次未完成的工作，进度文件未读入。"));
    QCOMPARE(w->session().blockNumber(), 2);
    QCOMPARE(f.media.last()->url(), song);
    QVERIFY(f.dialogs.allAnswered());
}

QTEST_MAIN(TstMakeWizards)
#include "tst_makewizards.moc"
