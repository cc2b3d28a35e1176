#include "convert/syllablesplit.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <hyphen.h>

namespace {

enum class Kind {
    Single,     // an ideograph or a kana: one piece by itself
    SmallKana,  // ゃ, ュ, ぁ...: part of the mora before it when that is a kana
    Letter,     // letters and digits: grouped into words
    Joiner,     // combining marks, variation selectors, joiners: never start a piece
    Opening,    // ( 「 “ ...: belong to what follows
    Trailing,   // spaces, punctuation, symbols: belong to what precedes
};

bool inRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool isIdeograph(char32_t c) {
    return inRange(c, 0x4E00, 0x9FFF)       // CJK Unified Ideographs
           || inRange(c, 0x3400, 0x4DBF)    // Extension A
           || inRange(c, 0x20000, 0x2A6DF)  // Extension B
           || inRange(c, 0x2A700, 0x2EE5F)  // Extensions C, D, E, F, I
           || inRange(c, 0x30000, 0x323AF)  // Extensions G, H
           || inRange(c, 0xF900, 0xFAFF)    // Compatibility Ideographs
           || inRange(c, 0x2F800, 0x2FA1F)  // Compatibility Ideographs Supplement
           || c == 0x3005 || c == 0x3007    // 々 〇
           || inRange(c, 0xAC00, 0xD7A3);   // Hangul syllables, one block a syllable
}

bool isSmallKana(char32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:  // ぁぃぅぇぉ
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:  // ゃゅょゎ
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:  // ァィゥェォ
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:  // ャュョヮ
        case 0xFF67:
        case 0xFF68:
        case 0xFF69:
        case 0xFF6A:
        case 0xFF6B:  // halfwidth ｧｨｩｪｫ
        case 0xFF6C:
        case 0xFF6D:
        case 0xFF6E:  // halfwidth ｬｭｮ
            return true;
        default:
            return false;
    }
}

bool isKana(char32_t c) {
    // っ and ッ (the pause before a doubled consonant) are sung as a beat of their own.
    return inRange(c, 0x3041, 0x3096) || inRange(c, 0x30A1, 0x30FA) || c == 0x30FC ||
           inRange(c, 0x31F0, 0x31FF) || inRange(c, 0xFF66, 0xFF70) || inRange(c, 0xFF71, 0xFF9D);
}

Kind kindOf(char32_t c) {
    if (isSmallKana(c)) return Kind::SmallKana;
    if (isIdeograph(c) || isKana(c)) return Kind::Single;
    if (c == 0x200C || c == 0x200D || inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xE0100, 0xE01EF) ||
        c == 0xFF9E || c == 0xFF9F)  // halfwidth (han)dakuten follow their kana
        return Kind::Joiner;
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return Kind::Joiner;
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            return Kind::Letter;
        case QChar::Punctuation_Open:
        case QChar::Punctuation_InitialQuote:
            return Kind::Opening;
        default:
            return Kind::Trailing;
    }
}

bool isApostrophe(char32_t c) {
    return c == u'\'' || c == 0x2019;
}

struct Token {
    QString text;
    Kind kind;
    bool kana = false;  // a Single that is a kana, which a following small kana joins
};

char32_t codePointAt(const QString& s, qsizetype i, qsizetype* width) {
    const QChar a = s.at(i);
    if (a.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(a, s.at(i + 1));
    }
    *width = 1;
    return a.unicode();
}

// Groups the text into words, single characters and runs of punctuation, joiners kept on the
// character they modify.
QList<Token> tokenize(const QString& text) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype w = 0;
        const char32_t c = codePointAt(text, i, &w);
        const QString piece = text.mid(i, w);
        // Subtitles keep a line break as the two characters \n (SSA: \N); the letter is no word.
        if (c == u'\\' && i + 1 < text.size() && (text.at(i + 1) == u'n' || text.at(i + 1) == u'N')) {
            const QString brk = text.mid(i, 2);
            if (!tokens.isEmpty() && tokens.last().kind == Kind::Trailing)
                tokens.last().text += brk;
            else
                tokens.append({brk, Kind::Trailing});
            i += 2;
            continue;
        }
        Kind kind = kindOf(c);
        Token* last = tokens.isEmpty() ? nullptr : &tokens.last();
        if (kind == Kind::SmallKana) kind = last && last->kana ? Kind::Joiner : Kind::Single;
        // An apostrophe between two letters is part of the word (don't, rock'n'roll).
        if (isApostrophe(c) && last && last->kind == Kind::Letter && i + w < text.size()) {
            qsizetype w2 = 0;
            if (kindOf(codePointAt(text, i + w, &w2)) == Kind::Letter) kind = Kind::Letter;
        }
        if (kind == Kind::Joiner) {
            if (last)
                last->text += piece;
            else
                tokens.append({piece, Kind::Trailing});
        } else if (last && last->kind == kind &&
                   (kind == Kind::Letter || kind == Kind::Trailing || kind == Kind::Opening)) {
            last->text += piece;
        } else {
            tokens.append({piece, kind, kind == Kind::Single && (isKana(c) || isSmallKana(c))});
        }
        i += w;
    }
    return tokens;
}

struct Patterns {
    HyphenDict* dict = nullptr;
    Patterns() {
        dict = hnj_hyphen_load("/usr/share/hyphen/hyph_en_US.dic");
        // The patterns ship with TeX's margins (2 letters left, 3 right), made for print. A sung
        // line wants "love|ly" and "ba|by" too; one letter alone ("n|ev|er") is always wrong.
        for (HyphenDict* d = dict; d; d = d->nextlevel) {
            d->lhmin = 2;
            d->rhmin = 2;
        }
    }
    ~Patterns() {
        if (dict) hnj_hyphen_free(dict);
    }
};

const Patterns& patterns() {
    static const Patterns p;
    return p;
}

bool isLatinWord(const QString& word) {
    for (const QChar ch : word)
        if (!(ch.script() == QChar::Script_Latin || isApostrophe(ch.unicode()))) return false;
    return true;
}

}  // namespace

bool hyphenationAvailable() {
    return patterns().dict != nullptr;
}

QStringList hyphenateWord(const QString& word) {
    HyphenDict* dict = patterns().dict;
    const QString lower = word.toLower();
    if (!dict || word.size() < 4 || lower.size() != word.size() || !isLatinWord(word)) return {word};
    const QByteArray utf8 = lower.toUtf8();
    QByteArray hyphens(utf8.size() + 5, '\0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    const int failed = hnj_hyphen_hyphenate3(dict, utf8.constData(), int(utf8.size()), hyphens.data(),
                                             nullptr, &rep, &pos, &cut, 2, 2, 2, 2);
    if (rep) {
        // Non-standard breaks (German "ck" -> "k-k") do not occur in en-US; never use them.
        for (int k = 0; k < utf8.size(); ++k)
            free(rep[k]);
        free(rep);
        free(pos);
        free(cut);
    }
    if (failed) return {word};
    QStringList parts;
    qsizetype from = 0;
    qsizetype chars = 0;
    for (qsizetype b = 0; b < utf8.size(); ++b) {
        if ((uchar(utf8[b]) & 0xC0) != 0x80) ++chars;  // a byte that starts a character
        const bool lastByteOfChar = b + 1 == utf8.size() || (uchar(utf8[b + 1]) & 0xC0) != 0x80;
        if (lastByteOfChar && (hyphens[b] & 1) && b + 1 < utf8.size()) {
            parts.append(word.mid(from, chars - from));
            from = chars;
        }
    }
    parts.append(word.mid(from));
    return parts;
}

QStringList splitSyllables(const QString& text, LatinSplit latin) {
    QStringList pieces;
    QString prefix;  // what waits for the next piece: opening marks, or text before any piece
    auto startPiece = [&](const QString& s) {
        pieces.append(prefix + s);
        prefix.clear();
    };
    for (const Token& t : tokenize(text)) {
        switch (t.kind) {
            case Kind::Single:
            case Kind::SmallKana:
            case Kind::Joiner:
                startPiece(t.text);
                break;
            case Kind::Letter:
                if (latin == LatinSplit::PerSyllable) {
                    for (const QString& part : hyphenateWord(t.text))
                        startPiece(part);
                } else {
                    startPiece(t.text);
                }
                break;
            case Kind::Opening:
                prefix += t.text;
                break;
            case Kind::Trailing:
                if (!prefix.isEmpty() || pieces.isEmpty())
                    prefix += t.text;
                else
                    pieces.last() += t.text;
                break;
        }
    }
    if (!prefix.isEmpty()) {
        if (pieces.isEmpty())
            pieces.append(prefix);
        else
            pieces.last() += prefix;
    }
    return pieces;
}
