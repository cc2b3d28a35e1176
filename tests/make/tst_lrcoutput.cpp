/*
 * Checks the text of an LRC file step by step: the value made from the offset box, header tags,
 * stamped lines, and then a whole file. Most tests compare composed strings with literal ones and
 * touch no disk. The last one sends its lines through composeTappedLrc, TextFile::write and
 * readLRC in that order, so it shows that composer, writer and reader agree.
 */
#include <QTemporaryDir>
#include <QTest>

#include "convert/formats/lrc.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "make/lrcoutput.h"
#include "makefixture.h"

// QTest columns store their values as QVariant, so these types must be declared before addColumn
// and QFETCH can use them.
Q_DECLARE_METATYPE(LrcDetails)
Q_DECLARE_METATYPE(TextFile::OutputEncoding)

class TestLrcOutput : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_dir;

  private Q_SLOTS:
    void offsetValue_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::newRow("-150ms") << "-150ms"
                                << "-150";
        // Text without a number gives 0, so a filled box still yields a numeric tag.
        QTest::newRow("letters only") << "abc"
                                      << "0";
        QTest::newRow("blanks skipped") << "  300 "
                                        << "300";
        QTest::newRow("plus sign dropped") << "+20"
                                           << "20";
        QTest::newRow("fraction") << "12.5ms"
                                  << "12.5";
        QTest::newRow("exponent written out") << "1e3"
                                              << "1000";
        // 1e20 is beyond a 64-bit integer and would print with an exponent by default, so this row
        // pins both the range and the plain notation.
        QTest::newRow("huge stays plain") << "1e20"
                                          << "100000000000000000000";
    }
    void offsetValue() {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QCOMPARE(lrcOffsetValue(box), value);
    }

    void tappedFile_data() {
        QTest::addColumn<LrcDetails>("details");
        QTest::addColumn<QStringList>("head");
        QTest::newRow("all boxes empty: tagged lines only") << LrcDetails{} << QStringList{};
        QTest::newRow("all five in order")
            << LrcDetails{"月亮代表我的心", "邓丽君", "专辑", "我", "-150ms"}
            << QStringList{"[ti:月亮代表我的心]", "[ar:邓丽君]", "[al:专辑]", "[by:我]", "[offset:-150]"};
        // An empty box writes no tag, but "x" in the offset box does: it becomes [offset:0].
        // Blanks around a title are kept.
        QTest::newRow("some, written as typed")
            << LrcDetails{" Song ", "", "", "ed", "x"} << QStringList{"[ti: Song ]", "[by:ed]", "[offset:0]"};
    }
    void tappedFile() {
        QFETCH(LrcDetails, details);
        QFETCH(QStringList, head);
        // Stamps are minute, second, hundredth. The 3 must be padded to ".03", an empty text still
        // gets its tag, and minute 100 grows to three digits instead of turning into hours.
        const QList<StampedLine> lines{{{0, 5, 3}, "一"}, {{1, 5, 30}, ""}, {{100, 0, 0}, "尾"}};
        const QStringList expected = head + QStringList{"[00:05.03]一", "[01:05.30]", "[100:00.00]尾"};
        QCOMPARE(composeTappedLrc(details, lines), expected);
    }

    void listenedFileHasNoOffset() {
        const LrcDetails details{"t", "a", "", "", "500"};
        // These lines arrive with their tags and pass through unchanged; the filled offset "500"
        // leaves no trace in the header.
        QCOMPARE(composeListenedLrc(details, {"[00:01.00]x", "[00:12.00]( Music )"}),
                 (QStringList{"[ti:t]", "[ar:a]", "[00:01.00]x", "[00:12.00]( Music )"}));
    }

    void textCannotOpenATag() {
        QCOMPARE(lrcTaggedLine({{0, 1, 2}, "[x]a[b]\nc"}), QStringLiteral("[00:01.02](x)a(b) c"));
        // A CR LF pair becomes one blank, not two.
        QCOMPARE(lrcHeaderLines({"a\r\nb", "", "", "", ""}, false), QStringList{"[ti:a b]"});
    }

    // What the making wizard writes, the program's LRC reader reads back line for line.
    void readsBackWithTheLrcReader_data() {
        QTest::addColumn<TextFile::OutputEncoding>("encoding");
        QTest::newRow("GB18030") << TextFile::OutputEncoding::GB18030;
        QTest::newRow("UTF-8") << TextFile::OutputEncoding::Utf8;
    }
    void readsBackWithTheLrcReader() {
        QFETCH(TextFile::OutputEncoding, encoding);
        const LrcDetails details{"歌名", "歌手", "专辑", "编辑", "-150"};
        // The emoji lies outside the Basic Multilingual Plane, which GB18030 covers with four
        // bytes, so neither encoding may lose it.
        const QList<StampedLine> lines{
            {{0, 1, 5}, "第一句"}, {{0, 12, 0}, ""}, {{1, 2, 99}, "[副歌] 第二句"}, {{100, 5, 0}, "最后 😀"}};
        const QStringList out = composeTappedLrc(details, lines);
        const QString path = m_dir.filePath(QStringLiteral("我的 歌,1.lrc"));
        QVERIFY(TextFile::write(path, out, encoding).ok);
        // The bytes are compared before reading, so that a writer error and a matching reader
        // error cannot cancel out.
        QCOMPARE(TestSupport::readBytes(path), MakeFixture::crlf(out, encoding));

        SubtitleDocument doc;
        SourceFile source(path);
        readLRC(doc, source);
        QVERIFY(!doc.report.readFailed);
        QCOMPARE(doc.title, QStringLiteral("歌名"));
        QCOMPARE(doc.artist, QStringLiteral("歌手"));
        QCOMPARE(doc.album, QStringLiteral("专辑"));
        QCOMPARE(doc.editor, QStringLiteral("编辑"));
        QCOMPARE(doc.offsetMs, -150.0);
        QCOMPARE(doc.lineCount(), int(lines.size()));
        for (int i = 1; i <= doc.lineCount(); ++i) {
            const StampedLine& l = lines[i - 1];
            QCOMPARE(doc.line(i).start, (TimeCode{l.time.min, l.time.sec, msFromHundredths(l.time.cs)}));
            // Text comes back in its tag-proof form: "[副歌] 第二句" returns with round brackets.
            QCOMPARE(doc.line(i).text, lrcSafeText(l.text));
        }
    }
};

QTEST_GUILESS_MAIN(TestLrcOutput)
#include "tst_lrcoutput.moc"
