#pragma once

class Clock;
class Desktop;
class DialogService;
class KeyState;
class MediaPlayerFactory;
class PeaksFactory;
class Preferences;
class ProgramFolder;
class SettingsStore;
class WindowOpener;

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
    // The waveform strips' peaks; none in tests that do not ask for a strip (the windows then
    // show none).
    PeaksFactory* peaks = nullptr;
    // Other subsystems' windows (the timing editor from a making wizard); none in most tests.
    WindowOpener* windows = nullptr;
};
