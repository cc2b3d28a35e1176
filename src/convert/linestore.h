#pragma once

#include <QString>
#include <vector>

#include "convert/timedline.h"

// The lines of one lyric or subtitle, numbered from 1. It grows as a reader appends; the
// 5000-line limit every reader and the adjustment share is checked here and nowhere else.
class LineStore {
  public:
    static constexpr int kMaxLines = 5000;

    // "源文件的行数太多：最多只能有 5000 行。"
    static QString tooManyLinesMessage();

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }

    // Lines 1..count().
    TimedLine& line(int number) { return m_lines[size_t(number - 1)]; }
    const TimedLine& line(int number) const { return m_lines[size_t(number - 1)]; }

    // A new empty line after the last; nullptr when the store holds kMaxLines already.
    TimedLine* append();
    bool append(TimedLine line);
    // Lines 1..count, new ones empty; false (nothing changed) for more than kMaxLines.
    bool resize(int count);
    void clear();

    // Lines in order, for range-for loops.
    std::vector<TimedLine>::iterator begin() { return m_lines.begin(); }
    std::vector<TimedLine>::iterator end() { return m_lines.end(); }
    std::vector<TimedLine>::const_iterator begin() const { return m_lines.begin(); }
    std::vector<TimedLine>::const_iterator end() const { return m_lines.end(); }

    // Whole lines (syllables, translation and all) in a new order: order[i] is the 0-based index
    // of the line that becomes line i + 1.
    void reorder(const std::vector<int>& order);
    // Keeps the lines keep(line) says true for, in order; returns how many were removed.
    template <class Keep>
    int removeUnless(Keep keep);

    // Lines before 0:00 (negative times in the source): one that still shows after 0:00 starts at
    // 0:00 (its syllables cut to match), one that ends by then is removed. Adds to the counts.
    void settleNegativeTimes(int* movedToZero, int* droppedBeforeZero);

  private:
    std::vector<TimedLine> m_lines;
};

template <class Keep>
int LineStore::removeUnless(Keep keep) {
    const size_t before = m_lines.size();
    size_t kept = 0;
    for (size_t i = 0; i < before; ++i) {
        if (!keep(m_lines[i])) continue;
        if (kept != i) m_lines[kept] = std::move(m_lines[i]);
        ++kept;
    }
    m_lines.resize(kept);
    return int(before - kept);
}
