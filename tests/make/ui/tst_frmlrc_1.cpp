/*
 * Drives the window in which lyrics or subtitles are typed the way a user would, with clicks, keys
 * and pastes, over a WindowFixture whose dialogs are scripted. An answer has to be queued before
 * the action that brings its dialog up, because the dialog is answered while the click is still
 * running. Results are read in three places: the list widget, the save file in the fixture's
 * folder, and the session of the Step 2 window that follows. MakeKind picks the LRC or SRT variant
 * of one window class. The fixture is declared before the window in each test, so the window is
 * destroyed first, while its services still exist.
 */
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

#include "make/makefiles.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmsrt_2.h"
#include "makeuifixture.h"

using namespace MakeUi;

// QTest columns keep their values in a QVariant, so the enum is registered as a metatype here, at
// global scope and before addColumn<MakeKind>() and QFETCH use it.
Q_DECLARE_METATYPE(MakeKind)

class TstFrmLrc_1 : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test finds data by name: x_data fills the table and x then runs once for each row.
    // Renaming one of a pair without the other would leave the test without its columns, and
    // QFETCH would fail.
    void variants_data();
    void variants();
    void enterAddsTheTextEvenWhenEmpty();
    void pastedLinesBecomeItems_data();
    void pastedLinesBecomeItems();
    void moving_data();
    void moving();
    void deleteAndClear();
    void readTextFile_data();
    void readTextFile();
    void readFailureSavesTheOldListAndCloses();
    void nextWhileTheOpenDialogIsUp();
    void fewestItems_data();
    void fewestItems();
    void typedLinesReachTheSaveFileAtOnce();
    void unwritableSaveFileKeepsTheWindow();
};

void TstFrmLrc_1::variants_data() {
    QTest::addColumn<MakeKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::newRow("LRC") << MakeKind::Lrc << "FrmLrc_1"
                         << "LRC文件制作 - Step 1 - Tonvelle"
                         << "Step 1  请在以下文本框内输入歌词（特别提示：请按演唱顺序输入）";
    QTest::newRow("SRT") << MakeKind::Srt << "FrmSrt_1"
                         << "SRT制作向导 - Step 1 - Tonvelle"
                         << "Step 1  请在以下文本框内输入字幕（特别提示：请按实际顺序输入）";
}

void TstFrmLrc_1::variants() {
    QFETCH(MakeKind, kind);
    QFETCH(QString, name);
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, kind));
    QCOMPARE(w->objectName(), name);
    QTEST(w->windowTitle(), "caption");
    QTEST(text(*w, "LblTip"), "tip");
    const QStringList buttons{"CmdAdd",   "CmdUp",   "CmdDown", "CmdDelete",
                              "CmdClear", "CmdOpen", "CmdNext", "CmdExit"};
    const QStringList captions{"添加到列表", "上移",           "下移",   "删除",
                               "清空列表",   "由文本文件读入", "下一步", "返回"};
    // Entry i of buttons belongs to entry i of captions, so a button added to one list needs its
    // caption at the same place in the other. The UTF-8 copy of the name is a temporary that lives
    // to the end of the statement, long enough for child() to look it up.
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* b = child<QPushButton>(*w, buttons[i].toUtf8().constData());
        QCOMPARE(b->text(), captions[i]);
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(buttons[i]));  // the caption fits
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
    }
    QVERIFY(QApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry()));
    QCOMPARE(captionProblems(*w), QString());
    QVERIFY(f.dialogs.prompts().isEmpty());  // no save file: no question
}

void TstFrmLrc_1::enterAddsTheTextEvenWhenEmpty() {
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    QLineEdit* txt = edit(*w, "TxtLrc");
    auto* list = child<QListWidget>(*w, "ListLrc");
    txt->setText(QStringLiteral("第一句 歌词"));
    // The first Return moves the text into the list and clears the field, so the second one adds
    // an empty item: a blank line is a valid line here.
    QTest::keyClick(txt, Qt::Key_Return);
    QTest::keyClick(txt, Qt::Key_Return);
    txt->setText(QStringLiteral("third"));
    click(*w, "CmdAdd");
    QCOMPARE(items(list), (QStringList{"第一句 歌词", "", "third"}));
    QCOMPARE(txt->text(), QString());
    QCOMPARE(w->focusWidget(), txt);
}

// Pasting lyrics copied from a page or an editor: one item per line, whatever the line ends, the
// break after the last line starting no item, a blank line between verses kept.
void TstFrmLrc_1::pastedLinesBecomeItems_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("three lines, LF") << "一\n二\n三" << QStringList{"已有", "一", "二", "三"};
    QTest::newRow("CR LF and a final break") << "一\r\n二\r\n" << QStringList{"已有", "一", "二"};
    QTest::newRow("blank line kept") << "一\n\n二" << QStringList{"已有", "一", "", "二"};
    // Text without a line break is an ordinary paste into the field. Nothing joins the item added
    // beforehand, and an expected length of 1 is how the test below recognises this case.
    QTest::newRow("one line stays typed") << "一" << QStringList{"已有"};
}

void TstFrmLrc_1::pastedLinesBecomeItems() {
    QFETCH(QString, pasted);
    QFETCH(QStringList, expected);
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    QLineEdit* txt = edit(*w, "TxtLrc");
    // An item is put in first so that the rows prove a paste appends to the list and does not
    // replace it; that is why every expected list begins with it.
    txt->setText(QStringLiteral("已有"));
    click(*w, "CmdAdd");
    QGuiApplication::clipboard()->setText(pasted);
    txt->setFocus();
    QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(items(child<QListWidget>(*w, "ListLrc")), expected);
    // With several lines the paste goes to the list and the field ends up empty. For "一" expected
    // has one entry, so the pasted text itself must still be in the field.
    QCOMPARE(txt->text(), expected.size() == 1 ? pasted : QString());
    // The save file holds what the list shows.
    QCOMPARE(readBytes(f.folder.filePath("makelrc.sav")), crlf(expected));
}

// row is the item selected before the click, -1 for none. selected is the row expected afterwards:
// -1 means no current item, and -2 means the selection is not checked. Moving row 2 up swaps b and
// c, and the selection follows c to row 1; at either end the order and the selection stay as they
// are.
void TstFrmLrc_1::moving_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selected");
    QTest::newRow("up") << 2 << "CmdUp" << QStringList{"a", "c", "b", "d"} << 1;
    QTest::newRow("down") << 1 << "CmdDown" << QStringList{"a", "c", "b", "d"} << 2;
    QTest::newRow("first up") << 0 << "CmdUp" << QStringList{"a", "b", "c", "d"} << 0;
    QTest::newRow("last down") << 3 << "CmdDown" << QStringList{"a", "b", "c", "d"} << 3;
    QTest::newRow("none up") << -1 << "CmdUp" << QStringList{"a", "b", "c", "d"} << -1;
    QTest::newRow("none down") << -1 << "CmdDown" << QStringList{"a", "b", "c", "d"} << -1;
    QTest::newRow("delete") << 1 << "CmdDelete" << QStringList{"a", "c", "d"} << -2;
    QTest::newRow("delete none") << -1 << "CmdDelete" << QStringList{"a", "b", "c", "d"} << -1;
}

void TstFrmLrc_1::moving() {
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(int, selected);
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    for (const char* t : {"a", "b", "c", "d"}) {
        edit(*w, "TxtLrc")->setText(QString::fromLatin1(t));
        click(*w, "CmdAdd");
    }
    auto* list = child<QListWidget>(*w, "ListLrc");
    // For -1 nothing is selected here, so those rows depend on adding items leaving the list
    // without a current one.
    if (row >= 0) list->setCurrentRow(row);
    click(*w, button.toUtf8().constData());
    QTEST(items(list), "expected");
    if (selected >= -1) {
        QCOMPARE(list->currentItem() ? list->currentRow() : -1, selected);
        if (selected >= 0) QVERIFY(list->currentItem()->isSelected());
    }
    // What goes on to Step 2 is what the list shows.
    click(*w, "CmdNext");
    QVERIFY(w.closed());
    // The unique_ptr takes Step 2 over so that it is destroyed when the test ends. Left alive and
    // visible, it would be found by openWindow<FrmLrc_2>() in a later test such as
    // nextWhileTheOpenDialogIsUp(), which expects none.
    std::unique_ptr<FrmLrc_2> step2(openWindow<FrmLrc_2>());
    QVERIFY(step2);
    QTEST(step2->session().table().lines(), "expected");
}

void TstFrmLrc_1::deleteAndClear() {
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    auto* list = child<QListWidget>(*w, "ListLrc");
    for (const char* t : {"a", "b"}) {
        edit(*w, "TxtLrc")->setText(QString::fromLatin1(t));
        click(*w, "CmdAdd");
    }
    f.dialogs.answerMessage(DialogService::No);
    click(*w, "CmdClear");
    QCOMPARE(list->count(), 2);
    f.dialogs.answerMessage(DialogService::Yes);
    click(*w, "CmdClear");
    QCOMPARE(list->count(), 0);
    QCOMPARE(f.dialogs.messages(), (QStringList{"确实要清空歌词重新录入么？", "确实要清空歌词重新录入么？"}));
    QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
    QCOMPARE(f.dialogs.prompts().first().buttons, DialogService::Buttons::YesNo);
}

void TstFrmLrc_1::readTextFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // The blank line and the spaces around the third entry belong to the lyrics and have to come
    // through untouched, while the break after the last line adds no item. One song serves two
    // encodings and both kinds of line end.
    const QStringList song{"第一句", "", "  第二句 ", "最后"};
    QTest::newRow("UTF-8 LF") << "歌词 1,a.txt" << QByteArray("第一句\n\n  第二句 \n最后\n") << song;
    QStringEncoder gb("GB18030");
    QByteArray gbBytes = gb.encode(QStringLiteral("第一句\r\n\r\n  第二句 \r\n最后\r\n"));
    QTest::newRow("GB18030 CR LF") << "gb.txt" << gbBytes << song;
    QStringEncoder big5("Big5");
    QByteArray big5Bytes = big5.encode(QStringLiteral("後來\r\n我們 終於\r\n學會了\r\n"));
    QTest::newRow("Big5") << "big5.txt" << big5Bytes << QStringList{"後來", "我們 終於", "學會了"};
    QTest::newRow("empty") << "empty.txt" << QByteArray() << QStringList{};
    // The explicit length of 8 is needed because the data starts with a zero byte; without it
    // QByteArray would stop there and be empty. The expected list of this row is not used, since
    // readTextFile() returns before comparing it.
    QTest::newRow("binary") << "bin.txt" << QByteArray("\x00\x01\xff\xfe\x80\n\x00z", 8) << QStringList();
}

void TstFrmLrc_1::readTextFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    edit(*w, "TxtLrc")->setText(QStringLiteral("typed before"));
    click(*w, "CmdAdd");
    f.dialogs.answerOpenFile(f.write(name, bytes));
    click(*w, "CmdOpen");
    QCOMPARE(f.dialogs.prompts().first().text, QStringLiteral("打开"));
    QCOMPARE(f.dialogs.prompts().first().filter, QStringLiteral("TXT文本文件 (*.txt)|*.txt"));
    QVERIFY(!w.closed());
    const QStringList shown = items(child<QListWidget>(*w, "ListLrc"));
    // What such bytes decode to is left open. The row asks that the window stays and that the item
    // typed earlier is gone, so the read counted as done.
    if (name == "bin.txt") {
        QVERIFY(!shown.contains(QStringLiteral("typed before")));  // replaced, whatever could be read
        return;
    }
    QCOMPARE(shown, expected);
    // A cancel changes nothing.
    f.dialogs.answerOpenFile({});
    click(*w, "CmdOpen");
    QCOMPARE(items(child<QListWidget>(*w, "ListLrc")), expected);
}

void TstFrmLrc_1::readFailureSavesTheOldListAndCloses() {
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Srt));
    edit(*w, "TxtLrc")->setText(QStringLiteral("字幕"));
    click(*w, "CmdAdd");
    f.dialogs.answerOpenFile(f.dir.path());  // a folder cannot be read as text
    f.dialogs.answerMessage();
    click(*w, "CmdOpen");
    QCOMPARE(f.dialogs.messages(), QStringList{"磁盘读取错误！"});
    QVERIFY(w.closed());
    QCOMPARE(readBytes(f.folder.filePath("makesrt.sav")), crlf({"字幕"}));
}

namespace {

// Dialogs that run an event loop of their own, as real ones do. While the open dialog is up,
// whileOpen runs: what a user can do there through the accessibility interface.
struct NestedLoopDialogs : ScriptedDialogs {
    std::function<void()> whileOpen;
    static void spin() {
        // The zero timer quits the loop after a short turn. Qt holds back a deleteLater() made at
        // this level until control returns to the event loop, so deferred deletions are then asked
        // for by type: a window that scheduled its own deletion under the dialog would be gone
        // before its handler resumes.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString openFile(QWidget* owner, const QString& title, const QString& filter,
                     const QString& fileName) override {
        // std::exchange empties whileOpen before the call, so the action cannot run again if
        // another dialog opens during it or later. The scripted answer is returned after the loop
        // has turned, as a real dialog returns after the user has acted.
        if (auto act = std::exchange(whileOpen, {})) act();
        spin();
        return ScriptedDialogs::openFile(owner, title, filter, fileName);
    }
    int messageBox(QWidget* owner, const QString& prompt, Icon icon, Buttons buttons,
                   const QString& title) override {
        spin();
        return ScriptedDialogs::messageBox(owner, prompt, icon, buttons, title);
    }
};

}  // namespace

// 下一步 pressed while the open dialog is up and the read then fails: the window must neither
// go on under the dialog nor be deleted while its handler still runs (it ended the program with
// "munmap_chunk(): invalid pointer").
void TstFrmLrc_1::nextWhileTheOpenDialogIsUp() {
    WindowFixture f;
    NestedLoopDialogs dialogs;
    // These are the fixture's services with the dialogs replaced by the nested-loop ones, so
    // answers for this window are queued on dialogs and not on f.dialogs.
    Services services{dialogs, f.media, f.prefs, f.settings, f.folder, f.clock, f.desktop, f.keys};
    Window<FrmLrc_1> w(new FrmLrc_1(services, MakeKind::Lrc));
    // Two lines are the fewest with which an LRC may go on, so nothing but the open dialog stands
    // in the way of 下一步.
    for (const char* t : {"a", "b"}) {
        edit(*w, "TxtLrc")->setText(QString::fromLatin1(t));
        click(*w, "CmdAdd");
    }
    dialogs.whileOpen = [&w] { click(*w, "CmdNext"); };
    dialogs.answerOpenFile(f.dir.path());  // a folder cannot be read: the error box comes up
    dialogs.answerMessage();
    click(*w, "CmdOpen");
    settle();
    QCOMPARE(dialogs.messages(), QStringList{"磁盘读取错误！"});
    QVERIFY(w.closed());
    QVERIFY(!openWindow<FrmLrc_2>());
}

// An empty message means that the count is enough and Step 2 opens. An LRC needs two lines, an SRT
// one.
void TstFrmLrc_1::fewestItems_data() {
    QTest::addColumn<MakeKind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("saveFile");
    QTest::newRow("LRC none") << MakeKind::Lrc << 0 << "请输入歌词后再进入下一步"
                              << "makelrc.sav";
    QTest::newRow("LRC one") << MakeKind::Lrc << 1 << "请输入歌词后再进入下一步"
                             << "makelrc.sav";
    QTest::newRow("LRC two") << MakeKind::Lrc << 2 << ""
                             << "makelrc.sav";
    QTest::newRow("SRT none") << MakeKind::Srt << 0 << "请输入字幕后再进入下一步 "
                              << "makesrt.sav";
    QTest::newRow("SRT one") << MakeKind::Srt << 1 << ""
                             << "makesrt.sav";
}

void TstFrmLrc_1::fewestItems() {
    QFETCH(MakeKind, kind);
    QFETCH(int, count);
    QFETCH(QString, message);
    QFETCH(QString, saveFile);
    WindowFixture f;
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, kind));
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("行 %1").arg(i + 1);
        edit(*w, "TxtLrc")->setText(lines.last());
        click(*w, "CmdAdd");
    }
    if (!message.isEmpty()) f.dialogs.answerMessage();
    click(*w, "CmdNext");
    if (!message.isEmpty()) {
        QCOMPARE(f.dialogs.messages(), QStringList{message});
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
        QVERIFY(!w.closed());
        return;
    }
    QVERIFY(w.closed());
    if (kind == MakeKind::Lrc) {
        std::unique_ptr<FrmLrc_2> step2(openWindow<FrmLrc_2>());
        QVERIFY(step2);
        QCOMPARE(step2->session().table().lines(), lines);
    } else {
        std::unique_ptr<FrmSrt_2> step2(openWindow<FrmSrt_2>());
        QVERIFY(step2);
        QCOMPARE(step2->session().table().lines(), lines);
    }
    // The lines went on in memory; the save file keeps them as the crash journal of Step 2, and
    // no hand-over file is left for another copy of the program to pick up.
    QCOMPARE(readBytes(f.folder.filePath(saveFile)), crlf(lines));
    QVERIFY(!QFile::exists(f.folder.filePath(kind == MakeKind::Lrc ? "makelrc.tmp" : "makesrt.tmp")));
    settle();
}

// Every change of the list is on the disk at once, not only at a normal close: a kill loses
// nothing typed. An empty list leaves no save file.
void TstFrmLrc_1::typedLinesReachTheSaveFileAtOnce() {
    WindowFixture f;
    const QString save = f.folder.filePath("makelrc.sav");
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    auto* list = child<QListWidget>(*w, "ListLrc");
    QVERIFY(!QFile::exists(save));
    for (const char* t : {"一句", "", "三句"}) {
        edit(*w, "TxtLrc")->setText(QString::fromUtf8(t));
        click(*w, "CmdAdd");
    }
    QCOMPARE(readBytes(save), crlf({"一句", "", "三句"}));
    // The list is 一句, blank, 三句. Moving row 2 up gives 一句, 三句, blank, and deleting row 0 then
    // leaves 三句, blank. The file is read after each step while the window is still open, so no
    // closing code can have written it.
    list->setCurrentRow(2);
    click(*w, "CmdUp");
    QCOMPARE(readBytes(save), crlf({"一句", "三句", ""}));
    list->setCurrentRow(0);
    click(*w, "CmdDelete");
    QCOMPARE(readBytes(save), crlf({"三句", ""}));
    f.dialogs.answerOpenFile(f.write("歌词.txt", "甲\n乙\n"));
    click(*w, "CmdOpen");
    QCOMPARE(readBytes(save), crlf({"甲", "乙"}));
    f.dialogs.answerMessage(DialogService::Yes);
    click(*w, "CmdClear");
    QVERIFY(!QFile::exists(save));
    edit(*w, "TxtLrc")->setText(QStringLiteral("一句"));
    click(*w, "CmdAdd");
    w->close();  // the close box
    QVERIFY(w.closed());
    QCOMPARE(readBytes(save), crlf({"一句"}));
}

void TstFrmLrc_1::unwritableSaveFileKeepsTheWindow() {
    WindowFixture f;
    // The inner folder x makes makelrc.sav a folder that is not empty, so it can neither be opened
    // for writing nor simply be replaced by a file.
    QVERIFY(QDir(f.dir.path()).mkpath("makelrc.sav/x"));  // a folder where the save file goes
    Window<FrmLrc_1> w(new FrmLrc_1(f.services, MakeKind::Lrc));
    edit(*w, "TxtLrc")->setText(QStringLiteral("一句"));
    f.dialogs.answerMessage();
    click(*w, "CmdAdd");
    // Said once, while the list stays in the window.
    QCOMPARE(f.dialogs.messages(), QStringList{"磁盘读取/写入错误!"});
    // No answer is queued for this add: the write fails again, but the message count must stay at
    // 1.
    edit(*w, "TxtLrc")->setText(QStringLiteral("二句"));
    click(*w, "CmdAdd");
    QCOMPARE(f.dialogs.messages().size(), 1);
    // Leaving tries the write again. As it fails, the message comes a second time and the window
    // stays open, because closing would lose the two lines.
    f.dialogs.answerMessage();
    click(*w, "CmdExit");
    QVERIFY(!w.closed());
    QCOMPARE(f.dialogs.messages(), (QStringList{"磁盘读取/写入错误!", "磁盘读取/写入错误!"}));
    QCOMPARE(items(child<QListWidget>(*w, "ListLrc")), (QStringList{"一句", "二句"}));
    // Once the disk takes it, the whole list is written and the window closes.
    QVERIFY(QDir(f.folder.filePath("makelrc.sav")).removeRecursively());
    click(*w, "CmdExit");
    QVERIFY(w.closed());
    QCOMPARE(readBytes(f.folder.filePath("makelrc.sav")), crlf({"一句", "二句"}));
}

// The test class is defined in this .cpp, so moc's output for it is included after the class.
// QTEST_MAIN supplies main() and the application object the widgets need.
QTEST_MAIN(TstFrmLrc_1)
#include "tst_frmlrc_1.moc"
