/*
 * Checks how command-line arguments become a request, how the shell carries it out, and how a
 * second copy passes its files to a running one over a Unix socket. Names are parsed against a
 * shared temporary directory, and the resulting request is compared field by field or given to a
 * shell to see which window opens. The socket tests use a fresh directory each, so no listener
 * meets another's socket. Where a listener in this process has to answer, the client runs on a
 * second thread while the test thread keeps its event loop turning. The two tests with a foreign
 * user need root and skip otherwise.
 */
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QtTest>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/runninginstance.h"
#include "common/handover.h"
#include "shellfixture.h"
#include "support/faultpaths.h"

using Window = StartRequest::Window;

namespace {

// "name" or "name:reason" for each rejected file, paths relative to base.
QStringList describe(const QList<StartRequest::Rejected>& rejected, const QDir& base) {
    QStringList out;
    for (const StartRequest::Rejected& r : rejected)
        out.append(base.relativeFilePath(r.path) + u':' + r.reason);
    return out;
}

// Strips the random temporary directory from the paths, so that the expected values in the data
// rows can be plain names.
QStringList relative(const QStringList& paths, const QDir& base) {
    QStringList out;
    for (const QString& p : paths)
        out.append(base.relativeFilePath(p));
    return out;
}

// QVERIFY in a free function records the failure and returns from this function only; the caller
// carries on. The default content is one timed lyric line.
void touch(const QString& path, const QByteArray& bytes = "[00:01.00]\xe4\xbd\xa0\xe5\xa5\xbd\r\n") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A raw client of the socket, as anything on the machine could be: connects, sends what it is
// given, and can tell whether the other end has hung up.
struct RawClient {
    // -1 stands for "not connected", and the destructor then closes nothing. The descriptor is
    // owned by this object, so a copy would close it twice; keep clients in place or behind a
    // pointer.
    int fd = -1;
    explicit RawClient(const QString& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed struct also supplies the null that ends sun_path, since only the bytes of the
        // name are copied in.
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
        // A stream connect() succeeds once the kernel has queued the connection, before the
        // listener accepts it. A valid fd therefore says that something listens, not that it will
        // serve this client.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawClient() {
        if (fd >= 0) ::close(fd);
    }
    // Loops because one send() may take only part of a large message. MSG_NOSIGNAL turns a write
    // to a closed connection into an error return; without it SIGPIPE would end the whole test
    // program.
    bool send(const QByteArray& bytes) const {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }
    // What the other end answered before it closed: "" when it closed without a word, "open"
    // while it still holds the connection.
    QByteArray answer() const {
        // The zero timeout makes this a snapshot that never blocks, so it can be polled from a
        // QTRY macro. A hang-up wakes poll() as well, and recv() then gives 0, or -1 after a
        // reset; both come out as the empty answer. An answer byte is consumed by reading it.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return "open";
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
        return n > 0 ? QByteArray(1, c) : QByteArray();
    }
};

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
  private:
    // Filled once by initTestCase and then only read. The "missing" rows rely on gone.lrc and
    // gone.srt never being created here.
    QTemporaryDir m_dir;

  private Q_SLOTS:
    void initTestCase() {
        const QDir d(m_dir.path());
        // All these files get the same lyric content, so song.mp3 and notes.txt can differ from
        // a.lrc in the result only through their names.
        for (const char* name : {"a.lrc", "b.ksc", "C.SRT", "d.Krc", "e.utf", "f.ssa", "g.smi", "h.qly",
                                 "i.snc", "-dash.lrc", "song.mp3", "notes.txt", "lrc", "名字 有空格.lrc"})
            touch(d.filePath(QString::fromUtf8(name)));
        // The folder carries a lyric extension, so the extension alone cannot be the reason for
        // rejecting it.
        QVERIFY(d.mkdir(QStringLiteral("folder.lrc")));
    }

    void files_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Window>("window");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rejected");
        // The typed parameters let the rows use bare braces, which the stream operator would not
        // accept. The values must be streamed in the order of the columns above.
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
        // Three spellings of one file. No folder x exists, so the third has to be shortened as
        // text, not by walking the disk. One file remains, hence conversion and not batch.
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
        // The window follows the number of accepted files, not of arguments: two arguments with
        // one accepted give Convert, while the next row has three arguments, two accepted, and
        // gives Batch.
        row("good and bad: the good one opens", {"song.mp3", "a.lrc"}, Window::Convert, {"a.lrc"},
            {"song.mp3:不是可读取的歌词字幕文件"});
        row("two good, one missing: batch", {"a.lrc", "gone.srt", "b.ksc"}, Window::Batch, {"a.lrc", "b.ksc"},
            {"gone.srt:文件不存在"});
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
        // relativeFilePath() returns an already relative path unchanged, so the comparison above
        // would not notice one; this check does.
        for (const QString& f : r.files)
            QVERIFY(QDir::isAbsolutePath(f));
    }

    void fileAddressAndAbsolutePath() {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("名字 有空格.lrc"));
        // The same file as a percent-encoded file address and as a plain path has to collapse into
        // one entry. The base directory is "/", so a result that wrongly depended on it would not
        // match path.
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
        QTest::newRow("after --, options are names")
            << QStringList{"--", "--version"} << false << false << false;
    }
    void options() {
        QFETCH(QStringList, args);
        const StartRequest r = parseCommandLine(args, m_dir.path());
        QTEST(r.version, "version");
        QTEST(r.help, "help");
        // Only the presence of an error text is compared; its wording is left free.
        QTEST(!r.usageError.isEmpty(), "usageError");
    }

    void messageNamesEveryFileAndWhy() {
        // With nothing rejected the message is empty.
        QCOMPARE(rejectionMessage({}), QString());
        const QString m =
            rejectionMessage({{QStringLiteral("/x/song.mp3"), QStringLiteral("不是可读取的歌词字幕文件")},
                              {QStringLiteral("/x/gone.lrc"), QStringLiteral("文件不存在")}});
        QVERIFY(m.contains(QStringLiteral("/x/song.mp3（不是可读取的歌词字幕文件）")));
        QVERIFY(m.contains(QStringLiteral("/x/gone.lrc（文件不存在）")));
        // The search is case-sensitive and both paths spell lrc in small letters, so this match
        // must come from the message's own text.
        QVERIFY(m.contains(QStringLiteral("LRC")));
    }

    // The request carried out by the shell: which window, holding which files.
    void oneFileOpensTheConversionWindowWithIt() {
        ShellFixture f;
        auto shell = f.makeShell();
        FrmMain& main = shell->loadMain();
        // Shown first so that the later check proves openRequest hid it, and not that it was never
        // visible.
        main.show();
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("a.lrc"));
        QWidget* w = shell->openRequest(parseCommandLine({path}, m_dir.path()));
        QCOMPARE(w->objectName(), QStringLiteral("FrmConvert"));
        QVERIFY(w->isVisible());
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
        // Deliberately not in alphabetical order: the list has to keep the order of the command
        // line.
        const QStringList paths = {d.filePath(QStringLiteral("b.ksc")), d.filePath(QStringLiteral("a.lrc"))};
        // Set up before openRequest, because the message about song.mp3 has already been given
        // when that call returns.
        f.dialogs.answerMessage();
        // song.mp3 is passed as a bare name, yet the message is expected to hold its full path,
        // resolved against the directory given here.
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
        // The main window itself is returned, not a new one, and it stays visible under the
        // message.
        QCOMPARE(w, &main);
        QVERIFY(main.isVisible());
        QCOMPARE(f.dialogs.prompts().size(), 1);
        QCOMPARE(f.dialogs.prompts().first().icon, DialogService::Icon::Warning);
        QVERIFY(
            f.dialogs.messages().first().contains(QStringLiteral("song.mp3（不是可读取的歌词字幕文件）")));
    }

    // A second copy hands its files to the first.
    void handOverReachesTheListeningCopy() {
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        RunningInstance first(socket);
        QVERIFY(first.listen());
        QStringList received;
        connect(&first, &RunningInstance::pathsReceived, this, [&](const QStringList& p) { received = p; });
        const QStringList sent = {QStringLiteral("/tmp/歌 词.lrc"), QStringLiteral("/tmp/b.srt")};
        bool handed = false;
        // The hand-over waits for the other side, which needs this thread's event loop, so it runs
        // on a thread of its own while QTRY_COMPARE processes events. The join must come before
        // handed is read.
        std::thread second([&] { handed = RunningInstance::handOver(socket, sent); });
        QTRY_COMPARE(received, sent);
        second.join();
        QVERIFY(handed);
        // Only one copy serves: a later one leaves the living socket alone.
        RunningInstance third(socket);
        QVERIFY(!third.listen());
    }

    void noCopyRunning() {
        QTemporaryDir runtime;
        // Nothing has created a socket in this fresh directory, so the call has to report that
        // nobody took the files.
        QVERIFY(!RunningInstance::handOver(runtime.filePath(QStringLiteral("tonvelle.socket")),
                                           {QStringLiteral("/tmp/a.lrc")}, 500));
    }

    // A copy killed with -9 leaves its socket file behind; the next copy must still serve.
    void socketLeftByAKilledCopyIsReplaced() {
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        // An empty regular file takes up the path. bind() refuses a path that already exists, so
        // listen() can succeed only by getting the old entry out of the way.
        touch(socket, QByteArray());
        RunningInstance next(socket);
        QVERIFY(next.listen());
        QStringList received;
        connect(&next, &RunningInstance::pathsReceived, this, [&](const QStringList& p) { received = p; });
        std::thread other([&] { RunningInstance::handOver(socket, {QStringLiteral("/x.lrc")}); });
        QTRY_COMPARE(received, QStringList{QStringLiteral("/x.lrc")});
        other.join();
    }

    // Idle connections by the thousand must not use up the program's descriptors: a few are
    // served, the rest closed at once, and the served ones cut off at their deadline. A real
    // hand-over goes through afterwards.
    void floodOfIdleConnections() {
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        RunningInstance first(socket);
        QVERIFY(first.listen());
        // Clients sit behind pointers because a growing vector would otherwise copy them and close
        // their descriptors with the old copies.
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < 40; ++i) {
            idle.push_back(std::make_unique<RawClient>(socket));
            QVERIFY(idle.back()->fd >= 0);
        }
        // Counts the clients already hung up on. If the limit were 8, for example, 32 of the 40
        // would have to be closed. The cast gives both sides of the comparison the same type.
        QTRY_COMPARE(
            std::count_if(idle.cbegin(), idle.cend(), [](const auto& c) { return c->answer().isEmpty(); }),
            qsizetype(40 - RunningInstance::kMaxConnections));
        QCOMPARE(first.openConnections(), RunningInstance::kMaxConnections);
        // The idle clients stay open on their side, so the count can fall to 0 only by the
        // listener cutting them off. The extra two seconds allow for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(first.openConnections(), 0, RunningInstance::kDeadlineMs + 2000);
        // By now all 40 are closed, and the ones that had been served got no answer byte either.
        for (const auto& c : idle)
            QCOMPARE(c->answer(), QByteArray());
        QStringList received;
        connect(&first, &RunningInstance::pathsReceived, this, [&](const QStringList& p) { received = p; });
        bool handed = false;
        std::thread second([&] { handed = RunningInstance::handOver(socket, {QStringLiteral("/a.lrc")}); });
        QTRY_COMPARE(received, QStringList{QStringLiteral("/a.lrc")});
        second.join();
        QVERIFY(handed);
    }

    // A message over the limits is refused without being held: the connection is closed with
    // no answer and nothing is opened.
    void messagesBeyondTheLimits_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The length 6 takes in the literal's own null, so the header is five letters and a zero
        // byte. Each path then ends in a zero byte, and one more closes the list: TNVL1, 0,
        // /music/0.lrc, 0, and so on to the final 0. The whole comes to about 3.5 MB.
        QByteArray many("TNVL1", 6);
        for (int i = 0; i < 200000; ++i)
            many += "/music/" + QByteArray::number(i) + ".lrc" + '\0';
        QTest::newRow("200,000 paths") << many + '\0';
        // 10 << 20 is 10,485,760 bytes with no zero byte after them, so the path never ends and
        // the listener cannot wait for its end before refusing.
        QTest::newRow("10 MB in one path") << QByteArray("TNVL1", 6) + '/' + QByteArray(10 << 20, 'a');
        QTest::newRow("garbage") << QByteArray(4096, '\x7f');
    }
    void messagesBeyondTheLimits() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        RunningInstance first(socket);
        QVERIFY(first.listen());
        int received = 0;
        connect(&first, &RunningInstance::pathsReceived, this, [&] { ++received; });
        RawClient client(socket);
        QVERIFY(client.fd >= 0);
        bool sent = true;
        // send() blocks once the socket buffer is full, and the listener drains it only while this
        // thread processes events; sending from here could stall both.
        std::thread sender([&] { sent = client.send(bytes); });
        QTRY_COMPARE_WITH_TIMEOUT(client.answer(), QByteArray(), RunningInstance::kDeadlineMs + 2000);
        sender.join();
        QCOMPARE(received, 0);
        QCOMPARE(first.openConnections(), 0);
        Q_UNUSED(sent);  // the sender may well be cut off midway
    }

    // A peer of another user reaching the socket (here the socket is opened to all on purpose)
    // is dropped: no answer, nothing opened.
    void peerOfAnotherUserIsRefused() {
        if (::geteuid() != 0) QSKIP("needs root to act as two users");
        QTemporaryDir runtime;
        // QTemporaryDir is private to its owner. Other users need search permission on it to reach
        // the socket at all.
        QCOMPARE(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        RunningInstance first(socket);
        QVERIFY(first.listen());
        // Possible only after listen(), which creates the socket file. Connecting needs write
        // permission on it; with that granted, a refusal must come from the listener's look at its
        // peer.
        QCOMPARE(::chmod(QFile::encodeName(socket).constData(), 0777), 0);
        int received = 0;
        connect(&first, &RunningInstance::pathsReceived, this, [&] { ++received; });
        FaultPaths::UserRun run;
        std::thread other([&] {
            run = FaultPaths::asOrdinaryUser([socket] {
                RawClient c(socket);
                // Reported apart from "closed", so a client stopped by file permissions does not
                // pass for one that the listener turned away.
                if (c.fd < 0) return QByteArray("no connection");
                c.send(HandOver::encode({QStringLiteral("/etc/shadow")}));
                // Waits up to three seconds for an answer or a hang-up, less than the five the
                // test thread allows for the report.
                pollfd p{c.fd, POLLIN, 0};
                ::poll(&p, 1, 3000);
                char ch = 0;
                return ::recv(c.fd, &ch, 1, 0) > 0 ? QByteArray(1, ch) : QByteArray("closed");
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(!run.report.isEmpty() || !run.problem.isEmpty(), 5000);
        other.join();
        QVERIFY2(run.ran, qPrintable(run.problem));
        QCOMPARE(run.report, QByteArray("closed"));
        QCOMPARE(received, 0);
    }

    // The other way round: a listener of another user gets no file names from us, even where
    // it could be reached.
    void listenerOfAnotherUserGetsNothing() {
        if (::geteuid() != 0) QSKIP("needs root to act as two users");
        QTemporaryDir runtime;
        // The other user has to create the socket file in this directory, which takes write
        // permission on it.
        QCOMPARE(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
        const QString socket = runtime.filePath(QStringLiteral("tonvelle.socket"));
        FaultPaths::UserRun run;
        std::thread other([&] {
            run = FaultPaths::asOrdinaryUser([socket] {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                const QByteArray native = QFile::encodeName(socket);
                std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
                if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0)
                    return QByteArray("no listener");
                ::chmod(native.constData(), 0777);
                pollfd p{fd, POLLIN, 0};
                // "nobody came" and "nothing" are kept apart: the test expects "nothing", meaning
                // that handOver did connect but sent no byte before giving up.
                if (::poll(&p, 1, 5000) <= 0) return QByteArray("nobody came");
                const int c = ::accept(fd, nullptr, nullptr);
                QByteArray got;
                char buffer[256];
                pollfd q{c, POLLIN, 0};
                // Gathers whatever arrives until the peer hangs up or stays silent for a second,
                // so a leaked file name would appear in the report.
                while (::poll(&q, 1, 1000) > 0) {
                    const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                    if (n <= 0) break;
                    got.append(buffer, n);
                }
                return got.isEmpty() ? QByteArray("nothing") : got;
            });
        });
        // bind() creates the file on the other thread; calling handOver earlier would fail merely
        // for want of a socket.
        QTRY_VERIFY(QFileInfo::exists(socket));
        // Can be called directly here, since the listener runs elsewhere and does not depend on
        // this thread's event loop.
        QVERIFY(!RunningInstance::handOver(socket, {QStringLiteral("/home/me/secret.lrc")}, 2000));
        other.join();
        QVERIFY2(run.ran, qPrintable(run.problem));
        QCOMPARE(run.report, QByteArray("nothing"));
    }
};

// Supplies main() with the application object that the windows need. The moc output is included
// after the class because a Q_OBJECT class defined in a .cpp file needs its definition in view
// there.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
