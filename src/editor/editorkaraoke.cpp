// Per-syllable tapping (逐字打轴) in the timing editor's session.
#include "editor/editorsession.h"

#include <cmath>

namespace Editor {

namespace {

// A syllable whose end is not known yet: it is being sung.
bool open(const Syllable& s) {
    return isOpen(s);
}

QString syllableCaption(const char* what, int row, int k) {
    return QString::fromUtf8(what).arg(row + 1).arg(k + 1);
}

}  // namespace

QList<Syllable> EditorSession::syllablesOf(int row) const {
    if (row < 0 || row >= lineCount()) return {};
    const Line& l = m_lines[row];
    if (!l.syllables.isEmpty()) return l.syllables;
    QList<Syllable> out;
    for (const QString& piece : splitSyllables(l.text, m_latin))
        out.append(untimedSyllable(piece));
    return out;
}

Step EditorSession::beginLine() {
    if (m_lines.isEmpty()) return Step::refusal();
    m_cursor = 0;
    return seekTo(startMs(m_lines[m_selected]) / 1000.0 - kPrerollSeconds);
}

Step EditorSession::tapSyllable(double seconds) {
    if (m_lines.isEmpty() || !isMediaReady()) return refuseMark();
    QList<Syllable> syl = syllablesOf(m_selected);
    if (syl.isEmpty()) return Step::refusal(QStringLiteral("这一句没有文字"));
    const int k = m_cursor;
    if (k >= syl.size()) return endLine(seconds);
    const qint64 ms = mark(seconds);
    Line l = m_lines[m_selected];
    if (k == 0) {
        // A line tapped again starts afresh: times left from before would lie among the new ones.
        for (Syllable& s : syl)
            s = untimedSyllable(s.text);
        setStartMs(l, ms);
    } else if (open(syl[k - 1]) || endOf(syl[k - 1]) > ms ||
               (endOf(syl[k - 1]) >= 0 && endOf(syl[k - 1]) == syl[k].startMs)) {
        // A syllable tapped again (the cursor moved back) takes the boundary it shared along.
        setEndOf(syl[k - 1], std::max(ms, syl[k - 1].startMs));
    }
    syl[k].startMs = ms;
    syl[k].durationMs = -1;
    l.syllables = syl;
    return replaceLine(m_selected, l, syllableCaption("第 %1 句第 %2 字开始", m_selected, k), -1, k + 1);
}

Step EditorSession::endSyllable(double seconds) {
    if (m_lines.isEmpty() || !isMediaReady()) return refuseMark();
    if (m_cursor == 0) return Step::refusal();
    Line l = m_lines[m_selected];
    const int k = m_cursor - 1;
    if (k >= l.syllables.size()) return Step::refusal();
    setEndOf(l.syllables[k], std::max(mark(seconds), l.syllables[k].startMs));
    return replaceLine(m_selected, l, syllableCaption("第 %1 句第 %2 字结束", m_selected, k));
}

Step EditorSession::endLine(double seconds) {
    if (m_lines.isEmpty() || !isMediaReady()) return refuseMark();
    const qint64 ms = mark(seconds);
    Line l = m_lines[m_selected];
    if (m_cursor > 0 && m_cursor <= l.syllables.size()) {
        Syllable& sung = l.syllables[m_cursor - 1];
        if (open(sung) || endOf(sung) > ms) setEndOf(sung, std::max(ms, sung.startMs));
    }
    setEndMs(l, std::max(ms, startMs(l)));
    const int next = std::min(m_selected + 1, lineCount() - 1);
    // The last line stays selected with every syllable done: a tap after the song's end must not
    // start it afresh and wipe what was just tapped (a tap there only ends the line again).
    const int cursor = next == m_selected ? int(l.syllables.size()) : 0;
    return replaceLine(m_selected, l, QStringLiteral("第 %1 句结束").arg(m_selected + 1), next, cursor);
}

Step EditorSession::stamp(Timing::Action action, double seconds) {
    using A = Timing::Action;
    if (!m_karaoke) {
        if (action == A::MarkStart) return markStart(seconds);
        if (action == A::MarkEnd) return markEnd(seconds);
        return Step::refusal();
    }
    if (action == A::MarkStart) return tapSyllable(seconds);
    if (action == A::MarkEnd) return endSyllable(seconds);
    if (action != A::Next) return Step::refusal();
    const int before = m_selected;
    Step s = endLine(seconds);
    // The song plays on into the next line; only a repeated line is heard again from before it.
    if (!s.refused && m_repeat && m_selected != before)
        s.seek = std::max(0.0, startMs(m_lines[m_selected]) / 1000.0 - kPrerollSeconds);
    return s;
}

Step EditorSession::moveCursor(int delta) {
    if (m_lines.isEmpty()) return Step::refusal();
    const int to = std::clamp(m_cursor + delta, 0, int(syllablesOf(m_selected).size()));
    if (to == m_cursor) return Step::refusal();
    m_cursor = to;
    Step s;
    s.firstRow = m_selected;
    s.rowCount = 1;
    return s;
}

Step EditorSession::mergeAtCursor() {
    if (m_lines.isEmpty()) return Step::refusal();
    QList<Syllable> syl = syllablesOf(m_selected);
    if (syl.size() < 2) return Step::refusal();
    const int k = std::min<int>(m_cursor, int(syl.size()) - 2);
    Syllable& a = syl[k];
    const Syllable& b = syl[k + 1];
    a.text += b.text;
    const qint64 end = endOf(b) >= 0 ? endOf(b) : endOf(a);
    if (a.startMs < 0) a.startMs = b.startMs;
    setEndOf(a, end);
    syl.removeAt(k + 1);
    Line l = m_lines[m_selected];
    l.syllables = syl;
    return replaceLine(m_selected, l, syllableCaption("合并第 %1 句第 %2 字", m_selected, k));
}

Step EditorSession::splitAtCursor() {
    if (m_lines.isEmpty()) return Step::refusal();
    QList<Syllable> syl = syllablesOf(m_selected);
    if (syl.isEmpty()) return Step::refusal();
    const int k = std::min<int>(m_cursor, int(syl.size()) - 1);
    const Syllable whole = syl[k];
    // Cut at a syllable of a word when the patterns know one, else after the first character.
    qsizetype cut = 0;
    const QStringList parts = splitSyllables(whole.text, LatinSplit::PerSyllable);
    if (parts.size() > 1)
        cut = parts.front().size();
    else if (whole.text.size() > 1)
        cut = whole.text.front().isHighSurrogate() ? 2 : 1;
    if (cut <= 0 || cut >= whole.text.size()) return Step::refusal(QStringLiteral("这个字无法再拆分"));
    Syllable a = whole, b = whole;
    a.text = whole.text.left(cut);
    b.text = whole.text.mid(cut);
    if (isTimed(whole)) {
        const qint64 at = whole.startMs + std::llround(double(whole.durationMs) * cut / whole.text.size());
        setEndOf(a, at);
        setStartOf(b, at);
    } else if (whole.startMs >= 0) {
        b = untimedSyllable(b.text);
        a.durationMs = -1;
    }
    syl[k] = a;
    syl.insert(k + 1, b);
    Line l = m_lines[m_selected];
    l.syllables = syl;
    return replaceLine(m_selected, l, syllableCaption("拆分第 %1 句第 %2 字", m_selected, k));
}

Step EditorSession::moveBoundary(int row, int k, qint64 ms) {
    if (row < 0 || row >= lineCount()) return Step::refusal();
    Line l = m_lines[row];
    QList<Syllable>& syl = l.syllables;
    const int n = int(syl.size());
    if (k < 0 || k > n || n == 0) return Step::refusal();
    // Held between the far edges of the two syllables that share the boundary.
    const qint64 lo = k == 0 ? 0 : std::max<qint64>(0, syl[k - 1].startMs);
    qint64 hi = k == n ? std::numeric_limits<qint64>::max() : endOf(syl[k]);
    if (hi < 0)
        hi = k + 1 < n && syl[k + 1].startMs >= 0 ? syl[k + 1].startMs : std::numeric_limits<qint64>::max();
    ms = qBound(lo, ms, hi);
    if (k > 0) setEndOf(syl[k - 1], ms);
    if (k < n) setStartOf(syl[k], ms);
    if (k == 0) setStartMs(l, ms);
    if (k == n) setEndMs(l, ms);
    if (l == m_lines[row]) return Step::refusal();
    return replaceLine(row, l, syllableCaption("移动第 %1 句第 %2 字的边界", row, k));
}

std::pair<double, double> EditorSession::syllableSpan(int k) const {
    const QList<Syllable> syl = syllablesOf(m_selected);
    if (k < 0 || k >= syl.size() || syl[k].startMs < 0) return {-1, -1};
    qint64 end = endOf(syl[k]);
    if (end < 0)
        end = k + 1 < syl.size() && syl[k + 1].startMs >= 0 ? syl[k + 1].startMs : endMs(m_lines[m_selected]);
    return {syl[k].startMs / 1000.0, end / 1000.0};
}

Step EditorSession::repeatTick(double seconds) const {
    if (!m_repeat || m_lines.isEmpty()) return {};
    const Line& l = m_lines[m_selected];
    // Never while a syllable is being tapped: its line's old end means nothing yet.
    for (const Syllable& s : l.syllables)
        if (open(s)) return {};
    // Half a second past the end, so the last syllable is heard out before playback goes back.
    if (seconds > endMs(l) / 1000.0 + 0.5 && endMs(l) > startMs(l))
        return seekTo(startMs(l) / 1000.0 - kPrerollSeconds);
    return {};
}

}  // namespace Editor
