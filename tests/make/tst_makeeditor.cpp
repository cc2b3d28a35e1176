/*
 * Checks how finished LRC and SRT text turns into the timing editor's lines. Each test passes
 * literal file lines to MakeEditor and compares start times, texts and selected end times in
 * milliseconds. The LRC cases come from a table; the SRT case is a single list with two blocks.
 */
#include <QTest>

#include "make/makeeditor.h"

using Editor::Line;

Q_DECLARE_METATYPE(QList<Line>)

// What the timing editor gets from a making wizard's last step: the lines as the saved file
// would open there.
class TestMakeEditor : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void fromLrc_data() {
        QTest::addColumn<QStringList>("lrc");
        QTest::addColumn<QList<Line>>("lines");
        // Starts as every LRC reader keeps hundredths (+9 ms); a line ends at the next one's hundredth.
        QTest::newRow("tapped") << QStringList{"[00:01.50]一", "[00:03.25]二"}
                                << QList<Line>{Editor::makeLine(1509, 3250, QStringLiteral("一")),
                                               Editor::makeLine(3259, 3259, QStringLiteral("二"))};
        // The title tag gives no line, so the music line comes first: it starts at 12350 + 9 ms
        // and ends at 15200, the next stamp without the added 9.
        QTest::newRow("header and a music line")
            << QStringList{"[ti:歌]", "[00:12.35]( Music )", "[00:15.20]第一句"}
            << QList<Line>{Editor::makeLine(12359, 15200, QStringLiteral("( Music )")),
                           Editor::makeLine(15209, 15209, QStringLiteral("第一句"))};
        QTest::newRow("nothing") << QStringList{} << QList<Line>{};
    }
    void fromLrc() {
        QFETCH(QStringList, lrc);
        const QList<Line> got = MakeEditor::fromLrc(lrc);
        QFETCH(QList<Line>, lines);
        QCOMPARE(got.size(), lines.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(Editor::startMs(got[i]), Editor::startMs(lines[i]));
            QCOMPARE(got[i].text, lines[i].text);
        }
        // Only the first line's end is compared; the end of a later line in the table is not.
        if (!got.isEmpty()) QCOMPARE(Editor::endMs(got.first()), Editor::endMs(lines.first()));
    }

    void fromSrt() {
        // The first block has two text lines that must stay together in one editor line. The
        // second runs from zero to zero and must still be kept, so that an unmarked subtitle is
        // not lost.
        const QList<Line> got = MakeEditor::fromSrt({"1", "00:00:10,000 --> 00:00:12,600", "上", "下", "",
                                                     "2", "00:00:00,000 --> 00:00:00,000", "未标记", ""});
        QCOMPARE(got.size(), 2);
        QCOMPARE(Editor::startMs(got[0]), 10000);
        QCOMPARE(Editor::endMs(got[0]), 12600);
        // Checks both ends of the text and leaves open how the two lines are joined.
        QVERIFY2(got[0].text.startsWith(u"上") && got[0].text.endsWith(u"下"), qPrintable(got[0].text));
        QCOMPARE(Editor::startMs(got[1]), 0);
        QCOMPARE(got[1].text, QStringLiteral("未标记"));
    }
};

QTEST_GUILESS_MAIN(TestMakeEditor)
#include "tst_makeeditor.moc"
