/*
 * Pins down how numbers are read from text, rounded and written as times, and the exact order an
 * exchange sort leaves. The first two and the time format are checked against fixed values, the
 * sort against a plain copy of the algorithm run on random tables. Slots ending in _data fill the
 * rows that the slot of the same name then fetches by column name.
 */
#include <QTest>
#include <cmath>

#include "common/exchangesort.h"
#include "common/numbers.h"

class TstNumbers : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void roundsHalfToEven();
    void formatSeconds_data();
    void formatSeconds();
    void exchangeSortKeepsItsTieOrder();
};

void TstNumbers::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The values streamed into a row must have exactly the column types, which is why whole
    // numbers are written as 25.0 and not 25.
    QTest::addColumn<bool>("ok");
    QTest::newRow("integer") << "25" << 25.0 << true;
    QTest::newRow("fraction and junk") << "12.5abc" << 12.5 << true;
    QTest::newRow("negative") << "-300" << -300.0 << true;
    QTest::newRow("plus and blanks") << "  +7" << 7.0 << true;
    QTest::newRow("leading dot") << ".5" << 0.5 << true;
    QTest::newRow("exponent") << "1e3" << 1000.0 << true;
    QTest::newRow("e without digits") << "2e" << 2.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("letters") << "la" << 0.0 << false;
    QTest::newRow("sign only") << "-" << 0.0 << false;
}

void TstNumbers::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected flag, so a call that leaves it unset fails the test.
    bool got = !ok;
    QCOMPARE(Numbers::leadingNumber(text, &got), value);
    QCOMPARE(got, ok);
}

void TstNumbers::roundsHalfToEven() {
    QCOMPARE(Numbers::roundHalfEven(2.5), 2.0);
    QCOMPARE(Numbers::roundHalfEven(3.5), 4.0);
    QCOMPARE(Numbers::roundHalfEven(-0.5), -0.0);
    QCOMPARE(Numbers::roundHalfEven(30.4), 30.0);
    // leadingInteger() rounds the same way, so 30.5 gives 30 and not 31; a number too large for 64
    // bits stops at the maximum instead of wrapping.
    QCOMPARE(Numbers::leadingInteger(u"30.5"), 30);
    QCOMPARE(Numbers::leadingInteger(u"1e30"), std::numeric_limits<int64_t>::max());
}

void TstNumbers::formatSeconds_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("text");
    for (const bool single : {false, true}) {
        const char* kind = single ? "single" : "double";
        // 3725.5 s is 3600 + 2 * 60 + 5.5. The precision is part of the tag so that a failing row
        // shows which way it took.
        QTest::addRow("%s: hours", kind) << 3725.5 << single << "01:02:05.500";
        QTest::addRow("%s: cut, not rounded", kind) << 30.9996 << single << "00:00:30.999";
        QTest::addRow("%s: 100 hours", kind) << 360000.0 << single << "100:00:00.000";
        QTest::addRow("%s: below 0", kind) << -0.5 << single << "00:00:00.000";
        QTest::addRow("%s: NaN", kind) << std::nan("") << single << "00:00:00.000";
    }
    // Where the two ways part: a float just under 1 ms, and the single clamp far past any media.
    QTest::newRow("double: a millionth of a ms short") << double(0.000999999116f) << false << "00:00:00.001";
    QTest::newRow("single: a millionth of a ms short") << double(0.000999999116f) << true << "00:00:00.000";
    QTest::newRow("double: 2e9 s") << 2e9 << false << "555555:33:20.000";
    // 277777:46:40 is 1,000,000,000 s, so the single way stops there while the double way writes
    // the full 2e9 s.
    QTest::newRow("single: 2e9 s") << 2e9 << true << "277777:46:40.000";
}

void TstNumbers::formatSeconds() {
    QFETCH(double, seconds);
    QFETCH(bool, single);
    QFETCH(QString, text);
    QCOMPARE(
        Numbers::formatSeconds(seconds, single ? Numbers::Precision::Single : Numbers::Precision::Double),
        text);
}

// Compares with a literal run of the three passes on random tables with many ties.
void TstNumbers::exchangeSortKeepsItsTieOrder() {
    // A fixed seed repeats the same tables on each run with the same C library, so a failure can
    // be reproduced.
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + std::rand() % 40;
        std::vector<SortKey> keys(n);
        for (auto& k : keys)
            k = {std::rand() % 3, std::rand() % 3, std::rand() % 2};
        std::vector<int> literal(n);
        for (int i = 0; i < n; ++i)
            literal[i] = i;
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < n - 1; ++i) {
                for (int j = i + 1; j < n; ++j) {
                    // Looked up again for each j, because a swap puts another index in literal[i].
                    // Swapping over a distance reorders ties: first keys 1, 1, 0 at indices 0, 1,
                    // 2 end as 2, 1, 0, where a stable sort would give 2, 0, 1.
                    const SortKey& a = keys[literal[i]];
                    const SortKey& b = keys[literal[j]];
                    bool swap = false;
                    if (pass == 0) swap = a[0] > b[0];
                    // Later passes swap only where the earlier keys are equal, so they cannot undo
                    // the order already reached.
                    if (pass == 1) swap = a[0] == b[0] && a[1] > b[1];
                    if (pass == 2) swap = a[0] == b[0] && a[1] == b[1] && a[2] > b[2];
                    if (swap) std::swap(literal[i], literal[j]);
                }
            }
        }
        QCOMPARE(exchangeSortOrder(keys), literal);
    }
}

QTEST_APPLESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
