/*
 * Turns the editor's lines and changes into text records, and rebuilds the lines by replaying
 * those records in order. A snapshot sets the whole list and each later change edits it, so a
 * snapshot has to come before the first change. The check for whole records and the recovery share
 * parseRecordHead() and bodyLines(), and so agree on where each record ends.
 */
#include "editor/editorjournal.h"

#include <QFileInfo>

namespace Editor {

namespace {

const QString kTag = QStringLiteral("Tonvelle editor 1");
// The tag and the path; the first record starts at index 2.
constexpr qsizetype kHeadLines = 2;

// "%" is replaced first; done later, it would escape the "%" of "%0D" again and the path would not
// come back. Line breaks must go because the path has exactly one journal line.
QString escapedPath(const QString& path) {
    QString out = path;
    return out.replace(u'%', QStringLiteral("%25"))
        .replace(u'\r', QStringLiteral("%0D"))
        .replace(u'\n', QStringLiteral("%0A"));
}

QString pathOf(const QString& line) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line.toUtf8()));
}

// A whole number of at most 9 digits, nothing else.
bool number(QStringView text, int* value) {
    // Nine digits at most give 999999999, which fits an int, so toInt() cannot overflow. A minus
    // sign is refused too, which keeps every count at zero or more.
    if (text.isEmpty() || text.size() > 9) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    *value = text.toInt();
    return true;
}

// "S <n>" or "C <at> <r> <i> <sel> <cursor>": how many lines the record holds after its first.
bool parseRecordHead(const QString& line, char* kind, QList<int>* numbers) {
    const QList<QStringView> parts = QStringView(line).split(u' ');
    if (parts.isEmpty() || parts[0].size() != 1) return false;
    *kind = char(parts[0][0].unicode());
    // An unknown kind gives -1, so the test below compares the size with 0; split() has yielded at
    // least one part, so it is refused.
    const qsizetype want = *kind == 'S' ? 2 : *kind == 'C' ? 5 : -1;
    if (parts.size() != want + 1) return false;
    numbers->clear();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        int v = 0;
        if (!number(parts[i], &v)) return false;
        numbers->append(v);
    }
    return true;
}

// "S 12 3" is followed by 12 lines, its second number being a count of changes; "C 4 1 2 4 0" by 1
// + 2 = 3.
qsizetype bodyLines(char kind, const QList<int>& n) {
    return kind == 'S' ? n[0] : qsizetype(n[1]) + n[2];
}

}  // namespace

// The removed lines go before the inserted ones; recover() tells them apart only by the first
// count.
QStringList journalChange(const Change& c) {
    QStringList out{QStringLiteral("C %1 %2 %3 %4 %5")
                        .arg(c.at)
                        .arg(c.removed.size())
                        .arg(c.inserted.size())
                        .arg(c.selectedAfter)
                        .arg(c.cursorAfter)};
    for (const Line& l : c.removed)
        out << encodeLine(l);
    for (const Line& l : c.inserted)
        out << encodeLine(l);
    return out;
}

qsizetype editorJournalRecords(const QStringList& lines) {
    if (lines.size() < kHeadLines) return 0;
    qsizetype whole = kHeadLines;
    qsizetype i = kHeadLines;
    while (i < lines.size()) {
        char kind = 0;
        QList<int> n;
        // A line that is no record head ends what counts; recover() reports it as damage.
        if (!parseRecordHead(lines[i], &kind, &n)) return lines.size();
        const qsizetype end = i + 1 + bodyLines(kind, n);
        // A record cut short is left out: of 10 lines, a head at index 8 that promises 3 lines
        // would end at 12, so whole stays 8.
        if (end > lines.size()) break;
        i = whole = end;
    }
    return whole;
}

EditorJournal::EditorJournal(const ProgramFolder& folder, std::shared_ptr<JournalLock> lock)
    : m_journal(folder.filePath(kFileName), editorJournalRecords), m_lock(std::move(lock)) {}

std::unique_ptr<EditorJournal> EditorJournal::open(const ProgramFolder& folder, QString* refusal) {
    // The lock is taken before the journal object exists, and that object then holds it for as
    // long as it lives.
    std::shared_ptr<JournalLock> lock = JournalLock::take(folder.filePath(kLockName), refusal);
    if (!lock) return nullptr;
    return std::unique_ptr<EditorJournal>(new EditorJournal(folder, std::move(lock)));
}

EditorJournal::Left EditorJournal::recover() {
    Left left;
    const Journal::Read read = m_journal.recover();
    if (!read.exists) return left;
    // Starts again from an empty Left, so lines already replayed before the damage was found are
    // not handed out.
    const auto damaged = [&left, this] {
        left = Left{};
        left.ok = false;
        left.error =
            QStringLiteral("程序文件 %1 已损坏，无法恢复上次的工作").arg(QFileInfo(path()).fileName());
        return left;
    };
    if (!read.ok) {
        left.ok = false;
        left.error = read.error;
        return left;
    }
    const QStringList& lines = read.lines;
    // An empty file is nothing to resume, not damage.
    if (lines.isEmpty()) return left;
    if (lines.size() < kHeadLines || lines[0] != kTag) return damaged();
    left.source = pathOf(lines[1]);
    qsizetype i = kHeadLines;
    bool snapshot = false;
    while (i < lines.size()) {
        char kind = 0;
        QList<int> n;
        if (!parseRecordHead(lines[i], &kind, &n)) return damaged();
        QList<Line> body;
        for (qsizetype k = 0; k < bodyLines(kind, n); ++k) {
            Line l;
            if (i + 1 + k >= lines.size() || !decodeLine(lines[i + 1 + k], &l)) return damaged();
            body.append(l);
        }
        i += 1 + body.size();
        // A snapshot replaces whatever was replayed so far and brings its own count: "S 12 3"
        // followed by two changes ends with changes at 5.
        if (kind == 'S') {
            left.lines = body;
            left.changes = n[1];
            snapshot = true;
            continue;
        }
        if (!snapshot) return damaged();
        Change c;
        c.at = n[0];
        c.removed = body.mid(0, n[1]);
        c.inserted = body.mid(n[1]);
        c.selectedAfter = n[3];
        c.cursorAfter = n[4];
        // A change that does not fit the lines as they now stand makes the whole journal count as
        // damaged.
        if (!applyChange(left.lines, c)) return damaged();
        ++left.changes;
    }
    // A snapshot with no changes before or after it holds no work to offer; one written again
    // after 3 changes does, even with no record following.
    left.any = snapshot && left.changes > 0;
    return left;
}

QString EditorJournal::resumeQuestion(const Left& left) {
    QString q =
        kResumeQuestion + u'\n' +
        QStringLiteral("时间轴编辑：已做 %1 处修改，共 %2 句").arg(left.changes).arg(left.lines.size());
    if (!left.source.isEmpty()) q += u'\n' + QStringLiteral("文件：") + left.source;
    return q;
}

QStringList journalSnapshot(const QString& source, const QList<Line>& lines, int changesBefore) {
    QStringList out{kTag, escapedPath(source),
                    QStringLiteral("S %1 %2").arg(lines.size()).arg(changesBefore)};
    for (const Line& l : lines)
        out << encodeLine(l);
    return out;
}

}  // namespace Editor
