/*
 * Keeps the lines in one vector and checks the cap before growing it. Growing or reordering can
 * move the storage, so a pointer from append() must not be held across a later call.
 */
#include "convert/linestore.h"

QString LineStore::tooManyLinesMessage() {
    return QStringLiteral("源文件的行数太多：最多只能有 %1 行。").arg(kMaxLines);
}

TimedLine* LineStore::append() {
    if (count() >= kMaxLines) return nullptr;
    return &m_lines.emplace_back();
}

bool LineStore::append(TimedLine line) {
    TimedLine* l = append();
    if (!l) return false;
    *l = std::move(line);
    return true;
}

bool LineStore::resize(int newCount) {
    if (newCount < 0 || newCount > kMaxLines) return false;
    m_lines.resize(size_t(newCount));
    return true;
}

void LineStore::clear() {
    // The capacity stays: a window converts file after file with the same store.
    m_lines.clear();
}

void LineStore::reorder(const std::vector<int>& order) {
    std::vector<TimedLine> sorted;
    sorted.reserve(order.size());
    // Each index may appear only once, since its line is moved out; a line not listed is lost.
    for (int from : order)
        sorted.push_back(std::move(m_lines[size_t(from)]));
    m_lines = std::move(sorted);
}

void LineStore::settleNegativeTimes(int* movedToZero, int* droppedBeforeZero) {
    *droppedBeforeZero += removeUnless([movedToZero](TimedLine& l) {
        if (l.start.totalMs() >= 0) return true;
        // Ending exactly at 0:00 counts as gone: -500 to 0 ms is dropped, -500 to 1200 becomes 0
        // to 1200.
        if (l.end.totalMs() <= 0) return false;
        l.start = {};
        // Pieces sung before 0:00 are cut along with the line's front.
        normaliseSyllables(l);
        ++*movedToZero;
        return true;
    });
}
