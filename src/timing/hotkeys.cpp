/*
 * Holds the keys bound to each stamp action, checks changes to them, words them for display and
 * keeps them in the [HotKeys] settings section. One table, reached through info(), ties an action
 * to its input, its settings name and its caption, and the rest of the code looks these up there.
 * The rule behind it is that a key belongs to one action at most: setKeys and load both enforce
 * it, and actionOf depends on it to give a single answer.
 */
#include "timing/hotkeys.h"

#include "common/settingsstore.h"

namespace Timing {

namespace {

struct ActionInfo {
    Action input;
    const char* name;  // the key in [HotKeys]
    QString caption;
};

// The action's numeric value is the row index, so the rows must stand in the order of StampAction.
// Changing a name cuts the link to keys already saved under the old one.
const ActionInfo& info(StampAction a) {
    static const ActionInfo table[kStampActionCount] = {
        {Action::MarkStart, "Start", QStringLiteral("本句开始")},
        {Action::MarkEnd, "End", QStringLiteral("本句结束")},
        {Action::Next, "Next", QStringLiteral("下一句")},
        {Action::Undo, "Undo", QStringLiteral("撤销")},
        {Action::Redo, "Redo", QStringLiteral("重做")},
        {Action::SeekBack, "SeekBack", QStringLiteral("快退")},
        {Action::SeekForward, "SeekForward", QStringLiteral("快进")},
        {Action::SpeedDown, "SpeedDown", QStringLiteral("减速")},
        {Action::SpeedUp, "SpeedUp", QStringLiteral("加速")},
    };
    return table[int(a)];
}

// How a key reads in a status line: the names users know from the windows' captions.
QString keyCaption(const QString& key) {
    // The modifiers stay as written ("Ctrl+回车"); "Ctrl++" is Ctrl with the plus key.
    const qsizetype plus = key.lastIndexOf(u'+', key.size() - 2);
    // In "Ctrl++" (six characters) the search starts at index 4, finds the joining plus and leaves
    // "+" as the base. Starting at the end would find the key itself and leave the base empty.
    const QString modifiers = plus < 0 ? QString() : key.left(plus + 1);
    const QString base = key.mid(modifiers.size());
    if (base == QLatin1String("Space")) return modifiers + QStringLiteral("空格");
    if (base == QLatin1String("Return")) return modifiers + QStringLiteral("回车");
    if (base == QLatin1String("Backspace")) return modifiers + QStringLiteral("退格");
    return key;
}

// The store writes no blank value: this stands for an action the user left without keys.
constexpr const char* kNoKeys = "None";

// Trims keys and drops blanks and repeats, keeping the first occurrence's place: " F9", "F9" and
// "" become just "F9". The limit per action therefore counts distinct keys.
QStringList cleaned(const QStringList& keys) {
    QStringList out;
    for (const QString& k : keys) {
        const QString t = k.trimmed();
        if (!t.isEmpty() && !out.contains(t)) out << t;
    }
    return out;
}

}  // namespace

Action inputFor(StampAction action) {
    return info(action).input;
}
QString stampActionCaption(StampAction action) {
    return info(action).caption;
}

HotKeys HotKeys::defaults() {
    HotKeys h;
    h.m_keys[int(StampAction::Start)] = {QStringLiteral("F9")};
    h.m_keys[int(StampAction::End)] = {QStringLiteral("F10")};
    h.m_keys[int(StampAction::Next)] = {QStringLiteral("Space"), QStringLiteral("Return")};
    h.m_keys[int(StampAction::Undo)] = {QStringLiteral("Backspace")};
    h.m_keys[int(StampAction::Redo)] = {QStringLiteral("Ctrl+Y")};
    h.m_keys[int(StampAction::SeekBack)] = {QStringLiteral("Ctrl+Left")};
    h.m_keys[int(StampAction::SeekForward)] = {QStringLiteral("Ctrl+Right")};
    h.m_keys[int(StampAction::SpeedDown)] = {QStringLiteral("Ctrl+Down")};
    h.m_keys[int(StampAction::SpeedUp)] = {QStringLiteral("Ctrl+Up")};
    return h;
}

std::optional<StampAction> HotKeys::actionOf(const QString& key) const {
    for (int i = 0; i < kStampActionCount; ++i)
        if (m_keys[i].contains(key.trimmed())) return StampAction(i);
    return std::nullopt;
}

// Every check comes before the assignment, so a refused change leaves the old keys in place. An
// empty list is accepted and leaves the action without keys.
bool HotKeys::setKeys(StampAction action, const QStringList& keys, QString* error) {
    const QStringList wanted = cleaned(keys);
    if (wanted.size() > kKeysPerAction) {
        if (error) *error = QStringLiteral("每个操作最多只能设置两个按键");
        return false;
    }
    for (const QString& k : wanted) {
        const std::optional<StampAction> owner = actionOf(k);
        // A key the action already owns is no conflict, so its present keys can be set again or
        // reordered.
        if (owner && *owner != action) {
            if (error)
                *error = QStringLiteral("%1 已用于“%2”").arg(keyCaption(k), stampActionCaption(*owner));
            return false;
        }
    }
    m_keys[int(action)] = wanted;
    return true;
}

QString HotKeys::legend(std::initializer_list<StampAction> actions) const {
    QList<LegendEntry> entries;
    for (const StampAction a : actions)
        entries.append({{a}, stampActionCaption(a)});
    return legend(entries);
}

// Actions without keys add nothing, and an entry with no key at all is left out. With the
// defaults, Start and Next give "F9：本句开始 · 空格/回车：下一句".
QString HotKeys::legend(const QList<LegendEntry>& entries) const {
    QStringList parts;
    for (const LegendEntry& entry : entries) {
        QStringList names;
        for (const StampAction a : entry.actions)
            for (const QString& key : keys(a))
                names << keyCaption(key);
        if (!names.isEmpty()) parts << names.join(u'/') + QStringLiteral("：") + entry.caption;
    }
    return parts.join(QStringLiteral(" · "));
}

QString HotKeys::inWords(std::initializer_list<StampAction> actions) const {
    QStringList names;
    for (const StampAction a : actions)
        for (const QString& key : keys(a))
            names << keyCaption(key);
    // No keys gives an empty string and one key stands alone; the joining word needs two or more,
    // as in "空格或回车".
    if (names.size() < 2) return names.value(0);
    const QString last = names.takeLast();
    return names.join(QStringLiteral("、")) + QStringLiteral("或") + last;
}

HotKeys HotKeys::load(const SettingsStore& store) {
    const QString section = QStringLiteral("HotKeys");
    HotKeys read = defaults();
    for (int i = 0; i < kStampActionCount; ++i) {
        const QString raw = store.readIni(section, QString::fromLatin1(info(StampAction(i)).name));
        if (raw.isEmpty()) continue;
        const QStringList keys =
            raw == QLatin1String(kNoKeys) ? QStringList() : cleaned(raw.split(u',', Qt::SkipEmptyParts));
        // Too many keys rejects this action's line alone, which keeps its defaults.
        if (keys.size() > kKeysPerAction) continue;
        read.m_keys[i] = keys;
    }
    // A hand-edited file that gives one key two actions is not half believed: the defaults hold.
    QStringList seen;
    for (const QStringList& keys : read.m_keys)
        for (const QString& k : keys) {
            // Defaults of actions not in the file count too: Start saved as F10 with no End entry
            // clashes with End's default F10, and the whole set falls back.
            if (seen.contains(k)) return defaults();
            seen << k;
        }
    return read;
}

void HotKeys::save(SettingsStore& store) const {
    const QString section = QStringLiteral("HotKeys");
    for (int i = 0; i < kStampActionCount; ++i) {
        // An action without keys is written as a word because load takes an empty value as unset
        // and would bring its defaults back.
        const QString value = m_keys[i].isEmpty() ? QString::fromLatin1(kNoKeys) : m_keys[i].join(u',');
        store.writeIni(section, QString::fromLatin1(info(StampAction(i)).name), value);
    }
}

}  // namespace Timing
