#pragma once

#include <QString>

// mpv cannot play MIDI, so a ".mid" song is rendered once with fluidsynth and a General MIDI
// sound font into a WAV file that mpv then plays.
namespace MidiRender {

// True for the extensions the media dialogs offer as MIDI.
bool isMidiPath(const QString& path);

// The General MIDI sound font found on this system, or an empty string.
QString soundFontPath();

// Renders midiPath into wavPath. On failure returns false with a message in *error.
bool renderToWav(const QString& midiPath, const QString& wavPath, QString* error);

}  // namespace MidiRender
