/*
 * Reads lyric lines into a table of minutes, seconds, hundredths and text in time order, and
 * checks the helpers for numbers, tags and character counts. readTableFromLines takes lines from
 * memory and readTable a path; both take the accepted layouts and an entry limit and return a
 * table whose ok flag tells a failure from a lyric without entries. describe turns a table into
 * strings so that one comparison covers it whole.
 */
#include <QTest>

#include "support/edgefiles.h"
#include "toolfixture.h"
#include "tools/lrctimetags.h"

using LrcTags::Layouts;

Q_DECLARE_METATYPE(Layouts)

namespace {

// "m:s.h text" per entry, for compact tables.
QStringList describe(const LrcTags::Table& t) {
    // A failed table becomes a marker, so it cannot pass for a valid table without entries, which
    // gives an empty list.
    if (!t.ok) return {QStringLiteral("<failed>")};
    QStringList out;
    for (const LrcTags::Entry& e : t.entries)
        out << QStringLiteral("%1:%2.%3|%4").arg(e.minutes).arg(e.seconds).arg(e.hundredths).arg(e.text);
    return out;
}

}  // namespace

class TestLrcTimeTags : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void read_data() {
        QTest::addColumn<Layouts>("layouts");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const Layouts all = Layouts::All, two = Layouts::Two;
        QTest::newRow("mm:ss.xx") << all << QStringList{"[01:02.35]Hi"} << QStringList{"1:2.35|Hi"};
        QTest::newRow("mmm:ss.xx") << all << QStringList{"[100:02.35]Hi"} << QStringList{"100:2.35|Hi"};
        // Hours are folded into minutes: 60 + 2 is 62.
        QTest::newRow("hh:mm:ss.xx") << all << QStringList{"[01:02:03.45]Hi"} << QStringList{"62:3.45|Hi"};
        QTest::newRow("mmm:ss") << all << QStringList{"[123:05]Hi"} << QStringList{"123:5.0|Hi"};
        QTest::newRow("hh:mm:ss") << all << QStringList{"[01:02:03]Hi"} << QStringList{"62:3.0|Hi"};
        // A fraction of three digits fits none of the layouts, so the line is skipped without
        // failing the rest.
        QTest::newRow("three-digit fraction skipped")
            << all << QStringList{"[00:12.345]x", "[00:13.00]y"} << QStringList{"0:13.0|y"};
        // Nothing timed to work on: a tool would write an empty file and call it a success.
        QTest::newRow("three-digit fractions only: no entry")
            << all << QStringList{"[00:12.345]x"} << QStringList{};
        // With two layouts the fields are cut at fixed places and the third digit is passed over.
        // The hour tag below is cut the same way: 01, 02 and 03 become minutes, seconds and
        // hundredths, and .45 is lost.
        QTest::newRow("three-digit fraction, two layouts")
            << two << QStringList{"[00:12.345]x"} << QStringList{"0:12.34|x"};
        QTest::newRow("hour tag, two layouts")
            << two << QStringList{"[01:02:03.45]Hi"} << QStringList{"1:2.3|Hi"};
        QTest::newRow("headers and plain text skipped")
            << all << QStringList{"[ti:Song]", "[offset:500]", "words", "", "[00:01.00]a"}
            << QStringList{"0:1.0|a"};
        QTest::newRow("tag alone gets a space")
            << all << QStringList{"[00:20.00]"} << QStringList{"0:20.0| "};
        QTest::newRow("several tags, sorted")
            << all << QStringList{"[00:12.00][01:30.50]Chorus", "[00:20.00]B"}
            << QStringList{"0:12.0|Chorus", "0:20.0|B", "1:30.50|Chorus"};
        // Lines from memory are taken as given, so an LF inside one is removed; in a file it ends
        // the line.
        QTest::newRow("LF removed") << all << QStringList{"[00:01.00]a\nb\n"} << QStringList{"0:1.0|ab"};
        // Once [00:05] has been read, the fraction of later tags is ignored: 7.50 becomes 7.0. The
        // order of the source lines therefore matters, even though the result is sorted.
        QTest::newRow("short layout stays on")
            << all << QStringList{"[00:09.00]x", "[00:05]Hi", "[00:07.50]Yo"}
            << QStringList{"0:5.0|Hi", "0:7.0|Yo", "0:9.0|x"};
        // 75 seconds are not carried over, and the sort compares minutes first, so 0:75 stands
        // before 1:00 although it is later.
        QTest::newRow("fields as they stand")
            << all << QStringList{"[00:75.00]a", "[01:00.00]b"} << QStringList{"0:75.0|a", "1:0.0|b"};
        QTest::newRow("text after the first closing bracket")
            << all << QStringList{"[00:01.00]a]b"} << QStringList{"0:1.0|a]b"};
        // One unreadable field fails the whole table, the good first line included.
        QTest::newRow("seconds not a number")
            << all << QStringList{"[00:01.00]a", "[00:1a.00]x"} << QStringList{"<failed>"};
        QTest::newRow("hundredths not a number")
            << all << QStringList{"[00:01.x0]x"} << QStringList{"<failed>"};
        // The second tag is cut with the first one's layout and runs into the text.
        QTest::newRow("mixed layouts on one line")
            << all << QStringList{"[00:01.00][00:02]x"} << QStringList{"<failed>"};
        QTest::newRow("no tags") << all << QStringList{"[ar:Someone]", "text"} << QStringList{};
        QTest::newRow("no lines") << all << QStringList{} << QStringList{};
        // Without a tag the content decides: plain text is a valid empty table, a control
        // character makes it a failure.
        QTest::newRow("no tags, not text")
            << all << QStringList{QStringLiteral("ID3\x04")} << QStringList{"<failed>"};
    }
    void read() {
        QFETCH(Layouts, layouts);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(LrcTags::readTableFromLines(lines, layouts, 5000)), expected);
    }

    void readFile() {
        QTemporaryDir dir;
        const QString path = ToolFixture::writeLines(dir, "a.lrc", {"[00:05.00]二", "[00:01.00]一"});
        QCOMPARE(describe(LrcTags::readTable(path, Layouts::All, 5000)),
                 (QStringList{"0:1.0|一", "0:5.0|二"}));
        QVERIFY(!LrcTags::readTable(dir.filePath("missing.lrc"), Layouts::All, 5000).ok);
    }

    // The one reader of the divide, join and split tools, on the same lyrics with each line end.
    void readsEveryLineEnd_data() { ToolFixture::lineEndRows(); }
    void readsEveryLineEnd() {
        QFETCH(QByteArray, lineEnd);
        QTemporaryDir dir;
        const QString path = ToolFixture::writeBytes(
            dir, "a.lrc",
            ToolFixture::withLineEnds({"[ti:歌]", "[00:05]二", "", "[00:01]一", "[00:03.50]半"}, lineEnd));
        // 半 comes out as 3.0 and not 3.50 because [00:05] stands before it in the file and turns
        // the short layout on, in both sets of layouts.
        for (Layouts layouts : {Layouts::All, Layouts::Two})
            QCOMPARE(describe(LrcTags::readTable(path, layouts, 5000)),
                     (QStringList{"0:1.0|一", "0:3.0|半", "0:5.0|二"}));
    }

    void refusedSourceSaysWhy() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo.lrc");
        QVERIFY(EdgeFiles::make(fifo, "fifo"));
        LrcTags::Table t = LrcTags::readTable(fifo, Layouts::All, 5000);
        QVERIFY(!t.ok);
        // failureMessage prefers the reader's own reason and falls back on the text passed in; a
        // missing file has no reason of its own.
        QCOMPARE(t.failureMessage("tool"), EdgeFiles::notRegularMessage());
        t = LrcTags::readTable(dir.filePath("missing.lrc"), Layouts::All, 5000);
        QVERIFY(!t.ok);
        QCOMPARE(t.failureMessage("tool"), QStringLiteral("tool"));
    }

    void entryLimit_data() {
        QTest::addColumn<int>("tags");
        QTest::addColumn<bool>("ok");
        QTest::newRow("at the limit") << 5000 << true;
        QTest::newRow("one more") << 5001 << false;
    }
    void entryLimit() {
        QFETCH(int, tags);
        QFETCH(bool, ok);
        const QStringList lines = ToolFixture::tagLines(tags);
        const LrcTags::Table t = LrcTags::readTableFromLines(lines, Layouts::All, 5000);
        QCOMPARE(t.ok, ok);
        if (ok) QCOMPARE(t.entries.size(), tags);
    }

    void wholeNumber_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "05" << true << 5;
        QTest::newRow("blank in front") << " 5" << true << 5;
        QTest::newRow("sign") << "-1" << true << -1;
        QTest::newRow("trailing point") << "1." << true << 1;
        // 2.5 goes to the even neighbour 2, not up to 3.
        QTest::newRow("half to even") << "2.5" << true << 2;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("letter") << "1a" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
    }
    void wholeNumber() {
        QFETCH(QString, field);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int v = 0;
        QCOMPARE(LrcTags::wholeNumber(field, &v), ok);
        // v is compared only after success; the value column of failing rows is a filler.
        if (ok) QCOMPARE(v, value);
    }

    void formatting() {
        QCOMPARE(LrcTags::timeTag(1, 2, 3), QStringLiteral("[01:02.03]"));
        QCOMPARE(LrcTags::timeTag(100, 59, 99), QStringLiteral("[100:59.99]"));
        QCOMPARE(LrcTags::characterCount(u"中文ab"), 4);
        // The emoji is two UTF-16 units but counts as one character.
        QCOMPARE(LrcTags::characterCount(QString::fromUtf8("\xF0\x9F\x98\x80x")), 2);
    }
};

QTEST_APPLESS_MAIN(TestLrcTimeTags)
#include "tst_lrctimetags.moc"
