/*
 * Checks the conversion of lyric texts between Simplified and Traditional Chinese against fixed
 * pairs, a round trip over a shared corpus, and the output of OpenCC's own converter. The corpus
 * is cut into lines, and converted() hands pointers to a private copy of them to the conversion,
 * which rewrites the texts in place. Qt Test runs a slot ending in _data first and then its
 * namesake once per row, so the column names and types must agree with the QFETCH calls.
 */
#include <QTest>

#include <opencc.h>

#include "common/chineseconversion.h"
#include "lyriccorpus.h"

// Rows are stored as QVariant, so addColumn and QFETCH can carry this enum only once it is a known
// metatype.
Q_DECLARE_METATYPE(ChineseConversion)

namespace {

// Counts code points, not UTF-16 units: "𠀀头发😀" has size 6 as a QString, because two of its
// characters are surrogate pairs, but counts as 4 here.
qsizetype characters(const QString& s) {
    return s.toUcs4().size();
}

// Entries must end in a zero, since fromUtf16 gets no length. An entry holding two line breaks
// adds three lines, so an index into the result counts lines, not corpus entries.
QStringList corpus(const char16_t* const* begin, const char16_t* const* end) {
    QStringList lines;
    for (auto it = begin; it != end; ++it)
        lines += QString::fromUtf16(*it).split(u'\n');
    return lines;
}

// Converts a copy of lines as the converter converts a document's texts.
QStringList converted(ChineseConversion conversion, QStringList lines) {
    // The pointers lead into the by-value parameter, so the caller's list keeps its text. Adding
    // to or removing from lines before the conversion is done could leave them dangling.
    QList<QString*> texts;
    for (QString& l : lines)
        texts << &l;
    QString error;
    // QVERIFY returns without a value and so does not fit a function that returns a list; qFatal
    // ends the whole program instead, and callers need no check.
    if (!Chinese::convertTexts(conversion, texts, &error)) qFatal("%s", qPrintable(error));
    return lines;
}

}  // namespace

class TstChineseConversion : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void convertsWithEachProfile_data();
    void convertsWithEachProfile();
    void roundTripsLyrics();
    void matchesOpenccsOwnConverter_data();
    void matchesOpenccsOwnConverter();
    void keepsEveryTextsCharacterCount_data();
    void keepsEveryTextsCharacterCount();
    void leavesTextAloneWithoutConversion();
    void parsesNames();
};

void TstChineseConversion::convertsWithEachProfile_data() {
    QTest::addColumn<ChineseConversion>("conversion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Phrases decide one-to-many characters: 发 is 髮 in 头发, 干 is 乾 in 干净.
    QTest::newRow("s2t") << ChineseConversion::S2T << QStringLiteral("头发很长 后来 干净 为什么")
                         << QStringLiteral("頭髮很長 後來 乾淨 爲什麼");
    // Both 爲 and 為 must come back as 为, whichever variant the Traditional text uses.
    QTest::newRow("t2s") << ChineseConversion::T2S << QStringLiteral("頭髮 爲什麼 為什麼 裡面 後來")
                         << QStringLiteral("头发 为什么 为什么 里面 后来");
    // The same 为什么 that s2t turns into 爲什麼 becomes 為什麼 here, so this row tells the two profiles
    // apart.
    QTest::newRow("s2tw") << ChineseConversion::S2TW << QStringLiteral("为什么 里面 着急")
                          << QStringLiteral("為什麼 裡面 著急");
    QTest::newRow("tw2s") << ChineseConversion::TW2S << QStringLiteral("裡面 後來 著急")
                          << QStringLiteral("里面 后来 着急");
    // 只 becomes 隻 as the measure word after 一, while 软件 changes its characters but keeps its
    // wording.
    QTest::newRow("s2hk") << ChineseConversion::S2HK << QStringLiteral("一只台湾的软件")
                          << QStringLiteral("一隻台灣的軟件");
    QTest::newRow("latin and tags stay")
        << ChineseConversion::S2T << QStringLiteral("[00:01.00]Baby 爱你\\n[ti:x]")
        << QStringLiteral("[00:01.00]Baby 愛你\\n[ti:x]");
}

void TstChineseConversion::convertsWithEachProfile() {
    QFETCH(ChineseConversion, conversion);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The same pair goes through the list call and then the single-text call, so the two entry
    // points cannot drift apart.
    QCOMPARE(converted(conversion, {text}), QStringList{expected});
    QCOMPARE(Chinese::convert(conversion, text), expected);
}

void TstChineseConversion::roundTripsLyrics() {
    const QStringList simplified =
        corpus(std::begin(LyricCorpus::kSimplified), std::end(LyricCorpus::kSimplified));
    const QStringList traditional = converted(ChineseConversion::S2T, simplified);
    // value() gives an empty string when the index is out of range, so a shorter corpus shows up
    // as a failed comparison rather than a crash.
    QCOMPARE(traditional.value(0), QStringLiteral("謝謝你"));
    QCOMPARE(traditional.value(3), QStringLiteral("你問我愛你有多深"));
    // Several Traditional characters may share one Simplified form, so the trip is made from the
    // Simplified side: 头发 becomes 頭髮 and returns as 头发.
    QCOMPARE(converted(ChineseConversion::T2S, traditional), simplified);
}

void TstChineseConversion::matchesOpenccsOwnConverter_data() {
    QTest::addColumn<ChineseConversion>("conversion");
    QTest::addColumn<QString>("profile");
    for (ChineseConversion c : {ChineseConversion::S2T, ChineseConversion::T2S, ChineseConversion::S2TW,
                                ChineseConversion::TW2S, ChineseConversion::S2HK})
        QTest::newRow(qPrintable(Chinese::conversionName(c)))
            << c << Chinese::conversionName(c) + QStringLiteral(".json");
}

// The in-memory tables follow OpenCC's own rules: the library's converter gives the same text.
void TstChineseConversion::matchesOpenccsOwnConverter() {
    QFETCH(ChineseConversion, conversion);
    QFETCH(QString, profile);
    opencc_t handle = opencc_open(profile.toUtf8().constData());
    // opencc_open reports failure as -1 cast to the handle type, so a null check would not notice
    // a missing profile.
    QVERIFY(handle != reinterpret_cast<opencc_t>(-1));
    QStringList lines = corpus(std::begin(LyricCorpus::kSimplified), std::end(LyricCorpus::kSimplified)) +
                        corpus(std::begin(LyricCorpus::kTraditional), std::end(LyricCorpus::kTraditional));
    lines << QStringLiteral("头发很长 后来 干净 为什么 一只台湾的软件 着急 里面 鼠标和硬盘 信息 打印机")
          << QStringLiteral("頭髮 爲什麼 為什麼 裡面 裏面 後來 著急 滑鼠 資訊 印表機 乾淨 一隻")
          << QStringLiteral("𠀀头发😀 ABC 123 「你好」，再见！");
    for (const QString& line : lines) {
        const QByteArray utf8 = line.toUtf8();
        // The length is in UTF-8 bytes, not characters. The returned buffer belongs to the caller
        // and needs OpenCC's own free function; it is copied into a QString and released before
        // QCOMPARE, which leaves the function on a mismatch.
        char* expected = opencc_convert_utf8(handle, utf8.constData(), std::size_t(utf8.size()));
        const QString opencc = QString::fromUtf8(expected);
        opencc_convert_utf8_free(expected);
        QCOMPARE(Chinese::convert(conversion, line), opencc);
    }
    opencc_close(handle);
}

void TstChineseConversion::keepsEveryTextsCharacterCount_data() {
    QTest::addColumn<ChineseConversion>("conversion");
    for (ChineseConversion c : {ChineseConversion::S2T, ChineseConversion::T2S, ChineseConversion::S2TW,
                                ChineseConversion::TW2S, ChineseConversion::S2HK})
        QTest::newRow(qPrintable(Chinese::conversionName(c))) << c;
}

void TstChineseConversion::keepsEveryTextsCharacterCount() {
    QFETCH(ChineseConversion, conversion);
    QStringList lines = corpus(std::begin(LyricCorpus::kSimplified), std::end(LyricCorpus::kSimplified)) +
                        corpus(std::begin(LyricCorpus::kTraditional), std::end(LyricCorpus::kTraditional));
    // Outside the BMP, empty, and a text that is nothing but a break marker.
    lines << QStringLiteral("𠀀头发😀") << QString() << QStringLiteral("\\n");
    const QStringList out = converted(conversion, lines);
    // Must come before the loop, which uses one index for both lists.
    QCOMPARE(out.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(characters(out[i]) == characters(lines[i]),
                 qPrintable(lines[i] + QStringLiteral(" -> ") + out[i]));
}

void TstChineseConversion::leavesTextAloneWithoutConversion() {
    QString text = QStringLiteral("头发");
    // None counts as success, not as an unknown conversion, and the text stays as it was.
    QVERIFY(Chinese::convertTexts(ChineseConversion::None, {&text}));
    QCOMPARE(text, QStringLiteral("头发"));
}

void TstChineseConversion::parsesNames() {
    for (ChineseConversion c : {ChineseConversion::None, ChineseConversion::S2T, ChineseConversion::T2S,
                                ChineseConversion::S2TW, ChineseConversion::TW2S, ChineseConversion::S2HK}) {
        ChineseConversion parsed = ChineseConversion::None;
        // The upper-case spelling shows that parsing ignores case.
        QVERIFY(Chinese::parseConversionName(Chinese::conversionName(c).toUpper(), &parsed));
        QCOMPARE(parsed, c);
    }
    // Starts from a value other than None, so the last comparison proves that a refused name
    // leaves the output untouched instead of resetting it.
    ChineseConversion parsed = ChineseConversion::S2T;
    QVERIFY(!Chinese::parseConversionName(QStringLiteral("s2twp"), &parsed));
    QCOMPARE(parsed, ChineseConversion::S2T);
    QCOMPARE(Chinese::conversionLabel(ChineseConversion::S2HK), QStringLiteral("简→繁（香港）"));
}

QTEST_APPLESS_MAIN(TstChineseConversion)
#include "tst_chineseconversion.moc"
