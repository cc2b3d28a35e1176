// The word-timed formats as text: what each reader makes of good and broken lines, and the
// exact lines each writer prints.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "convert/formats/asskaraoke.h"
#include "convert/formats/elrc.h"
#include "convert/formats/krcwords.h"
#include "convert/formats/lys.h"
#include "convert/formats/qrc.h"
#include "convert/formats/ttml.h"
#include "convert/formats/vlrc.h"
#include "convert/formats/vtt.h"
#include "convert/formats/wordtiming.h"
#include "convert/formats/yrc.h"
#include "convert/formattable.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "support/testsupport.h"

using namespace WordTiming;

Q_DECLARE_METATYPE(QList<Syllable>)

namespace {

using ReadFn = bool (*)(const QStringList&, SubtitleDocument&);

// Prints pieces as text@start+duration in absolute milliseconds, parted by blanks. A blank that is
// part of a piece shows as well: a piece that is itself one blank gives two in a row, as in
// "Stop@0+274  @274+274".
QString describe(const QList<Syllable>& pieces) {
    QStringList s;
    for (const Syllable& p : pieces)
        s << QStringLiteral("%1@%2+%3").arg(p.text).arg(p.startMs).arg(p.durationMs);
    return s.join(u' ');
}

// Builds a document of one line for the writer tests. The line's text is joined from the pieces,
// so the two agree, as they do after a read.
SubtitleDocument oneLine(qint64 start, qint64 end, QList<Syllable> pieces, QString translation = {}) {
    SubtitleDocument y;
    TimedLine& l = *y.appendLine();
    // Assigns the whole line, so it has to come before the end, the pieces and the translation are
    // set; later it would wipe them.
    l = lineAt(start);
    setEnd(l, end);
    l.syllables = std::move(pieces);
    l.text = joinedText(l.syllables);
    l.translation = std::move(translation);
    return y;
}

}  // namespace

// Has no fields: each test makes its own document, so the tests do not depend on each other's
// order.
class TestWordFormats : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Each format's reading of one line: the pieces, their absolute times.
    void readsPieces_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<qint64>("lineEnd");
        // The values are indexes into the readers array of readsPieces, so both must keep the same
        // order. refusesBrokenText_data uses the same numbers written out, from 0 for Elrc to 8
        // for Vtt.
        enum { E, V, K, Q, Y, L, T, A, W };
        // A word lasts until the next tag: "all " runs from 7670 to 7940, so 270. The last tag has
        // no text after it and makes no piece, it only gives the end of the word and the line.
        QTest::newRow("elrc word tags, last tag ends the line")
            << int(E) << QStringList{"[00:06.47]<00:06.47>And <00:07.67>all <00:07.94>"}
            << "And @6470+1200 all @7670+270" << qint64(7940);
        QTest::newRow("elrc text before the first word tag starts with the line")
            << int(E) << QStringList{"[00:01.00]Oh <00:01.50>yes<00:02.00>"} << "Oh @1000+500 yes@1500+500"
            << qint64(2000);
        // The tag at 1.20 ends a, and nothing follows it before 1.50, so the gap of 300 ms shows
        // only in the times and no empty piece is made.
        QTest::newRow("elrc two tags with nothing between: a pause")
            << int(E) << QStringList{"[00:01.00]<00:01.00>a<00:01.20><00:01.50>b<00:02.00>"}
            << "a@1000+200 b@1500+500" << qint64(2000);
        QTest::newRow("elrc a < that opens no tag is text")
            << int(E) << QStringList{"[00:01.00]<00:01.00>1<2 <00:01.50>x<00:02.00>"}
            << "1<2 @1000+500 x@1500+500" << qint64(2000);
        // The middle tag does double duty: 3301 is the end of the first character and the start of
        // the second, which lasts 6602 - 3301 = 3301.
        QTest::newRow("vlrc each tag ends the character before it")
            << int(V) << QStringList{"[00:00.000]长[00:03.301]城[00:06.602]"} << "长@0+3301 城@3301+3301"
            << qint64(6602);
        QTest::newRow("vlrc hundredths and a pause")
            << int(V) << QStringList{"[00:01.00]你[00:01.50][00:02.00]好[00:02.25]"}
            << "你@1000+500 好@2000+250" << qint64(2250);
        // Offsets are added to the line's start, 77271 + 440 = 77711. The line's end comes from
        // its own tag, 77271 + 3583 = 80854, although the words are over at 77943.
        QTest::newRow("krc offsets from the line start")
            << int(K) << QStringList{"[77271,3583]<0,440,0>伝<440,232,0>え"} << "伝@77271+440 え@77711+232"
            << qint64(80854);
        // Word times are absolute here and not added to the line's start. The blank between the
        // words has times of its own and so is a piece of its own.
        QTest::newRow("qrc bare lines, absolute times after each word")
            << int(Q) << QStringList{"[0,4390]Stop(0,274) (274,274)And(548,274)"}
            << "Stop@0+274  @274+274 And@548+274" << qint64(4390);
        // Only a bracket holding the two numbers is a time. In "((2740,274)" the first "(" is
        // therefore the word itself, and the line ends at 2740 + 1370 = 4110.
        QTest::newRow("qrc parentheses in the text stay text")
            << int(Q) << QStringList{"[2740,1370]((2740,274)共(3014,274))(3288,274)"}
            << "(@2740+274 共@3014+274 )@3288+274" << qint64(4110);
        QTest::newRow("yrc times before each word")
            << int(Y) << QStringList{"[0,7260](0,1060,0)公(1060,1060,0)主"} << "公@0+1060 主@1060+1060"
            << qint64(7260);
        // The line's tag holds a mark and no times, so the start is that of the first word and the
        // end that of the last: 15265 + 190 = 15455.
        QTest::newRow("lys line times come from the words")
            << int(L) << QStringList{"[4]Hate (14872,393)to (15265,190)"} << "Hate @14872+393 to @15265+190"
            << qint64(15455);
        // The times come in three spellings, with minutes, as bare seconds and with an s. The line
        // ends with its p at 6042, not with the last span at 3500.
        QTest::newRow("ttml spans, the space between them sung with the word before")
            << int(T)
            << QStringList{"<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>",
                           "<p begin=\"00:02.207\" end=\"00:06.042\"><span begin=\"00:02.207\" "
                           "end=\"00:02.967\">Hello</span> <span begin=\"2.967\" end=\"3.5s\">you</span></p>",
                           "</div></body></tt>"}
            << "Hello @2207+760 you@2967+533" << qint64(6042);
        // The tags hold lengths in hundredths, so starts are added up from the event's start: 1000
        // + 140 = 1140, + 310 = 1450, + 50 = 1500. The line keeps the event's own end, 3000.
        QTest::newRow("ass \\k \\kf \\ko \\K alike, in centiseconds")
            << int(A)
            << QStringList{"[Events]",
                           "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
                           "Dialogue: "
                           "0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\k14}他{\\kf31}生{\\ko5}，{\\K10}我"}
            << "他@1000+140 生@1140+310 ，@1450+50 我@1500+100" << qint64(3000);
        // The first \k20 has no text, so it only moves the next start to 1200. {\i1} stands inside
        // a word and must not split it, hence "ab" as one piece. The event is read even without
        // the [Events] and Format lines.
        QTest::newRow("ass a tag without text is a pause; other tags are dropped")
            << int(A)
            << QStringList{"Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\k20}{\\b1\\k30}a{\\i1}b{\\k10}c"}
            << "ab@1200+300 c@1500+100" << qint64(3000);
        // The cue's number and the align setting are passed over. The two text rows are joined by
        // a backslash and an n, which stay with "two"; the pair of tags at 700 and 800 is a pause,
        // and &amp; is decoded.
        QTest::newRow("vtt timestamp tags, the first word starts with the cue")
            << int(W)
            << QStringList{"WEBVTT",
                           "",
                           "1",
                           "00:00.160 --> 00:01.000 align:start",
                           "<c>One</c> <00:00:00.400>two",
                           "<00:00:00.700><00:00:00.800>three &amp; four"}
            << "One @160+240 two\\n@400+300 three & four@800+200" << qint64(1000);
    }
    void readsPieces() {
        QFETCH(int, format);
        QFETCH(QStringList, lines);
        QFETCH(QString, pieces);
        QFETCH(qint64, lineEnd);
        // In the order of the enum in readsPieces_data, whose values index it.
        const ReadFn readers[] = {Elrc::read, Vlrc::read, KrcWords::read,   Qrc::read, Yrc::read,
                                  Lys::read,  Ttml::read, AssKaraoke::read, Vtt::read};
        SubtitleDocument y;
        QVERIFY(readers[format](lines, y));
        QCOMPARE(y.lineCount(), 1);
        QCOMPARE(describe(y.line(1).syllables), pieces);
        // The line's text has to be exactly its pieces joined; the writers and the tests that
        // compare text with words rely on it.
        QCOMPARE(y.line(1).text, joinedText(y.line(1).syllables));
        QCOMPARE(endMs(y.line(1)), lineEnd);
    }

    // A refused file says where and why, as the other readers do: "第 N 行：reason" after the
    // format's message (line 0: the file as a whole).
    void refusesBrokenText_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const QString none = QStringLiteral("文件中没有带时间的歌词行");
        QTest::newRow("elrc no timed line") << 0 << QStringList{"[ti:x]", "just text"} << 0 << none;
        QTest::newRow("vlrc no timed line") << 1 << QStringList{} << 0 << none;
        // One bad line refuses the whole file, though the line before it is good. The number
        // counts from 1 and includes the header row, so it is 3.
        QTest::newRow("krc text before any word time")
            << 2 << QStringList{"[ar:x]", "[0,100]<0,50,0>a", "[0,100]abc"} << 3
            << QStringLiteral("“abc”的文字前面没有“<开始,时长,0>”时间");
        QTest::newRow("krc no line") << 2 << QStringList{"[ar:x]", "[offset:0]"} << 0 << none;
        QTest::newRow("qrc a word with no time at all")
            << 3 << QStringList{"[0,100]a(0,50)", "[0,100]abc"} << 2
            << QStringLiteral("“abc”的文字后面没有“(开始,时长)”时间");
        // The faulty row is the third inside the attribute but the fifth of the file, and the user
        // needs the number an editor shows.
        QTest::newRow("qrc inside its XML: lines counted in the file")
            << 3 << QStringList{"<?xml version=\"1.0\"?>", "<QrcInfos>",     "<Lyric_1 LyricContent=\"[ti:x]",
                                "[0,100]a(0,50)",          "[0,100]abc\"/>", "</QrcInfos>"}
            << 5 << QStringLiteral("“abc”的文字后面没有“(开始,时长)”时间");
        QTest::newRow("yrc a line of words without times")
            << 4 << QStringList{"[0,100](0,50,0)a", "[200,100]abc"} << 2
            << QStringLiteral("“abc”的文字前面没有“(开始,时长,0)”时间");
        QTest::newRow("yrc only header") << 4 << QStringList{"[ti:x]"} << 0 << none;
        QTest::newRow("lys a line of words without times")
            << 5 << QStringList{"[ti:x]", "[4]abc"} << 2
            << QStringLiteral("“abc”的文字后面没有“(开始,时长)”时间");
        // The row gives just the start of the reason; the detail about the XML that follows is not
        // fixed, which is why the test compares with startsWith.
        QTest::newRow("ttml not XML")
            << 6 << QStringList{"<tt>", "<p begin=\"1\">x</tt>"} << 2 << QStringLiteral("XML 有错：");
        QTest::newRow("ttml XML but no tt") << 6 << QStringList{"<html><p>x</p></html>"} << 0
                                            << QStringLiteral("文件中没有 TTML 的 <tt> 元素");
        QTest::newRow("ass an event without times") << 7 << QStringList{"[Events]", "Dialogue: 0,abc"} << 2
                                                    << QStringLiteral("事件行的栏目不足 10 个");
        QTest::newRow("ass a time that is none")
            << 7 << QStringList{"Dialogue: 0,0:00:01.00,1:xx,Default,,0,0,0,,{\\k10}a"} << 1
            << QStringLiteral("结束时间“1:xx”无法识别");
        QTest::newRow("vtt no WEBVTT line") << 8 << QStringList{"00:00.000 --> 00:01.000", "x"} << 1
                                            << QStringLiteral("文件不以“WEBVTT”开头");
    }
    void refusesBrokenText() {
        QFETCH(int, format);
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const ReadFn readers[] = {Elrc::read, Vlrc::read, KrcWords::read,   Qrc::read, Yrc::read,
                                  Lys::read,  Ttml::read, AssKaraoke::read, Vtt::read};
        SubtitleDocument y;
        QVERIFY(!readers[format](lines, y));
        QVERIFY(y.report.readFailed);
        QCOMPARE(y.report.failedSourceLine, line);
        QVERIFY2(y.report.failureReason.startsWith(reason), qPrintable(y.report.failureReason));
        const QString where = line > 0 ? QStringLiteral("第 %1 行：").arg(line) : QString();
        QVERIFY2(y.takeMessages().join(u' ').contains(QStringLiteral("/\\") + where + reason),
                 qPrintable(y.report.failureReason));
    }

    void lrcTranslationsUnderTheLine_data() {
        QTest::addColumn<bool>("verbatim");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("enhanced, same tag")
            << false
            << QStringList{"[00:01.00]<00:01.00>你<00:01.50>好<00:02.00>", "[00:01.00]Hello",
                           "[00:03.00]<00:03.00>再<00:03.50>见<00:04.00>", "[00:03.00]Bye"};
        // 2.99 is one hundredth before the next line at 3.00, where the writers put a translation
        // in this layout. Nothing follows the last line, so its translation stands at that line's
        // own end, 4.00.
        QTest::newRow("enhanced, one unit before the next line")
            << false
            << QStringList{"[00:01.00]<00:01.00>你<00:01.50>好<00:02.00>", "[00:02.99]Hello",
                           "[00:03.00]<00:03.00>再<00:03.50>见<00:04.00>", "[00:04.00]Bye"};
        QTest::newRow("verbatim, same tag")
            << true
            << QStringList{"[00:01.000]你[00:01.500]好[00:02.000]", "[00:01.000]Hello",
                           "[00:03.000]再[00:03.500]见[00:04.000]", "[00:03.000]Bye"};
    }
    void lrcTranslationsUnderTheLine() {
        QFETCH(bool, verbatim);
        QFETCH(QStringList, lines);
        SubtitleDocument y;
        QVERIFY(verbatim ? Vlrc::read(lines, y) : Elrc::read(lines, y));
        // Four rows become two lines: a row without word times at a translation's place is
        // attached to the line before it and not kept as a line.
        QCOMPARE(y.lineCount(), 2);
        QCOMPARE(y.line(1).text, QStringLiteral("你好"));
        QCOMPARE(y.line(1).translation, QStringLiteral("Hello"));
        QCOMPARE(y.line(2).translation, QStringLiteral("Bye"));
    }

    // A line tag written twice repeats the words at the second time.
    void elrcRepeatedLineTag() {
        SubtitleDocument y;
        QVERIFY(Elrc::read({"[00:10.00][00:01.00]<00:01.00>la<00:01.50>"}, y));
        // The lines come out in order of time although the later tag is written first. The words
        // are moved by the distance between the tags, 9000 ms, so la starts at 1000 and at 10000.
        QCOMPARE(y.lineCount(), 2);
        QCOMPARE(describe(y.line(1).syllables), QStringLiteral("la@1000+500"));
        QCOMPARE(describe(y.line(2).syllables), QStringLiteral("la@10000+500"));
    }

    void lrcWriters_data() {
        QTest::addColumn<bool>("verbatim");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("expected");
        const int same = int(TranslationLayout::SameTag), before = int(TranslationLayout::BeforeNext),
                  joined = int(TranslationLayout::Joined);
        // The pause from 1500 to 1800 is written as two tags with nothing between. Enhanced stamps
        // have two decimals, so the end at 2345 is written as 02.34, cut and not rounded up.
        QTest::newRow("enhanced, pause kept, translation same tag")
            << false << same
            << QStringList{"[ti:歌]", "[00:01.00]<00:01.00>And <00:01.50><00:01.80>a[b]<00:02.34>",
                           "[00:01.00]译", "[00:05.00]end"};
        // The next line starts at 5000, so the translation is stamped one hundredth earlier, 4.99,
        // and not at the end of its own line.
        QTest::newRow("enhanced, translation before the next line")
            << false << before
            << QStringList{"[ti:歌]", "[00:01.00]<00:01.00>And <00:01.50><00:01.80>a[b]<00:02.34>",
                           "[00:04.99]译", "[00:05.00]end"};
        // Verbatim stamps have three decimals and keep 2345 whole. The separator comes from the
        // options and follows the closing tag.
        QTest::newRow("verbatim, translation joined")
            << true << joined
            << QStringList{"[ti:歌]", "[00:01.000]And [00:01.500][00:01.800]a(b)[00:02.345] | 译",
                           "[00:05.000]end"};
    }
    void lrcWriters() {
        QFETCH(bool, verbatim);
        QFETCH(int, layout);
        QFETCH(QStringList, expected);
        SubtitleDocument y =
            oneLine(1000, 2345, {{"And ", 1000, 500}, {"a[b]", 1800, 545}}, QStringLiteral("译"));
        y.title = QStringLiteral("歌");
        TimedLine& plain = *y.appendLine();
        plain = lineAt(5000);
        // This line gets no pieces, so both writers print it as a stamp and its text, without word
        // tags or a closing tag.
        plain.text = QStringLiteral("end");
        WriteOptions o;
        o.layout = TranslationLayout(layout);
        o.separator = QStringLiteral(" | ");
        // Both writers turn square brackets in the text into round ones, since a stamp is written
        // in square brackets. The enhanced rows spell the word as a[b] and are changed here, so
        // a(b) is what either writer must print.
        if (!verbatim) expected[1].replace(QStringLiteral("a[b]"), QStringLiteral("a(b)"));
        QCOMPARE(verbatim ? Vlrc::write(y, o) : Elrc::write(y, o), expected);
    }

    void krcLanguageTag() {
        // KuGou's own shape: one entry per line, a list of texts; type 1 translations, type 0
        // romanisations given per word.
        const QByteArray json =
            R"({"content":[{"language":0,"lyricContent":[["tsu","ta","e"],["x"]],"type":0},)"
            R"({"language":0,"lyricContent":[["传达"],["第二"]],"type":1}],"version":1})";
        // The tag holds the JSON as Base64. Its lists match the timed lines by position, so the
        // second entry of lyricContent belongs to the second timed line.
        const QStringList lines = {"[ar:歌手]", "[language:" + QString::fromLatin1(json.toBase64()) + "]",
                                   "[1000,500]<0,250,0>伝<250,250,0>え", "[2000,100]<0,100,0>二"};
        SubtitleDocument y;
        QVERIFY(KrcWords::read(lines, y));
        QCOMPARE(y.artist, QStringLiteral("歌手"));
        QCOMPARE(y.lineCount(), 2);
        QCOMPARE(y.line(1).translation, QStringLiteral("传达"));
        // The parts are joined without blanks. There are three of them for two words here, so they
        // are not tied to the words one by one.
        QCOMPARE(y.line(1).romanisation, QStringLiteral("tsutae"));
        QCOMPARE(y.line(2).translation, QStringLiteral("第二"));

        const QStringList out = KrcWords::write(y, WriteOptions());
        // The artist, the language tag and two lines. The tag is written anew from the
        // translations and romanisations of the lines.
        QCOMPARE(out.size(), 4);
        QCOMPARE(out[0], QStringLiteral("[ar:歌手]"));
        QCOMPARE(out[2], QStringLiteral("[1000,500]<0,250,0>伝<250,250,0>え"));
        QVERIFY(out[1].startsWith(QStringLiteral("[language:")));
        const QJsonObject back =
            QJsonDocument::fromJson(QByteArray::fromBase64(out[1].mid(10).chopped(1).toLatin1())).object();
        // Two entries, one for the translations and one for the romanisations, as in the tag that
        // was read.
        QCOMPARE(back.value("content").toArray().size(), 2);
        SubtitleDocument again;
        QVERIFY(KrcWords::read(out, again));
        QCOMPARE(again.line(2).translation, QStringLiteral("第二"));
        QCOMPARE(again.line(1).romanisation, QStringLiteral("tsutae"));
    }

    // An .lrc is read as plain, enhanced or verbatim LRC by what its lines hold. Plain lyrics with
    // a blank between two tags or a second tag in mid-line must stay plain: read as verbatim they
    // lost lines or ran two lines into one caption.
    void lrcKindByContent_data() {
        QTest::addColumn<QByteArray>("bytes");
        // start ms, text; " +n" when a line has n pieces. The plain reader keeps its 9 ms mark on
        // centisecond tags.
        QTest::addColumn<QStringList>("lines");
        // Two stamps share one text, so the line is repeated at both times. The output is in order
        // of time, which puts the second Chorus, 90500 + 9, after Verse.
        QTest::newRow("tags apart by a blank")
            << QByteArray("[00:12.00] [01:30.50]Chorus\r\n[00:15.00]Verse\r\n")
            << QStringList{"12009 Chorus", "15009 Verse", "90509 Chorus"};
        QTest::newRow("a second line's tag in mid-line")
            << QByteArray("[01:45.15]Let it be[02:01.40]ADLIB\n[02:10.00]X\n")
            << QStringList{"105159 Let it be", "121409 ADLIB", "130009 X"};
        QTest::newRow("blank then a tag, one text")
            << QByteArray("[00:01.00] [00:02.00]x\n") << QStringList{"1009 x", "2009 x"};
        // The bytes are the UTF-8 of the two characters in the expected line. The start is a plain
        // 0 without the extra 9 ms, one sign that the plain reader was not chosen.
        QTest::newRow("verbatim, closed by a tag")
            << QByteArray("[00:00.000]\xe9\x95\xbf[00:03.301]\xe5\x9f\x8e[00:06.602]\n")
            << QStringList{QStringLiteral("0 长城 +2")};
        QTest::newRow("enhanced") << QByteArray("[00:06.47]<00:06.47>And <00:07.67>all <00:07.94>\n")
                                  << QStringList{"6470 And all +2"};
        // A plain line is a translation only where a writer puts one.
        QTest::newRow("enhanced, a plain line later is a line")
            << QByteArray("[00:01.00]<00:01.00>w<00:01.50>x<00:02.00>\r\n[00:10.00]last\r\n")
            << QStringList{"1000 wx +2", "10000 last"};
        QTest::newRow("verbatim, a plain line later is a line")
            << QByteArray("[00:01.00]a[00:02.00]\n[00:10.00]last\n")
            << QStringList{"1000 a +1", "10000 last"};
        // "one" has the stamp of its line and "two" stands one hundredth before the line at 5.00,
        // so both are translations, and the file gives three lines.
        QTest::newRow("enhanced, translations at the stamp and before the next")
            << QByteArray(
                   "[00:01.00]<00:01.00>w<00:02.00>\n[00:01.00]one\n"
                   "[00:03.00]<00:03.00>x<00:04.00>\n[00:04.99]two\n[00:05.00]<00:05.00>y<00:06.00>\n")
            << QStringList{"1000 w +1 /one", "3000 x +1 /two", "5000 y +1"};
        // The time at the end of the sentence looks like a stamp, and plain LRC takes it as one:
        // it makes an empty line at 120009, sorted to the end. What matters is that the file is
        // not taken for verbatim because of it.
        QTest::newRow("a second tag later than the next line")
            << QByteArray("[00:01.00]see you at [02:00]\n[00:10.00]last\n")
            << QStringList{"1009 see you at", "10009 last", "120009 "};
        // A bare number in brackets is text, not a stamp.
        QTest::newRow("a number in square brackets")
            << QByteArray("[00:00.50]first\n[00:01.00]Part [2]\n[00:10.00]last\n")
            << QStringList{"509 first", "1009 Part [2]", "10009 last"};
        // "<2>" has no colon and so is no time. It must neither make the file enhanced nor vanish
        // from the text.
        QTest::newRow("a number in angle brackets")
            << QByteArray("[00:01.00]Track <2> ok\n[00:02.00]<1>\xe7\xac\xac\xe4\xb8\x80\n")
            << QStringList{"1009 Track <2> ok", QStringLiteral("2009 <1>第一")};
    }
    void lrcKindByContent() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("歌词.lrc"));
        // A real file with the .lrc extension is needed, as readerForSource chooses by the path
        // and the reader it returns then looks at the content.
        TestSupport::writeBytes(path, bytes);
        SubtitleDocument doc;
        doc.reset();
        SourceFile source(path);
        const ReaderFn reader = readerForSource(path);
        QVERIFY(reader);
        reader(doc, source);
        QVERIFY(!doc.report.readFailed);
        QStringList got;
        for (int i = 1; i <= doc.lineCount(); ++i) {
            const TimedLine& l = doc.line(i);
            // Trimmed, because where a stamp was cut out of the text a blank may be left beside
            // it, which this test is not about.
            QString s = QString::number(startMs(l)) + u' ' + l.text.trimmed();
            if (!l.syllables.isEmpty()) s += QStringLiteral(" +%1").arg(l.syllables.size());
            if (!l.translation.isEmpty()) s += QStringLiteral(" /") + l.translation;
            got << s;
        }
        QCOMPARE(got, lines);
    }

    void krcContentAndEncryption() {
        QVERIFY(KrcWords::looksLike({"[id:$00000000]", "[0,100]<0,100,0>a"}));
        QVERIFY(!KrcWords::looksLike({"<song>", "<line begin=\"00:01.00\">a</line>"}));
        QVERIFY(KrcWords::isEncrypted(QByteArray("krc1\x38\xdb", 6)));
        // The mark counts only at the very start of the data. A title that contains the same
        // letters must not make a text file pass for an encrypted one.
        QVERIFY(!KrcWords::isEncrypted("[ti:krc1]"));
        QVERIFY(Qrc::isEncrypted(QByteArray::fromHex("9825b0ace3028368e8fc6c8cb46c")));
        QVERIFY(!Qrc::isEncrypted("<?xml version"));
    }

    // Decrypted QRC keeps real line breaks inside the attribute, and escapes what XML must.
    void qrcInsideItsXml() {
        const QStringList lines = {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                                   "<QrcInfos>",
                                   "<QrcHeadInfo SaveTime=\"1\" Version=\"100\"/>",
                                   "<LyricInfo LyricCount=\"1\">",
                                   "<Lyric_1 LyricType=\"1\" LyricContent=\"[ti:A &amp; B]",
                                   "[0,600]Rock(0,300)&amp;Roll(300,300)",
                                   "\"/>",
                                   "</LyricInfo>",
                                   "</QrcInfos>"};
        SubtitleDocument y;
        QVERIFY(Qrc::read(lines, y));
        QCOMPARE(y.title, QStringLiteral("A & B"));
        // The entity is decoded before the words are read, so the second word is "&Roll", with its
        // time unchanged.
        QCOMPARE(describe(y.line(1).syllables), QStringLiteral("Rock@0+300 &Roll@300+300"));
        // Not a copy of what was read: SaveTime is 0 whatever the source had, and the closing
        // quote follows the last word directly. The & in the title and in the word is escaped
        // again.
        QCOMPARE(Qrc::write(y, WriteOptions()),
                 (QStringList{"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<QrcInfos>",
                              "<QrcHeadInfo SaveTime=\"0\" Version=\"100\"/>", "<LyricInfo LyricCount=\"1\">",
                              "<Lyric_1 LyricType=\"1\" LyricContent=\"[ti:A &amp; B]",
                              "[0,600]Rock(0,300)&amp;Roll(300,300)\"/>", "</LyricInfo>", "</QrcInfos>"}));
    }

    // A credit line has no end of its own: it lasts until the lyric begins.
    void yrcCreditsAndWriting() {
        SubtitleDocument y;
        QVERIFY(Yrc::read(
            {R"({"t":0,"c":[{"tx":"作词: "},{"tx":"某人"}]})", "[420,600](420,300,0)a(720,300,0)b"}, y));
        QCOMPARE(y.lineCount(), 2);
        // The texts of the tx parts are joined into one line. It gets no pieces, as the credit has
        // a start but no word times.
        QCOMPARE(y.line(1).text, QStringLiteral("作词: 某人"));
        QVERIFY(y.line(1).syllables.isEmpty());
        // The credit lasts from 0 to the first lyric line at 420. For writing it becomes a line
        // with one piece over that whole length, not the JSON it was read from.
        QCOMPARE(Yrc::write(y, WriteOptions()),
                 (QStringList{"[0,420](0,420,0)作词: 某人", "[420,600](420,300,0)a(720,300,0)b"}));
    }

    void lysKeepsItsMark() {
        SubtitleDocument y;
        QVERIFY(
            Lys::read({"[ti:t]", "[from:x]", "[7]I'm (28494,692)here(29186,588)", "[4]go(30000,100)"}, y));
        QCOMPARE(y.lineCount(), 2);
        QCOMPARE(y.line(1).voice, 7);
        // The title comes back, while the [from:x] row has no place in the document and is gone.
        // The marks are taken from each line's voice.
        QCOMPARE(Lys::write(y, WriteOptions()),
                 (QStringList{"[ti:t]", "[7]I'm (28494,692)here(29186,588)", "[4]go(30000,100)"}));
    }

    void ttmlTranslationRomanisationBackground() {
        const QStringList lines = {
            "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\" "
            "xmlns:amll=\"http://www.example.com/ns/amll\" "
            "xmlns:itunes=\"http://music.apple.com/lyric-ttml-internal\">",
            "<head><metadata><amll:meta key=\"musicName\" "
            "value=\"Sigma\"/><iTunesMetadata><translations><translation>"
            "<text "
            "for=\"L2\">头部译文</text></translation></translations></iTunesMetadata></metadata></head>",
            "<body><div>",
            "  <p begin=\"00:37.147\" end=\"00:38.536\" itunes:key=\"L1\">",
            "    <span begin=\"00:37.147\" end=\"00:37.255\">いっ</span>",
            "    <span begin=\"00:37.255\" end=\"00:37.590\">で</span>",
            "    <span ttm:role=\"x-translation\" xml:lang=\"zh-CN\">一起来玩吧！</span>",
            "    <span ttm:role=\"x-roman\">i dde</span>",
            "    <span ttm:role=\"x-bg\" begin=\"00:38.000\" end=\"00:38.500\"><span begin=\"00:38.000\" "
            "end=\"00:38.500\">(yeah)</span></span>",
            "  </p>",
            "  <p begin=\"01:54.360\" end=\"01:55.381\" itunes:key=\"L2\">やった</p>",
            "</div></body></tt>"};
        SubtitleDocument y;
        QVERIFY(Ttml::read(lines, y));
        QCOMPARE(y.title, QStringLiteral("Sigma"));
        // Two p elements make three lines: the background vocals become a line of their own,
        // directly after the line they stood in.
        QCOMPARE(y.lineCount(), 3);
        // The spans are parted by a line break and indentation, which is layout and not a sung
        // blank, so the words get no trailing space. With a single space between spans, as in
        // readsPieces, they do.
        QCOMPARE(describe(y.line(1).syllables), QStringLiteral("いっ@37147+108 で@37255+335"));
        QCOMPARE(y.line(1).translation, QStringLiteral("一起来玩吧！"));
        QCOMPARE(y.line(1).romanisation, QStringLiteral("i dde"));
        QCOMPARE(describe(y.line(2).syllables), QStringLiteral("(yeah)@38000+500"));
        QCOMPARE(y.line(1).voice, -1);  // one singer: main lines unmarked, as AMLL's LYS has them
        QCOMPARE(y.line(2).voice, 6);   // background vocals
        QCOMPARE(y.line(3).text, QStringLiteral("やった"));
        QVERIFY(y.line(3).syllables.isEmpty());
        // The head's text is matched by its for="L2" with the p of that itunes:key. That is the
        // third line of the document, as the background line came in between; going by position
        // would be wrong.
        QCOMPARE(y.line(3).translation, QStringLiteral("头部译文"));
    }

    // Two singers and background vocals, from TTML to LYS and back: LYS marks the first singer
    // left (1), the second right (2), background vocals 6 plus the side; TTML writes the second
    // singer as agent v2 and background vocals inside their main line.
    void ttmlSingersAndBackgroundVocals() {
        const QStringList lines = {
            "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\">",
            "<head><metadata><ttm:agent type=\"person\" xml:id=\"a\"/><ttm:agent type=\"person\" "
            "xml:id=\"b\"/></metadata></head><body><div>",
            "<p begin=\"1.0\" end=\"3.0\" ttm:agent=\"a\"><span begin=\"1.0\" end=\"2.0\">one</span>"
            "<span ttm:role=\"x-bg\" begin=\"2.0\" end=\"3.0\"><span begin=\"2.0\" "
            "end=\"3.0\">(ooh)</span></span></p>",
            "<p begin=\"4.0\" end=\"5.0\" ttm:agent=\"b\"><span begin=\"4.0\" end=\"5.0\">two</span>"
            "<span ttm:role=\"x-bg\" begin=\"4.5\" end=\"5.0\"><span begin=\"4.5\" "
            "end=\"5.0\">(ah)</span></span></p>",
            "<p begin=\"6.0\" end=\"7.0\" ttm:agent=\"a\"><span begin=\"6.0\" end=\"7.0\">three</span></p>",
            "</div></body></tt>"};
        SubtitleDocument y;
        QVERIFY(Ttml::read(lines, y));
        QCOMPARE(y.lineCount(), 5);
        QList<int> voices;
        for (const TimedLine& l : y.lines)
            voices << l.voice;
        // The agents' ids are arbitrary; the singers are told apart as first and second.
        // Background vocals carry 6 plus the side, so the line under a has 7 and the one under b
        // has 8.
        QCOMPARE(voices, (QList<int>{1, 7, 2, 8, 1}));

        const QStringList lys = Lys::write(y, WriteOptions());
        QCOMPARE(lys, (QStringList{"[1]one(1000,1000)", "[7](ooh)(2000,1000)", "[2]two(4000,1000)",
                                   "[8](ah)(4500,500)", "[1]three(6000,1000)"}));
        SubtitleDocument fromLys;
        QVERIFY(Lys::read(lys, fromLys));
        const QStringList ttml = Ttml::write(fromLys, WriteOptions());
        QVERIFY(ttml[1].contains(QStringLiteral("xml:id=\"v2\"")));
        // LYS holds no line times: the line ends with its last word.
        QCOMPARE(ttml[3],
                 QStringLiteral("<p begin=\"00:01.000\" end=\"00:02.000\" ttm:agent=\"v1\" itunes:key=\"L1\">"
                                "<span begin=\"00:01.000\" end=\"00:02.000\">one</span>"
                                "<span ttm:role=\"x-bg\" begin=\"00:02.000\" end=\"00:03.000\">"
                                "<span begin=\"00:02.000\" end=\"00:03.000\">(ooh)</span></span></p>"));
        // The keys count main lines only: the background line between the two takes no number, so
        // "two" gets L2.
        QVERIFY(ttml[4].contains(QStringLiteral("ttm:agent=\"v2\" itunes:key=\"L2\"")));
        SubtitleDocument again;
        QVERIFY(Ttml::read(ttml, again));
        // From LYS to TTML and back nothing changes: marks, words, times and the order of main and
        // background lines all survive.
        QCOMPARE(Lys::write(again, WriteOptions()), lys);
    }

    void ttmlWriter() {
        SubtitleDocument y =
            oneLine(1000, 2500, {{"Hi ", 1000, 500}, {"<you>", 1500, 1000}}, QStringLiteral("你好"));
        y.title = QStringLiteral("T&T");
        const QStringList out = Ttml::write(y, WriteOptions());
        QCOMPARE(out.size(), 5);
        QCOMPARE(out[1],
                 QStringLiteral("<head><metadata><ttm:agent type=\"person\" xml:id=\"v1\"/><amll:meta "
                                "key=\"musicName\" value=\"T&amp;T\"/></metadata></head>"));
        // The body's length is the end of the last line, and the div spans from the first line's
        // start to that end.
        QCOMPARE(out[2],
                 QStringLiteral("<body dur=\"00:02.500\"><div begin=\"00:01.000\" end=\"00:02.500\">"));
        // The blank of "Hi " is written between the spans and not inside the first, which is the
        // shape the reader turns back into a trailing space. The translation follows the last span
        // without one.
        QCOMPARE(out[3],
                 QStringLiteral("<p begin=\"00:01.000\" end=\"00:02.500\" ttm:agent=\"v1\" itunes:key=\"L1\">"
                                "<span begin=\"00:01.000\" end=\"00:01.500\">Hi</span> <span "
                                "begin=\"00:01.500\" end=\"00:02.500\">&lt;you&gt;</span><span "
                                "ttm:role=\"x-translation\">你好</span></p>"));
    }

    void assKaraokeWriter_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("event");
        // The line starts at 1.00 in the file and the first word at 1050, so an empty {\k5} leads
        // in. Then come 14 and 31 hundredths, and the gap from 1500 to 1700 becomes an empty
        // {\k20}.
        QTest::newRow("\\k") << int(KaraokeTag::K) << "{\\k5}{\\k14}他{\\k31}生{\\k20}{\\k10}{a}";
        QTest::newRow("\\kf") << int(KaraokeTag::KF) << "{\\kf5}{\\kf14}他{\\kf31}生{\\kf20}{\\kf10}{a}";
    }
    void assKaraokeWriter() {
        QFETCH(int, tag);
        QFETCH(QString, event);
        // A brace in the text would open a block of tags, so the writer makes braces round. The
        // rows keep the {a} of the source line, and just that is replaced, not the braces of the
        // tags.
        event.replace(QStringLiteral("{a}"), QStringLiteral("(a)"));
        const SubtitleDocument y =
            oneLine(1004, 3000, {{"他", 1050, 140}, {"生", 1190, 310}, {"{a}", 1700, 100}},
                    QStringLiteral("His life"));
        WriteOptions o;
        o.karaokeTag = KaraokeTag(tag);
        const QStringList out = AssKaraoke::write(y, o);
        QCOMPARE(out.first(), QStringLiteral("[Script Info]"));
        // The line's event stands right before that of its translation, which repeats the times
        // under a style of its own.
        QCOMPARE(out[out.size() - 2],
                 QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,") + event);
        QCOMPARE(out.last(),
                 QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,Translation,,0,0,0,,His life"));
        SubtitleDocument back;
        QVERIFY(AssKaraoke::read(out, back));
        // The event in the Translation style is joined to its line again and does not become a
        // second one.
        QCOMPARE(back.lineCount(), 1);
        QCOMPARE(back.line(1).translation, QStringLiteral("His life"));
        // The written start was cut from 1004 to 1000, yet the words come back at their old times,
        // as the lead-in of 50 ms was counted from the cut start.
        QCOMPARE(describe(back.line(1).syllables), QStringLiteral("他@1050+140 生@1190+310 (a)@1700+100"));
        QVERIFY(AssKaraoke::looksLike(out));
        // An event with tags is not enough to be karaoke: {\b1} sets bold type and says nothing
        // about time.
        QVERIFY(!AssKaraoke::looksLike({"Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\b1}plain"}));
    }

    void vttWriter() {
        SubtitleDocument y = oneLine(160, 1000, {{"One ", 160, 240}, {"two", 400, 300}, {"a<b", 800, 100}});
        TimedLine& plain = *y.appendLine();
        plain = lineAt(2000);
        setEnd(plain, 3000);
        plain.text = QStringLiteral("Line\\nbreak");
        const QStringList out = Vtt::write(y, WriteOptions());
        QCOMPARE(out, (QStringList{"WEBVTT", "", "00:00:00.160 --> 00:00:01.000",
                                   "One <00:00:00.400>two<00:00:00.700><00:00:00.800>a&lt;b<00:00:00.900>",
                                   "", "00:00:02.000 --> 00:00:03.000", "Line", "break", ""}));
        SubtitleDocument back;
        QVERIFY(Vtt::read(out, back));
        QCOMPARE(back.line(1).syllables, y.line(1).syllables);
        QCOMPARE(back.line(2).text, QStringLiteral("Line\\nbreak"));
    }

    void vttSkipsNotesAndStyles() {
        SubtitleDocument y;
        // The note contains an arrow and would pass for a timing row if the block were not skipped
        // as a whole. The cue's times have no hours, which WebVTT allows.
        QVERIFY(Vtt::read({"WEBVTT - title", "", "NOTE a --> b is not a cue here", "", "STYLE",
                           "::cue { color: red }", "", "00:01.000 --> 00:02.000", "x"},
                          y));
        QCOMPARE(y.lineCount(), 1);
        QCOMPARE(startMs(y.line(1)), 1000);
    }

    void equalSharesPerCharacter() {
        const QList<Syllable> p = equalShares(QStringLiteral("长城𠀀e\u0301"), 1000, 2001);
        // Shares go to characters as a reader sees them: the third is a surrogate pair, and e with
        // its combining accent counts as one. The 1001 ms make four shares of 250, and the last
        // takes the ms left over, 251.
        QCOMPARE(describe(p), QStringLiteral("长@1000+250 城@1250+250 𠀀@1500+250 e\u0301@1750+251"));
    }

    void clockTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("ms");
        // The fraction counts by its place and not as a number of units: .34 is 340 ms, .345 is
        // 345 and .5 is 500.
        QTest::newRow("mm:ss.xx") << "01:02.34" << qint64(62340);
        QTest::newRow("mm:ss.xxx") << "01:02.345" << qint64(62345);
        QTest::newRow("tenths") << "1.5" << qint64(1500);
        QTest::newRow("hours") << "1:00:00.000" << qint64(3600000);
        // Minutes are not limited to 59 or to two digits: 123 × 60000 + 45670 = 7425670.
        QTest::newRow("three digits of minutes") << "123:45.67" << qint64(7425670);
        QTest::newRow("hours, hundredths") << "01:02:03.45" << qint64(3723450);
        QTest::newRow("one digit of seconds") << "1:2.34" << qint64(62340);
        QTest::newRow("spaces around") << " 00:01.50 " << qint64(1500);
        QTest::newRow("no fraction") << "00:05" << qint64(5000);
        // Digits past the third are cut, not rounded, so .2349 gives 234.
        QTest::newRow("four digits cut to milliseconds") << "00:01.2349" << qint64(1234);
        // -1 marks what is no time; 0 would not do, since it is a valid one. A header such as
        // [la:zh] has the colon of a time, so the fields must be checked for digits.
        QTest::newRow("letters") << "la:zh" << qint64(-1);
        QTest::newRow("four fields") << "1:2:3:4" << qint64(-1);
        QTest::newRow("empty fraction") << "00:01." << qint64(-1);
    }
    void clockTimes() {
        QFETCH(QString, text);
        QFETCH(qint64, ms);
        QCOMPARE(parseClock(text), ms);
    }
};

QTEST_GUILESS_MAIN(TestWordFormats)
#include "tst_wordformats.moc"
