#pragma once

#include <QString>
#include <QStringList>

// Choices the word-timed writers and the LRC reader offer (kept apart so that the conversion
// options can hold them without the formats' own headers).
namespace WordTiming {

// How the LRC writers place a line's translation: on a line of its own with the same time tag;
// on a line of its own stamped one unit before the next line (what ESLyric shows under the
// line); or after the text on the same line, behind a separator the user chose.
enum class TranslationLayout { SameTag, BeforeNext, Joined };
// The karaoke tag the ASS karaoke writer times each piece with.
enum class KaraokeTag { K, KF, KO };

struct Choices {
    TranslationLayout lrcTranslationLayout = TranslationLayout::SameTag;
    QString lrcTranslationSeparator = QStringLiteral(" / ");
    KaraokeTag assKaraokeTag = KaraokeTag::K;
    // A plain LRC's same-stamp pairs read as line and translation (off: every line is a line).
    bool lrcPairsAsTranslation = false;
    // An SRT caption of two rows or more read as the line and, in its last row, the translation
    // (off: every row is the line's text, which is what a plain two-row SRT means).
    bool srtLastRowAsTranslation = false;
    // A line with only its own time gets its characters timed in equal shares (off: it is written
    // as the format writes a line timed as a whole; the timing editor's lines not tapped yet).
    bool shareLineTimes = true;
};

// Command-line names: "same-tag", "before-next", "joined"; "k", "kf", "ko".
inline QStringList layoutNames() {
    return {QStringLiteral("same-tag"), QStringLiteral("before-next"), QStringLiteral("joined")};
}
inline QStringList karaokeTagNames() {
    return {QStringLiteral("k"), QStringLiteral("kf"), QStringLiteral("ko")};
}
inline bool parseLayoutName(const QString& name, TranslationLayout* out) {
    const qsizetype i = layoutNames().indexOf(name.toLower());
    if (i < 0) return false;
    *out = TranslationLayout(i);
    return true;
}
inline bool parseKaraokeTagName(const QString& name, KaraokeTag* out) {
    const qsizetype i = karaokeTagNames().indexOf(name.toLower());
    if (i < 0) return false;
    *out = KaraokeTag(i);
    return true;
}

}  // namespace WordTiming
