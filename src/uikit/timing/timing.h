#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "uikit/services/mediaplayer.h"

class DialogService;
class KeyState;
class QCloseEvent;
class QObject;
class QPushButton;
class QTimer;
class QWidget;
class MediaPlayerFactory;

// The parts every window that times lines against a playing song or video is made of, whatever
// its own steps: the embedded player, the 50 ms timers, the speed row, the F9/F10 poll and the
// question before timings are thrown away.
namespace Timing {

// The window's player, named MediaPlayer1. A visible player's picture goes into window at
// picture and carries the same name, so tests find either.
std::unique_ptr<MediaPlayer> addPlayer(MediaPlayerFactory& media, MediaPlayer::Mode mode, QWidget* window,
                                       QRect picture = {});

// The position as the clocks and the marks take it: in single precision, as they always have.
double clockPosition(const MediaPlayer& player);

// A 50 ms timer named name, calling tick; stopped until started.
QTimer* addTimer(QObject* parent, const char* name, std::function<void()> tick);

// The play-speed row. make builds the button of speed index (name "CmdSpeed05", caption "0.5x")
// wherever the window wants it; a click sets the rate of player.
inline constexpr double kSpeeds[] = {0.5, 0.6, 0.8, 1, 2, 4};
using SpeedButtonMaker = std::function<QPushButton*(int index, const char* name, const QString& caption)>;
void addSpeedButtons(MediaPlayer* player, const SpeedButtonMaker& make);

// What the hot-key timer saw since its last tick.
struct HotKeys {
    bool f9 = false;
    bool f10 = false;
    bool any() const { return f9 || f10; }
};
// Polls both keys every time, also when the window will ignore one of them: a tap made while its
// button was disabled must not be remembered until the button comes back.
HotKeys pollHotKeys(KeyState& keys);

// Decides a close event: with a question (a Yes/No warning) only Yes lets the window close; an
// empty question closes without asking (the work was handed on or saved). Returns whether the
// window closes, and accepts or ignores event to match. pauseWhileAsking is paused during the
// question and plays on after a No if it was playing.
bool confirmClose(QCloseEvent* event, DialogService& dialogs, QWidget* window, const QString& question,
                  MediaPlayer* pauseWhileAsking = nullptr);

// A closing timing window leaves nothing running: its timers and its player stop.
void stopPlayback(MediaPlayer& player, std::initializer_list<QTimer*> timers);

}  // namespace Timing
