/*
 * Turns each edit of the timed lines into a Change that can be taken back. The edit methods check
 * their input, build a Change and pass it to apply(), which makes it on m_lines, pushes it on the
 * history and tells it to the journal and the listener. Undo and redo take a Change from the
 * history and go through the same doChange() and tell(). Selecting a line only moves m_selected
 * and m_cursor and leaves no history step. handle() sits on top: it checks enabled(), converts the
 * protocol's seconds and 1-based lines, and calls the matching method.
 */
#include "editor/editorsession.h"

#include <cmath>

#include "editor/editorjournal.h"

namespace Editor {

namespace {

QString lineCaption(const char* what, int row) {
    return QString::fromUtf8(what).arg(row + 1);
}

}  // namespace

// at stays the same because both directions replace rows from the same place: the insertion of one
// line at 3 turns into the removal of that line at 3.
Change inverse(const Change& c) {
    Change r;
    r.at = c.at;
    r.removed = c.inserted;
    r.inserted = c.removed;
    r.selectedBefore = c.selectedAfter;
    r.selectedAfter = c.selectedBefore;
    r.cursorBefore = c.cursorAfter;
    r.cursorAfter = c.cursorBefore;
    return r;
}

EditorSession::EditorSession(Timing::JournalSink journal)
    : Timing::Session(Timing::Precision::Millisecond, std::move(journal)) {}

// Held at 0, since the preroll can reach before the media: a line starting at 0.4 s would give
// -0.6.
Step EditorSession::seekTo(double seconds) {
    Step s;
    s.seek = std::max(0.0, seconds);
    return s;
}

// Called when there are no lines or the media is not ready; only the second case gives the user a
// message.
Step EditorSession::refuseMark() const {
    return Step::refusal(m_lines.isEmpty() ? QString() : Timing::kLoadingMedia);
}

// The old history goes too, as its changes hold positions and rows of the old lines. The journal
// is not touched, so beginJournal() has to come after this for its snapshot to hold the new lines.
void EditorSession::setLines(QList<Line> lines) {
    m_lines = std::move(lines);
    m_selected = 0;
    m_cursor = 0;
    m_history.clear();
    m_savedAt = 0;
}

bool EditorSession::beginJournal(const QString& source, int changesBefore, QString* error) {
    return sink().replace(journalSnapshot(source, m_lines, changesBefore), 0, error);
}

void EditorSession::tell(const Change& c) {
    sink().append(journalChange(c), 1);
    if (m_told) m_told(c);
}

// The selection is clamped because selectedAfter can be -1 when the last line was removed; with no
// lines left it becomes 0.
void EditorSession::doChange(const Change& c, bool forward) {
    const Change d = forward ? c : inverse(c);
    applyChange(m_lines, d);
    m_selected = qBound(0, d.selectedAfter, std::max(0, lineCount() - 1));
    m_cursor = d.cursorAfter;
}

bool applyChange(QList<Line>& lines, const Change& c) {
    // Removing nothing at lines.size() passes, which is how a line is appended.
    if (c.at < 0 || c.at + c.removed.size() > lines.size()) return false;
    // Rows are compared by value, and all of them before the first is removed, so a change made
    // for other lines fails even when its position fits.
    for (qsizetype i = 0; i < c.removed.size(); ++i)
        if (!(lines[c.at + i] == c.removed[i])) return false;
    // Removal comes first so that the inserted rows land at at, at + 1 and so on, in their own
    // order.
    lines.remove(c.at, c.removed.size());
    for (qsizetype i = 0; i < c.inserted.size(); ++i)
        lines.insert(c.at + i, c.inserted[i]);
    return true;
}

// Neither the history nor m_savedAt changes here, so a replayed change cannot be undone and does
// not by itself make modified() true; markUnsaved() does that.
bool EditorSession::replay(const Change& change) {
    if (!applyChange(m_lines, change)) return false;
    m_selected = qBound(0, change.selectedAfter, std::max(0, lineCount() - 1));
    m_cursor = change.cursorAfter;
    return true;
}

namespace {

// The larger size covers both directions: a split (1 row to 2) and its undo (2 to 1) both report 2
// rows, with rowsMoved set.
Step rowsOf(const Change& c) {
    Step s;
    s.firstRow = c.at;
    s.rowCount = int(std::max(c.removed.size(), c.inserted.size()));
    s.rowsMoved = c.removed.size() != c.inserted.size();
    return s;
}

}  // namespace

// Saved at 5, then undone to 3, a new change finds 5 > 3 and sets m_savedAt to -1, which equals no
// count of done changes, so modified() stays true until the next save. This has to be checked
// before push() moves the count.
Step EditorSession::apply(Change change, const QString& caption) {
    // Taken before doChange() overwrites both; undo restores them from here.
    change.selectedBefore = m_selected;
    change.cursorBefore = m_cursor;
    // A saved state among the changes a new one drops can no longer be reached.
    if (m_savedAt > m_history.done()) m_savedAt = -1;
    doChange(change, true);
    m_history.push(caption, change);
    tell(change);
    return rowsOf(change);
}

// row must be valid, as the callers check. A negative selectAfter or cursorAfter keeps the present
// value.
Step EditorSession::replaceLine(int row, const Line& line, const QString& caption, int selectAfter,
                                int cursorAfter) {
    Change c;
    c.at = row;
    c.removed = {m_lines[row]};
    c.inserted = {line};
    c.selectedAfter = selectAfter < 0 ? m_selected : selectAfter;
    c.cursorAfter = cursorAfter < 0 ? m_cursor : cursorAfter;
    return apply(c, caption);
}

Step EditorSession::undo() {
    const std::optional<Change> c = m_history.takeUndo();
    if (!c) return Step::refusal();
    doChange(*c, false);
    // The journal gets the inverse as an ordinary change, so replaying needs only the forward
    // direction.
    tell(inverse(*c));
    return rowsOf(*c);
}

Step EditorSession::redo() {
    const std::optional<Change> c = m_history.takeRedo();
    if (!c) return Step::refusal();
    doChange(*c, true);
    tell(*c);
    return rowsOf(*c);
}

// firstRow stays -1 in the answer, which tells handle() that no line changed.
Step EditorSession::select(int row) {
    if (row < 0 || row >= lineCount()) {
        return Step::refusal();
    }
    m_selected = row;
    m_cursor = 0;
    return seekTo(startMs(m_lines[row]) / 1000.0 - kPrerollSeconds);
}

Step EditorSession::markStart(double seconds) {
    if (m_lines.isEmpty() || !isMediaReady()) return refuseMark();
    const Line& l = m_lines[m_selected];
    return replaceLine(m_selected, withEdges(l, mark(seconds), endMs(l)),
                       lineCaption("标记第 %1 句开始", m_selected));
}

Step EditorSession::markEnd(double seconds) {
    if (m_lines.isEmpty() || !isMediaReady()) return refuseMark();
    const Line& l = m_lines[m_selected];
    // On the last line the selection stays: with 5 lines and row 4 selected, min(5, 4) is 4.
    const int next = std::min(m_selected + 1, lineCount() - 1);
    return replaceLine(m_selected, withEdges(l, startMs(l), mark(seconds)),
                       lineCaption("标记第 %1 句结束", m_selected), next, 0);
}

Step EditorSession::nudgeStart(qint64 ms) {
    if (m_lines.isEmpty()) return Step::refusal();
    // Clamped here because setStart() refuses negative times: a start of 30 ms nudged by -50 goes
    // to 0.
    return setStart(m_selected, std::max<qint64>(0, startMs(m_lines[m_selected]) + ms));
}

Step EditorSession::nudgeEnd(qint64 ms) {
    if (m_lines.isEmpty()) return Step::refusal();
    return setEnd(m_selected, std::max<qint64>(0, endMs(m_lines[m_selected]) + ms));
}

Step EditorSession::setStart(int row, qint64 ms) {
    // An unchanged time is refused, so it leaves no undo step and no journal entry.
    if (row < 0 || row >= lineCount() || ms < 0 || startMs(m_lines[row]) == ms) return Step::refusal();
    const Line& l = m_lines[row];
    Step s = replaceLine(row, withEdges(l, ms, endMs(l)), lineCaption("调整第 %1 句开始", row));
    s.seek = ms / 1000.0;
    return s;
}

Step EditorSession::setEnd(int row, qint64 ms) {
    if (row < 0 || row >= lineCount() || ms < 0 || endMs(m_lines[row]) == ms) return Step::refusal();
    const Line& l = m_lines[row];
    Step s = replaceLine(row, withEdges(l, startMs(l), ms), lineCaption("调整第 %1 句结束", row));
    // Hear the new end: play from a little before it.
    s.seek = std::max(0.0, ms / 1000.0 - kPrerollSeconds);
    return s;
}

Step EditorSession::nudgeLine(qint64 ms) {
    if (m_lines.isEmpty()) return Step::refusal();
    // Limits the move so the start stops at 0: a start of 30 ms nudged by -50 moves by -30. A line
    // already at 0 gets a delta of 0, which moveLine() refuses.
    return moveLine(m_selected, std::max(ms, -startMs(m_lines[m_selected])));
}

Step EditorSession::moveLine(int row, qint64 deltaMs) {
    if (row < 0 || row >= lineCount() || deltaMs == 0) return Step::refusal();
    const Line& l = m_lines[row];
    // Both edges move by the same delta, so the duration is kept. A start below 0 is refused here,
    // not clamped.
    const qint64 start = startMs(l) + deltaMs;
    if (start < 0) return Step::refusal();
    Step s = replaceLine(row, withEdges(l, start, endMs(l) + deltaMs), lineCaption("移动第 %1 句", row));
    s.seek = std::max(0.0, start / 1000.0 - kPrerollSeconds);
    return s;
}

Step EditorSession::setText(int row, const QString& text) {
    if (row < 0 || row >= lineCount() || m_lines[row].text == text) return Step::refusal();
    Line l = m_lines[row];
    l.text = text;
    // A line already cut into syllables gets its new text cut by the current Latin setting; a line
    // without syllables stays uncut.
    if (!l.syllables.isEmpty()) {
        l.syllables = retextSyllables(l.syllables, splitSyllables(text, m_latin));
    }
    return replaceLine(row, l, lineCaption("修改第 %1 句文字", row));
}

Step EditorSession::setTranslation(int row, const QString& text) {
    if (row < 0 || row >= lineCount() || m_lines[row].translation == text) return Step::refusal();
    Line l = m_lines[row];
    l.translation = text;
    return replaceLine(row, l, lineCaption("修改第 %1 句翻译", row));
}

Step EditorSession::insertAfter(int row, const QString& text) {
    Change c;
    Line l;
    l.text = text;
    if (m_lines.isEmpty()) {
        c.at = 0;
        setEndMs(l, 2000);
    } else {
        // A row out of range is pulled to the nearest line, so -1 inserts after the first.
        row = qBound(0, row, lineCount() - 1);
        c.at = row + 1;
        // The start is set first, as the end is counted from it. After a line ending at 5000, the
        // new one runs to 7000, or to 6200 if the next line starts there. A next line starting at
        // or before 5000 does not shorten it.
        setStartMs(l, endMs(m_lines[row]));
        setEndMs(l, startMs(l) + 2000);
        if (c.at < lineCount() && startMs(m_lines[c.at]) > startMs(l))
            setEndMs(l, std::min(endMs(l), startMs(m_lines[c.at])));
    }
    c.inserted = {l};
    c.selectedAfter = c.at;
    return apply(c, lineCaption("插入第 %1 句", c.at));
}

Step EditorSession::removeRows(int row, int count) {
    if (row < 0 || count <= 0 || row + count > lineCount()) return Step::refusal();
    Change c;
    c.at = row;
    c.removed = m_lines.mid(row, count);
    // Selects the row that moves up into the gap, or the new last row: removing rows 3 and 4 of 5
    // gives min(3, 2) = 2.
    c.selectedAfter = std::min(row, lineCount() - count - 1);
    const QString caption = count == 1 ? lineCaption("删除第 %1 句", row)
                                       : QStringLiteral("删除第 %1–%2 句").arg(row + 1).arg(row + count);
    return apply(c, caption);
}

Step EditorSession::splitAt(int row, qsizetype pos) {
    if (row < 0 || row >= lineCount()) return Step::refusal();
    const Line& l = m_lines[row];
    // A negative pos asks for the default place to cut.
    if (pos < 0) pos = defaultSplitPosition(l.text);
    const QList<Line> halves = splitLine(l, pos);
    if (halves[0].text.isEmpty() || halves[1].text.isEmpty())
        return Step::refusal(QStringLiteral("这一句无法在此处拆分"));
    Change c;
    c.at = row;
    c.removed = {l};
    c.inserted = halves;
    c.selectedAfter = row;
    return apply(c, lineCaption("拆分第 %1 句", row));
}

Step EditorSession::joinWithNext(int row) {
    if (row < 0 || row + 1 >= lineCount()) return Step::refusal();
    Change c;
    c.at = row;
    c.removed = m_lines.mid(row, 2);
    c.inserted = {joinLines(m_lines[row], m_lines[row + 1])};
    c.selectedAfter = row;
    return apply(c, QStringLiteral("合并第 %1、%2 句").arg(row + 1).arg(row + 2));
}

Timing::Phase EditorSession::phase() const {
    if (m_lines.isEmpty()) return Timing::Phase::Empty;
    if (!isMediaReady()) return Timing::Phase::Loading;
    // Lines with no change done report Ready, not Saved, even though modified() is false.
    if (!modified() && m_history.done() > 0) return Timing::Phase::Saved;
    return Timing::Phase::Ready;
}

Timing::Actions EditorSession::enabled() const {
    using A = Timing::Action;
    // Insert, undo and redo are decided before the empty check, so an empty session can get its
    // first line or take back the removal of its last.
    Timing::Actions a = A::Insert;
    if (canUndo()) a |= A::Undo;
    if (canRedo()) a |= A::Redo;
    if (m_lines.isEmpty()) return a;
    a |= A::NudgeStart | A::NudgeEnd | A::DragStart | A::DragEnd | A::EditText | A::DeleteNext | A::GoTo |
         A::Finish;
    if (isMediaReady()) a |= A::MarkStart | A::MarkEnd;
    if (isMediaReady() && m_karaoke) a |= A::Next;
    return a;
}

Timing::Step EditorSession::handle(const Timing::Input& input) {
    using A = Timing::Action;
    if (!enabled().testFlag(input.action)) return refuse();
    Step s;
    // Seconds to milliseconds, rounded so that a product just under a whole number is not cut
    // down: 0.05 gives 50.
    const qint64 amount = std::llround(input.amount * 1000);
    switch (input.action) {
        case A::MarkStart:
        case A::MarkEnd:
        case A::Next:
            s = stamp(input.action, input.seconds);
            break;
        case A::Undo:
            s = undo();
            break;
        case A::Redo:
            s = redo();
            break;
        case A::NudgeStart:
            s = nudgeStart(amount);
            break;
        case A::NudgeEnd:
            s = nudgeEnd(amount);
            break;
        case A::DragStart:
            s = setStart(m_selected, mark(input.seconds));
            break;
        case A::DragEnd:
            s = setEnd(m_selected, mark(input.seconds));
            break;
        case A::EditText:
            s = setText(m_selected, input.text);
            break;
        case A::Insert:
            s = insertAfter(m_selected, input.text);
            break;
        case A::DeleteNext:
            s = removeRows(m_selected, 1);
            break;
        case A::GoTo:
            s = select(input.line - 1);
            break;
        default:
            return refuse();
    }
    if (s.refused) return refuse(s.message);
    // firstRow is 0 or more only when a step names rows to repaint.
    Timing::Step out = answer(s.firstRow >= 0);
    out.seek = s.seek;
    if (!s.message.isEmpty()) out.message = {Timing::Message::Kind::Status, s.message};
    return out;
}

Timing::Step EditorSession::tick(double seconds) {
    const Step s = repeatTick(seconds);
    Timing::Step out = answer(false);
    out.seek = s.seek;
    return out;
}

}  // namespace Editor
