#pragma once

#include <QString>

#include "common/chineseconversion.h"

class SettingsStore;

// The conversion options both conversion windows keep in user.ini (section Convert).
struct ConvertSettings {
    QString lastLine = QStringLiteral("5");  // the boxes' texts
    QString frame = QStringLiteral("25");
    bool keepHeader = true;
    bool keepOffset = true;
    ChineseConversion chinese = ChineseConversion::None;
};

// A stored box text whose number is 0 (or missing) leaves the default; a stored flag of 2 unticks;
// the Simplified <-> Traditional choice is kept by its command-line name ("s2t"...), and a name
// this program does not know converts nothing.
ConvertSettings loadConvertSettings(const SettingsStore& store);
void saveConvertSettings(SettingsStore& store, const ConvertSettings& settings);
