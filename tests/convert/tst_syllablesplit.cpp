/*
 * Tests how a line of lyrics is cut into pieces, first with Latin words kept whole and then with
 * them hyphenated. The table tests join the pieces with a bar to compare the cuts, then join them
 * with nothing to show that the text is unchanged. The hyphenation tests depend on installed
 * patterns and are skipped without them. The last test runs a complete lyric from the test data
 * against a file of expected cuts.
 */
#include <QFile>
#include <QTest>

#include "convert/syllablesplit.h"

// Cases are written as the pieces joined by "|"; no case text holds a "|" of its own.
class TstSyllableSplit : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void perWord_data();
    void perWord();
    void perSyllable_data();
    void perSyllable();
    void chineseLyric();
};

void TstSyllableSplit::perWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pieces");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("han per character") << u"你好世界"_qs << u"你|好|世|界"_qs;
    // This character lies outside the basic plane and takes two QChars in a QString. Cutting by
    // QChar would split it into two broken halves.
    QTest::newRow("extension B is one piece, not two halves")
        << u"\U00020BB7野家"_qs << u"\U00020BB7|野|家"_qs;
    QTest::newRow("extension A and compatibility ideographs")
        << u"\u3400\uFA11\U0002F800"_qs << u"\u3400|\uFA11|\U0002F800"_qs;
    QTest::newRow("ideographic variation selector stays on its character")
        << u"葛\U000E0100城"_qs << u"葛\U000E0100|城"_qs;
    QTest::newRow("punctuation joins the piece before") << u"你好，世界！"_qs << u"你|好，|世|界！"_qs;
    // An opening mark waits for the next character and a closing one stays with the last, so the
    // ）and the （ in this line go to different neighbours.
    QTest::newRow("opening marks join the piece after")
        << u"「别怕」（真的）"_qs << u"「别|怕」|（真|的）"_qs;
    QTest::newRow("leading spaces join the first piece") << u"  你好"_qs << u"  你|好"_qs;
    QTest::newRow("a line of punctuation is one piece") << u"……"_qs << u"……"_qs;
    QTest::newRow("a trailing opening mark stays on the line") << u"你（"_qs << u"你（"_qs;
    // A small ょ or ャ is sung with the kana before it and joins it, but the small ッ is a beat of
    // its own.
    QTest::newRow("kana per mora") << u"きょうはキャッチ"_qs << u"きょ|う|は|キャ|ッ|チ"_qs;
    // With nothing before it to join, the small kana has to start a piece itself.
    QTest::newRow("a small kana with no kana before it") << u"ゃあ"_qs << u"ゃ|あ"_qs;
    // The combining mark between the two kana must not hide the first from the small one, so all
    // three characters make one piece.
    QTest::newRow("combining dakuten stays on its kana") << u"か\u3099ゃ"_qs << u"か\u3099ゃ"_qs;
    // Halfwidth forms write the voicing mark as a character of its own, so ﾃ, ﾞ and ｨ together
    // make one piece.
    QTest::newRow("halfwidth kana") << u"ｷｬﾝﾃﾞｨ"_qs << u"ｷｬ|ﾝ|ﾃﾞｨ"_qs;
    QTest::newRow("hangul per syllable block") << u"사랑해"_qs << u"사|랑|해"_qs;
    // An apostrophe between letters doesn't end the word, and a space goes to the word before it.
    QTest::newRow("latin words with their spaces") << u"I don't know"_qs << u"I |don't |know"_qs;
    QTest::newRow("closing apostrophe is punctuation") << u"singin' 啊"_qs << u"singin' |啊"_qs;
    QTest::newRow("hyphenated words are two pieces") << u"twenty-one"_qs << u"twenty-|one"_qs;
    QTest::newRow("decomposed accent stays in its word")
        << u"cafe\u0301 au lait"_qs << u"cafe\u0301 |au |lait"_qs;
    QTest::newRow("mixed han, latin and digits") << u"第1次爱你baby"_qs << u"第|1|次|爱|你|baby"_qs;
    // The break is a backslash and the letter n, two characters in the text. Read as Latin, that n
    // would become a word with a piece of its own.
    QTest::newRow("subtitle break is no word") << u"你\\n好"_qs << u"你\\n|好"_qs;
    // Here a letter follows directly, so the N must not run on into the next word as Nworld.
    QTest::newRow("SSA break is no word") << u"hello\\Nworld"_qs << u"hello\\N|world"_qs;
    QTest::newRow("fullwidth latin is a word") << u"ＯＫ了"_qs << u"ＯＫ|了"_qs;
}

void TstSyllableSplit::perWord() {
    QFETCH(QString, text);
    QFETCH(QString, pieces);
    const QStringList got = splitSyllables(text, LatinSplit::PerWord);
    QCOMPARE(got.join(u'|'), pieces);
    // Nothing may be lost, added or changed by the cut. This also catches a table row whose pieces
    // don't add up to its text.
    QCOMPARE(got.join(QString()), text);
}

void TstSyllableSplit::perSyllable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pieces");

    QTest::newRow("syllables of a word") << u"beautiful day"_qs << u"beau|ti|ful |day"_qs;
    // The patterns are in lower case, so matching works on a lowered copy of the word while the
    // pieces keep their capitals.
    QTest::newRow("capitals kept, patterns matched in lower case")
        << u"Baby LOVELY"_qs << u"Ba|by |LOVE|LY"_qs;
    // A cut after the first letter of again would leave a lone a, so the word stays whole.
    QTest::newRow("no single letter at an edge") << u"never again"_qs << u"nev|er |again"_qs;
    QTest::newRow("chinese untouched") << u"爱你forever！"_qs << u"爱|你|for|ev|er！"_qs;
    QTest::newRow("non-latin words stay whole") << u"любовь"_qs << u"любовь"_qs;
}

void TstSyllableSplit::perSyllable() {
    // A machine without the patterns reports these rows as skipped, not failed.
    if (!hyphenationAvailable()) QSKIP("the en-US hyphenation patterns (hyphen-en-us) are not installed");
    QFETCH(QString, text);
    QFETCH(QString, pieces);
    const QStringList got = splitSyllables(text, LatinSplit::PerSyllable);
    QCOMPARE(got.join(u'|'), pieces);
    QCOMPARE(got.join(QString()), text);
}

// A whole lyric as a user pastes it: no line needs a click to be cut right.
void TstSyllableSplit::chineseLyric() {
    // The macro has to expand to a string literal, because it is joined to the path next to it at
    // compile time.
    QFile lyric(QStringLiteral(TONVELLE_TEST_DATA "/convert/syllables/lyric30.txt"));
    QFile expected(QStringLiteral(TONVELLE_TEST_DATA "/convert/syllables/lyric30.split"));
    QVERIFY(lyric.open(QIODevice::ReadOnly));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // Blank lines and the one after the final line end are dropped from both files, so equal
    // indexes still mean the same lyric line.
    const QStringList lines = QString::fromUtf8(lyric.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList splits = QString::fromUtf8(expected.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The fixed count keeps a shortened or empty lyric from passing unnoticed.
    QCOMPARE(lines.size(), 30);
    // QCOMPARE leaves the test on a mismatch, so the loop can't index past the end of the expected
    // cuts.
    QCOMPARE(splits.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(splitSyllables(lines[i], LatinSplit::PerWord).join(u'|'), splits[i]);
}

QTEST_GUILESS_MAIN(TstSyllableSplit)
#include "tst_syllablesplit.moc"
