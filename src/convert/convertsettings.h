#pragma once

#include <QString>

class SettingsStore;

// The conversion options both conversion windows keep in user.ini (section Convert).
struct ConvertSettings {
    QString lastLine = QStringLiteral("5");  // the boxes' texts
    QString frame = QStringLiteral("25");
    bool keepHeader = true;
    bool keepOffset = true;
};

// A stored box text whose number is 0 (or missing) leaves the default; a stored flag of 2 unticks.
ConvertSettings loadConvertSettings(const SettingsStore& store);
void saveConvertSettings(SettingsStore& store, const ConvertSettings& settings);
