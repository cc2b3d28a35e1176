#pragma once

#include <QString>

#include "common/textfile.h"

class SettingsStore;

// The preferences the options window edits and every other window reads, as stored in user.ini.
struct UserPreferences {
    bool ownOutputFolderOn = false;  // outputs proposed in ownOutputFolder instead of beside the input
    QString ownOutputFolder;
    bool copyToClipboard = true;  // the output path goes to the clipboard after a conversion
    QString musicFile;            // background music; "" for none
    TextFile::OutputEncoding outputEncoding = TextFile::kDefaultOutputEncoding;
    // How late the user's key presses come, in milliseconds (set by the tap calibration); every
    // timing mark is taken this much earlier. Within kKeyLatencyLimitMs either way.
    int keyLatencyMs = 0;
};

inline constexpr int kKeyLatencyLimitMs = 300;

UserPreferences loadUserPreferences(const SettingsStore& store);
// false when user.ini could not be written.
bool saveUserPreferences(SettingsStore& store, const UserPreferences& prefs);
