#pragma once

#include <QString>

#include "common/chineseconversion.h"
#include "convert/formats/wordoptions.h"

class SettingsStore;

// The conversion options both conversion windows keep in user.ini (section Convert).
struct ConvertSettings {
    QString lastLine = QStringLiteral("5");  // the boxes' texts
    QString frame = QStringLiteral("25");
    bool keepHeader = true;
    bool keepOffset = true;
    ChineseConversion chinese = ChineseConversion::None;
    // Where LRC targets put translations and with what separator, the ASS karaoke tag, and how
    // LRC and SRT sources give theirs.
    WordTiming::Choices words;
};

// A stored box text whose number is 0 (or missing) leaves the default; a stored flag of 2 unticks;
// the Simplified <-> Traditional choice is kept by its command-line name ("s2t"...), and a name
// this program does not know converts nothing. The word choices are kept by their command-line
// names too ("before-next", "kf"); one this program does not know keeps the default.
ConvertSettings loadConvertSettings(const SettingsStore& store);
void saveConvertSettings(SettingsStore& store, const ConvertSettings& settings);
