#pragma once

class Clock;
class Desktop;
class DialogService;
class KeyState;
class MediaPlayerFactory;
class Preferences;
class ProgramFolder;
class SettingsStore;

// What every window receives through its constructor. Real services are built in main(),
// fakes in the tests.
struct Services {
    DialogService& dialogs;
    MediaPlayerFactory& media;
    Preferences& prefs;
    SettingsStore& settings;
    const ProgramFolder& folder;
    Clock& clock;
    Desktop& desktop;
    KeyState& keys;
};
