#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "timing/mediaclock.h"
#include "timing/step.h"
#include "uikit/services/mediaplayer.h"

class Clock;
class DialogService;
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

// The window's media clock over its player, owned by window.
MediaClock* addClock(MediaPlayer& player, const Clock& clock, QObject* window);

// The status line under a timing window's buttons: which keys do what, "第 k / N 句" (left out
// without lines), where the song is and how long it is, and "按键延迟补偿：N毫秒" when the marks
// are compensated.
QString statusLine(const QString& keys, int line, int lineTotal, const QString& position,
                   const QString& length, int latencyMs);

// What a session's answer asks of the player and the user: the seek, the playback change and the
// message (a box for Information and Warning; Status messages are the status line's). The
// window refreshes itself and moves the focus.
void applyStep(const Step& step, MediaPlayer& player, DialogService& dialogs, QWidget* window);
// Each control enabled when the session enables its action.
void enableFrom(Actions can, std::initializer_list<std::pair<QWidget*, Action>> controls);
// The keys of a status line, with the session's notice ("N 个标记尚未写入磁盘", "正在载入…") after.
QString keysWithNotice(const QString& keys, const QString& notice);

// A 50 ms timer named name, calling tick; stopped until started.
QTimer* addTimer(QObject* parent, const char* name, std::function<void()> tick);

// The play-speed row. make builds the button of speed index (name "CmdSpeed05", caption "0.5x")
// wherever the window wants it; a click sets the rate of player.
inline constexpr double kSpeeds[] = {0.5, 0.6, 0.8, 1, 2, 4};
using SpeedButtonMaker = std::function<QPushButton*(int index, const char* name, const QString& caption)>;
void addSpeedButtons(MediaPlayer* player, const SpeedButtonMaker& make);

// Decides a close event: with a question (a Yes/No warning) only Yes lets the window close; an
// empty question closes without asking (the work was handed on or saved). Returns whether the
// window closes, and accepts or ignores event to match. pauseWhileAsking is paused during the
// question and plays on after a No if it was playing.
bool confirmClose(QCloseEvent* event, DialogService& dialogs, QWidget* window, const QString& question,
                  MediaPlayer* pauseWhileAsking = nullptr);

// A closing timing window leaves nothing running: its timers and its player stop.
void stopPlayback(MediaPlayer& player, std::initializer_list<QTimer*> timers);

}  // namespace Timing
