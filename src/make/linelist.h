#pragma once

#include <QString>
#include <QStringList>

#include "common/journal.h"
#include "common/journallock.h"
#include "common/textfile.h"

// Step 1 of both typing wizards: the list of lines, and the save and hand-over files.
enum class MakeKind { Lrc, Srt };

// What differs between the LRC and the SRT variant of Step 1.
struct LineListTexts {
    QString caption;
    QString tip;
    int fewestItems;  // for 下一步
    QString tooFewMessage;
};
const LineListTexts& lineListTexts(MakeKind kind);

inline const QString kClearQuestion = QStringLiteral("确实要清空歌词重新录入么？");
inline const QString kTextFileReadError = QStringLiteral("磁盘读取错误！");
inline const QString kDiskWriteError = QStringLiteral("磁盘读取/写入错误!");

// The lines of Step 1 with the operations of its buttons. Rows are 0-based like the list box;
// -1 is "nothing selected". Every change reaches the save file "makelrc.sav" / "makesrt.sav", a
// crash journal, at once: a typed line is appended (synced), any other change replaces the file.
class LineList {
  public:
    // journal: the save file; nullptr keeps the list in memory only.
    LineList(MakeKind kind, Journal* journal);

    const LineListTexts& texts() const { return lineListTexts(m_kind); }
    const QStringList& items() const { return m_items; }
    // A resumed list: the journal holds these items already.
    void setItems(QStringList items) { m_items = std::move(items); }

    // Whether the save file holds the list; false after a write the disk refused (the next
    // change, or 下一步, writes the whole list again).
    bool journalOk() const { return m_journalOk; }

    // 添加到列表 (also for an empty text).
    void add(const QString& text);
    // 删除; false when row is not an item.
    bool remove(int row);
    void clear();
    // 上移 / 下移: the row that is selected afterwards (the same row when nothing moved).
    int moveUp(int row);
    int moveDown(int row);

    // 由文本文件读入: replaces the list by the file's lines, unchanged, blank lines kept. On a read
    // failure the list is left as it was and kTextFileReadError is returned; empty on success.
    QString readTextFile(const QString& path);

    // 下一步: the too-few message, or kDiskWriteError when the save file does not hold the list
    // and cannot be written now (the window stays either way); empty when Step 2 may take it.
    QString handOver();
    // Writes the whole list to the save file when it does not hold it yet; false when the disk
    // refused.
    bool syncJournal();

  private:
    void rewrite();

    MakeKind m_kind;
    Journal* m_journal;
    QStringList m_items;
    bool m_journalOk = true;
};

// Step 2's view of Step 1's lines: a blank line right after another blank line, or at the top,
// is dropped, so runs of blank lines shrink to one and leading blank lines vanish.
QStringList foldBlankLines(const QStringList& lines);

// The insert box's answer as the line to insert: "<BR>" in any case is an empty line. false
// for an empty answer (or a cancel), which inserts nothing.
bool insertedLineText(const QString& answer, QString* line);

// Step 2's line table: lines at places 1 … total(), the end marker "(结束)" right behind the
// last one, place 0 and places past the marker read as empty.
class LineTable {
  public:
    static inline const QString kEndMarker = QStringLiteral("(结束)");

    void setLines(QStringList lines) { m_lines = std::move(lines); }
    const QStringList& lines() const { return m_lines; }
    int total() const { return int(m_lines.size()); }
    QString text(qint64 place) const;
    // Inserts text at place (1 … total() + 1; later lines and the marker move down).
    void insertAt(int place, const QString& text);
    // Removes the line at place (1 … total()); later lines and the marker move up.
    void removeAt(int place);

  private:
    QStringList m_lines;
};

// The three large lines of a timing window.
struct LineView {
    QString previous;
    QString current;
    QString next;
    bool operator==(const LineView&) const = default;
};
