#pragma once

#include <QString>
#include <functional>

class SettingsStore;

// The font and colours that every SMI file is written with, held as the texts the settings
// file stores (section "SMIOptions" of user.ini).
struct SmiSettings {
    QString fontName = QStringLiteral("宋体");
    QString fontSize = QStringLiteral("16");     // points, e.g. "16" or "10.5"
    QString fontBold = QStringLiteral("0");      // "1" on
    QString fontItalic = QStringLiteral("0");    // "1" on
    QString color1 = QStringLiteral("#FFFFFF");  // the line being sung
    QString color2 = QStringLiteral("#6888E0");  // the line still to come (two-row SMI only)
    QString color3 = QStringLiteral("#000000");  // caption background

    bool bold() const { return fontBold == u"1"; }
    bool italic() const { return fontItalic == u"1"; }
    // "宋体, 16, 常规", "宋体, 16, 粗体, 斜体", ...
    QString fontSummary() const;

    bool operator==(const SmiSettings&) const = default;
};

namespace SmiSettingsKeys {
inline const QString kSection = QStringLiteral("SMIOptions");
inline const QString kFontName = QStringLiteral("FontName");
inline const QString kFontSize = QStringLiteral("FontSize");
inline const QString kFontBold = QStringLiteral("FontBold");
inline const QString kFontItalic = QStringLiteral("FontItalic");
inline const QString kColor1 = QStringLiteral("Color1");
inline const QString kColor2 = QStringLiteral("Color2");
inline const QString kColor3 = QStringLiteral("Color3");
}  // namespace SmiSettingsKeys

// Settings file access as the settings store offers it: a missing key reads as an empty text,
// and writing a blank value stores nothing.
using SettingsReader = std::function<QString(const QString& section, const QString& key)>;
using SettingsWriter = std::function<void(const QString& section, const QString& key, const QString& value)>;

// A size or flag as the settings hold it: the decimal text of a single-precision number
// ("16", "10.5"). The font dialog's size goes through this too.
QString singleText(double value);

// Reads the seven values; anything missing or unusable takes its default.
SmiSettings loadSmiSettings(const SettingsReader& read);
SmiSettings loadSmiSettings(const SettingsStore& store);
// Writes the seven values in the order FontName, FontSize, FontBold, FontItalic, Color1..3.
void saveSmiSettings(const SmiSettings& settings, const SettingsWriter& write);
void saveSmiSettings(const SmiSettings& settings, SettingsStore& store);

// Colour number 0x00BBGGRR -> "#RRGGBB" (upper case). Bits beyond 24 are ignored.
QString FormatRGBString(qint64 colour);
// "#RRGGBB" -> the decimal text of the colour number red + 256 × green + 65536 × blue.
QString FormatNumberString(const QString& colour);
