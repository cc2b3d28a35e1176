/*
 * Follows a command line from its arguments to the window that opens. The table-driven tests feed
 * parseCommandLine() names from one temporary folder and compare the chosen window, the accepted
 * files and the rejections. The shell tests pass such a request to openRequest() on a fresh
 * ShellFixture and inspect the window it returns. The last tests pass paths between two copies
 * through RunningInstance, with a second thread in the part of the later copy.
 */
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QtTest>
#include <thread>

#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/runninginstance.h"
#include "shellfixture.h"

using Window = StartRequest::Window;

namespace {

// "name" or "name:reason" for each rejected file, paths relative to base.
QStringList describe(const QList<StartRequest::Rejected>& rejected, const QDir& base) {
    QStringList out;
    for (const StartRequest::Rejected& r : rejected)
        out.append(base.relativeFilePath(r.path) + u':' + r.reason);
    return out;
}

// Drops the temporary folder from the paths, so the table rows can hold fixed names.
QStringList relative(const QStringList& paths, const QDir& base) {
    QStringList out;
    for (const QString& p : paths)
        out.append(base.relativeFilePath(p));
    return out;
}

// QVERIFY returns from the function it stands in, so this helper has to return void.
void touch(const QString& path, const QByteArray& bytes = "[00:01.00]\xe4\xbd\xa0\xe5\xa5\xbd\r\n") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
  private:
    // Filled once by initTestCase() and shared by the tests below, which look files up in it.
    QTemporaryDir m_dir;

  private Q_SLOTS:
    void initTestCase() {
        const QDir d(m_dir.path());
        // Mixed case, a leading dash, a space and a bare "lrc" are there for particular rows of
        // files_data(). A new row that expects a file to be accepted needs its name here.
        for (const char* name : {"a.lrc", "b.ksc", "C.SRT", "d.Krc", "e.utf", "f.ssa", "g.smi", "h.qly",
                                 "i.snc", "-dash.lrc", "song.mp3", "notes.txt", "lrc", "名字 有空格.lrc"})
            touch(d.filePath(QString::fromUtf8(name)));
        // Carries a lyric extension, so only a check for folders can turn it down.
        QVERIFY(d.mkdir(QStringLiteral("folder.lrc")));
    }

    void files_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Window>("window");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rejected");
        // Gives the braced lists their types; a bare {} cannot stand to the right of <<.
        auto row = [](const char* name, QStringList args, Window w, QStringList files, QStringList rejected) {
            QTest::newRow(name) << args << w << files << rejected;
        };
        row("nothing: the main window", {}, Window::Main, {}, {});
        row("one lyric: conversion", {"a.lrc"}, Window::Convert, {"a.lrc"}, {});
        row("upper-case extension", {"C.SRT"}, Window::Convert, {"C.SRT"}, {});
        row("name with spaces", {"名字 有空格.lrc"}, Window::Convert, {"名字 有空格.lrc"}, {});
        row("several: batch, in order", {"i.snc", "a.lrc", "b.ksc"}, Window::Batch,
            {"i.snc", "a.lrc", "b.ksc"}, {});
        row("every readable type",
            {"a.lrc", "b.ksc", "C.SRT", "d.Krc", "e.utf", "f.ssa", "g.smi", "h.qly", "i.snc"}, Window::Batch,
            {"a.lrc", "b.ksc", "C.SRT", "d.Krc", "e.utf", "f.ssa", "g.smi", "h.qly", "i.snc"}, {});
        // Duplicates are dropped before the window is chosen: three arguments leave one file,
        // hence Convert and not Batch. No folder x exists, so the path has to be tidied as text.
        row("the same file twice is one", {"a.lrc", "./a.lrc", "x/../a.lrc"}, Window::Convert, {"a.lrc"}, {});
        row("not a lyric: main and a message", {"song.mp3"}, Window::Main, {},
            {"song.mp3:不是可读取的歌词字幕文件"});
        row("text is written, never read", {"notes.txt"}, Window::Main, {},
            {"notes.txt:不是可读取的歌词字幕文件"});
        // The converter picks a reader by the last three letters; a name without an extension
        // that happens to end in them is still not a lyric file.
        row("no extension", {"lrc"}, Window::Main, {}, {"lrc:不是可读取的歌词字幕文件"});
        row("missing", {"gone.lrc"}, Window::Main, {}, {"gone.lrc:文件不存在"});
        row("folder", {"folder.lrc"}, Window::Main, {}, {"folder.lrc:是文件夹"});
        // The window depends on the number of accepted files, not of arguments: two arguments with
        // one accepted give Convert, and in the next row three with two accepted give Batch.
        row("good and bad: the good one opens", {"song.mp3", "a.lrc"}, Window::Convert, {"a.lrc"},
            {"song.mp3:不是可读取的歌词字幕文件"});
        row("two good, one missing: batch", {"a.lrc", "gone.srt", "b.ksc"}, Window::Batch, {"a.lrc", "b.ksc"},
            {"gone.srt:文件不存在"});
        // The "--" itself shows up neither as a file nor as a rejection.
        row("a name that looks like an option, after --", {"--", "-dash.lrc"}, Window::Convert, {"-dash.lrc"},
            {});
    }
    void files() {
        QFETCH(QStringList, args);
        const QDir base(m_dir.path());
        const StartRequest r = parseCommandLine(args, m_dir.path());
        QTEST(r.window, "window");
        QTEST(relative(r.files, base), "files");
        QTEST(describe(r.rejected, base), "rejected");
        QVERIFY(r.usageError.isEmpty());
        // relative() returns a path that is already relative unchanged, so the comparison above
        // would not notice one; this check does.
        for (const QString& f : r.files)
            QVERIFY(QDir::isAbsolutePath(f));
    }

    // One file given as a percent-encoded file: address and as a plain path must come out as a
    // single entry. The working folder is "/", so the result cannot owe anything to the test
    // folder.
    void fileAddressAndAbsolutePath() {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("名字 有空格.lrc"));
        const StartRequest r = parseCommandLine(
            {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), path}, QStringLiteral("/"));
        QCOMPARE(r.files, QStringList{path});
        QCOMPARE(r.window, Window::Convert);
    }

    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("usageError");
        QTest::newRow("--version") << QStringList{"--version"} << true << false << false;
        QTest::newRow("-v") << QStringList{"-v"} << true << false << false;
        QTest::newRow("--help") << QStringList{"--help"} << false << true << false;
        QTest::newRow("-h after a file") << QStringList{"a.lrc", "-h"} << false << true << false;
        QTest::newRow("unknown") << QStringList{"--frobnicate", "a.lrc"} << false << false << true;
        // The name is then just a file that does not exist, which is a rejection and no usage
        // error; this table looks only at the flags.
        QTest::newRow("after --, options are names")
            << QStringList{"--", "--version"} << false << false << false;
    }
    void options() {
        QFETCH(QStringList, args);
        const StartRequest r = parseCommandLine(args, m_dir.path());
        QTEST(r.version, "version");
        QTEST(r.help, "help");
        // The column says only whether there is an error text, so its wording can change freely.
        QTEST(!r.usageError.isEmpty(), "usageError");
    }

    void messageNamesEveryFileAndWhy() {
        // Nothing rejected gives an empty text, so callers can tell that there is nothing to show.
        QCOMPARE(rejectionMessage({}), QString());
        const QString m =
            rejectionMessage({{QStringLiteral("/x/song.mp3"), QStringLiteral("不是可读取的歌词字幕文件")},
                              {QStringLiteral("/x/gone.lrc"), QStringLiteral("文件不存在")}});
        QVERIFY(m.contains(QStringLiteral("/x/song.mp3（不是可读取的歌词字幕文件）")));
        QVERIFY(m.contains(QStringLiteral("/x/gone.lrc（文件不存在）")));
        // contains() is case-sensitive and both paths are lower case, so this LRC must come from
        // the message's own wording, not from a file name.
        QVERIFY(m.contains(QStringLiteral("LRC")));
    }

    // The request carried out by the shell: which window, holding which files.
    void oneFileOpensTheConversionWindowWithIt() {
        // Declared before the shell, so it is destroyed after it: the shell works with the
        // fixture's members, and its players log into the fixture's list.
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("a.lrc"));
        QWidget* w = shell->openRequest(parseCommandLine({path}, m_dir.path()));
        QCOMPARE(w->objectName(), QStringLiteral("FrmConvert"));
        QVERIFY(w->isVisible());
        // The main window gives way while the conversion window is open.
        QVERIFY(!main.isVisible());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("TxtIn"))->text(), path);
        QVERIFY(f.dialogs.prompts().isEmpty());
        w->close();
    }

    void severalFilesFillTheBatchList() {
        ShellFixture f;
        auto shell = f.makeShell();
        shell->loadMain().show();
        const QDir d(m_dir.path());
        // Deliberately not in alphabetical order, to show that the list keeps the order of the
        // arguments.
        const QStringList paths = {d.filePath(QStringLiteral("b.ksc")), d.filePath(QStringLiteral("a.lrc"))};
        // The answer is queued beforehand, because the message comes up inside openRequest().
        f.dialogs.answerMessage();
        QWidget* w =
            shell->openRequest(parseCommandLine(paths + QStringList{QStringLiteral("song.mp3")}, d.path()));
        QCOMPARE(w->objectName(), QStringLiteral("FrmBatchCon"));
        auto* list = w->findChild<QListWidget*>(QStringLiteral("ListIn"));
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed.append(list->item(i)->text());
        QCOMPARE(listed, paths);
        // The file left out is named over the window that opened.
        QCOMPARE(f.dialogs.messages().size(), 1);
        // The argument was a bare name; the message must give the full path it was resolved to.
        QVERIFY(f.dialogs.messages().first().contains(d.filePath(QStringLiteral("song.mp3"))));
        w->close();
    }

    void badFileOnlyGetsAMessageOverTheMainWindow() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        main.show();
        f.dialogs.answerMessage();
        QWidget* w = shell->openRequest(parseCommandLine({QStringLiteral("song.mp3")}, m_dir.path()));
        // With no file accepted, the request returns the main window itself, still visible, and no
        // other window is opened.
        QCOMPARE(w, &main);
        QVERIFY(main.isVisible());
        QCOMPARE(f.dialogs.prompts().size(), 1);
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
        QVERIFY(
            f.dialogs.messages().first().contains(QStringLiteral("song.mp3（不是可读取的歌词字幕文件）")));
    }

    // A second copy hands its files to the first.
    void handOverReachesTheListeningCopy() {
        // A private folder for the socket keeps the test away from any copy of the program really
        // running.
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        RunningInstance first(socket);
        QVERIFY(first.listen());
        QStringList received;
        connect(&first, &RunningInstance::pathsReceived, this, [&](const QStringList& p) { received = p; });
        const QStringList sent = {QStringLiteral("/tmp/歌 词.lrc"), QStringLiteral("/tmp/b.srt")};
        bool handed = false;
        // The hand-over runs on its own thread, so that this one is free to process events in
        // QTRY_COMPARE, where the listening copy receives the paths.
        std::thread second([&] { handed = RunningInstance::handOver(socket, sent); });
        QTRY_COMPARE(received, sent);
        second.join();
        // Read only after join(), since the other thread writes it.
        QVERIFY(handed);
        // Only one copy serves: a later one leaves the living socket alone.
        RunningInstance third(socket);
        QVERIFY(!third.listen());
    }

    // With no socket at the path the hand-over has to report failure, which tells a starting copy
    // that nobody took its files.
    void noCopyRunning() {
        QTemporaryDir runtime;
        QVERIFY(!RunningInstance::handOver(runtime.filePath(QStringLiteral("tonvelle.socket")),
                                           {QStringLiteral("/tmp/a.lrc")}, 500));
    }

    // A copy killed with -9 leaves its socket file behind; the next copy must still serve.
    void socketLeftByAKilledCopyIsReplaced() {
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        // A plain empty file plays the leftover: the path is taken, but nobody answers on it.
        touch(socket, QByteArray());
        RunningInstance next(socket);
        QVERIFY(next.listen());
        QStringList received;
        connect(&next, &RunningInstance::pathsReceived, this, [&](const QStringList& p) { received = p; });
        // The result is not kept here; the arrival of the path is what shows that the new socket
        // works, beyond listen() returning true.
        std::thread other([&] { RunningInstance::handOver(socket, {QStringLiteral("/x.lrc")}); });
        QTRY_COMPARE(received, QStringList{QStringLiteral("/x.lrc")});
        other.join();
    }
};

// The shell tests open real widgets, so they need the application object this macro creates;
// QTEST_GUILESS_MAIN would not do.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
