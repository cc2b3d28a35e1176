#include "common/encodingfit.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "common/charfrequency.h"

namespace EncodingFit {
namespace {

bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3134F) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool in(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// CJK and full-width punctuation, the ideographic space included; not the Hangzhou numerals
// (〡..〩), which only a wrong reading of Big5 bytes gives.
bool isCjkPunctuation(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F && !(c >= 0x3021 && c <= 0x3029)) || (c >= 0xFF01 && c <= 0xFF5E) ||
           (c >= 0xFFE0 && c <= 0xFFE5);
}

// Symbols of the GB2312 and Big5 tables that Chinese lyrics and subtitles use: numbered items
// (①, ⑴, ⒈, ㈠), Roman numerals, stars, marks, arrows, shapes, units.
bool isChineseTableSymbol(char32_t c) {
    return (c >= 0x2460 && c <= 0x249B) || (c >= 0x2160 && c <= 0x216B) || (c >= 0x2170 && c <= 0x2179) ||
           (c >= 0x2190 && c <= 0x2193) || (c >= 0x25A0 && c <= 0x25CF) || (c >= 0x3220 && c <= 0x3229) ||
           in(c, U"★☆※♀♂℃№℡§¤°±×÷〓");
}

// The pinyin letters of GB2312 (tone marks, ü, ê, ɑ, ɡ, ń, ň, ǹ, ḿ).
bool isPinyin(char32_t c) {
    return in(c, U"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüêɑńňǹɡḿ");
}

// A weight at or above this is a common character of the language weighed.
constexpr double kCommonWeight = 2;

// Visits every non-ASCII character with its neighbours (a space before the first and after the
// last).
template <typename Weigh>
Fit fitOf(const QList<uint>& cps, Weigh weigh) {
    Fit f;
    for (qsizetype i = 0; i < cps.size() && f.count < kScoredChars; ++i) {
        const char32_t c = cps[i];
        if (c < 0x80) continue;
        const char32_t before = i > 0 ? cps[i - 1] : U' ';
        const char32_t after = i + 1 < cps.size() ? cps[i + 1] : U' ';
        const double w = weigh(c, before, after);
        f.sum += w;
        f.common += w >= kCommonWeight;
        ++f.count;
    }
    return f;
}

// Ranks below this are the common characters of a script (the generator of the tables keeps
// exactly the national first-level list below it for Simplified, the commonest of Big5 for
// Traditional).
constexpr int kCommonRank = 3500;

// From 4 for the few hundred characters that make most of any text down to 2 at the last common
// one: the commoner reading of the same bytes weighs more even when both are made of common
// characters. The listed rarer ones are little better than unlisted ones: a reading made of
// them is as poor as one of rare characters, only not quite as poor as a wrong one.
double rankWeight(int rank) {
    if (rank >= kCommonRank) return -0.5;
    if (rank < 300) return 4;
    return std::max(kCommonWeight, 4 - 2 * std::log(rank / 300.0) / std::log(kCommonRank / 300.0));
}

// For kanji, whose script is not in question: any listed character is a fair sign.
double hanWeight(char32_t c, double outside) {
    const int rank = CharFrequency::hanRank(c);
    if (rank < 0) return outside;
    return rank < kCommonRank ? rankWeight(rank) : 1.5;
}

// A character of the script weighed by its rank there; one only the other script uses often
// proves nothing either way (Traditional text is sometimes written in GBK, and Big5 bytes read
// as GBK give Traditional characters too).
double scriptHanWeight(char32_t c, Script script) {
    const int own =
        script == Script::Simplified ? CharFrequency::simplifiedRank(c) : CharFrequency::traditionalRank(c);
    if (own >= 0 && own < kCommonRank) return rankWeight(own);
    const int other =
        script == Script::Simplified ? CharFrequency::traditionalRank(c) : CharFrequency::simplifiedRank(c);
    if (other >= 0 && other < kCommonRank) return 0;
    return own >= 0 ? rankWeight(own) : -1;
}

// Cyrillic -------------------------------------------------------------------------------------

bool isCyrillicLetter(char32_t c) {
    return (c >= 0x400 && c <= 0x4FF);
}

// А..я, Ё and ё: what Russian is written in. Windows-1251 also holds the letters of Ukrainian,
// Belarusian, Serbian and Macedonian, which Chinese bytes read as Windows-1251 give far more often
// than texts in those languages do.
bool isCoreRussian(char32_t c) {
    return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451;
}

bool isRussianVowel(char32_t c) {
    return in(QChar::toLower(c), U"аеёиоуыэюя");
}

// The words of one letter Russian has.
bool isOneLetterWord(char32_t c) {
    return in(QChar::toLower(c), U"авикосуя");
}

// Cyrillic words are lower case, capitalised or all capitals, never glued to Latin letters, of
// core letters, and hold a vowel (or are one of the one-letter words).
double cyrillicRunWeight(const QList<uint>& cps, qsizetype from, qsizetype end) {
    const qsizetype length = end - from;
    qsizetype uppers = 0;
    bool vowel = false;
    for (qsizetype k = from; k < end; ++k) {
        if (!isCoreRussian(cps[k])) return -3;
        uppers += QChar::isUpper(cps[k]);
        vowel = vowel || isRussianVowel(cps[k]);
    }
    const bool glued =
        (from > 0 && isAsciiLetter(cps[from - 1])) || (end < cps.size() && isAsciiLetter(cps[end]));
    const bool cased = uppers == 0 || uppers == length || (uppers == 1 && QChar::isUpper(cps[from]));
    if (glued || !cased) return -3;
    if (length == 1) return isOneLetterWord(cps[from]) ? 3 : -3;
    return vowel ? 4 : -3;
}

bool isCyrillicPunctuation(char32_t c) {
    return in(c, U"«»—–…“”„№");
}

// Latin ------------------------------------------------------------------------------------------

bool isLatinLetter(char32_t c) {
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || c == 0x1E3F;
}

bool isWordLetter(char32_t c) {
    return isAsciiLetter(c) || isLatinLetter(c);
}

// Letters the languages of Windows-1252 use often (French, German, Spanish, Portuguese,
// Italian, the Nordic ones); ì, ò and ù mostly end Italian words.
const std::u32string_view kWesternCommon = U"àáâãäåæçèéêëíîïñóôöøúüßœ";
const std::u32string_view kWesternWordEnd = U"ìòù";
// Letters the languages of Windows-1250 use often (Polish, Czech, Slovak, Hungarian, Romanian,
// Croatian, Slovene).
const std::u32string_view kCentralCommon = U"áäčďéěíľňóôřšťúůýžąćęłńśźżöüőűăâîşţđçë";

// Where the two code pages read one byte as a common letter each ("ř" in Windows-1250 is "ø" in
// Windows-1252), the plain letters beside it tell the languages apart: the pairs below are common
// in one family and rare or impossible in the other.
struct Pairs {
    char32_t letter;
    const char* before;  // plain letters that make a typical pair in front of it
    const char* after;   // and behind it
};

// Czech consonant + ř (při, tři, dřevo, zřejmě) and ř + vowel (moře, řeka); Polish "ię" (się,
// więc), ć after a vowel (być, robić), ń before c, k, s (końca, Gdańsk), ś before a consonant
// (świat, śmierć, ślub); č before a vowel or k (čas, čekám, kočka; French è stands before a
// consonant other than k, as in "mère", "planète", "fidèle").
const Pairs kCentralPairs[] = {
    {U'ř', "bdhkmptvz", "aeiou"}, {U'ę', "i", ""},      {U'ć', "aeiouy", ""}, {U'ń', "", "cks"},
    {U'ś', "", "lmnrw"},          {U'č', "", "aeiouk"},
};
// Nordic ø before a consonant (før, købe, høy: Danish "kø" reads as Czech "kř"), Portuguese "õe"
// (lições, against Hungarian ő) and ê before m or n (têm, ciência: "iê" reads as Polish "ię").
const Pairs kWesternPairs[] = {
    {U'ø', "", "bcdfghjklmnprstvy"},
    {U'õ', "", "e"},
    {U'ê', "", "mn"},
};

struct LatinLetters {
    std::u32string_view common;
    std::u32string_view wordEnd;  // common at the end of a word, rare inside one
    std::u32string_view fair;     // used, less often
    std::span<const Pairs> pairs;
    std::u32string_view oneLetterWords;  // accented letters that are words by themselves
};

// French and Portuguese "à", Italian "è" are the same bytes as the Russian words "а" and "и".
// A file whose only letter outside ASCII is such a word is far likelier an English or French
// lyric with one "à" in it than a Russian one (a Russian line holds Cyrillic in every word), so
// the word weighs a little more than a Cyrillic one-letter word does.
constexpr double kOneLetterWord = 3.5;

const LatinLetters kWestern{kWesternCommon, kWesternWordEnd, U"õû", kWesternPairs, U"àè"};
const LatinLetters kCentral{kCentralCommon, U"", U"ăâî", kCentralPairs, U""};

// 1 when the letter at k forms one of its family's typical pairs with a plain letter beside it in
// the word from..end: enough to settle a tie between two letters weighed alike, never to make a
// rarer letter outweigh a commoner one.
double pairWeight(const QList<uint>& cps, qsizetype k, qsizetype from, qsizetype end,
                  std::span<const Pairs> pairs) {
    const char32_t lower = QChar::toLower(cps[k]);
    auto plainIn = [&](qsizetype i, const char* set) {
        if (i < from || i >= end || !isAsciiLetter(cps[i])) return false;
        return std::strchr(set, char(QChar::toLower(cps[i]))) != nullptr;
    };
    for (const Pairs& p : pairs) {
        if (p.letter == lower) return plainIn(k - 1, p.before) || plainIn(k + 1, p.after) ? 1 : 0;
    }
    return 0;
}

bool isTypographicPunctuation(char32_t c) {
    return in(c, U"‘’‚“”„–—…•");
}

// Signs that stand by a number: currencies before or after an amount ("£5", "5 €"), ordinal
// indicators after one ("1ª", "Nº 3").
bool isNumberSign(char32_t c) {
    return in(c, U"£€¢¥ªº");
}

bool isLatinSymbol(char32_t c) {
    return in(c, U"«»¡¿°©®£€¢¥§¶·ªº");
}

double latinLetterWeight(char32_t c, bool inside, const LatinLetters& letters) {
    const char32_t lower = QChar::toLower(c);
    if (in(lower, letters.common)) return 4;
    if (in(lower, letters.wordEnd)) return inside ? 2 : 4;
    if (in(lower, letters.fair)) return 3;
    return 2;
}

// The non-ASCII letters of one word (a run of letters) from..end.
void weighLatinWord(const QList<uint>& cps, qsizetype from, qsizetype end, const LatinLetters& letters,
                    Fit& f) {
    qsizetype ascii = 0;
    for (qsizetype k = from; k < end; ++k)
        ascii += isAsciiLetter(cps[k]);
    for (qsizetype k = from; k < end && f.count < kScoredChars; ++k) {
        const char32_t c = cps[k];
        if (c < 0x80) continue;
        ++f.count;
        if (ascii == 0) {
            // Words of accented letters alone: French "à", "où", Spanish "él"... rarely more.
            const bool word = end - from == 1 && in(QChar::toLower(c), letters.oneLetterWords);
            f.sum += word ? kOneLetterWord : end - from <= 2 ? 1 : -1;
            continue;
        }
        // "żD": a small letter before a capital is no word (Spanish "¿D" read as Windows-1250).
        if (QChar::isLower(c) && k + 1 < end && QChar::isUpper(cps[k + 1])) {
            f.sum -= 2;
            continue;
        }
        f.sum += latinLetterWeight(c, k > from && k + 1 < end, letters) +
                 pairWeight(cps, k, from, end, letters.pairs);
    }
}

double latinOtherWeight(char32_t c, char32_t before, char32_t after) {
    if (isTypographicPunctuation(c)) {
        // "Don’t", "“Hello”", "word…": quotes and dashes beside letters and digits.
        auto alnum = [](char32_t x) { return isWordLetter(x) || (x >= U'0' && x <= U'9'); };
        if (alnum(before) || alnum(after)) return 3;
        return before == U' ' || after == U' ' ? 1 : -1;
    }
    if (isNumberSign(c)) {
        // Away from any digit it proves nothing ("5 €"), and glued to anything else it is what
        // a letter of another code page turns into ("Ł" as "£", "Ş" as "ª").
        auto digit = [](char32_t x) { return x >= U'0' && x <= U'9'; };
        const bool ordinal = (c == U'ª' || c == U'º') && isWordLetter(before);
        if (digit(before) || digit(after) || ordinal) return 1;
        return before == U' ' || after == U' ' ? 0 : -1;
    }
    if (isLatinSymbol(c)) return 1;
    return -2;
}

Fit latin(const QList<uint>& cps, const LatinLetters& letters) {
    Fit f;
    for (qsizetype i = 0; i < cps.size() && f.count < kScoredChars;) {
        const char32_t c = cps[i];
        if (isWordLetter(c)) {
            qsizetype end = i;
            bool any = false;
            for (; end < cps.size() && isWordLetter(cps[end]); ++end)
                any = any || cps[end] >= 0x80;
            if (any) weighLatinWord(cps, i, end, letters, f);
            i = end;
            continue;
        }
        if (c >= 0x80) {
            f.sum += latinOtherWeight(c, i > 0 ? cps[i - 1] : U' ', i + 1 < cps.size() ? cps[i + 1] : U' ');
            ++f.count;
        }
        ++i;
    }
    return f;
}

// Greek, Armenian, Hebrew, Arabic letters.
bool isOtherScriptLetter(char32_t c) {
    return (c >= 0x370 && c <= 0x3FF) || (c >= 0x531 && c <= 0x587) || (c >= 0x5D0 && c <= 0x5EA) ||
           (c >= 0x620 && c <= 0x64A);
}

}  // namespace

Fit chinese(const QString& text, Script script) {
    return fitOf(text.toUcs4(), [script](char32_t c, char32_t before, char32_t after) -> double {
        // One character inside a Latin word ("zur點k") is a Western letter and the letter after
        // it read as a pair: Chinese text puts no Han character between two Latin letters.
        if (isHan(c)) return isAsciiLetter(before) && isAsciiLetter(after) ? -1 : scriptHanWeight(c, script);
        if (isCjkPunctuation(c) || isChineseTableSymbol(c)) return 2;
        // A tone mark inside a Latin word is pinyin: as sure a sign as a common character.
        if (isPinyin(c)) {
            const bool inWord = isAsciiLetter(before) || isAsciiLetter(after);
            return inWord ? 4 : -1;
        }
        if ((c >= 0x2010 && c <= 0x2027) || c == 0x00B7 || (c >= 0x2030 && c <= 0x2033) ||
            (c >= 0x2200 && c <= 0x22FF) || (c >= 0x3105 && c <= 0x3129))
            return 1;
        return -2;  // kana, Greek, box drawing, Hangul...: what a wrong guess turns Han into
    });
}

Fit korean(const QString& text) {
    return fitOf(text.toUcs4(), [](char32_t c, char32_t, char32_t) -> double {
        if (c >= 0xAC00 && c <= 0xD7A3) {
            const int rank = CharFrequency::hangulRank(c);
            return rank < 0 ? 0 : rank < 100 ? 4 : 3;
        }
        if (isHan(c)) return -1;  // Hanja: rare in Korean subtitles
        if (isCjkPunctuation(c)) return 1;
        return -2;
    });
}

Fit japanese(const QString& text) {
    return fitOf(text.toUcs4(), [](char32_t c, char32_t before, char32_t) -> double {
        if (c >= 0x3041 && c <= 0x30FF) return 4;
        // A kanji glued to the end of a Latin word is a Windows-1252 quote and the letter after
        // it read as one character ("Don’t" as "Don稚").
        if (isHan(c) && isAsciiLetter(before)) return 0;
        // Kanji outside the common Chinese list are often the Japanese forms of common ones.
        if (isHan(c)) return hanWeight(c, 1);
        if (isCjkPunctuation(c)) return 1;
        return -2;  // half-width katakana above all: what GBK bytes read as Shift-JIS give
    });
}

Fit cyrillic(const QString& text) {
    Fit f;
    const QList<uint> cps = text.toUcs4();
    for (qsizetype i = 0; i < cps.size() && f.count < kScoredChars;) {
        const char32_t c = cps[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (!isCyrillicLetter(c)) {
            f.sum += isCyrillicPunctuation(c) ? 1 : -3;
            ++f.count;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < cps.size() && isCyrillicLetter(cps[end]))
            ++end;
        f.sum += double(end - i) * cyrillicRunWeight(cps, i, end);
        f.count += end - i;
        i = end;
    }
    return f;
}

Fit western(const QString& text) {
    return latin(text.toUcs4(), kWestern);
}

Fit centralEuropean(const QString& text) {
    return latin(text.toUcs4(), kCentral);
}

Fit twoByteUtf8(const QString& text) {
    const QList<uint> cps = text.toUcs4();
    // Latin letters as either family of languages uses them; Cyrillic words as Russian ones.
    const Fit western = latin(cps, kWestern);
    const Fit central = latin(cps, kCentral);
    Fit f = western.sum >= central.sum ? western : central;
    // latin() weighed every non-ASCII character it met; Cyrillic and other scripts are weighed
    // anew here, in place of the -2 they got there.
    for (qsizetype i = 0; i < cps.size();) {
        const char32_t c = cps[i];
        const bool cyrillicLetter = isCyrillicLetter(c);
        if (!cyrillicLetter && !isOtherScriptLetter(c)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < cps.size() &&
               (cyrillicLetter ? isCyrillicLetter(cps[end]) : isOtherScriptLetter(cps[end])))
            ++end;
        const qsizetype length = end - i;
        const double weight = cyrillicLetter ? cyrillicRunWeight(cps, i, end)
                              : length >= 3  ? 3
                              : length == 2  ? 1
                                             : -2;
        f.sum += double(length) * (weight + 2);
        i = end;
    }
    return f;
}

}  // namespace EncodingFit
