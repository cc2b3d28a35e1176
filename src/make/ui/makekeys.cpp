/*
 * Binds the keys shared by the making windows to redo, seeking and speed changes, and shows those
 * keys and the undo history to the user. add wires the actions; showStatus and showHistory rebuild
 * their text from the current state at each call.
 */
#include "make/ui/makekeys.h"

#include <QLabel>
#include <cmath>

#include "timing/session.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/timing/stampkeys.h"
#include "uikit/timing/timing.h"

namespace MakeKeys {

// The speed callbacks hold player by reference, so it must live as long as keys may call them.
// Redo and the seek keys are bound only when the caller supplied a function.
void add(Timing::StampKeys& keys, MediaPlayer& player, Actions actions) {
    using Timing::StampAction;
    if (actions.redo) keys.setActionKey(StampAction::Redo, actions.redo);
    if (actions.seek) {
        keys.setActionKey(StampAction::SeekBack, [seek = actions.seek] { seek(-kSeekSeconds); });
        keys.setActionKey(StampAction::SeekForward, [seek = actions.seek] { seek(kSeekSeconds); });
    }
    keys.setActionKey(StampAction::SpeedDown, [&player] { stepSpeed(player, -1); });
    keys.setActionKey(StampAction::SpeedUp, [&player] { stepSpeed(player, 1); });
}

void stepSpeed(MediaPlayer& player, int step) {
    const double rate = player.rate();
    const int count = int(std::size(Timing::kSpeeds));
    // The speed the player is at, or the nearest below it.
    int at = 0;
    // Needs kSpeeds in ascending order; the 1e-6 absorbs rounding in the player's rate. With steps
    // of 0.75, 1 and 1.25, say, a rate of 0.9 stops at 0.75: down then picks 0.75 itself and up
    // picks 1, while from exactly 1 down picks 0.75.
    for (int i = 0; i < count; ++i)
        if (Timing::kSpeeds[i] <= rate + 1e-6) at = i;
    const bool onStep = std::abs(Timing::kSpeeds[at] - rate) < 1e-6;
    const int next = step < 0 ? (onStep ? at - 1 : at) : at + 1;
    if (next < 0 || next >= count) return;
    player.setRate(Timing::kSpeeds[next]);
}

QList<Timing::HotKeys::LegendEntry> entries(std::initializer_list<Timing::StampAction> actions) {
    QList<Timing::HotKeys::LegendEntry> out;
    for (const Timing::StampAction a : actions)
        out.append({{a}, Timing::stampActionCaption(a)});
    return out;
}

void showStatus(QLabel& label, const Timing::HotKeys& keys, QList<Timing::HotKeys::LegendEntry> own,
                const QString& notice, int lineNumber, int lineTotal, const QString& position,
                const QString& length, int latencyMs) {
    using Timing::StampAction;
    const auto line = [&](const QList<Timing::HotKeys::LegendEntry>& shown) {
        return Timing::statusLine(Timing::keysWithNotice(keys.legend(shown), notice), lineNumber, lineTotal,
                                  position, length, latencyMs);
    };
    // Taken before 重做 is appended to own, as the shorter text to fall back on.
    const QString marking = line(own);
    own.append(entries({StampAction::Redo}));
    QString text = line(own);
    // A one-line status that cannot take 重做 too leaves it to the tooltip.
    if (!label.wordWrap() && label.fontMetrics().horizontalAdvance(text) > label.width()) text = marking;
    label.setText(text);
    // The line has room for the marking keys only; the rest is a hover away.
    own.append(entries(
        {StampAction::SeekBack, StampAction::SeekForward, StampAction::SpeedDown, StampAction::SpeedUp}));
    const QString all = keys.legend(own).replace(QStringLiteral(" · "), QStringLiteral("\n"));
    if (label.toolTip() != all) label.setToolTip(all);
}

void showHistory(QWidget& undoButton, const Timing::Session& session) {
    const QStringList captions = session.historyCaptions();
    const qsizetype done = session.historyDone();
    QStringList tip;
    // done counts the steps in effect: with three captions and done at 2, undo names captions[1]
    // and redo captions[2].
    if (done > 0) tip << QStringLiteral("撤销：") + captions[done - 1];
    if (done < captions.size()) tip << QStringLiteral("重做：") + captions[done];
    undoButton.setToolTip(tip.join(u'\n'));
}

}  // namespace MakeKeys
