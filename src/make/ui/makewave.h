#pragma once

#include <QString>

class LrcTapSession;
class MediaClock;
class MediaPlayer;
class SrtTimingSession;
class WaveformPanel;
struct ListenSpan;
struct Services;
class QWidget;

// The waveform band of the four make windows, and what each shows on it from its session.
namespace MakeWave {

enum class Format { Lrc, Srt };

// The band under window's controls (nothing without a peaks service); its ruler in the window's
// own time format.
WaveformPanel* add(QWidget* window, Services& services, MediaPlayer& player, const MediaClock& clock,
                   Format format);

// LRC Step 2: the line being sung, from its stamp to the playhead, and the line before it.
void showTap(WaveformPanel& wave, const LrcTapSession& session);
// SRT Step 2: the line waiting for its end mark (to the playhead) and the last finished line.
void showTiming(WaveformPanel& wave, const SrtTimingSession& session);
// Listen-and-make: the marked span, open to the playhead until its end is marked, with the text
// typed for it.
void showSpan(WaveformPanel& wave, const ListenSpan& span, bool endMarked, const QString& text);

}  // namespace MakeWave
