#include "common/encodingdetection.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

#include "common/encodingfit.h"
#include "common/gb18030.h"

namespace EncodingDetection {
namespace {

using EncodingFit::Fit;

bool hasPrivateUse(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // BMP private use, and the high surrogates that lead into planes 15 and 16.
        if ((u >= 0xE000 && u <= 0xF8FF) || (u >= 0xDB80 && u <= 0xDBFF)) return true;
    }
    return false;
}

// Decodes all of bytes; returns false on any error or a character cut off at the end.
bool decodeStrict(const char* codec, const QByteArray& bytes, QString* out) {
    if (std::strcmp(codec, "GB18030") == 0) {
        if (std::optional<QString> text = Gb18030::decodeCommon(bytes)) {
            *out = std::move(*text);
            return true;
        }
    }
    QStringDecoder decoder(codec, QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return false;
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    if (hasPrivateUse(text)) return false;
    *out = std::move(text);
    return true;
}

struct Candidate {
    const char* name;
    QString text;
    Fit fit;
};

// Below this mean a Chinese reading is poor: other encodings are weighed against it.
constexpr double kChinesePoor = 1.5;
// A legacy encoding other than Chinese wins only when its text fits clearly and better than the
// best Chinese reading: a Chinese file full of common characters can never lose to one of them.
constexpr double kOtherMinimum = 2.0;
constexpr double kOtherMargin = 1.0;
// Against a clean Chinese reading, a few double-byte or Cyrillic characters prove nothing (two
// bytes read as "Бў" fit Windows-1251 as well as they fit GBK); Latin letters and quotes beside
// plain letters do ("Don’t"). Against a reading of rare characters (mean below 0), or one without
// a single character common in its own script, one two-letter word is enough ("ул" is GBK's rare
// 箅, "мы" its 禧, common only in Traditional text).
constexpr qsizetype kOtherEvidence = 3;
constexpr qsizetype kOtherEvidenceAgainstRare = 2;
// Korean syllables without a space between words that make a sentence, not a coincidence.
constexpr qsizetype kUnspacedSentence = 8;

struct Other {
    const char* name;
    Fit (*fit)(const QString&);
    bool needsEvidence;
};

// In the order that wins a tie: Windows-1252 before Windows-1250, whose letters it shares.
const Other kOthers[] = {
    {"CP949", EncodingFit::korean, true},
    {"Shift-JIS", EncodingFit::japanese, true},
    {"Windows-1251", EncodingFit::cyrillic, true},
    {"Windows-1252", EncodingFit::western, false},
    {"Windows-1250", EncodingFit::centralEuropean, false},
};

// Between two Chinese readings: one made of common characters only beats one that is not (a
// short line of common characters gives a rare one or two in the other encoding); otherwise the
// commoner characters win.
bool readsBetter(const Fit& a, const Fit& b) {
    if (a.allCommon() != b.allCommon()) return a.allCommon();
    return a.sum > b.sum;
}

// The best strict Chinese reading. Short Big5 texts often decode as GBK too (謝謝 as 谅谅): the
// reading made of the more common characters (each by the usage of its own script) wins, the
// earlier in this order on a tie. GBK is
// GB18030's subset, asked only when GB18030 refused.
std::optional<Candidate> bestChinese(const QByteArray& bytes) {
    std::optional<Candidate> best;
    bool gb18030 = false;
    for (const char* name : {"GB18030", "GBK", "Big5"}) {
        if (gb18030 && std::strcmp(name, "GBK") == 0) continue;
        QString text;
        if (!decodeStrict(name, bytes, &text)) continue;
        gb18030 = gb18030 || std::strcmp(name, "GB18030") == 0;
        const Fit fit =
            EncodingFit::chinese(text, std::strcmp(name, "Big5") == 0 ? EncodingFit::Script::Traditional
                                                                      : EncodingFit::Script::Simplified);
        if (!best || readsBetter(fit, best->fit)) best = Candidate{name, std::move(text), fit};
    }
    return best;
}

// Whether two runs of Hangul stand apart, as Korean words do (a Chinese line rarely has a space
// after every two or three characters).
bool hasSpacedHangul(const QString& text) {
    enum { Outside, InWord, AfterSpace } state = Outside;
    for (QChar c : text) {
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) {
            if (state == AfterSpace) return true;
            state = InWord;
        } else {
            state = c == u' ' && state != Outside ? AfterSpace : Outside;
        }
    }
    return false;
}

// CP949 takes a byte from 0x81 to 0xFE and the byte after it as one character; each syllable
// of the common list is in KS X 1001's Hangul rows (lead 0xB0-0xC8, trail 0xA1-0xFE). Korean
// stands against good Chinese only with four in five of its characters common (beatsGoodChinese),
// so fewer than four in five pairs in those rows rule it out before it is decoded. The count
// stops where the scoring does.
bool mayHoldCommonHangul(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype pairs = 0, inHangulRows = 0;
    for (qsizetype i = 0; i + 1 < n && pairs < EncodingFit::kScoredChars;) {
        if (p[i] < 0x81 || p[i] == 0xFF) {
            ++i;
            continue;
        }
        ++pairs;
        inHangulRows += p[i] >= 0xB0 && p[i] <= 0xC8 && p[i + 1] >= 0xA1 && p[i + 1] <= 0xFE;
        i += 2;
    }
    return inHangulRows * 5 >= pairs * 4;
}

// A quick look at the bytes before decoding them as CP949 (each Hangul syllable two high
// bytes): enough of them for a sentence, or two runs of them apart by spaces; and common
// syllables enough.
bool mayHoldKoreanSentence(const QByteArray& bytes) {
    if (!mayHoldCommonHangul(bytes)) return false;
    qsizetype high = 0;
    bool afterRun = false, gap = false;
    for (char ch : bytes) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            if (afterRun && gap) return true;
            afterRun = true, gap = false;
            ++high;
        } else {
            gap = ch == ' ' && afterRun;
            if (ch != ' ') afterRun = false;
        }
    }
    return high >= 2 * kUnspacedSentence;
}

// Whether the other reading may stand against a Chinese one that reads well: Korean whose
// syllables are common too (CP949's Hangul are GB2312's commonest characters, byte for byte),
// in words apart or long enough to be a sentence rather than a coincidence.
bool beatsGoodChinese(const Other& o, const Fit& fit, const QString& text) {
    // Four in five: the listed syllables are the commonest thousand, a sentence may hold others.
    return o.fit == EncodingFit::korean && fit.count >= kOtherEvidence && fit.common * 5 >= fit.count * 4 &&
           (fit.count >= kUnspacedSentence || hasSpacedHangul(text));
}

Guess chooseLegacy(const QByteArray& bytes) {
    std::optional<Candidate> best = bestChinese(bytes);
    // A Chinese file with one broken byte stays Chinese (lossy), however well its bytes fit elsewhere.
    QString lossyText;
    Fit lossyFit;
    if (!best) {
        lossyText = QStringDecoder("GB18030").decode(bytes);
        lossyFit = EncodingFit::chinese(lossyText, EncodingFit::Script::Simplified);
    }
    const double chinese = best ? best->fit.mean() : lossyFit.mean();
    // Our users write Chinese first: a reading that is good Chinese stands against any other
    // script of the same bytes but Korean of common syllables.
    const bool goodChinese = best && (chinese >= kChinesePoor || best->fit.allCommon());
    if (chinese < kChinesePoor || goodChinese) {
        std::optional<Candidate> other;
        for (const Other& o : kOthers) {
            // Only Korean can stand against good Chinese: the others are not worth decoding, nor
            // is Korean when the bytes cannot hold a sentence of it.
            if (goodChinese && (o.fit != EncodingFit::korean || !mayHoldKoreanSentence(bytes))) continue;
            QString text;
            if (!decodeStrict(codecName(o.name), bytes, &text)) continue;
            const Fit fit = o.fit(text);
            bool enough = beatsGoodChinese(o, fit, text);
            if (!goodChinese && !enough) {
                // Against a lossy Chinese reading any strict one fits better; against a clean one
                // the text must fit clearly.
                const bool rare = chinese < 0 || (best && best->fit.common == 0);
                const qsizetype evidence = rare ? kOtherEvidenceAgainstRare : kOtherEvidence;
                enough = !best || ((!o.needsEvidence || fit.count >= evidence) &&
                                   fit.mean() >= kOtherMinimum && fit.mean() >= chinese + kOtherMargin);
            }
            if (enough && (!other || fit.mean() > other->fit.mean()))
                other = Candidate{o.name, std::move(text), fit};
        }
        if (other) best = std::move(other);
    }
    if (best) return Guess{std::move(best->text), best->name};
    return Guess{std::move(lossyText), "GB18030", true};
}

// The choice is made on about this much of a big file, which is then decoded in full once, in
// the encoding chosen; only when that fails further down is the whole file weighed again.
constexpr qsizetype kSampleBytes = 4 * 1024;

Guess chooseLegacyQuickly(const QByteArray& bytes) {
    if (bytes.size() > 2 * kSampleBytes) {
        // Cut after a line feed: no legacy encoding here uses 0x0A inside a character.
        const qsizetype cut = bytes.lastIndexOf('\n', kSampleBytes);
        if (cut > 0) {
            Guess g = chooseLegacy(bytes.first(cut + 1));
            if (!g.lossy && decodeStrict(codecName(g.encoding), bytes, &g.text)) return g;
        }
    }
    return chooseLegacy(bytes);
}

// UTF-16 without a mark: legitimate text files hold no zero byte, UTF-16 ones hold one in every
// ASCII character, in the high half: the byte order is where most zeros are. The reading must
// be clean and free of control characters, which binary files are not.
std::optional<Guess> utf16WithoutBom(const QByteArray& bytes) {
    if (bytes.size() % 2 != 0 || !bytes.contains('\0')) return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const char* name = evenZeros > oddZeros ? "UTF-16BE" : "UTF-16LE";
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') return std::nullopt;
    }
    return Guess{std::move(text), name};
}

// Up to this many non-ASCII bytes a valid UTF-8 text is short enough to be a legacy line.
constexpr qsizetype kShortNonAscii = 24;

qsizetype nonAsciiBytes(QByteArrayView bytes) {
    qsizetype n = 0;
    for (char c : bytes)
        n += (static_cast<unsigned char>(c) & 0x80) != 0;
    return n;
}

}  // namespace

// Stops at the first byte that cannot be UTF-8, which in a GBK file comes within a few bytes:
// cheaper than letting a decoder run to the end.
bool isValidUtf8(QByteArrayView bytes, bool* twoByteOnly) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    bool onlyTwo = true;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07;
        else
            return false;
        if (i + extra >= n) return false;  // cut off at the end
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        onlyTwo = onlyTwo && extra == 1;
        i += extra + 1;
    }
    if (twoByteOnly) *twoByteOnly = onlyTwo;
    return true;
}

const char* codecName(const QByteArray& encoding) {
    if (encoding == "CP949") return "windows-949";
    if (encoding == "Shift-JIS") return "windows-31j";
    if (encoding == "Windows-1250") return "windows-1250";
    if (encoding == "Windows-1251") return "windows-1251";
    if (encoding == "Windows-1252") return "windows-1252";
    return encoding.constData();
}

Guess guess(const QByteArray& bytes) {
    if (std::optional<Guess> utf16 = utf16WithoutBom(bytes)) return std::move(*utf16);
    // UTF-8 may legitimately contain private-use characters; the legacy code pages are where
    // private use betrays a wrong guess.
    bool twoByteOnly = false;
    if (isValidUtf8(bytes, &twoByteOnly)) {
        QString utf8 = QString::fromUtf8(bytes);
        if (!twoByteOnly) {
            // A line or two of GBK or Big5 can be valid UTF-8 of odd three-byte characters
            // ("酯逃" in Big5 as "୰k"): a Chinese reading all of common characters wins unless
            // the UTF-8 one is common Chinese too. Long UTF-8 texts are never asked.
            if (nonAsciiBytes(bytes) <= kShortNonAscii) {
                std::optional<Candidate> chinese = bestChinese(bytes);
                if (chinese && chinese->fit.allCommon() &&
                    !EncodingFit::chinese(utf8, EncodingFit::Script::Simplified).allCommon())
                    return Guess{std::move(chinese->text), chinese->name};
            }
            return Guess{std::move(utf8), "UTF-8"};
        }
        // Chinese written in UTF-8 takes three bytes a character: a text of two-byte characters
        // only is European, Greek, Hebrew or Arabic, or a short GBK text that happens to be valid
        // UTF-8. It stays UTF-8 unless its Chinese reading is good and fits better.
        std::optional<Candidate> chinese = bestChinese(bytes);
        if (chinese &&
            (chinese->fit.allCommon() || (chinese->fit.mean() >= kChinesePoor &&
                                          chinese->fit.mean() > EncodingFit::twoByteUtf8(utf8).mean())))
            return Guess{std::move(chinese->text), chinese->name};
        return Guess{std::move(utf8), "UTF-8"};
    }
    return chooseLegacyQuickly(bytes);
}

}  // namespace EncodingDetection
