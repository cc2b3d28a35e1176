/*
 * Moves the SMI font and colour settings between SmiSettings and a key/value store, reached only
 * through reader and writer callbacks that the SettingsStore overloads supply. Loading passes the
 * numeric texts through singleText, so the flags can be compared with exactly "1"; saving writes
 * the fields as they stand. The two colour functions convert between #RRGGBB and a number with red
 * in its lowest byte.
 */
#include "convert/smisettings.h"

#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "common/settingsstore.h"

namespace {

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}

// The value of the hexadecimal digits a two-character piece starts with (0 when none).
int leadingHex(QStringView piece) {
    int value = 0;
    for (QChar c : piece) {
        const int d = hexValue(c);
        // "6x" gives 6, not 0x60.
        if (d < 0) break;
        value = value * 16 + d;
    }
    return value;
}

}  // namespace

QString singleText(double value) {
    // Converting a double beyond float's range is undefined behaviour, so such values stay double.
    const double single = std::abs(value) <= std::numeric_limits<float>::max() ? double(float(value)) : value;
    return QString::number(single, 'g', 7);
}

QString SmiSettings::fontSummary() const {
    QString s = fontName + QStringLiteral(", ") + fontSize;
    if (bold()) s += QStringLiteral(", 粗体");
    if (italic()) s += QStringLiteral(", 斜体");
    if (!bold() && !italic()) s += QStringLiteral(", 常规");
    return s;
}

SmiSettings loadSmiSettings(const SettingsReader& read) {
    using namespace SmiSettingsKeys;
    SmiSettings s;
    const SmiSettings defaults;
    // Calling an empty std::function would throw, so without a reader each key reads as empty.
    auto value = [&](const QString& key) { return read ? read(kSection, key) : QString(); };

    const QString name = value(kFontName);
    s.fontName = name.isEmpty() ? defaults.fontName : name;
    const double size = Numbers::leadingNumber(value(kFontSize));
    // Zero stands for a missing size too, so it cannot be stored as a real one.
    s.fontSize = size == 0 ? defaults.fontSize : singleText(size);
    // 1.0 becomes "1", which bold() needs; 2 stays "2" and counts as off.
    s.fontBold = singleText(Numbers::leadingNumber(value(kFontBold)));
    s.fontItalic = singleText(Numbers::leadingNumber(value(kFontItalic)));

    const std::pair<const QString*, QString SmiSettings::*> colours[] = {
        {&kColor1, &SmiSettings::color1}, {&kColor2, &SmiSettings::color2}, {&kColor3, &SmiSettings::color3}};
    for (const auto& [key, member] : colours) {
        const QString c = value(*key);
        s.*member = c.isEmpty() ? defaults.*member : c;
    }
    return s;
}

void saveSmiSettings(const SmiSettings& s, const SettingsWriter& write) {
    using namespace SmiSettingsKeys;
    // Unlike the reader, write must hold a callable.
    write(kSection, kFontName, s.fontName);
    write(kSection, kFontSize, s.fontSize);
    write(kSection, kFontBold, s.fontBold);
    write(kSection, kFontItalic, s.fontItalic);
    write(kSection, kColor1, s.color1);
    write(kSection, kColor2, s.color2);
    write(kSection, kColor3, s.color3);
}

QString FormatRGBString(qint64 colour) {
    // Padding keeps the byte positions fixed: 0xFF becomes "0000FF", then "#FF0000"; 0xE08868
    // gives "#6888E0".
    const QString hex = QString::number(colour & 0xFFFFFF, 16).toUpper().rightJustified(6, u'0');
    return u'#' + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

QString FormatNumberString(const QString& colour) {
    // The first character is skipped unchecked, and digits missing from a short text count as 0.
    // "#6888E0" gives 104 + 256 × 136 + 65536 × 224 = 14714984.
    const QStringView c(colour);
    const qint64 red = leadingHex(c.mid(1, 2));
    const qint64 green = leadingHex(c.mid(3, 2));
    const qint64 blue = leadingHex(c.mid(5, 2));
    return QString::number(red + 256 * green + 65536 * blue);
}

SmiSettings loadSmiSettings(const SettingsStore& store) {
    return loadSmiSettings(
        [&store](const QString& section, const QString& key) { return store.readIni(section, key); });
}

void saveSmiSettings(const SmiSettings& settings, SettingsStore& store) {
    // The reference to store is used only during this call.
    saveSmiSettings(settings, [&store](const QString& section, const QString& key, const QString& value) {
        store.writeIni(section, key, value);
    });
}
