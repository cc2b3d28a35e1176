/*
 * Tests how LRC time tags are parsed, how tagged lyrics become sorted lines with start and end
 * times, and which bytes the writer produces. The parser is checked alone first; the reading slots
 * then feed it whole lines from memory or sample files, where one lyric may have several tags and
 * one line may hold several lyrics. A recurring theme is the 9 ms mark: a time given in hundredths
 * or coarser is stored with a last digit of 9, which the writer cuts off again.
 */
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/lrc.h"
#include "formattest.h"

using namespace FormatTest;
// Needed for TimeCode cells in the data tables, which Qt Test stores as QVariant.
Q_DECLARE_METATYPE(TimeCode)

namespace {

// Reads lines given in memory as an LRC source.
bool readLrc(SubtitleDocument& doc, const QStringList& lines) {
    // The lines are read under a name ending in .lrc. The result reports only whether reading
    // failed, so a caller that cares about messages must look into the report.
    readLines(doc, readLRC, lines, QStringLiteral("in.lrc"));
    return !doc.report.readFailed;
}

// Describes the format to the base class. The broken inputs centre on tags cut short: one never
// closed, a lone bracket at the end, and header keys without their colon. A third colon in a time,
// as in 00:00:01:02, is also among them.
Format lrc() {
    return {
        .reader = readLRC,
        .readFailure = readFailureText(QStringLiteral("LRC")),
        .broken =
            {
                {"headers only", {"[ti:x]", "[ar:y]"}},
                {"empty", {}},
                {"tag not closed", {"[00:01.00]a", "[00:02.00"}},
                {"bracket at the end", {"[00:01.00]a", "["}},
                {"tim too short", {"[tim]", "[00:01.00]a"}},
                {"offset too short", {"[offs]", "[00:01.00]a"}},
                {"fourth separator", {"[00:00:01:02]a"}},
            },
        .entry = [](int) { return QStringList{QStringLiteral("[00:01.00]x")}; },
        .writers = {{"lrc", writeLRC}},
        .writeFailure = QStringLiteral("写入LRC文件时磁盘错误！"),
    };
}

}  // namespace

class TstLrc : public FormatTestBase {
    Q_OBJECT

  public:
    TstLrc() : FormatTestBase(lrc()) {}

  private Q_SLOTS:
    void parsesTags_data();
    void parsesTags();
    void sortsTagsAndSharesText();
    void keepsTheExchangeOrderOfEqualTimes();
    void readsHeaders();
    void refusesMoreTagsThanTheDocumentHolds_data();
    void refusesMoreTagsThanTheDocumentHolds();
    void timeTagsInsideALineSplitIt_data();
    void timeTagsInsideALineSplitIt();
    void readsFilesOfOtherTools();
    void writesExactBytes();
};

// One or two fraction digits are read as hundredths and get the mark: .3 and .30 both give 309,
// .05 gives 59, and no fraction gives 9. Three digits are exact milliseconds, and further digits
// are cut, so 1.2345 gives 234.
void TstLrc::parsesTags_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<TimeCode>("time");
    QTest::newRow("one fraction digit") << "00:12.3" << true << TimeCode{0, 12, 309};
    QTest::newRow("two fraction digits") << "00:12.30" << true << TimeCode{0, 12, 309};
    QTest::newRow("one-digit minutes") << "1:02.34" << true << TimeCode{1, 2, 349};
    QTest::newRow("three-digit minutes") << "197:30.05" << true << TimeCode{197, 30, 59};
    QTest::newRow("letter among the digits") << "00:1a.00" << true << TimeCode{0, 1, 9};
    QTest::newRow("no fraction") << "00:12" << true << TimeCode{0, 12, 9};
    QTest::newRow("seconds only") << "12.5" << true << TimeCode{0, 12, 509};
    QTest::newRow("hours") << "1:02:03.45" << true << TimeCode{62, 3, 459};
    QTest::newRow("three digits are milliseconds") << "00:01.500" << true << TimeCode{0, 1, 500};
    QTest::newRow("four digits cut to milliseconds") << "00:01.2345" << true << TimeCode{0, 1, 234};
    // Seconds above 59 are neither refused nor carried into the minutes; they stay 75.
    QTest::newRow("not range checked") << "00:75.00" << true << TimeCode{0, 75, 9};
    QTest::newRow("not a time") << "la:zh" << true << TimeCode{0, 0, 9};
    QTest::newRow("empty fraction") << "01:02." << true << TimeCode{1, 2, 9};
    QTest::newRow("fourth separator") << "1:2:3:4" << false << TimeCode{};
    // Before the song starts: the total is the time negated, the 9 ms mark kept.
    QTest::newRow("negative") << "-00:01.47" << true << TimeCode{0, -1, -461};
    QTest::newRow("negative milliseconds") << "-01:00.250" << true << TimeCode{-1, 0, -250};
    // 40000 exceeds 32767, the largest signed 16-bit value, so the tag is refused and not wrapped.
    QTest::newRow("minutes beyond 16 bits") << "40000:00.00" << false << TimeCode{};
    // Tags that are no times never fail, whatever their value.
    QTest::newRow("unknown tag, large value") << "total:128463" << true << TimeCode{0, 0, 9};
    QTest::newRow("unknown tag, many fields") << "url:http://x.y:80/a" << true << TimeCode{0, 0, 9};
}

void TstLrc::parsesTags() {
    QFETCH(QString, tag);
    QFETCH(bool, ok);
    QFETCH(TimeCode, time);
    const LrcTagTime t = parseLrcTag(tag);
    QCOMPARE(t.ok, ok);
    // For a refused tag the time fields are left unchecked, so callers must look at ok first.
    if (ok) QCOMPARE((TimeCode{t.min, t.sec, t.ms}), time);
}

void TstLrc::sortsTagsAndSharesText() {
    SubtitleDocument doc;
    doc.options.lastLineMs = 5000;
    // Two tags share one lyric and give two lines. A tag without text makes an empty line, while
    // the blank line and the one without a tag add nothing, which leaves three.
    QVERIFY(readLrc(doc, {QStringLiteral("[00:10.00][00:05.00]Hi"), QStringLiteral(""),
                          QStringLiteral("[00:01.00]"), QStringLiteral("no tag here")}));
    QCOMPARE(doc.lineCount(), 3);
    QCOMPARE(doc.line(1).text, QString());
    QCOMPARE(doc.line(2).text, QStringLiteral("Hi"));
    QCOMPARE(doc.line(2).start, (TimeCode{0, 5, 9}));
    // The end is the next start without its mark: the following line begins at 10.009 and this one
    // ends at 10.000. The last line has no successor and gets lastLineMs instead, 10.009 + 5.000 =
    // 15.009.
    QCOMPARE(doc.line(2).end, (TimeCode{0, 10, 0}));
    QCOMPARE(doc.line(3).start, (TimeCode{0, 10, 9}));
    QCOMPARE(doc.line(3).end, (TimeCode{0, 15, 9}));
}

// Lines with equal times end in the order the exchange passes leave them, not in file order.
void TstLrc::keepsTheExchangeOrderOfEqualTimes() {
    SubtitleDocument doc;
    QVERIFY(readLrc(
        doc, {QStringLiteral("[00:05.00]A"), QStringLiteral("[00:05.00]B"), QStringLiteral("[00:01.00]C")}));
    QCOMPARE(doc.lineCount(), 3);
    // C changes places with A, which puts A behind B; the two equal times are then left alone. A
    // stable sort would give CAB, so replacing the sorting method would change the output.
    QCOMPARE(doc.line(1).text + doc.line(2).text + doc.line(3).text, QStringLiteral("CBA"));
}

// A time tag after some text starts a new lyric, and tags with only blanks between them share the
// text that follows. Seconds are totals, so 01:45 is 105.
void TstLrc::timeTagsInsideALineSplitIt_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("texts");  // in order of time
    QTest::addColumn<QList<int>>("seconds");
    QTest::newRow("second tag in the middle")
        << "[01:45.15]Let it be[02:01.40]ADLIB" << QStringList{"Let it be", "ADLIB"} << QList<int>{105, 121};
    QTest::newRow("shared tags then an inner one")
        << "[00:01.00][00:03.00]a[00:02.00]b" << QStringList{"a", "b", "a"} << QList<int>{1, 2, 3};
    QTest::newRow("two inner tags together")
        << "[00:01.00]a[00:02.00][00:04.00]b" << QStringList{"a", "b", "b"} << QList<int>{1, 2, 4};
    QTest::newRow("tag at the end ends the line")
        << "[00:01.00]a[00:02.00]" << QStringList{"a", ""} << QList<int>{1, 2};
    // Inside a line a bracket must look like a time to split it. That is stricter than at the
    // beginning, where an unknown tag counts as time zero.
    QTest::newRow("other brackets are text")
        << "[00:01.00]a [Chorus] [x:1] b" << QStringList{"a [Chorus] [x:1] b"} << QList<int>{1};
    QTest::newRow("tags apart by a space share the text")
        << "[00:01.00] [00:02.00]x" << QStringList{"x", "x"} << QList<int>{1, 2};
    QTest::newRow("and by tabs and spaces")
        << "[00:03.00] \t [00:01.00]y" << QStringList{"y", "y"} << QList<int>{1, 3};
    QTest::newRow("a line beginning with spaces is read")
        << "  [00:03.00]z" << QStringList{"z"} << QList<int>{3};
    // Blanks are dropped between two tags only; after the last tag they belong to the lyric and
    // must survive.
    QTest::newRow("a space after the last tag is text")
        << "[00:01.00] x" << QStringList{" x"} << QList<int>{1};
    QTest::newRow("word timing in angle brackets stays")
        << "[00:01.00]a<00:01.50>b" << QStringList{"a<00:01.50>b"} << QList<int>{1};
}

void TstLrc::timeTagsInsideALineSplitIt() {
    QFETCH(QString, line);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, seconds);
    SubtitleDocument doc;
    QVERIFY(readLrc(doc, {line}));
    QStringList read;
    QList<int> starts;
    for (int i = 1; i <= doc.lineCount(); ++i) {
        read.append(doc.line(i).text);
        // Milliseconds are left out, so the 9 ms mark does not have to appear in the table.
        starts.append(doc.line(i).start.min * 60 + doc.line(i).start.sec);
    }
    QCOMPARE(read, texts);
    QCOMPARE(starts, seconds);
}

// Each tag is a line of its own, so the limit counts tags, whether they stand on lines of their
// own or share one lyric.
void TstLrc::refusesMoreTagsThanTheDocumentHolds_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("refused");
    // Builds one tagged line per count. The seconds repeat after 60, so many lines share a time,
    // and the limit has to count them all the same.
    const auto tags = [](int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("[00:%1.00]x").arg(i % 60);
        return lines;
    };
    QTest::newRow("5000 lines") << tags(5000) << false;
    QTest::newRow("5001 lines") << tags(5001) << true;
    // Joins the lines and removes each x, then puts a single one back at the end: 5001 tags
    // sharing one lyric on one line.
    QTest::newRow("5001 tags on one lyric")
        << QStringList{tags(5001).join(QString()).remove(u'x') + u'x'} << true;
    // 4999 lines plus one with two tags make 5001 entries from only 5000 lines of text, so a check
    // on the number of source lines would miss it.
    QTest::newRow("5000 lines and a tag more on the last")
        << tags(4999) + QStringList{QStringLiteral("[00:01.00][00:02.00]y")} << true;
}

void TstLrc::refusesMoreTagsThanTheDocumentHolds() {
    QFETCH(QStringList, lines);
    QFETCH(bool, refused);
    // Using the number of source lines as the expected count works because the accepted row has
    // exactly one tag on each line.
    const QStringList expected = refused ? QStringList{LineStore::tooManyLinesMessage()}
                                         : QStringList{QStringLiteral("%1 lines").arg(lines.size())};
    QCOMPARE(readOutcome(readLRC, lines), expected);
}

void TstLrc::readsHeaders() {
    SubtitleDocument doc;
    QVERIFY(readLrc(doc,
                    {QStringLiteral("[ti:歌名]"), QStringLiteral("[ar:Someone]"), QStringLiteral("[al:专辑]"),
                     QStringLiteral("[by:]"), QStringLiteral("[tim:03:20]"), QStringLiteral("[offset:-300]"),
                     QStringLiteral("[AR:Someone]"), QStringLiteral("[00:01.00]x")}));
    QCOMPARE(doc.title, QStringLiteral("歌名"));
    QCOMPARE(doc.artist, QStringLiteral("Someone"));
    QCOMPARE(doc.album, QStringLiteral("专辑"));
    QCOMPARE(doc.editor, QString());
    QCOMPARE(doc.tim, QStringLiteral("03:20"));
    // The offset is stored as a number and not applied to the times: the first line still starts
    // at 9 ms, as checked below.
    QCOMPARE(doc.offsetMs, -300.0);
    // A header key in capitals is a time tag at 0:00 with empty text.
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(1).start, (TimeCode{0, 0, 9}));
    QCOMPARE(doc.line(1).text, QString());
}

void TstLrc::readsFilesOfOtherTools() {
    SubtitleDocument doc;
    doc.options.lastLineMs = 5000;
    // readLRC is called directly in this slot, so the document is reset by hand before each file;
    // otherwise the first file's lines could mix with the second's.
    doc.reset();
    SourceFile tags(TestSupport::dataPath("lrc/unknown-tags.lrc"));
    readLRC(doc, tags);
    QVERIFY(doc.report.messages.isEmpty());
    QCOMPARE(doc.lineCount(), 4);
    QCOMPARE(doc.line(3).text, QStringLiteral("one"));
    QCOMPARE(doc.line(4).text, QStringLiteral("two"));

    // An original and its translation share a start: both show until the next later start.
    doc.reset();
    SourceFile shared(TestSupport::dataPath("lrc/shared-stamps.lrc"));
    readLRC(doc, shared);
    QVERIFY(doc.report.messages.isEmpty());
    QCOMPARE(doc.lineCount(), 6);
    // Lines in a pair have the same end, so neither may end at the start of its partner, which
    // would leave it with no length.
    const TimeCode ends[] = {{0, 6, 250}, {0, 6, 250}, {0, 9, 500}, {0, 9, 500}, {0, 14, 509}, {0, 14, 509}};
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(doc.line(i).end, ends[i - 1]);
        QVERIFY(doc.line(i).end.totalMs() >= doc.line(i).start.totalMs());
    }
}

void TstLrc::writesExactBytes() {
    SubtitleDocument doc;
    doc.title = QStringLiteral("歌");
    doc.tim = QStringLiteral("4:00");
    // Lines are set up directly, without a reader, and line() counts from 1. The last two have no
    // text and must still be written as bare time tags.
    doc.lines.resize(4);
    doc.line(1).start = {0, 1, 9};
    // Square brackets in a lyric are written as round ones, since a reader could otherwise take
    // them for a tag.
    doc.line(1).text = QStringLiteral("a[b]c");
    doc.line(2).start = {0, 12, 345};  // from a millisecond source: hundredths 34, not rounded
    doc.line(2).text = QStringLiteral("one\\ntwo");
    doc.line(3).start = {0, 59, 99};
    doc.line(4).start = {100, 5, 9};
    doc.options.outputEncoding = TextFile::OutputEncoding::GB18030;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.lrc"));
    writeLRC(doc, path);
    QVERIFY(!doc.report.writeFailed);
    // Hundredths are cut, not rounded: 9 ms gives .00, 345 gives .34 and 99 gives .09. The break
    // mark turns into a space, and header fields left empty get no line.
    QCOMPARE(TestSupport::readBytes(path), QByteArray("[ti:\xB8\xE8]\r\n[tim:4:00]\r\n[00:01.00]a(b)c\r\n"
                                                      "[00:12.34]one two\r\n[00:59.09]\r\n[100:05.00]\r\n"));
    doc.options.keepHeader = false;
    writeLRC(doc, path);
    // Writing to the same path again must replace the file; if it were appended to, the old title
    // line would still come first.
    QVERIFY(TestSupport::readBytes(path).startsWith("[00:01.00]"));
}

// Runs the slots without an application object; the moc output is included here because the class
// is declared in this source file.
QTEST_APPLESS_MAIN(TstLrc)
#include "tst_lrc.moc"
