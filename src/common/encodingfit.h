#pragma once

#include <QString>

// How well a decoding of a file's bytes reads as text of one kind of language. A right decoding
// is made of common characters placed as that language places them; a wrong one gives rare
// characters, letters glued to the wrong neighbours, or symbols no text of that kind uses.
namespace EncodingFit {

// Scoring looks at this many non-ASCII characters at most: enough to decide, cheap on a big file.
constexpr qsizetype kScoredChars = 20000;

// The sum of the weights of a text's non-ASCII characters, and how many there were.
struct Fit {
    double sum = 0;
    qsizetype count = 0;
    // How many of them were common characters of the language (for chinese() and korean()).
    qsizetype common = 0;
    double mean() const { return count > 0 ? sum / double(count) : 0; }
    bool allCommon() const { return count > 0 && common == count; }
};

// Which usage Han characters are weighed by: GB readings by Simplified text, Big5 ones by
// Traditional text. The same character can be common in one and rare in the other.
enum class Script { Simplified, Traditional };

// Chinese (GB18030, GBK, Big5 readings): common Han characters, and the symbols of the GB2312
// and Big5 tables that Chinese texts use (①, ⑴, ⒈, Ⅰ, ★, ※, →, pinyin, full-width forms).
// Common means a Han character among the commonest of its script, or Chinese punctuation.
Fit chinese(const QString& text, Script script);
// Korean (CP949): common Hangul syllables (the listed ones count as common; every one of them
// is in KS X 1001's Hangul rows, which the detection relies on before decoding).
Fit korean(const QString& text);
// Japanese (Shift-JIS): kana, common kanji; half-width katakana (what Chinese bytes turn into)
// counts against.
Fit japanese(const QString& text);
// Russian (Windows-1251): words of the core Russian letters, cased as words are, with a vowel.
Fit cyrillic(const QString& text);
// Western (Windows-1252) and Central European (Windows-1250) readings: accented letters inside
// words, typographic quotes and dashes beside letters. Each weighs the letters its own languages
// use often above the ones they rarely use, so that the same bytes read as both can be told apart.
Fit western(const QString& text);
Fit centralEuropean(const QString& text);
// A UTF-8 text of two-byte characters only (Latin accents, Cyrillic, Greek, Hebrew, Arabic):
// whether it reads as words of those scripts, which short GBK texts that happen to be valid
// UTF-8 ("谢谢" as "лл") do not.
Fit twoByteUtf8(const QString& text);

}  // namespace EncodingFit
