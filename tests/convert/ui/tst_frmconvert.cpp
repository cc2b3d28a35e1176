/*
 * Drives the lyric and subtitle conversion window through its own widgets, with clicks, keys,
 * drops and typed text, and checks the proposed output path, the tips, the messages, the converted
 * bytes and the stored settings. Each test runs on a fresh fixture that supplies services,
 * preferences, a settings store, a scratch folder and scripted dialogs. An answer has to be queued
 * before the action that opens its box, and the recorded prompts are read afterwards. Cleanup
 * destroys the windows before the fixture and fails the test if a queued answer was left over.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "app/frmmain.h"
#include "convert/formattable.h"
#include "convert/subtitledocument.h"
#include "convert/ui/converttips.h"
#include "convert/ui/frmconvert.h"
#include "convert/ui/frmsmisettings.h"
#include "convertwindowfixture.h"
#include "uikit/services/dialogservice.h"
#include "uikit/twips.h"

namespace {

// The target labels share one object name and are told apart by their controlIndex property. A
// label without that property would read as 0 and could be taken for target 0. A missing index
// aborts the whole run, so callers need no null check.
QLabel* typeLabel(QWidget& w, int index) {
    for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("LblType")))
        if (l->property("controlIndex").toInt() == index) return l;
    qFatal("no LblType(%d)", index);
}

// Presses near the top left corner instead of the centre, which is where QTest would click by
// default.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

// Hands the move event straight to the widget and returns once it is handled. The real pointer
// stays where it is, so the result does not depend on the window system delivering a move.
void hover(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

QString text(QWidget& w, const char* name) {
    return child<QLineEdit>(w, name)->text();
}

// Picks the entry of a drop-down list by its caption, as the user sees it.
void choose(QWidget& w, const char* name, const QString& caption) {
    auto* box = child<QComboBox>(w, name);
    const int index = box->findText(caption);
    // findText gives -1 for an unknown caption, and setting that index would quietly clear the
    // box. Aborting keeps a misspelt caption from passing as a choice.
    if (index < 0) qFatal("no entry %s in %s", qPrintable(caption), name);
    // This emits currentIndexChanged, and only when the index really changes; it does not emit
    // activated. The tests for CboOtherType and CboWordChoice therefore emit activated themselves.
    box->setCurrentIndex(index);
}

// 童話 in Big5; read as GBK the same bytes are 担杠.
const QByteArray kBig5Line = "[00:01.00]\xB5\xA3\xB8\xDC\r\n";
// 你好 in GBK; read as Big5 the same bytes are 斕疑.
const QByteArray kGbkLine = "[00:01.00]\xC4\xE3\xBA\xC3\r\n";

}  // namespace

// QTest runs the private slots as tests in the order they are declared, and gives init, cleanup
// and names ending in _data a special role. Helpers such as open and convertAs must stay outside
// that section, or they could be run as tests.
class TestFrmConvert : public QObject {
    Q_OBJECT
  private:
    // Must outlive the window in w, which is built from its services.
    std::unique_ptr<ConvertWindowFixture> f;
    // Turns null by itself when the window is destroyed. Tests that close the window wait for
    // that, and the delete in cleanup then does nothing.
    QPointer<FrmConvert> w;

    // Tests of stored values write them before calling this, so that the new window can load them.
    // A test may call it again only after w has become null, since a second call would otherwise
    // lose the first window and leave cleanup unable to delete it.
    void open() {
        w = new FrmConvert(f->services);
        w->show();
    }
    // Sets the text from code, so the box emits textChanged but not textEdited. Tests about typing
    // use key clicks instead.
    void setIn(const QString& path) { child<QLineEdit>(*w, "TxtIn")->setText(path); }
    // Chooses the target and starts, answering the boxes the run shows (an overwrite question
    // answered "yes" first when asked); returns every message shown so far.
    QStringList convertAs(int target, bool overwrite = false) {
        // TxtIn must be filled before this. Without a source the click itself opens a warning, and
        // no answer has been queued for it yet.
        click(typeLabel(*w, target));
        // Answers are used in the order they are queued, so the reply to the overwrite question
        // has to come before the one for the closing message.
        if (overwrite) f->dialogs.answerMessage(DialogService::Yes);
        f->dialogs.answerMessage();
        // click() runs the connected slots before it returns, so the messages of the run can be
        // read on the next line.
        child<QPushButton>(*w, "CmdStart")->click();
        return f->dialogs.messages();
    }

  private Q_SLOTS:
    // Runs before each test, and before each data row of a test that has rows, so preferences and
    // stored settings do not leak from one row to the next.
    void init() { f = std::make_unique<ConvertWindowFixture>(); }
    void cleanup() {
        // The settings window is reached through current() and not through w, so it is deleted on
        // its own. When none is open this deletes a null pointer, which does nothing.
        delete FrmSmiSettings::current();
        delete w;
        // Catches the test that expected a box which was not shown. On failure the macro returns
        // here and skips the reset; the next init then replaces f.
        QVERIFY2(f->dialogs.allAnswered(), "a queued answer was not used");
        f.reset();
    }

    void controls() {
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("歌词字幕格式转换 - Tonvelle"));
        QCOMPARE(w->size(), QSize(662, 397));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which the
        // fixed positions checked here rely on.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(child<QPushButton>(*w, "CmdStart")->text(), QStringLiteral("开始转换"));
        QCOMPARE(child<QPushButton>(*w, "CmdExit")->text(), QStringLiteral("返回"));
        QCOMPARE(child<QPushButton>(*w, "CmdFile1")->geometry(), QRect(576, 26, 73, 25));
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), ConvertTips::atLoad());
        QCOMPARE(text(*w, "TxtLastline"), QStringLiteral("5"));
        QCOMPARE(text(*w, "TxtFrame"), QStringLiteral("25"));
        QCOMPARE(child<QLineEdit>(*w, "TxtFrame")->toolTip(),
                 QStringLiteral("请输入1~30之间的数，允许小数（如 23.976、29.97）"));
        QCOMPARE(child<QPushButton>(*w, "ChkHeader")->text(), QStringLiteral("保留曲名等文件头信息"));
        QCOMPARE(typeLabel(*w, 11)->text(), QStringLiteral("以帧数表示的SRT字幕文件"));
        QCOMPARE(typeLabel(*w, 11)->geometry().topLeft(), QPoint(48, 260));
        QCOMPARE(typeLabel(*w, 5)->geometry().topLeft(), QPoint(320, 170));
        QCOMPARE(typeLabel(*w, 9)->text(), QStringLiteral("单行SMI文件"));
        // -1 is the type before a choice; 0 cannot serve for that because it is a real target.
        QCOMPARE(w->targetType(), -1);
        QVERIFY(!w->targetChosen());
    }

    // The first twelve targets are numbered 0 to 11, and the rows show what some of them write: 0
    // txt, 1 lrc, 2 srt, 3 ssa, 4 ksc, 7 krc, 10 smi and 11 srt. The folders in the paths need not
    // exist, because a proposal is worked out from the text alone.
    void proposesOutput_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");  // TxtOut before the choice
        QTest::addColumn<QString>("ownFolder");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lrc to srt") << "/d/a/song.lrc"
                                    << ""
                                    << "" << 2 << "/d/a/song.srt";
        // Source and target share an extension here, so the plain proposal would be the source
        // itself. "-new" goes before the extension: song.lrc becomes song-new.lrc.
        QTest::newRow("lrc to lrc gets -new") << "/d/a/song.lrc"
                                              << ""
                                              << "" << 1 << "/d/a/song-new.lrc";
        QTest::newRow("two-row smi") << "/d/a/song.lrc"
                                     << ""
                                     << "" << 10 << "/d/a/song.smi";
        QTest::newRow("frame srt from srt") << "/d/a/clip.srt"
                                            << ""
                                            << "" << 11 << "/d/a/clip-new.srt";
        // The clash with the source is found regardless of case. SONG.LRC still gets "-new", the
        // base name keeps its capitals, and the extension is written in lower case.
        QTest::newRow("upper-case source") << "/d/a/SONG.LRC"
                                           << ""
                                           << "" << 1 << "/d/a/SONG-new.lrc";
        // The own folder replaces the folder of the source, while the base name still comes from
        // the source.
        QTest::newRow("own folder") << "/d/a/song.lrc"
                                    << ""
                                    << "/e/out/" << 0 << "/e/out/song.txt";
        // A path already typed wins over the source: its folder and base name stay, and only the
        // extension of the target is added.
        QTest::newRow("typed without extension") << "/d/a/song.lrc"
                                                 << "/d/x/name"
                                                 << "" << 4 << "/d/x/name.ksc";
        QTest::newRow("typed with extension") << "/d/a/song.lrc"
                                              << "/d/x/name.txt"
                                              << "" << 7 << "/d/x/name.krc";
        // Target 3 accepts both .ssa and .ass, so a typed .ass is left alone where another
        // extension would be replaced.
        QTest::newRow("ssa target keeps a typed .ass") << "/d/a/song.lrc"
                                                       << "/d/x/name.ass"
                                                       << "" << 3 << "/d/x/name.ass";
        // With nothing typed, target 3 proposes .ssa. That already differs from film.ass, so no
        // "-new" is needed.
        QTest::newRow("ssa target beside an ass source") << "/d/a/film.ass"
                                                         << ""
                                                         << "" << 3 << "/d/a/film.ssa";
        QTest::newRow("sami source to srt") << "/d/a/film.sami"
                                            << ""
                                            << "" << 2 << "/d/a/film.srt";
        // The two-character text "ab" is not taken as a path to complete: it gets no extension and
        // is left as typed.
        QTest::newRow("short text kept") << "/d/a/song.lrc"
                                         << "ab"
                                         << "" << 2 << "ab";
    }
    void proposesOutput() {
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(QString, ownFolder);
        QFETCH(int, target);
        // The switch and the folder are separate preferences; a row with an empty folder turns the
        // switch off.
        f->prefs.ownFolderOn = !ownFolder.isEmpty();
        f->prefs.ownFolder = ownFolder;
        open();
        setIn(source);
        // The typed text goes in after the source and before the click, because the click is what
        // works out the proposal.
        child<QLineEdit>(*w, "TxtOut")->setText(typed);
        click(typeLabel(*w, target));
        // QTEST compares with the column of that name in the current row, so "expected" is not
        // fetched above.
        QTEST(text(*w, "TxtOut"), "expected");
        QCOMPARE(w->targetType(), target);
        QVERIFY(w->targetChosen());
        // The path reaches the clipboard as soon as the target is chosen, before anything is
        // converted.
        QTEST(QGuiApplication::clipboard()->text(), "expected");
        QCOMPARE(child<QLabel>(*w, "LblTip")->text(), ConvertTips::forTarget(target));
    }

    void targetLabelsWhiteTahomaFromTheStart() {
        open();
        // typeLabel aborts on a missing index, so this loop also proves that the labels 0 to 11
        // all exist.
        for (int i = 0; i < 12; ++i) {
            QLabel* l = typeLabel(*w, i);
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(l->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(l->font().pointSizeF(), 12.0);
        }
    }

    void targetLabelsChosenWithKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }
    void targetLabelsChosenWithKeyboard() {
        QFETCH(int, key);
        open();
        // Keyboard focus is only given to widgets of the active window, so the test has to wait
        // for activation before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        setIn(f->path("a.lrc"));
        // Tab walks the labels in their order.
        typeLabel(*w, 0)->setFocus();
        QTRY_VERIFY(typeLabel(*w, 0)->hasFocus());
        for (int i = 1; i <= 4; ++i) {
            // The key goes to whichever widget has the focus now, as Tab moves it each time.
            // Starting from label 0, four presses end on label 4.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(typeLabel(*w, i)->hasFocus());
        }
        QTest::keyClick(typeLabel(*w, 4), Qt::Key(key));
        QCOMPARE(w->targetType(), 4);
        // Choosing by key proposes an output just as a click does: a.lrc with target 4 gives
        // a.ksc.
        QCOMPARE(text(*w, "TxtOut"), f->path("a.ksc"));
        // The focus mark is drawn: a focused label does not look like an unfocused one.
        const QImage focused = typeLabel(*w, 4)->grab().toImage();
        // Nothing but the focus is moved between the two pictures, so a difference between them
        // has to come from it.
        typeLabel(*w, 5)->setFocus();
        QVERIFY(typeLabel(*w, 4)->grab().toImage() != focused);
    }

    void dialogsStartWhereTheUserIs() {
        // Real folders are needed here, since the dialog falls back to another place when the
        // folder in the box does not exist. The files named inside them are not created; only
        // their folders matter.
        QTemporaryDir songs, remembered;
        open();
        // The box's folder first.
        setIn(songs.filePath(QStringLiteral("a.lrc")));
        f->dialogs.answerOpenFile(remembered.filePath(QStringLiteral("b.lrc")));
        click(child<QPushButton>(*w, "CmdFile1"));
        // For an open dialog the recorded fileName is the folder it starts in, not a file.
        QCOMPARE(f->dialogs.prompts().last().fileName, songs.path());
        // The folder chosen is remembered for an empty box.
        setIn(QString());
        // An empty answer stands for a cancelled dialog.
        f->dialogs.answerOpenFile(QString());
        click(child<QPushButton>(*w, "CmdFile1"));
        QCOMPARE(f->dialogs.prompts().last().fileName, remembered.path());
        // The folder of b.lrc is still stored after the cancelled dialog, so a cancel does not
        // overwrite what is remembered.
        QCOMPARE(f->settings.readIni(QStringLiteral("Folders"), QStringLiteral("Lyrics")), remembered.path());
        // A relative path says nothing about where the user is.
        setIn(QStringLiteral("a.lrc"));
        f->dialogs.answerOpenFile(QString());
        click(child<QPushButton>(*w, "CmdFile1"));
        QCOMPARE(f->dialogs.prompts().last().fileName, remembered.path());
    }

    void highlightsChosenLabel() {
        open();
        setIn(f->path("a.lrc"));
        click(typeLabel(*w, 3));
        // The second click is what tests the reset: label 3 was highlighted a moment ago and must
        // be white and not bold again.
        click(typeLabel(*w, 6));
        for (int i = 0; i < 12; ++i) {
            QLabel* l = typeLabel(*w, i);
            QCOMPARE(l->palette().color(QPalette::WindowText),
                     i == 6 ? QColor(255, 128, 0) : QColor(Qt::white));
            QCOMPARE(l->font().bold(), i == 6);
        }
    }

    void clipboardOff() {
        // The clipboard is shared by the whole process and outlives a test, so a known text is put
        // there first to show that choosing a target leaves it alone.
        f->prefs.clipboard = false;
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        open();
        setIn(f->path("a.lrc"));
        click(typeLabel(*w, 2));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void targetWithoutSource() {
        open();
        // The click below opens a warning, and its answer has to be waiting by then.
        f->dialogs.answerMessage();
        click(typeLabel(*w, 2));
        QCOMPARE(f->dialogs.messages(), QStringList{QStringLiteral("请先选择源文件！")});
        QCOMPARE(f->dialogs.prompts().last().title, QStringLiteral("错误！"));
        QCOMPARE(f->dialogs.prompts().last().icon, DialogService::Icon::Warning);
        // The refused click leaves no trace: the target stays unchosen and no output is proposed.
        QVERIFY(!w->targetChosen());
        QCOMPARE(text(*w, "TxtOut"), QString());
    }

    void tipsBeforeAndAfterChoice() {
        open();
        QLabel* tip = child<QLabel>(*w, "LblTip");
        // Until a target is chosen, pointing at a label previews its tip.
        hover(typeLabel(*w, 4));
        QCOMPARE(tip->text(), ConvertTips::forTarget(4));
        click(child<QLineEdit>(*w, "TxtLastline"));
        hover(child<QPushButton>(*w, "ChkHeader"));
        QCOMPARE(tip->text(), ConvertTips::forTarget(4));  // option tips wait for a choice

        setIn(f->path("a.lrc"));
        click(typeLabel(*w, 2));
        // After the choice, pointing at another label no longer changes the tip; it stays on the
        // chosen target 2.
        hover(typeLabel(*w, 8));
        QCOMPARE(tip->text(), ConvertTips::forTarget(2));
        // The option tips work now. The text boxes show theirs on a click, the two buttons as soon
        // as the pointer moves over them.
        click(child<QLineEdit>(*w, "TxtLastline"));
        QCOMPARE(tip->text(), ConvertTips::lastLine());
        click(child<QLineEdit>(*w, "TxtFrame"));
        QCOMPARE(tip->text(), ConvertTips::frame());
        hover(child<QPushButton>(*w, "ChkOffset"));
        QCOMPARE(tip->text(), ConvertTips::offset());
        hover(child<QPushButton>(*w, "ChkHeader"));
        QCOMPARE(tip->text(), ConvertTips::header());
    }

    void browseReproposesDropDoesNot() {
        open();
        f->dialogs.answerOpenFile(QStringLiteral("/d/a/first.lrc"));
        click(child<QPushButton>(*w, "CmdFile1"));
        QCOMPARE(f->dialogs.prompts().last().title, QStringLiteral("打开"));
        // Each filter entry is a caption and its patterns, parted by a bar. Only the start is
        // compared, so the entries that follow are not fixed by this test.
        QVERIFY(f->dialogs.prompts().last().filter.startsWith(
            QStringLiteral("所有支持格式 (*.lrc, *.srt, *.ssa, *.ass, *.smi, *.sami, *.ksc, *.snc, *.utf, "
                           "*.krc, *.qly, *.qrc, *.yrc, *.lys, *.ttml, *.vtt)|*.lrc;")));
        click(typeLabel(*w, 2));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/a/first.srt"));

        // A target is already chosen, so browsing to another source also renews the output:
        // second.ssa gives /d/b/second.srt in the new folder.
        f->dialogs.answerOpenFile(QStringLiteral("/d/b/second.ssa"));
        click(child<QPushButton>(*w, "CmdFile1"));
        QCOMPARE(text(*w, "TxtIn"), QStringLiteral("/d/b/second.ssa"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/b/second.srt"));

        // After a cancel the box keeps its old source.
        f->dialogs.answerOpenFile(QString());  // cancel
        click(child<QPushButton>(*w, "CmdFile1"));
        QCOMPARE(text(*w, "TxtIn"), QStringLiteral("/d/b/second.ssa"));

        auto* in = child<QLineEdit>(*w, "TxtIn");
        // Of two dropped files only the first is taken.
        QVERIFY(dropFiles(in, {f->path("dropped.krc"), f->path("other.lrc")}));
        QCOMPARE(in->text(), f->path("dropped.krc"));
        // The cursor stands at the end, so the file name shows even when the path is longer than
        // the box.
        QCOMPARE(in->cursorPosition(), in->text().size());
        // Unlike browsing, the drop leaves the output as it was: still second.srt in /d/b, not a
        // name beside dropped.krc.
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/b/second.srt"));
        QCOMPARE(w->targetType(), 2);
    }

    // A source path typed over the old one gets a new output beside it; an output the user
    // wrote is theirs and stays.
    void typedSourceProposesANewOutput() {
        open();
        auto* in = child<QLineEdit>(*w, "TxtIn");
        in->setText(QStringLiteral("/d/a/song.lrc"));
        click(typeLabel(*w, 2));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/a/song.srt"));
        // With everything selected, the first key replaces the old path and the others are added
        // to it. The output must have followed the edits by the time the last key is in.
        in->selectAll();
        QTest::keyClicks(in, QStringLiteral("/d/new songs/b.lrc"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/new songs/b.srt"));
        child<QLineEdit>(*w, "TxtOut")->setText(QStringLiteral("/mine/own.srt"));
        // The source now ends in b.lrcx. This edit comes after the output was rewritten, so it
        // must not bring a new proposal.
        QTest::keyClicks(in, QStringLiteral("x"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/mine/own.srt"));
        QCOMPARE(w->targetType(), 2);
    }

    void saveDialog() {
        open();
        setIn(QStringLiteral("/d/a/song.lrc"));
        // No target yet: the chosen name picks it.
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/out.SMI"));
        click(child<QPushButton>(*w, "CmdFile2"));
        const ScriptedDialogs::Prompt first = f->dialogs.prompts().last();
        QCOMPARE(first.title, QStringLiteral("另存为"));
        QVERIFY(
            first.filter.startsWith(QStringLiteral("TXT文本文件 (*.txt)|*.txt|LRC歌词文件 (*.lrc)|*.lrc|")));
        // The word-timed targets after the twelve: those with an extension of their own.
        QVERIFY(first.filter.endsWith(
            QStringLiteral("|文曲星歌词文件 (*.qly)|*.qly|QQ音乐QRC歌词文件 (*.qrc)|*.qrc|"
                           "网易云音乐YRC歌词文件 (*.yrc)|*.yrc|Lyricify Syllable歌词文件 "
                           "(*.lys)|*.lys|TTML歌词文件 (*.ttml)|*.ttml|WebVTT字幕文件 "
                           "(*.vtt)|*.vtt")));
        // Neither the box's folder nor a remembered one exists: the home folder.
        QCOMPARE(first.fileName, QDir::homePath());
        // Targets 9 and 10 both write .smi, so the name alone cannot tell them apart; the
        // single-row target 9 is taken.
        QCOMPARE(w->targetType(), 9);
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/out.smi"));

        // With a target: the extension follows the target; the dialog opens on the last name cut by four.
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/next.txt"));
        click(child<QPushButton>(*w, "CmdFile2"));
        // /d/x/out.smi without its last four characters ends in "out". The folder /d/x does not
        // exist, so that name is offered under the home folder.
        QCOMPARE(f->dialogs.prompts().last().fileName, QDir::homePath() + QStringLiteral("/out"));
        // The .txt of the answer is replaced, because a target chosen earlier outranks the
        // extension in the dialog.
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/next.smi"));

        // The SSA text keeps the name the user gave it: ".ass", or ".ssa" otherwise.
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/styled.ass"));
        click(child<QPushButton>(*w, "CmdFile2"));
        // The target is still 9 here, so .ass is an extension like any other and gives way to
        // .smi.
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/styled.smi"));
        click(typeLabel(*w, 3));
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/styled.ass"));
        click(child<QPushButton>(*w, "CmdFile2"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/styled.ass"));
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/plain"));
        click(child<QPushButton>(*w, "CmdFile2"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/plain.ssa"));

        // Target 11 adds .srt, the same extension as target 2, so the output name does not show
        // which of the two was meant.
        click(typeLabel(*w, 11));
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/frames"));
        click(child<QPushButton>(*w, "CmdFile2"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/frames.srt"));
    }

    // Both .ssa and .ass lead to target 3. The extension the user named is kept, in lower case:
    // film.ASS becomes film.ass.
    void saveDialogNamingAssChoosesSsa() {
        open();
        setIn(QStringLiteral("/d/a/song.lrc"));
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/film.ASS"));
        click(child<QPushButton>(*w, "CmdFile2"));
        QCOMPARE(w->targetType(), 3);
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/film.ass"));
    }

    // An extension that belongs to no target chooses nothing, and the name is taken over
    // unchanged.
    void saveDialogWithoutKnownExtension() {
        open();
        f->dialogs.answerSaveFile(QStringLiteral("/d/x/out.doc"));
        click(child<QPushButton>(*w, "CmdFile2"));
        QCOMPARE(text(*w, "TxtOut"), QStringLiteral("/d/x/out.doc"));
        QVERIFY(!w->targetChosen());
    }

    void keyFilter() {
        open();
        auto* box = child<QLineEdit>(*w, "TxtLastline");
        // The box opens with a default in it, which would otherwise stand before the typed
        // characters.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1a2.-5 x"));
        // Of "1a2.-5 x" only the digits and the point pass. The letters, the minus and the space
        // are dropped, which leaves 12.5.
        QCOMPARE(box->text(), QStringLiteral("12.5"));
        // Editing keys have to get through the filter too, or a wrong digit could not be removed.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("12."));
        auto* frame = child<QLineEdit>(*w, "TxtFrame");
        QTest::keyClicks(frame, QStringLiteral(",3e"));
        // The keys land behind the default 25 and only the 3 passes, giving 253. The filter looks
        // at single characters and not at the value, so a number above the 30 named in the tooltip
        // can still be typed.
        QCOMPARE(frame->text(), QStringLiteral("253"));
    }

    void toggles() {
        open();
        auto* header = child<QPushButton>(*w, "ChkHeader");
        auto* offset = child<QPushButton>(*w, "ChkOffset");
        // The caption itself tells the state, so each click has to change it along with the
        // checked flag; the second click must bring the first caption back.
        header->click();
        QCOMPARE(header->text(), QStringLiteral("不保留曲名等文件头信息"));
        header->click();
        QCOMPARE(header->text(), QStringLiteral("保留曲名等文件头信息"));
        offset->click();
        QVERIFY(!offset->isChecked());
        QCOMPARE(offset->text(), QStringLiteral("不保留偏移量"));
    }

    void settingsRoundTrip_data() {
        QTest::addColumn<QStringList>("stored");  // Lastline, Frame, KeepHeader, KeepOffset ("" = missing)
        QTest::addColumn<QStringList>("shown");   // TxtLastline, TxtFrame, ChkHeader, ChkOffset captions
        QTest::newRow("nothing stored")
            << QStringList{"", "", "", ""} << QStringList{"5", "25", "保留曲名等文件头信息", "保留偏移量"};
        // The two switches are stored as "1" for on and "2" for off.
        QTest::newRow("offset off") << QStringList{"7.5", "30", "1", "2"}
                                    << QStringList{"7.5", "30", "保留曲名等文件头信息", "不保留偏移量"};
        // A stored 0 counts as no value for both numbers, so 5 and 25 appear. The "x" is neither
        // "1" nor "2" and leaves the offset at its default, which is on.
        QTest::newRow("zeros keep defaults")
            << QStringList{"0", "0", "2", "x"}
            << QStringList{"5", "25", "不保留曲名等文件头信息", "保留偏移量"};
    }
    void settingsRoundTrip() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        const SettingsKeys::Key keys[] = {SettingsKeys::ConvertLastline, SettingsKeys::ConvertFrame,
                                          SettingsKeys::ConvertKeepHeader, SettingsKeys::ConvertKeepOffset};
        // An empty string in the row means that the key is not written at all, which is a
        // different case from a stored empty value.
        for (int i = 0; i < 4; ++i)
            if (!stored[i].isEmpty()) QVERIFY(writeIni(f->settings, keys[i], stored[i]));
        open();
        QCOMPARE(text(*w, "TxtLastline"), shown[0]);
        QCOMPARE(text(*w, "TxtFrame"), shown[1]);
        QCOMPARE(child<QPushButton>(*w, "ChkHeader")->text(), shown[2]);
        QCOMPARE(child<QPushButton>(*w, "ChkOffset")->text(), shown[3]);
        QCOMPARE(child<QPushButton>(*w, "ChkOffset")->isChecked(), shown[3] == QStringLiteral("保留偏移量"));

        // Only the duration and the header switch are changed. The other two check that untouched
        // values are written back as well, even when nothing was stored before.
        child<QLineEdit>(*w, "TxtLastline")->setText(QStringLiteral("12"));
        child<QPushButton>(*w, "ChkHeader")->click();
        // Read now, because the window and its buttons are gone after the exit below.
        const bool headerAfter = child<QPushButton>(*w, "ChkHeader")->isChecked();
        child<QPushButton>(*w, "CmdExit")->click();
        // The window may go away only when the event loop runs again, so this retries until w is
        // null before reading the store.
        QTRY_VERIFY(!w);
        QCOMPARE(readIni(f->settings, keys[0]), QStringLiteral("12"));
        QCOMPARE(readIni(f->settings, keys[1]), shown[1]);
        QCOMPARE(readIni(f->settings, keys[2]), QString::fromLatin1(headerAfter ? "1" : "2"));
        QCOMPARE(readIni(f->settings, keys[3]),
                 QString::fromLatin1(shown[3] == QStringLiteral("保留偏移量") ? "1" : "2"));
    }

    void showsSourceEncoding_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no such file
        QTest::addColumn<bool>("browse");         // else dropped
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Big5 detected") << kBig5Line << false << "自动"
                                       << "编码：Big5（自动）";
        QTest::newRow("GBK detected") << kGbkLine << true << "自动"
                                      << "编码：GB18030（自动）";
        QTest::newRow("UTF-8 detected") << QByteArray("[00:01.00]\xE4\xBD\xA0\r\n") << false << "自动"
                                        << "编码：UTF-8（自动）";
        // A chosen encoding is used even where detection would say otherwise, and the caption then
        // lacks the mark for automatic.
        QTest::newRow("Big5 chosen for GBK") << kGbkLine << true << "Big5"
                                             << "编码：Big5";
        // A source that cannot be read leaves the caption empty; no box is shown for it, since the
        // test queues no answer.
        QTest::newRow("missing file") << QByteArray() << false << "自动"
                                      << "";
    }
    void showsSourceEncoding() {
        QFETCH(QByteArray, content);
        QFETCH(bool, browse);
        QFETCH(QString, choice);
        // Empty content means that nothing is written, so the path points to a file that does not
        // exist.
        const QString source = content.isEmpty() ? f->path(QStringLiteral("gone.lrc"))
                                                 : f->write(QStringLiteral("a.lrc"), content);
        open();
        QCOMPARE(child<QLabel>(*w, "LblEncoding")->text(), QString());
        // The choice is made before there is a source, so it has to be applied when the source
        // arrives later by either way.
        choose(*w, "CboSourceEncoding", choice);
        if (browse) {
            f->dialogs.answerOpenFile(source);
            click(child<QPushButton>(*w, "CmdFile1"));
        } else {
            QVERIFY(dropFiles(child<QLineEdit>(*w, "TxtIn"), {source}));
        }
        QTEST(child<QLabel>(*w, "LblEncoding")->text(), "caption");
    }

    void changingTheChoiceRereads() {
        const QString source = f->write(QStringLiteral("a.lrc"), kGbkLine);
        open();
        QVERIFY(dropFiles(child<QLineEdit>(*w, "TxtIn"), {source}));
        QCOMPARE(child<QLabel>(*w, "LblEncoding")->text(), QStringLiteral("编码：GB18030（自动）"));
        choose(*w, "CboSourceEncoding", QStringLiteral("Big5"));
        // The caption changes at once from the same file, without browsing or dropping again.
        QCOMPARE(child<QLabel>(*w, "LblEncoding")->text(), QStringLiteral("编码：Big5"));

        // Set after the window was opened: the output encoding is looked up later than that, so a
        // changed preference holds for the next run. UTF-8 can carry the characters of either
        // reading.
        f->prefs.encoding = TextFile::OutputEncoding::Utf8;
        QCOMPARE(convertAs(1), QStringList{QStringLiteral("转换成功！")});
        // The bytes C4 E3 BA C3 are read as Big5, so the converted text shows the misread
        // characters. This proves that the choice reaches the conversion and not just the caption.
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("a-new.lrc"))),
                 QStringLiteral("[00:01.00]斕疑\r\n").toUtf8());

        choose(*w, "CboSourceEncoding", QStringLiteral("自动"));
        QCOMPARE(child<QLabel>(*w, "LblEncoding")->text(), QStringLiteral("编码：GB18030（自动）"));
        // The first run left a-new.lrc behind, so this one is asked about overwriting first.
        convertAs(1, true);
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("a-new.lrc"))),
                 QStringLiteral("[00:01.00]你好\r\n").toUtf8());
    }

    // Lines before 0:00 are moved or dropped, and the success message says how many.
    void negativeTimesReported() {
        // Entry 1 ends at -2.850 s, wholly before zero, and is dropped. Entry 2 runs from -1.000 s
        // to 2.000 s, so its start is moved to 0 and its end is kept. The remaining entry is
        // numbered 1 again.
        const QString source =
            f->write(QStringLiteral("shifted.srt"),
                     "1\r\n-00:00:06,843 --> -00:00:02,850\r\nGone\r\n\r\n2\r\n-00:00:01,000 --> "
                     "00:00:02,000\r\nKept\r\n");
        f->prefs.encoding = TextFile::OutputEncoding::Utf8;
        open();
        setIn(source);
        QCOMPARE(convertAs(2), QStringList{QStringLiteral("转换成功！\n") + negativeTimesNotice(1, 1)});
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("shifted-new.srt"))),
                 QByteArray("1\r\n00:00:00,000 --> 00:00:02,000\r\nKept\r\n\r\n"));
    }

    void chineseConversionKeptInUserIni() {
        // The title tag is there because header texts are converted along with the lyric lines.
        const QString source =
            f->write(QStringLiteral("a.lrc"), QStringLiteral("[ti:后来]\r\n[00:01.00]头发很长\r\n").toUtf8());
        f->prefs.encoding = TextFile::OutputEncoding::Utf8;
        open();
        auto* chinese = child<QComboBox>(*w, "CboChinese");
        QCOMPARE(chinese->currentText(), Chinese::conversionLabel(ChineseConversion::None));
        QStringList entries;
        for (int i = 0; i < chinese->count(); ++i)
            entries << chinese->itemText(i);
        // The order is compared as well as the captions, so a new entry has to be added here in
        // its place.
        QCOMPARE(entries, (QStringList{"不转换", "简→繁", "繁→简", "简→繁（台湾）", "繁（台湾）→简",
                                       "简→繁（香港）"}));
        choose(*w, "CboChinese", QStringLiteral("简→繁"));
        setIn(source);
        QCOMPARE(convertAs(1), QStringList{QStringLiteral("转换成功！")});
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("a-new.lrc"))),
                 QStringLiteral("[ti:後來]\r\n[00:01.00]頭髮很長\r\n").toUtf8());

        child<QPushButton>(*w, "CmdExit")->click();
        QTRY_VERIFY(!w);
        // What is stored is a short id, not the caption, so the captions can be reworded without
        // losing the choice.
        QCOMPARE(f->settings.readIni(QStringLiteral("Convert"), QStringLiteral("Chinese")),
                 QStringLiteral("s2t"));
        open();
        QCOMPARE(child<QComboBox>(*w, "CboChinese")->currentText(), QStringLiteral("简→繁"));
    }

    void unknownStoredConversionConvertsNothing() {
        // An id that is not recognised falls back to no conversion, and the window still opens
        // normally.
        QVERIFY(f->settings.writeIni(QStringLiteral("Convert"), QStringLiteral("Chinese"),
                                     QStringLiteral("s2twp")));
        open();
        QCOMPARE(child<QComboBox>(*w, "CboChinese")->currentText(), QStringLiteral("不转换"));
    }

    // UTF-16 can carry half a surrogate pair, which no output encoding can hold.
    void replacedCharactersAreCounted() {
        QByteArray utf16("\xFF\xFE");
        // The loop over the literal also meets its closing zero, which the test on c skips. The
        // two bytes of each character are copied as they lie in memory, so they match the
        // little-endian mark above only on a little-endian machine.
        for (char16_t c : u"[00:01.00]a")
            if (c) utf16 += QByteArray::fromRawData(reinterpret_cast<const char*>(&c), 2);
        // The bytes are the lone half D800, then CR and LF, low byte first. The length is given
        // because the data holds zero bytes, at which the constructor would otherwise stop.
        utf16 += QByteArray("\x00\xD8\x0D\x00\x0A\x00", 6);
        const QString source = f->write(QStringLiteral("half.lrc"), utf16);
        open();
        setIn(source);
        QCOMPARE(child<QLabel>(*w, "LblEncoding")->text(), QStringLiteral("编码：UTF-16LE（自动）"));
        QCOMPARE(convertAs(1), QStringList{QStringLiteral("转换成功！\n") + TextFile::unencodableNotice(1)});
        // The half pair becomes one question mark and the rest of the line is untouched, which
        // agrees with the count of 1 in the message.
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("half-new.lrc"))),
                 QByteArray("[00:01.00]a?\r\n"));
    }

    // The added choices sit in gaps of the window: wide enough for their longest entry, clear of
    // every other control.
    void choicesFitTheirPlaces() {
        open();
        // The reading choice with its longest caption.
        for (QAction* action : child<QToolButton>(*w, "CmdReadTranslation")->menu()->actions())
            action->trigger();
        // sizeHint follows the content, so a longer caption or entry added later fails here before
        // users see it cut off.
        for (const char* name : {"CboSourceEncoding", "CboChinese", "CmdReadTranslation"}) {
            auto* box = child<QWidget>(*w, name);
            QVERIFY2(box->width() >= box->sizeHint().width(), name);
            // Only direct children are compared, since their geometry uses the same coordinates as
            // the box. Hidden ones are skipped because they may share a place.
            for (QWidget* other : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != box && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
        }
        QVERIFY(w->rect().contains(child<QComboBox>(*w, "CboChinese")->geometry()));
        // The choice a target offers, for each kind of offer.
        setIn(f->write(QStringLiteral("a.lrc"), "[00:01.00]a\r\n"));
        auto* choice = child<QComboBox>(*w, "CboWordChoice");
        // These two targets fill the choice with different entries, so the width has to be checked
        // for each.
        for (const char* id : {"lrc", "ass-karaoke"}) {
            w->chooseTarget(Formats::targetTypeOf(QString::fromLatin1(id)));
            QVERIFY2(choice->isVisible(), id);
            QVERIFY2(choice->width() >= choice->sizeHint().width(), id);
            for (QWidget* other : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != choice && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(choice->geometry()),
                             qPrintable(other->objectName()));
            // right() is the last pixel column inside the rectangle, so the strict comparison lets
            // the choice end just before the panel begins.
            QVERIFY(choice->geometry().right() < twips(6720));  // left of the tips' panel
        }
    }

    // Two rows are enough to meet both values of both preferences, though not all four
    // combinations.
    void converts_data() {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("GB18030, clipboard") << false << true;
        QTest::newRow("UTF-8, no clipboard") << true << false;
    }
    void converts() {
        QFETCH(bool, utf8);
        QFETCH(bool, clipboard);
        f->prefs.encoding = utf8 ? TextFile::OutputEncoding::Utf8 : TextFile::OutputEncoding::GB18030;
        f->prefs.clipboard = clipboard;
        // A known text tells a clipboard that was left alone from one that received the path.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QString source =
            f->write(QStringLiteral("song.lrc"), "[00:01.00]\xe4\xbd\xa0\xe5\xa5\xbd\n[00:02.50]b\n");
        open();
        setIn(source);
        // The last line has no successor to end it, so this duration sets its end. The value 2
        // differs from the default 5 and shows up in the result.
        child<QLineEdit>(*w, "TxtLastline")->setText(QStringLiteral("2"));
        click(typeLabel(*w, 2));
        f->dialogs.answerMessage();
        child<QPushButton>(*w, "CmdStart")->click();

        const ScriptedDialogs::Prompt shown = f->dialogs.prompts().last();
        QCOMPARE(shown.text, QStringLiteral("转换成功！"));
        QCOMPARE(shown.title, QStringLiteral("信息"));
        QCOMPARE(shown.icon, DialogService::Icon::Information);
        // The same two characters in both output encodings; the rest of the expected file is ASCII
        // and equal in both.
        const QByteArray hello =
            utf8 ? QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd") : QByteArray("\xc4\xe3\xba\xc3");
        // A start gets 9 ms added and an end taken from the next line does not: 1.00 becomes
        // 1,009, and the first entry ends at 2,500 while the second begins at 2,509. The last end
        // is its own start plus the 2 s set above, 4,509.
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("song.srt"))),
                 "1\r\n00:00:01,009 --> 00:00:02,500\r\n" + hello +
                     "\r\n\r\n2\r\n00:00:02,509 --> 00:00:04,509\r\nb\r\n\r\n");
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 clipboard ? f->path(QStringLiteral("song.srt")) : QStringLiteral("before"));
    }

    // The targets after the twelve labels: chosen under "其他格式：", each with the choice it offers.
    void otherTargets() {
        // Two lines with the same time: the first carries word times, the second is its
        // translation.
        const QString source = f->write(QStringLiteral("song.lrc"),
                                        "[00:01.00]<00:01.00>a<00:01.50>b<00:02.00>\n[00:01.00]Hello\n");
        open();
        setIn(source);
        auto* box = child<QComboBox>(*w, "CboOtherType");
        auto* choice = child<QComboBox>(*w, "CboWordChoice");
        // The signal is emitted by hand because Qt sends activated only for a choice made by the
        // user, not for setCurrentIndex. An unknown caption would pass -1 here, without the check
        // that choose makes.
        const auto pick = [box](const QString& caption) { Q_EMIT box->activated(box->findText(caption)); };
        pick(QStringLiteral("TTML歌词"));
        QCOMPARE(w->targetType(), Formats::targetTypeOf(QStringLiteral("ttml")));
        QCOMPARE(text(*w, "TxtOut"), f->path(QStringLiteral("song.ttml")));
        // The choice is shown only for targets that have something to offer, and TTML has nothing.
        QVERIFY(!choice->isVisible());
        QVERIFY(child<QLabel>(*w, "LblTip")->text().contains(QStringLiteral("TTML歌词文件")));

        pick(QStringLiteral("增强LRC（逐字）"));
        // The enhanced format also uses .lrc, the extension of the source, so the "-new" rule
        // applies here too.
        QCOMPARE(text(*w, "TxtOut"), f->path(QStringLiteral("song-new.lrc")));
        QVERIFY(choice->isVisible());
        QCOMPARE(choice->count(), 3);
        // The joined layout asks for the separator; a cancel keeps the layout it had.
        f->dialogs.answerInput(QString());
        Q_EMIT choice->activated(2);
        // The cancelled question puts the box back on its first entry, so that it does not show a
        // layout that is not in use.
        QCOMPARE(choice->currentIndex(), 0);
        // The answer for the separator is used by the emit below; the one for the closing message
        // is queued only after that.
        f->dialogs.answerInput(QStringLiteral(" // "));
        Q_EMIT choice->activated(2);
        f->dialogs.answerMessage();
        child<QPushButton>(*w, "CmdStart")->click();
        QCOMPARE(f->dialogs.messages().last(), QStringLiteral("转换成功！"));
        // The word times stay on the first line, and the translation follows the separator without
        // any of its own.
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("song-new.lrc"))),
                 QByteArray("[00:01.00]<00:01.00>a<00:01.50>b<00:02.00> // Hello\r\n"));

        // A label's target empties the box; SRT offers no choice, and says what it left out.
        click(typeLabel(*w, 2));
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!choice->isVisible());
        // No .srt has been written in this test yet, so there is no overwrite question and one
        // answer is enough.
        f->dialogs.answerMessage();
        child<QPushButton>(*w, "CmdStart")->click();
        QCOMPARE(f->dialogs.messages().last(),
                 QStringLiteral("转换成功！\n逐字时间未写入：SRT 只保存整句时间"));
    }

    // The word choices and the reading of translations are kept in user.ini and used again when
    // the window opens next.
    void wordChoicesKeptInUserIni() {
        const QString source = f->write(QStringLiteral("pairs.lrc"),
                                        QStringLiteral("[00:01.00]你好\r\n[00:01.00]Hello\r\n").toUtf8());
        f->prefs.encoding = TextFile::OutputEncoding::Utf8;
        const QByteArray joined = QStringLiteral("[00:01.00]你好 | Hello\r\n").toUtf8();
        open();
        auto* reading = child<QToolButton>(*w, "CmdReadTranslation");
        QCOMPARE(reading->text(), QStringLiteral("读取译文：否"));
        setIn(source);
        click(typeLabel(*w, 1));
        f->dialogs.answerInput(QStringLiteral(" | "));
        Q_EMIT child<QComboBox>(*w, "CboWordChoice")->activated(2);
        // The entries of this menu are switches, one for each source format that can be read as
        // pairs; the first is LRC. The button lists what is switched on.
        reading->menu()->actions().at(0)->trigger();
        QCOMPARE(reading->text(), QStringLiteral("读取译文：LRC"));
        f->dialogs.answerMessage();
        child<QPushButton>(*w, "CmdStart")->click();
        QCOMPARE(f->dialogs.messages().last(), QStringLiteral("转换成功！"));
        // Reading the pair and writing it joined are two separate settings, and this line needs
        // both of them.
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("pairs-new.lrc"))), joined);
        child<QPushButton>(*w, "CmdExit")->click();
        QTRY_VERIFY(!w);
        const QString section = QStringLiteral("Convert");
        QCOMPARE(f->settings.readIni(section, QStringLiteral("LrcTranslation")), QStringLiteral("joined"));
        // The separator's spaces survive the store's trimming.
        QCOMPARE(f->settings.readIni(section, QStringLiteral("TranslationSeparator")), QStringLiteral(" | "));
        // The last three keys include one that was not touched; its default is written out as well
        // when the window closes.
        QCOMPARE(f->settings.readIni(section, QStringLiteral("KaraokeTag")), QStringLiteral("k"));
        QCOMPARE(f->settings.readIni(section, QStringLiteral("LrcPairs")), QStringLiteral("1"));
        QCOMPARE(f->settings.readIni(section, QStringLiteral("SrtTranslation")), QStringLiteral("2"));

        // With the file gone, the second run is not asked about overwriting, so the single answer
        // queued by convertAs is enough.
        QFile::remove(f->path(QStringLiteral("pairs-new.lrc")));
        open();
        QCOMPARE(child<QToolButton>(*w, "CmdReadTranslation")->text(), QStringLiteral("读取译文：LRC"));
        QVERIFY(child<QToolButton>(*w, "CmdReadTranslation")->menu()->actions().at(0)->isChecked());
        setIn(source);
        QCOMPARE(convertAs(1).last(), QStringLiteral("转换成功！"));
        // The joined layout is back without a question about the separator: no input answer is
        // queued here, and the stored one is used.
        QCOMPARE(child<QComboBox>(*w, "CboWordChoice")->currentText(), QStringLiteral("同一行…"));
        QCOMPARE(ConvertWindowFixture::read(f->path(QStringLiteral("pairs-new.lrc"))), joined);
    }

    // What a user.ini holds that this program does not know keeps the defaults.
    void unknownStoredWordChoicesKeepDefaults() {
        // The first three values are not recognised. The last one, "2", is a valid "off" and
        // stands among them to show that it is read normally.
        for (const auto& [key, value] : {std::pair{"LrcTranslation", "below"}, std::pair{"KaraokeTag", "kx"},
                                         std::pair{"LrcPairs", "yes"}, std::pair{"SrtTranslation", "2"}})
            QVERIFY(f->settings.writeIni(QStringLiteral("Convert"), QString::fromLatin1(key),
                                         QString::fromLatin1(value)));
        open();
        QCOMPARE(child<QToolButton>(*w, "CmdReadTranslation")->text(), QStringLiteral("读取译文：否"));
        setIn(f->write(QStringLiteral("a.lrc"), "[00:01.00]a\r\n"));
        click(typeLabel(*w, 1));
        QCOMPARE(child<QComboBox>(*w, "CboWordChoice")->currentIndex(), 0);
        auto* box = child<QComboBox>(*w, "CboOtherType");
        Q_EMIT box->activated(box->findText(QStringLiteral("ASS卡拉OK字幕")));
        // The unknown tag "kx" falls back to the first tag instead of leaving the choice empty.
        QCOMPARE(child<QComboBox>(*w, "CboWordChoice")->currentText(), QStringLiteral("\\k"));
    }

    void overwriteAnsweredNo() {
        const QString source = f->write(QStringLiteral("song.lrc"), "[00:01.00]a\n");
        // The content is a marker, so that any write to the file would show.
        const QString output = f->write(QStringLiteral("song.srt"), "precious");
        open();
        setIn(source);
        click(typeLabel(*w, 2));
        QCOMPARE(text(*w, "TxtOut"), output);
        // Only one answer is queued, because "no" ends the run at once with no closing message
        // after it.
        f->dialogs.answerMessage(DialogService::No);
        child<QPushButton>(*w, "CmdStart")->click();
        QCOMPARE(f->dialogs.messages(), QStringList{QStringLiteral("目标文件已存在，是否覆盖？")});
        const ScriptedDialogs::Prompt asked = f->dialogs.prompts().last();
        QCOMPARE(asked.title, QStringLiteral("是否覆盖？"));
        QCOMPARE(asked.icon, DialogService::Icon::Question);
        QCOMPARE(asked.buttons, DialogService::Buttons::YesNo);
        QCOMPARE(ConvertWindowFixture::read(output), QByteArray("precious"));

        // The same window can start again after a refusal. This time two boxes follow, the
        // question and then the success message.
        f->dialogs.answerMessage(DialogService::Yes);
        f->dialogs.answerMessage();
        child<QPushButton>(*w, "CmdStart")->click();
        QCOMPARE(f->dialogs.messages().last(), QStringLiteral("转换成功！"));
        // The old text is replaced and not added to: the file now begins with the first entry,
        // whose start 1.00 is written as 1,009.
        QVERIFY(ConvertWindowFixture::read(output).startsWith("1\r\n00:00:01,009"));
    }

    void failuresGoThroughTheBox_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QStringList>("expected");
        // 3600.5 lies just above the limit. The value is refused in one message, and no separate
        // failure message follows.
        QTest::newRow("last line out of range")
            << QByteArray("[00:01.00]a\n") << "3600.5"
            << QStringList{QStringLiteral("请输入正确的数值！\n最后一行持续时间 参数范围：0～3600")};
        // The missing bracket is found while reading, so two messages appear: first the reason,
        // then the failure.
        QTest::newRow("broken LRC") << QByteArray("[00:01.00\n") << "5"
                                    << QStringList{QStringLiteral("LRC源文件格式错误！"),
                                                   QStringLiteral("转换失败！")};
    }
    void failuresGoThroughTheBox() {
        QFETCH(QByteArray, content);
        QFETCH(QString, lastLine);
        QFETCH(QStringList, expected);
        const QString source = f->write(QStringLiteral("bad.lrc"), content);
        open();
        setIn(source);
        click(typeLabel(*w, 2));
        child<QLineEdit>(*w, "TxtLastline")->setText(lastLine);
        // One answer for each expected message. If fewer were shown, the size check below fails.
        for (int i = 0; i < expected.size(); ++i)
            f->dialogs.answerMessage();
        child<QPushButton>(*w, "CmdStart")->click();
        const QStringList shown = f->dialogs.messages();
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Only the start is compared, so a message may go on with details. The full text is
            // printed on failure.
            QVERIFY2(shown[i].startsWith(expected[i]), qPrintable(shown[i]));
            // The literal is a slash followed by one backslash, and this pair must not appear in a
            // message.
            QVERIFY(!shown[i].contains(QStringLiteral("/\\")));
        }
        for (const ScriptedDialogs::Prompt& p : f->dialogs.prompts()) {
            QCOMPARE(p.title, QStringLiteral("错误！"));
            QCOMPARE(p.icon, DialogService::Icon::Warning);
        }
        // A failed run leaves no output file behind, not even an empty one.
        QVERIFY(!QFile::exists(f->path(QStringLiteral("bad.srt"))));
    }

    void smiOptionsLinkOpensSettings() {
        open();
        click(child<QLabel>(*w, "LblSmiOptions"));
        // current() is null while no settings window is open, so this has to be checked before the
        // pointer is used. Cleanup deletes the window.
        QVERIFY(FrmSmiSettings::current());
        QVERIFY(FrmSmiSettings::current()->isVisible());
        QCOMPARE(child<QLabel>(*FrmSmiSettings::current(), "LblFont")->text(),
                 QStringLiteral("宋体, 16, 常规"));
    }

    void closingShowsMainWindow() {
        QFile help(f->path(QStringLiteral("help.html")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        FrmMain main(f->services, help.fileName());
        main.show();
        auto* button = child<QPushButton>(main, "CmdConvert");
        // The main window creates its tools through a function registered for a button. This one
        // also stores the new window in w, so the test can reach a window that it did not open
        // itself.
        main.registerTool(QStringLiteral("CmdConvert"),
                          [this, &main] { return w = new FrmConvert(f->services, &main); });
        button->click();
        QVERIFY(w && w->isVisible());
        // The main window hides while the tool is open and comes back when it closes.
        QVERIFY(!main.isVisible());
        child<QPushButton>(*w, "CmdExit")->click();
        // Retried, because the main window may return only once the event loop has handled the
        // closing.
        QTRY_VERIFY(main.isVisible());
    }
};

// Supplies main with a QApplication and runs the tests. As the class is defined in a source file
// and not in a header, the moc result has to be included below it, or its meta-object would be
// missing at link time.
QTEST_MAIN(TestFrmConvert)
#include "tst_frmconvert.moc"
