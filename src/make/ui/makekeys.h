#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "timing/hotkeys.h"

class MediaPlayer;
class QLabel;
class QWidget;
namespace Timing {
class Session;
}
namespace Timing {
class StampKeys;
}

// The keys every making window gives the same meaning, as the user set them in 选项设置: 重做,
// 快退 and 快进 (5 s), 减速 and 加速 (the next of the play speeds).
namespace MakeKeys {

inline constexpr double kSeekSeconds = 5;

struct Actions {
    std::function<void()> redo;
    // By signed seconds from where the media is now.
    std::function<void(double seconds)> seek;
};
void add(Timing::StampKeys& keys, MediaPlayer& player, Actions actions);

// The play speed one step below (step < 0) or above the player's rate; it stays at the ends.
void stepSpeed(MediaPlayer& player, int step);

// Entries of a legend under the actions' own captions.
QList<Timing::HotKeys::LegendEntry> entries(std::initializer_list<Timing::StampAction> actions);

// A making window's status line (Timing::statusLine): the keys of its own entries (marks, undo)
// and of 重做, the session's notice, where the media is. Its tooltip lists every key the window
// takes, 快退, 快进, 减速 and 加速 too, one a line.
void showStatus(QLabel& label, const Timing::HotKeys& keys, QList<Timing::HotKeys::LegendEntry> own,
                const QString& notice, int line, int lineTotal, const QString& position,
                const QString& length, int latencyMs);

// The undo button's tooltip: what 撤销 takes back and what 重做 gives again, from the session's
// history.
void showHistory(QWidget& undoButton, const Timing::Session& session);

}  // namespace MakeKeys
