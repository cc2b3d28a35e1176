#pragma once

#include <QList>
#include <QString>

// Simplified <-> Traditional conversion through OpenCC and the profiles its data package installs.
enum class ChineseConversion { None, S2T, T2S, S2TW, TW2S, S2HK };

namespace Chinese {

// "s2t", "t2s", "s2tw", "tw2s", "s2hk" (any case) and "none"; false when unknown.
bool parseConversionName(const QString& name, ChineseConversion* out);
// The command-line name: "s2t"..., "none".
QString conversionName(ChineseConversion conversion);
// What the windows list: "不转换", "简→繁", "繁→简", "简→繁（台湾）", "繁（台湾）→简", "简→繁（香港）".
QString conversionLabel(ChineseConversion conversion);

// Converts every text in place, each keeping its number of characters: a text the phrase-level
// profile would lengthen or shorten is converted character by character instead, and a character
// that would still become several stays as it is. Timing that hangs on characters (karaoke
// durations, one row per character) stays aligned. Returns false, leaving the texts untouched
// and setting error, when the profile cannot be loaded.
bool convertTexts(ChineseConversion conversion, const QList<QString*>& texts, QString* error = nullptr);

// One text through the full profile; its length may change. Returns the text unchanged when
// the profile cannot be loaded.
QString convert(ChineseConversion conversion, const QString& text);

}  // namespace Chinese
