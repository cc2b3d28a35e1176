/*
 * Checks the byte message that carries a list of paths, and the choice of the folder that holds
 * the socket. Messages are encoded and parsed back, cut short, or built by hand, so that the
 * parser has to answer Complete, Incomplete and Refused in turn. The folder tests make real
 * directories, links and files under a temporary folder and pass those paths as arguments instead
 * of going through the environment. The class has no fields, so the tests share no state and need
 * no order among themselves.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "common/handover.h"
#include "support/faultpaths.h"

using State = HandOver::Parsed::State;

namespace {

// Builds the wire form by hand, so bad input that encode() would turn down can still reach
// parse(). The length 6 takes in the literal's closing NUL. Each path ends in a NUL and one more
// NUL ends the list: "/a" gives 6 + 3 + 1 = 10 bytes.
QByteArray message(const QList<QByteArray>& paths) {
    QByteArray out("TNVL1", 6);
    for (const QByteArray& p : paths)
        out += p + '\0';
    return out + '\0';
}

QByteArray manyPaths(int n) {
    QList<QByteArray> paths;
    for (int i = 0; i < n; ++i)
        paths.append("/p/" + QByteArray::number(i));
    return message(paths);
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. QFETCH finds a
// column by its name and type, so both must match addColumn.
class TestHandOver : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("none") << QStringList();
        QTest::newRow("Chinese, spaces, a line break")
            << QStringList{QStringLiteral("/tmp/歌 词.lrc"), QStringLiteral("/a\nb.srt")};
        QStringList full;
        // Exactly kMaxPaths must pass; refused_data() tries one more, so the two rows pin the
        // limit from both sides.
        for (int i = 0; i < HandOver::kMaxPaths; ++i)
            full.append(QStringLiteral("/music/%1.lrc").arg(i));
        QTest::newRow("as many as allowed") << full;
    }
    void roundTrip() {
        QFETCH(QStringList, paths);
        const QByteArray bytes = HandOver::encode(paths);
        const HandOver::Parsed parsed = HandOver::parse(bytes);
        QCOMPARE(parsed.state, State::Complete);
        QCOMPARE(parsed.paths, paths);
        // A message arrives in pieces: every piece short of the whole waits for more.
        for (qsizetype cut = 0; cut < qMin<qsizetype>(bytes.size(), 200); ++cut)
            QCOMPARE(HandOver::parse(bytes.left(cut)).state, State::Incomplete);
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("another protocol") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        // The length is given because the bytes start with NUL, where a plain C string would end.
        QTest::newRow("old stream format") << QByteArray("\0\0\0\1\0\0\0\x0a", 8);
        QTest::newRow("relative path") << message({"song.lrc"});
        QTest::newRow("not UTF-8") << message({"/a\xff.lrc"});
        // 0xE6 opens a three-byte UTF-8 character, but the path's NUL comes after only two bytes.
        QTest::newRow("a character cut off") << message({"/\xe6\xad"});
        // The message is already complete before the "x", so trailing bytes must turn Complete
        // into Refused.
        QTest::newRow("bytes after the end") << message({"/a"}) + "x";
        QTest::newRow("one path too many") << manyPaths(HandOver::kMaxPaths + 1);
        QTest::newRow("200,000 paths") << manyPaths(200000);
        // No closing NUL ever comes, yet the answer must be Refused and not Incomplete, or a
        // reader would go on collecting bytes without limit.
        QTest::newRow("over a megabyte, unfinished")
            << QByteArray("TNVL1", 6) + '/' + QByteArray(HandOver::kMaxBytes, 'a');
    }
    void refused() {
        QFETCH(QByteArray, bytes);
        const HandOver::Parsed parsed = HandOver::parse(bytes);
        QCOMPARE(parsed.state, State::Refused);
        QVERIFY(parsed.paths.isEmpty());
        QVERIFY(!parsed.why.isEmpty());
    }

    void encodeRefusesWhatTheListenerWouldRefuse() {
        QStringList many(HandOver::kMaxPaths + 1, QStringLiteral("/a"));
        QVERIFY(HandOver::encode(many).isEmpty());
        QVERIFY(HandOver::encode({QString(HandOver::kMaxBytes, u'a').prepend(u'/')}).isEmpty());
        // An empty path would add a lone NUL, the same byte that ends the list. An empty result
        // means refusal, while an empty list still gives a message that parses as Complete.
        QVERIFY(HandOver::encode({QString()}).isEmpty());
    }

    // $XDG_RUNTIME_DIR is used only when it is private and ours; otherwise our own folder in
    // the temp folder, made private.
    void privateFolderChoice_data() {
        QTest::addColumn<QString>("runtime");  // "private", "open", "link", "missing", "" (unset)
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("private runtime folder") << "private" << true;
        QTest::newRow("unset") << "" << false;
        QTest::newRow("readable by others") << "open" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void privateFolderChoice() {
        QFETCH(QString, runtime);
        QFETCH(bool, usesRuntime);
        QTemporaryDir dir;
        const QString tmp = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        QString given;
        if (!runtime.isEmpty()) {
            given = dir.filePath(QStringLiteral("run"));
            const QByteArray native = QFile::encodeName(given);
            if (runtime == QStringLiteral("private") || runtime == QStringLiteral("open")) {
                QCOMPARE(::mkdir(native.constData(), 0700), 0);
                // mkdir's mode is filtered by the umask; chmod sets the exact bits the row needs.
                QCOMPARE(::chmod(native.constData(), runtime == QStringLiteral("open") ? 0755 : 0700), 0);
            } else if (runtime == QStringLiteral("link")) {
                // The target is itself a 0700 folder of this user, so the link is the only ground
                // for passing it over.
                const QByteArray real = QFile::encodeName(dir.filePath(QStringLiteral("real")));
                QCOMPARE(::mkdir(real.constData(), 0700), 0);
                QCOMPARE(::symlink(real.constData(), native.constData()), 0);
            }
        }
        const QString folder = HandOver::privateFolder(given, tmp);
        const QString own = tmp + QStringLiteral("/tonvelle-%1").arg(::geteuid());
        QCOMPARE(folder, usesRuntime ? given : own);
        struct stat st;
        // lstat looks at the name itself, so a link to a good folder would fail the directory
        // check below.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        // This second call finds the folder already there, so a folder made by the first call must
        // be accepted again.
        QCOMPARE(HandOver::socketPath(given, tmp), folder + QStringLiteral("/tonvelle.socket"));
    }

    // Another user made our folder's name first (in a temp folder everyone may write): as
    // a folder open to all, as a private folder of theirs, or as a link to a folder of ours.
    // None of it is used, and there is no socket path at all rather than a shared one.
    void folderTakenByAnotherUser_data() {
        QTest::addColumn<QString>("taken");
        QTest::newRow("open folder") << "open";
        QTest::newRow("their private folder") << "private";
        QTest::newRow("link to the victim's own folder") << "link";
        QTest::newRow("a plain file") << "file";
    }
    void folderTakenByAnotherUser() {
        QFETCH(QString, taken);
        if (::geteuid() != 0) QSKIP("needs root to act as two users");
        QTemporaryDir dir;
        const QByteArray tmp = QFile::encodeName(dir.path());
        // QTemporaryDir makes a folder only its owner can enter. 01777 lets every user create
        // names in it, as in a shared temp folder.
        QCOMPARE(::chmod(tmp.constData(), 01777), 0);
        // The victim is the ordinary user 65534; root plays the one who came first.
        const QByteArray squat = tmp + "/tonvelle-65534";
        if (taken == QStringLiteral("open") || taken == QStringLiteral("private")) {
            QCOMPARE(::mkdir(squat.constData(), 0700), 0);
            QCOMPARE(::chmod(squat.constData(), taken == QStringLiteral("open") ? 0777 : 0700), 0);
        } else if (taken == QStringLiteral("link")) {
            const QByteArray victims = tmp + "/victims";
            QCOMPARE(::mkdir(victims.constData(), 0700), 0);
            // The target belongs to the victim and is private, so checking only what the link
            // leads to would accept it.
            QCOMPARE(::chown(victims.constData(), 65534, 65534), 0);
            QCOMPARE(::symlink(victims.constData(), squat.constData()), 0);
        } else {
            QFile f(QFile::decodeName(squat));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString tempDir = dir.path();
        const FaultPaths::UserRun run = FaultPaths::asOrdinaryUser([tempDir] {
            return (HandOver::socketPath(QString(), tempDir) + u'|' +
                    HandOver::privateFolder(QString(), tempDir))
                .toUtf8();
        });
        // Checked before the report, so a failed switch of user shows its own problem and not a
        // puzzling mismatch.
        QVERIFY2(run.ran, qPrintable(run.problem));
        // Both results must be empty; the bar shows that the function did run and report.
        QCOMPARE(run.report, QByteArray("|"));
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
