/*
 * Holds the lines a user types and mirrors edits into a journal, so memory and save file agree
 * unless a write fails. Edits change m_items first, then append or rewrite; m_journalOk remembers
 * the outcome, and handOver retries a failed write before it lets the list go on. The remaining
 * functions fold blank lines and manage a separate 1-based table that touches no journal.
 */
#include "make/linelist.h"

#include <QFile>

#include "make/makefiles.h"

const LineListTexts& lineListTexts(MakeKind kind) {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const LineListTexts lrc{
        QStringLiteral("LRC文件制作 - Step 1 - Tonvelle"),
        QStringLiteral("Step 1  请在以下文本框内输入歌词（特别提示：请按演唱顺序输入）"), 2,
        QStringLiteral("请输入歌词后再进入下一步")};
    static const LineListTexts srt{
        QStringLiteral("SRT制作向导 - Step 1 - Tonvelle"),
        QStringLiteral("Step 1  请在以下文本框内输入字幕（特别提示：请按实际顺序输入）"), 1,
        QStringLiteral("请输入字幕后再进入下一步 ")};
    return kind == MakeKind::Lrc ? lrc : srt;
}

LineList::LineList(MakeKind kind, Journal* journal) : m_kind(kind), m_journal(journal) {}

void LineList::add(const QString& text) {
    m_items.append(text);
    // A line typed after a failed write goes with the whole list, so nothing is glued onto a
    // file that lacks the lines before it.
    if (!m_journal) return;
    if (m_journalOk)
        m_journalOk = m_journal->append({text});
    else
        rewrite();
}

void LineList::rewrite() {
    // Without a journal m_journalOk keeps its initial true, so syncJournal still succeeds.
    if (!m_journal) return;
    // An empty list leaves no save file behind.
    m_journalOk = m_items.isEmpty() ? m_journal->remove() : m_journal->replace(m_items);
}

bool LineList::syncJournal() {
    if (!m_journalOk) rewrite();
    return m_journalOk;
}

bool LineList::remove(int row) {
    if (row < 0 || row >= m_items.size()) return false;
    m_items.removeAt(row);
    rewrite();
    return true;
}

void LineList::clear() {
    m_items.clear();
    rewrite();
}

int LineList::moveUp(int row) {
    if (row <= 0 || row >= m_items.size()) return row;
    m_items.move(row, row - 1);
    rewrite();
    return row - 1;
}

int LineList::moveDown(int row) {
    // In an empty list the bound is -1, so row 0 is refused too.
    if (row < 0 || row >= m_items.size() - 1) return row;
    m_items.move(row, row + 1);
    rewrite();
    return row + 1;
}

QString LineList::readTextFile(const QString& filePath) {
    MakeFiles::Lines r = MakeFiles::readUserTextFile(filePath);
    if (!r.ok) return kTextFileReadError;
    m_items = std::move(r.lines);
    rewrite();
    return {};
}

QString LineList::handOver() {
    // Blank items count towards the minimum.
    if (m_items.size() < texts().fewestItems) return texts().tooFewMessage;
    if (!syncJournal()) return kDiskWriteError;
    return {};
}

QStringList foldBlankLines(const QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    bool previousEmpty = true;  // so that blank lines at the top vanish
    for (const QString& line : lines) {
        const bool empty = line.isEmpty();
        // The lines "", a, "", "", b, "" become a, "", b, "": one trailing blank survives.
        if (!(empty && previousEmpty)) out.append(line);
        previousEmpty = empty;
    }
    return out;
}

bool insertedLineText(const QString& answer, QString* line) {
    if (answer.isEmpty()) return false;
    *line = answer.compare(u"<BR>", Qt::CaseInsensitive) == 0 ? QString() : answer;
    return true;
}

QString LineTable::text(qint64 place) const {
    if (place >= 1 && place <= m_lines.size()) return m_lines[place - 1];
    if (place == m_lines.size() + 1) return kEndMarker;
    return {};
}

void LineTable::insertAt(int place, const QString& text) {
    // Places out of range are clamped: with 3 lines, place 9 appends at index 3 and place 0
    // inserts at index 0.
    m_lines.insert(qBound(0, place - 1, int(m_lines.size())), text);
}

void LineTable::removeAt(int place) {
    if (place >= 1 && place <= m_lines.size()) m_lines.removeAt(place - 1);
}
