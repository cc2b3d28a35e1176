// Lines with syllables: the one normaliser and the moves that carry syllables along.
#include <QTest>

#include "convert/driver.h"
#include "convert/subtitledocument.h"

using Pieces = QList<Syllable>;

namespace {

// A line from 1 s to 3 s reading "我爱你" unless told otherwise.
TimedLine line(const Pieces& pieces, qint64 startMs = 1000, qint64 endMs = 3000) {
    TimedLine l;
    l.start = TimeCode::fromTotalMs(startMs);
    l.end = TimeCode::fromTotalMs(endMs);
    // Joining the pieces makes the text match them by construction; a test that needs a mismatch
    // has to change the text afterwards.
    for (const Syllable& s : pieces)
        l.text += s.text;
    l.syllables = pieces;
    return l;
}

}  // namespace

class TstTimedLine : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void normalises_data();
    void normalises();
    void dropsPiecesThatAreNotTheText();
    void offsetCarriesAndCutsSyllables_data();
    void offsetCarriesAndCutsSyllables();
    void settlingCutsPiecesBeforeZero();
    void sortingMovesSyllablesWithTheirText();
};

void TstTimedLine::normalises_data() {
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<Pieces>("normalised");
    // A piece is its text, its start and its length in milliseconds. 爱 ends at 2000 and 你 starts
    // at 2200, and that pause of 200 must survive.
    const Pieces inside{{"我", 1000, 500}, {"爱", 1500, 500}, {"你", 2200, 800}};
    QTest::newRow("inside, with a pause") << inside << inside;
    // 我 runs from 600 to 1500, so moving its start to the line's 1000 leaves a length of 500.
    QTest::newRow("before the line: cut, its end kept")
        << Pieces{{"我", 600, 900}, {"爱", 1500, 500}, {"你", 2000, 1000}}
        << Pieces{{"我", 1000, 500}, {"爱", 1500, 500}, {"你", 2000, 1000}};
    // 我 ends at 1800, so 爱 starts there instead of at 1500; its end stays at 2000, which leaves
    // 200.
    QTest::newRow("overlapping the piece before")
        << Pieces{{"我", 1000, 800}, {"爱", 1500, 500}, {"你", 2000, 1000}}
        << Pieces{{"我", 1000, 800}, {"爱", 1800, 200}, {"你", 2000, 1000}};
    // 爱 would end at 3400 and is cut at 3000. 你 starts after the line's end, so it is put at 3000
    // with length 0 rather than removed: the pieces must still add up to the text.
    QTest::newRow("past the line's end") << Pieces{{"我", 1000, 500}, {"爱", 2900, 500}, {"你", 3500, 100}}
                                         << Pieces{{"我", 1000, 500}, {"爱", 2900, 100}, {"你", 3000, 0}};
    QTest::newRow("negative length") << Pieces{{"我", 1000, -50}, {"爱", 1500, 500}, {"你", 2000, 1000}}
                                     << Pieces{{"我", 1000, 0}, {"爱", 1500, 500}, {"你", 2000, 1000}};
}

void TstTimedLine::normalises() {
    QFETCH(Pieces, pieces);
    QFETCH(Pieces, normalised);
    TimedLine l = line(pieces);
    normaliseSyllables(l);
    QCOMPARE(l.syllables, normalised);
}

void TstTimedLine::dropsPiecesThatAreNotTheText() {
    TimedLine l = line({{"我", 1000, 500}, {"爱", 1500, 500}});
    l.text = QStringLiteral("我爱你");  // edited after timing: the pieces no longer cover it
    QVERIFY(!syllablesMatchText(l));
    normaliseSyllables(l);
    // All the pieces go, not just the odd one, while the edited text stays as it is.
    QVERIFY(l.syllables.isEmpty());
    QCOMPARE(l.text, QStringLiteral("我爱你"));
}

void TstTimedLine::offsetCarriesAndCutsSyllables_data() {
    QTest::addColumn<double>("shift");
    QTest::addColumn<Pieces>("moved");
    QTest::newRow("later") << 250.0 << Pieces{{"我", 1250, 500}, {"爱", 1750, 1500}};
    QTest::newRow("earlier") << -1000.0 << Pieces{{"我", 0, 500}, {"爱", 500, 1500}};
    // The line stops at 0:00; what was sung before it is cut, not pushed later.
    QTest::newRow("earlier than 0:00") << -1200.0 << Pieces{{"我", 0, 300}, {"爱", 300, 1500}};
}

void TstTimedLine::offsetCarriesAndCutsSyllables() {
    QFETCH(double, shift);
    QFETCH(Pieces, moved);
    SubtitleDocument doc;
    doc.lines.append(line({{"我", 1000, 500}, {"爱", 1500, 1500}}));
    // An LRC offset moves lines the other way: a positive one makes them earlier.
    doOffset(doc, -shift);
    // line() counts from 1, unlike an index into the list.
    QCOMPARE(doc.line(1).syllables, moved);
    QCOMPARE(doc.line(1).start.totalMs(), std::max<qint64>(0, 1000 + qint64(shift)));
}

void TstTimedLine::settlingCutsPiecesBeforeZero() {
    SubtitleDocument doc;
    // 我 runs from -500 to 500, so 500 ms of it remain after zero; 爱 starts at 500 and keeps its
    // place and length.
    doc.lines.append(line({{"我", -500, 1000}, {"爱", 500, 1000}}, -500, 1500));
    doc.settleNegativeTimes();
    QCOMPARE(doc.line(1).syllables, (Pieces{{"我", 0, 500}, {"爱", 500, 1000}}));
    QCOMPARE(doc.report.movedToZero, 1);
}

void TstTimedLine::sortingMovesSyllablesWithTheirText() {
    SubtitleDocument doc;
    // The later line is added first, so the sort has to swap the two.
    doc.lines.append(line({{"后", 5000, 500}}, 5000, 6000));
    doc.lines.append(line({{"先", 1000, 500}}, 1000, 2000));
    doc.sortByStart();
    QCOMPARE(doc.line(1).text, QStringLiteral("先"));
    QCOMPARE(doc.line(1).syllables, (Pieces{{"先", 1000, 500}}));
    QCOMPARE(doc.line(2).syllables, (Pieces{{"后", 5000, 500}}));
}

QTEST_APPLESS_MAIN(TstTimedLine)
#include "tst_timedline.moc"
