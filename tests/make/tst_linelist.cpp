#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "make/linelist.h"
#include "make/makefiles.h"
#include "makefixture.h"

Q_DECLARE_METATYPE(MakeKind)

class TestLineList : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_dir;
    ProgramFolder folder() const { return ProgramFolder(m_dir.path()); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private Q_SLOTS:
    void cleanup() {
        for (const QString& n :
             {MakeFiles::kLrcSave, MakeFiles::kSrtSave, MakeFiles::kLrcHandOver, MakeFiles::kSrtHandOver})
            QFile::remove(file(n));
    }

    void move_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::newRow("up from the middle") << true << 1 << QStringList{"b", "a", "c"} << 0;
        QTest::newRow("up from the last") << true << 2 << QStringList{"a", "c", "b"} << 1;
        QTest::newRow("up on the first: nothing, still selected")
            << true << 0 << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("down from the first") << false << 0 << QStringList{"b", "a", "c"} << 1;
        QTest::newRow("down on the last: nothing, still selected")
            << false << 2 << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("up, nothing selected") << true << -1 << QStringList{"a", "b", "c"} << -1;
        QTest::newRow("down, nothing selected") << false << -1 << QStringList{"a", "b", "c"} << -1;
    }
    void move() {
        QFETCH(bool, up);
        QFETCH(int, row);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        LineList list(MakeKind::Lrc, folder());
        list.setItems({"a", "b", "c"});
        QCOMPARE(up ? list.moveUp(row) : list.moveDown(row), selected);
        QCOMPARE(list.items(), items);
    }

    void addAndRemove() {
        LineList list(MakeKind::Lrc, folder());
        list.add(QString());  // Enter in an empty box adds an empty item
        list.add(QStringLiteral("x"));
        QCOMPARE(list.items(), (QStringList{"", "x"}));
        QVERIFY(!list.remove(-1));
        QVERIFY(!list.remove(2));
        QVERIFY(list.remove(0));
        QCOMPARE(list.items(), QStringList{"x"});
    }

    void fewestItems_data() {
        QTest::addColumn<MakeKind>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("message");
        QTest::newRow("LRC, one item refused")
            << MakeKind::Lrc << QStringList{"a"} << "请输入歌词后再进入下一步";
        QTest::newRow("LRC, two go on") << MakeKind::Lrc << QStringList{"a", ""} << "";
        QTest::newRow("SRT, none refused, trailing blank kept")
            << MakeKind::Srt << QStringList{} << "请输入字幕后再进入下一步 ";
        QTest::newRow("SRT, one goes on") << MakeKind::Srt << QStringList{"a"} << "";
    }
    void fewestItems() {
        QFETCH(MakeKind, kind);
        QFETCH(QStringList, items);
        QFETCH(QString, message);
        LineList list(kind, folder());
        list.setItems(items);
        QCOMPARE(list.handOver(), message);
        const QString handOver = file(lineListTexts(kind).handOverFile);
        QCOMPARE(QFile::exists(handOver), message.isEmpty());
        if (message.isEmpty()) QCOMPARE(TestSupport::readBytes(handOver), MakeFixture::crlfUtf8(items));
    }

    void handOverReplacesAnOlderFile() {
        TestSupport::writeBytes(file(MakeFiles::kSrtHandOver), "old\r\nold\r\nold\r\n");
        LineList list(MakeKind::Srt, folder());
        list.setItems({QStringLiteral("新")});
        QCOMPARE(list.handOver(), QString());
        QCOMPARE(TestSupport::readBytes(file(MakeFiles::kSrtHandOver)), QByteArray("\xE6\x96\xB0\r\n"));
    }

    void handOverFailureIsReported() {
        LineList list(MakeKind::Lrc, ProgramFolder(file(QStringLiteral("no/such/folder"))));
        list.setItems({"a", "b"});
        QCOMPARE(list.handOver(), kDiskWriteError);
    }

    void saveAndResume_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void saveAndResume() {
        QFETCH(bool, accept);
        const QStringList items{QStringLiteral("一"), QString(), QStringLiteral(" 二 ")};
        {
            LineList closing(MakeKind::Srt, folder());
            closing.setItems(items);
            QVERIFY(closing.saveOnClose().ok);
        }
        LineList opening(MakeKind::Srt, folder());
        QVERIFY(opening.hasSavedWork());
        QVERIFY(opening.resume(accept));
        QCOMPARE(opening.items(), accept ? items : QStringList());
        QVERIFY(!QFile::exists(file(MakeFiles::kSrtSave)));
        // The other wizard's save file is a different one.
        QVERIFY(!LineList(MakeKind::Lrc, folder()).hasSavedWork());
    }

    void unreadableSaveFileIsKept() {
        QVERIFY(QDir().mkpath(file(MakeFiles::kLrcSave)));  // not a file that can be read
        LineList list(MakeKind::Lrc, folder());
        QVERIFY(list.hasSavedWork());
        QVERIFY(!list.resume(true));
        QVERIFY(list.items().isEmpty());
        QVERIFY(QFileInfo::exists(file(MakeFiles::kLrcSave)));
        QVERIFY(QDir().rmdir(file(MakeFiles::kLrcSave)));
    }

    void emptyListWritesNoSaveFile() {
        LineList list(MakeKind::Lrc, folder());
        QVERIFY(list.saveOnClose().ok);
        QVERIFY(!QFile::exists(file(MakeFiles::kLrcSave)));
    }

    void readTextFileReplaces() {
        const QString txt = file(QStringLiteral("lyrics.txt"));
        TestSupport::writeBytes(txt, "one\n\ntwo\n");
        LineList list(MakeKind::Lrc, folder());
        list.setItems({"old"});
        QCOMPARE(list.readTextFile(txt), QString());
        QCOMPARE(list.items(), (QStringList{"one", "", "two"}));
    }

    void failedReadKeepsTheList() {
        LineList list(MakeKind::Lrc, folder());
        list.setItems({"kept"});
        QCOMPARE(list.readTextFile(m_dir.path()), kTextFileReadError);
        QCOMPARE(list.items(), QStringList{"kept"});
    }

    void foldBlankLines_data() {
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("runs shrink to one") << QStringList{"a", "", "", "", "b"} << QStringList{"a", "", "b"};
        QTest::newRow("leading blanks vanish") << QStringList{"", "", "a"} << QStringList{"a"};
        QTest::newRow("one trailing blank stays") << QStringList{"a", "", ""} << QStringList{"a", ""};
        QTest::newRow("only blanks: no line") << QStringList{"", "", ""} << QStringList{};
        QTest::newRow("blanks of spaces are text") << QStringList{" ", " "} << QStringList{" ", " "};
    }
    void foldBlankLines() {
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        QCOMPARE(::foldBlankLines(in), out);
    }

    void insertedLine_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("inserts");
        QTest::addColumn<QString>("line");
        QTest::newRow("text") << "新的一行" << true << "新的一行";
        QTest::newRow("<BR>") << "<BR>" << true << "";
        QTest::newRow("<br>") << "<br>" << true << "";
        QTest::newRow("<Br>") << "<Br>" << true << "";
        QTest::newRow("<bR>") << "<bR>" << true << "";
        QTest::newRow("<BR> inside text is text") << "a<BR>" << true << "a<BR>";
        QTest::newRow("empty answer") << "" << false << "";
    }
    void insertedLine() {
        QFETCH(QString, answer);
        QFETCH(bool, inserts);
        QFETCH(QString, line);
        QString got = QStringLiteral("unchanged");
        QCOMPARE(insertedLineText(answer, &got), inserts);
        if (inserts) QCOMPARE(got, line);
    }

    void lineTablePlaces() {
        LineTable t;
        t.setLines({"a", "b"});
        QCOMPARE(t.text(0), QString());
        QCOMPARE(t.text(1), QStringLiteral("a"));
        QCOMPARE(t.text(3), LineTable::kEndMarker);
        QCOMPARE(t.text(4), QString());
        t.insertAt(3, QStringLiteral("c"));  // at the marker's place: the marker moves on
        QCOMPARE(t.text(4), LineTable::kEndMarker);
        t.removeAt(1);
        QCOMPARE(t.lines(), (QStringList{"b", "c"}));
    }
};

QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
