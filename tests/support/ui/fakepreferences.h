/*
 * Answers each preference query straight from a public field, so a value the test assigns is what
 * the next call returns.
 */
#pragma once

#include "uikit/services/preferences.h"

// Preferences as plain fields, for windows tested without the options window.
class FakePreferences : public Preferences {
  public:
    bool ownOutputFolderOn() override { return ownFolderOn; }
    QString ownOutputFolder() override { return ownFolder; }
    bool copyToClipboard() override { return clipboard; }
    QString backgroundMusic() override { return music; }
    TextFile::OutputEncoding outputEncoding() override { return encoding; }
    int keyLatencyMs() override { return keyLatency; }

    // Independent of ownFolder: the path is returned even while this is off.
    bool ownFolderOn = false;
    QString ownFolder;
    bool clipboard = true;
    QString music;
    TextFile::OutputEncoding encoding = TextFile::kDefaultOutputEncoding;
    int keyLatency = 0;
};
