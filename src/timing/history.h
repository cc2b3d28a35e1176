#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace Timing {

// Undo and redo of a session's changes: every mark, nudge, drag, split or edit is one entry with
// a caption the window can list ("标记第 3 句开始"). Entries are the session's own small change
// records (what to take back and what to do again), never copies of the session. A new change
// drops what could have been redone.
template <typename Change>
class History {
  public:
    struct Entry {
        QString caption;
        Change change;
    };

    void push(QString caption, Change change) {
        m_entries.resize(m_done);
        m_entries.append(Entry{std::move(caption), std::move(change)});
        m_done = m_entries.size();
    }
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_entries.size(); }
    // The change to take back, now counted as undone; nothing when there is none.
    std::optional<Change> takeUndo() {
        if (!canUndo()) return std::nullopt;
        return m_entries[--m_done].change;
    }
    // The change to do again, now counted as done.
    std::optional<Change> takeRedo() {
        if (!canRedo()) return std::nullopt;
        return m_entries[m_done++].change;
    }
    // The last change done, to amend in place (a mark taken again over the same line).
    Change* lastDone() { return canUndo() ? &m_entries[m_done - 1].change : nullptr; }
    // Keeps the first n entries as done and forgets the rest (a rewind took them away for good).
    void keepDone(qsizetype n) {
        m_entries.resize(std::min(n, m_done));
        m_done = m_entries.size();
    }
    void clear() {
        m_entries.clear();
        m_done = 0;
    }

    // Oldest first. The first done() entries are done, the rest can be redone.
    QStringList captions() const {
        QStringList out;
        for (const Entry& e : m_entries)
            out << e.caption;
        return out;
    }
    qsizetype done() const { return m_done; }
    qsizetype size() const { return m_entries.size(); }

  private:
    QList<Entry> m_entries;
    qsizetype m_done = 0;
};

}  // namespace Timing
