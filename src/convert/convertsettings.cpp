/*
 * Moves the conversion options between the store and a ConvertSettings. Loading begins with the
 * struct's defaults and replaces what the store overrides; saving writes all five values back
 * under the same keys.
 */
#include "convert/convertsettings.h"

#include "common/settingsstore.h"

namespace {

// Kept beside the other conversion options; a user.ini from before this choice has no such key.
constexpr SettingsKeys::Key kConvertChinese{"Convert", "Chinese"};

}  // namespace

ConvertSettings loadConvertSettings(const SettingsStore& store) {
    ConvertSettings s;
    // Fifteen significant digits turn a stored 2.5 back into "2.5". 0 stands for missing, so a
    // saved "0" comes back as "5".
    if (const double lastLine = readNumber(store, SettingsKeys::ConvertLastline); lastLine != 0)
        s.lastLine = QString::number(lastLine, 'g', 15);
    if (const double frame = readNumber(store, SettingsKeys::ConvertFrame); frame != 0)
        s.frame = QString::number(frame, 'g', 15);
    // Any value but 2 reads as ticked.
    s.keepHeader = readFlag(store, SettingsKeys::ConvertKeepHeader) != 2;
    s.keepOffset = readFlag(store, SettingsKeys::ConvertKeepOffset) != 2;
    if (!Chinese::parseConversionName(readIni(store, kConvertChinese), &s.chinese))
        s.chinese = ChineseConversion::None;
    return s;
}

void saveConvertSettings(SettingsStore& store, const ConvertSettings& s) {
    const auto flag = [](bool on) {
        return QString::fromLatin1(on ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff);
    };
    writeIni(store, SettingsKeys::ConvertLastline, s.lastLine);
    writeIni(store, SettingsKeys::ConvertFrame, s.frame);
    writeIni(store, SettingsKeys::ConvertKeepHeader, flag(s.keepHeader));
    writeIni(store, SettingsKeys::ConvertKeepOffset, flag(s.keepOffset));
    writeIni(store, kConvertChinese, Chinese::conversionName(s.chinese));
}
