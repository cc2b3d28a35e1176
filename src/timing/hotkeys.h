#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "timing/step.h"

class SettingsStore;

namespace Timing {

// The stamp actions a user can give keys to in 选项设置. Each has up to two keys, written as
// QKeySequence's portable text ("F9", "Space", "Ctrl+Z"), so the core need not know QtGui.
enum class StampAction { Start, End, Next, Undo, Redo, SeekBack, SeekForward, SpeedDown, SpeedUp };
inline constexpr int kStampActionCount = 9;

// The session input a stamp action sends.
Action inputFor(StampAction action);
// "本句开始", "本句结束", "下一句", "撤销", "重做", "快退", "快进", "减速", "加速"
QString stampActionCaption(StampAction action);

class HotKeys {
  public:
    static constexpr int kKeysPerAction = 2;

    // The keys the windows have always had: F9 start, F10 end, Space and Return next,
    // Backspace undo; redo, seeks and speeds get keys that no window used before.
    static HotKeys defaults();

    const QStringList& keys(StampAction action) const { return m_keys[int(action)]; }
    // The action a key belongs to, if any.
    std::optional<StampAction> actionOf(const QString& key) const;
    // Gives action these keys (at most two, empty ones dropped). Refused with *error when a key
    // already belongs to another action ("F9 已用于“本句开始”") or more than two are given;
    // nothing changes then.
    bool setKeys(StampAction action, const QStringList& keys, QString* error = nullptr);

    // The keys of actions, for a window's status line: "F9：本句开始 · F10：本句结束 · 退格：撤销".
    QString legend(std::initializer_list<StampAction> actions) const;
    // The same in a window's own words: each entry puts the keys of its actions under its
    // caption ("空格/回车/F9：下一句"); an entry whose actions have no key is left out.
    struct LegendEntry {
        QList<StampAction> actions;
        QString caption;
    };
    QString legend(const QList<LegendEntry>& entries) const;
    // The keys of actions in a sentence: "F9、空格或回车"; empty when they have none.
    QString inWords(std::initializer_list<StampAction> actions) const;

    // [HotKeys] in the settings store; missing or unreadable entries fall back to the defaults.
    static HotKeys load(const SettingsStore& store);
    void save(SettingsStore& store) const;

    bool operator==(const HotKeys&) const = default;

  private:
    std::array<QStringList, kStampActionCount> m_keys;
};

}  // namespace Timing
