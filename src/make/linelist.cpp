#include "make/linelist.h"

#include <QFile>

#include "make/makefiles.h"

const LineListTexts& lineListTexts(MakeKind kind) {
    static const LineListTexts lrc{
        QStringLiteral("LRC文件制作 - Step 1 - Tonvelle"),
        QStringLiteral("Step 1  请在以下文本框内输入歌词（特别提示：请按演唱顺序输入）"),
        MakeFiles::kLrcSave,
        MakeFiles::kLrcHandOver,
        2,
        QStringLiteral("请输入歌词后再进入下一步")};
    static const LineListTexts srt{
        QStringLiteral("SRT制作向导 - Step 1 - Tonvelle"),
        QStringLiteral("Step 1  请在以下文本框内输入字幕（特别提示：请按实际顺序输入）"),
        MakeFiles::kSrtSave,
        MakeFiles::kSrtHandOver,
        1,
        QStringLiteral("请输入字幕后再进入下一步 ")};
    return kind == MakeKind::Lrc ? lrc : srt;
}

LineList::LineList(MakeKind kind, ProgramFolder folder) : m_kind(kind), m_folder(std::move(folder)) {}

bool LineList::hasSavedWork() const {
    return QFile::exists(path(texts().saveFile));
}

bool LineList::resume(bool accept) {
    const QString save = path(texts().saveFile);
    if (accept) {
        MakeFiles::Lines r = MakeFiles::readOwnFile(save);
        // Unreadable work the user wanted back is kept for another try, not deleted.
        if (!r.ok) return false;
        m_items.append(r.lines);
    }
    QFile::remove(save);
    return true;
}

bool LineList::remove(int row) {
    if (row < 0 || row >= m_items.size()) return false;
    m_items.removeAt(row);
    return true;
}

int LineList::moveUp(int row) {
    if (row <= 0 || row >= m_items.size()) return row;
    m_items.move(row, row - 1);
    return row - 1;
}

int LineList::moveDown(int row) {
    if (row < 0 || row >= m_items.size() - 1) return row;
    m_items.move(row, row + 1);
    return row + 1;
}

QString LineList::readTextFile(const QString& filePath) {
    MakeFiles::Lines r = MakeFiles::readUserTextFile(filePath);
    if (!r.ok) return kTextFileReadError;
    m_items = std::move(r.lines);
    return {};
}

QString LineList::handOver() const {
    if (m_items.size() < texts().fewestItems) return texts().tooFewMessage;
    if (!MakeFiles::writeOwnFile(path(texts().handOverFile), m_items).ok) return kDiskWriteError;
    return {};
}

TextFile::WriteResult LineList::saveOnClose() const {
    if (m_items.isEmpty()) return {true, {}, 0};
    return MakeFiles::writeOwnFile(path(texts().saveFile), m_items);
}

QStringList foldBlankLines(const QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    bool previousEmpty = true;  // so that blank lines at the top vanish
    for (const QString& line : lines) {
        const bool empty = line.isEmpty();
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
    m_lines.insert(qBound(0, place - 1, int(m_lines.size())), text);
}

void LineTable::removeAt(int place) {
    if (place >= 1 && place <= m_lines.size()) m_lines.removeAt(place - 1);
}
