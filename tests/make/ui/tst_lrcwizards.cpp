/*
 * Plays both LRC wizards from the first step to the saved file, once with lyrics typed first and
 * stamped later, once with lyrics made while listening. A step that is finished opens the next one
 * through Opener, where the test picks it up. The saved file is compared byte by byte and then
 * read back by the converter, so writer and reader are held to the same format.
 */
#include <QTest>
#include <memory>

#include "convert/formats/lrc.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrc_3.h"
#include "make/ui/frmlrcmake_1.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmlrcmake_3.h"
#include "make/ui/makewizards.h"
#include "makeuifixture.h"

using namespace MakeUi;

namespace {

// Stands in for the main window: every step the wizard opens is shown and kept for the test.
struct Opener {
    // QPointers, because a step may delete itself on closing; its entry then turns null and does
    // not dangle.
    QList<QPointer<QWidget>> steps;
    StepOpener fn() {
        return [this](QWidget* step) {
            steps << step;
            step->show();
        };
    }
    // Gives null if no step was opened, if the last one is gone or if it is of another type, so
    // the tests check the result before using it.
    template <typename T>
    T* last() {
        return steps.isEmpty() ? nullptr : qobject_cast<T*>(steps.last().data());
    }
    // Deletes the steps that are still alive. In the tests the Opener is declared after the
    // fixture, so this happens before the services are destroyed.
    ~Opener() {
        for (const QPointer<QWidget>& s : std::as_const(steps))
            delete s.data();
    }
};

// The written lyric read back by the converter's own LRC reader.
bool readBack(SubtitleDocument& doc, const QString& path) {
    // readLRC() returns nothing that is used here; a failure shows in the report of the document.
    SourceFile source(path);
    readLRC(doc, source);
    return !doc.report.readFailed;
}

}  // namespace

class TstLrcWizards : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void typeStampSave();
    void listenAndMake();
};

void TstLrcWizards::typeStampSave() {
    WindowFixture f;
    Opener opener;
    // As the main window opens it: no earlier work, so Step 1 comes up empty without a question.
    auto* first =
        qobject_cast<FrmLrc_1*>(openMakeWizard(f.services, MakeWizard::LrcTyping, opener.fn(), nullptr));
    QVERIFY(first);
    Window<FrmLrc_1> step1(first);
    // Five entries with two blanks in a row, of which one is kept. The square brackets come out as
    // round ones in the file, where square ones enclose tags and times.
    for (const QString& line : {QStringLiteral("第一句"), QString(), QString(), QStringLiteral("第二句 [la]"),
                                QStringLiteral("最后一句")}) {
        edit(*step1, "TxtLrc")->setText(line);
        QTest::keyClick(edit(*step1, "TxtLrc"), Qt::Key_Return);
    }
    click(*step1, "CmdNext");
    QVERIFY(step1.closed());

    FrmLrc_2* step2 = opener.last<FrmLrc_2>();
    QVERIFY(step2 && step2->isVisible());
    const QString song = f.write("我的 歌,1.mp3", "x");
    f.dialogs.answerOpenFile(song);
    click(*step2, "CmdOpenMedia");
    click(*step2, "CmdStart");
    FakeMediaPlayer* player = f.media.last();
    for (double at : {1.239, 5.5, 9.01, 62.999}) {  // four lines: the two blank ones became one
        player->setPosition(at);
        // The tick is run by hand so that the window has taken up the new position before CmdAdd
        // stamps it.
        step2->frameTick();
        click(*step2, "CmdAdd");
    }
    // All four lines have their stamps, so this further press has none left to stamp.
    f.dialogs.answerMessage();
    click(*step2, "CmdAdd");
    click(*step2, "CmdNext");

    FrmLrc_3* step3 = opener.last<FrmLrc_3>();
    QVERIFY(step3 && step3->isVisible());
    edit(*step3, "Txt1")->setText(QStringLiteral("歌名"));
    // The unit is dropped on saving: the file gets [offset:-150].
    edit(*step3, "Txt5")->setText(QStringLiteral("-150ms"));
    const QString out = f.path("输出 歌词,1.lrc");
    // No place was chosen beforehand, so CmdFinish asks for one itself and then reports the
    // result. Both answers must be queued before the click.
    f.dialogs.answerSaveFile(out);
    f.dialogs.answerMessage();
    click(*step3, "CmdFinish");
    QVERIFY(!step3->isVisible());
    QVERIFY(f.dialogs.allAnswered());

    // Stamps are rounded to the centisecond: 1.239 s is [00:01.24], 62.999 s is [01:03.00].
    const QStringList expected{"[ti:歌名]",  "[offset:-150]",         "[00:01.24]第一句",
                               "[00:05.50]", "[00:09.01]第二句 (la)", "[01:03.00]最后一句"};
    QCOMPARE(readBytes(out), crlf(expected));
    SubtitleDocument doc;
    QVERIFY(readBack(doc, out));
    QCOMPARE(doc.title, QStringLiteral("歌名"));
    // The blank line at 5.50 counts as a line, the tags do not. line() counts from 1, so line(3)
    // is the one stamped at 9.01.
    QCOMPARE(doc.lineCount(), 4);
    QCOMPARE(doc.line(3).text, QStringLiteral("第二句 (la)"));
    // The wizard leaves none of its own files behind.
    for (const char* name : {"makelrc.sav", "makelrc.tmp", "makelrc2.tmp", "makelrc.media"})
        QVERIFY2(!QFile::exists(f.folder.filePath(name)), name);
}

void TstLrcWizards::listenAndMake() {
    WindowFixture f;
    Opener opener;
    auto* first =
        qobject_cast<FrmLrcMake_1*>(openMakeWizard(f.services, MakeWizard::LrcListen, opener.fn(), nullptr));
    QVERIFY(first);
    Window<FrmLrcMake_1> step1(first);
    const QString song = f.write("我的 歌,1.mp3", "x");
    f.dialogs.answerOpenFile(song);
    click(*step1, "CmdBrowse");
    click(*step1, "CmdNext");
    QVERIFY(step1.closed());

    FrmLrcMake_2* step2 = opener.last<FrmLrcMake_2>();
    QVERIFY(step2 && step2->isVisible());
    FakeMediaPlayer* player = f.media.last();
    QCOMPARE(player->url(), song);
    // Position, tick, click, in this order: the button takes the time that the window learned at
    // the tick.
    auto pressAt = [&](double at, const char* button) {
        player->setPosition(at);
        step2->frameTick();
        click(*step2, button);
    };
    auto enter = [&](const QString& text) {
        edit(*step2, "TxtLyric")->setText(text);
        QTest::keyClick(edit(*step2, "TxtLyric"), Qt::Key_Return);
    };
    pressAt(12.345, "CmdStart");  // more than 10 s in: a ( Music ) line first
    pressAt(15.5, "CmdEnd");
    enter(QStringLiteral("第一句"));
    // CmdStart is not pressed again: the second line starts at 15.5, where the first one ended.
    // Its own end at 18.06 does not appear in the file, which holds only start times.
    pressAt(18.06, "CmdEnd");  // follows directly
    enter(QStringLiteral("第二句"));
    f.dialogs.answerMessage(DialogService::Yes);
    click(*step2, "CmdNext");

    FrmLrcMake_3* step3 = opener.last<FrmLrcMake_3>();
    QVERIFY(step3 && step3->isVisible());
    edit(*step3, "Txt2")->setText(QStringLiteral("歌手"));
    const QString out = f.path("听 写,1.lrc");
    // Here the place is chosen with CmdBrowse first, so CmdFinish has only its message left to
    // show.
    f.dialogs.answerSaveFile(out);
    click(*step3, "CmdBrowse");
    f.dialogs.answerMessage();
    click(*step3, "CmdFinish");
    QVERIFY(!step3->isVisible());
    QVERIFY(f.dialogs.allAnswered());

    // 12.345 s is rounded to 12.35. The music line and the first lyric share that stamp, which is
    // why three lines are read back from two entries.
    const QStringList expected{"[ar:歌手]", "[00:12.35]( Music )", "[00:12.35]第一句", "[00:15.50]第二句"};
    QCOMPARE(readBytes(out), crlf(expected));
    SubtitleDocument doc;
    QVERIFY(readBack(doc, out));
    QCOMPARE(doc.artist, QStringLiteral("歌手"));
    QCOMPARE(doc.lineCount(), 3);
    QVERIFY(!QFile::exists(f.folder.filePath("makelrc.tmp")));
    QVERIFY(!QFile::exists(f.folder.filePath("lrcmake.media")));
    QVERIFY(f.dialogs.allAnswered());
}

QTEST_MAIN(TstLrcWizards)
#include "tst_lrcwizards.moc"
