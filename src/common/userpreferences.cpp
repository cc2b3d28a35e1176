/*
 * Translates UserPreferences to and from the flags, names and numbers kept in a SettingsStore;
 * loading and saving mirror each other key by key, so a change to how one side represents a value
 * must be made on the other too.
 */
#include "common/userpreferences.h"

#include <algorithm>
#include <cmath>

#include "common/settingsstore.h"

UserPreferences loadUserPreferences(const SettingsStore& store) {
    UserPreferences p;
    p.ownOutputFolderOn = readFlag(store, SettingsKeys::OutputOpt) == 2;
    p.ownOutputFolder = readIni(store, SettingsKeys::OutputPath);
    // Tested against 2 rather than for 1, so any other value leaves copying on.
    p.copyToClipboard = readFlag(store, SettingsKeys::ClipOutOpt) != 2;
    const QString music = readIni(store, SettingsKeys::MusicFile);
    if (music != QLatin1String(SettingsKeys::kMusicNone)) p.musicFile = music;
    // The result can be ignored: an unknown name leaves outputEncoding untouched, at its GB18030
    // default.
    TextFile::parseEncodingName(readIni(store, SettingsKeys::OutputEncoding), &p.outputEncoding);
    // A hand-edited value out of range is held to the limit rather than dropped.
    const double latency = std::round(readNumber(store, SettingsKeys::TimingKeyLatency));
    // Clamped while still a double, because converting one beyond int's range is undefined; 450.4
    // rounds to 450 and becomes 300.
    p.keyLatencyMs = int(std::clamp<double>(latency, -kKeyLatencyLimitMs, kKeyLatencyLimitMs));
    return p;
}

bool saveUserPreferences(SettingsStore& store, const UserPreferences& p) {
    // OutPut/Opt stores 1 for "beside the input" and 2 for the own folder; ClipOut/Opt 1 for a copy.
    const auto flag = [](bool on) {
        return QString::fromLatin1(on ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff);
    };
    // Negated because this key's "on" value means beside the input.
    bool ok = writeIni(store, SettingsKeys::OutputOpt, flag(!p.ownOutputFolderOn));
    // &= does not short-circuit, so the remaining keys are still written after one fails.
    ok &= writeIni(store, SettingsKeys::OutputPath, p.ownOutputFolder);
    ok &= writeIni(store, SettingsKeys::ClipOutOpt, flag(p.copyToClipboard));
    ok &= writeIni(store, SettingsKeys::MusicFile,
                   p.musicFile.isEmpty() ? QString::fromLatin1(SettingsKeys::kMusicNone) : p.musicFile);
    ok &= writeIni(store, SettingsKeys::OutputEncoding,
                   QString::fromLatin1(TextFile::encodingName(p.outputEncoding)));
    ok &= writeIni(store, SettingsKeys::TimingKeyLatency,
                   QString::number(std::clamp(p.keyLatencyMs, -kKeyLatencyLimitMs, kKeyLatencyLimitMs)));
    return ok;
}
