#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "app/services/mpvfactory.h"
#include "app/services/peaksloader.h"
#include "makewindows/stamptruth.h"
#include "support/ui/windowfixture.h"
#include "uikit/services/clock.h"

class KeyState;
class MediaPlayer;
class MediaTruth;

// The program's services as a user has them, for the timing benchmark: the real player (mpv's
// null audio output), the real monotonic clock and the real X key state (XInput2), over the
// tests' fixture for everything else (dialogs answered from a script, settings in a temporary
// folder), and the waveforms' real decoder. Keys are pressed through XTest (the stamp benchmarks'
// XKeys).
class TimingBench {
  public:
    // false with a message when there is no X display, XTest or XInput2.
    bool open(QString* error);

    WindowFixtureOf<MpvMediaPlayerFactory>& fixture() { return *m_fixture; }
    Services& services() { return *m_services; }
    StampBench::XKeys& keys() { return *m_taps; }
    // The player a window created last.
    MediaPlayer* lastPlayer() const { return m_media ? m_media->last : nullptr; }

  private:
    struct RecordingFactory;
    std::unique_ptr<WindowFixtureOf<MpvMediaPlayerFactory>> m_fixture;
    std::unique_ptr<RecordingFactory> m_media;
    SystemClock m_clock;
    std::unique_ptr<KeyState> m_keys;
    std::unique_ptr<StampBench::XKeys> m_taps;
    std::unique_ptr<PluginPeaksFactory> m_peaks;
    std::unique_ptr<Services> m_services;

    struct RecordingFactory : MediaPlayerFactory {
        explicit RecordingFactory(MediaPlayerFactory& real) : real(real) {}
        std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override;
        MediaPlayerFactory& real;
        MediaPlayer* last = nullptr;
    };
};

// Lets the program run (its events, timers and mpv's queued reports) for ms milliseconds, or
// until done() holds; returns whether done() held.
bool pumpUntil(const std::function<bool()>& done, int ms);
using StampBench::pump;
// Lets the program run until the monotonic instant at, then returns within ~0.1 ms of it.
void pumpUntilInstant(double at);

// One press judged against the media: the instant the key went out, the instant the user meant
// (the same, or earlier for a user who is late), and the mark the window took, in media seconds.
struct JudgedPress {
    double sentAt = 0;
    double meantAt = 0;
    double mark = 0;
};

// |mark − media time at the meant instant| in media milliseconds, and the signed errors; presses
// the truth cannot place are left out (counted in the summary).
struct PressErrors {
    QList<double> absolute;
    QList<double> signedMs;
    int unplaced = 0;
};
PressErrors judge(const MediaTruth& truth, const QList<JudgedPress>& presses);
