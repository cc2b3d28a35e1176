/*
 * Keeps a crash journal of subtitle edits as lines of text and turns it back into an adjusted
 * session. New work runs open(), begin(), then record() per change; leftover work runs recover(),
 * resume() and adopt() before recording goes on. The head holds the subtitle's size and hash, and
 * resume() refuses when they no longer match. m_latest keeps the newest state of each changed
 * line, so a failed write, flagged in m_stale, is made good by rewriting the whole journal.
 */
#include "adjust/adjustjournal.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>

#include "adjust/adjustmessages.h"

namespace Adjust {

namespace {

const QString kName = QStringLiteral("srtsync.tmp");
const QString kLockName = QStringLiteral("srtsync.lock");
// A journal whose first line differs is reported as damaged, so a new text here makes existing
// journals impossible to resume.
const QString kTag = QStringLiteral("Tonvelle adjustment 1");
constexpr int kHeadLines = 5;

// Whole records: the head (nothing before it is whole), then one line per change.
qsizetype wholeLines(const QStringList& lines) {
    return lines.size() < kHeadLines ? 0 : lines.size();
}

QString escaped(const QString& path) {
    QString out = path;
    // The percent sign goes first: done last, it would turn the %0A just written for a line feed
    // into %250A.
    return out.replace(u'%', QStringLiteral("%25"))
        .replace(u'\r', QStringLiteral("%0D"))
        .replace(u'\n', QStringLiteral("%0A"));
}

QString unescaped(const QString& line) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line.toUtf8()));
}

// Minutes run past 59, as there is no hour field: 3725040 ms becomes 62 min, 5 s, 40 ms.
TimeCode timeOf(qint64 ms) {
    return {int(ms / 60000), int(ms / 1000 % 60), int(ms % 1000)};
}

QString changeLine(const LineTimes& t) {
    QString line = QStringLiteral("%1 %2 %3").arg(t.line).arg(t.start.totalMs()).arg(t.end.totalMs());
    // Joined on after arg(), so a percent sign in the text is not taken for a place marker. An
    // emptied text still leaves the space: "7 1000 2500 " splits into four parts and parses as an
    // edit to nothing, "7 1000 2500" as no edit.
    if (t.text) line += u' ' + escaped(*t.text);
    return line;
}

// A whole number of at most 12 digits, nothing else.
bool number(QStringView text, qint64* value) {
    // Twelve digits fit qint64, and their minutes (at most 16666666) fit the int in timeOf(). A
    // minus sign fails the loop below.
    if (text.isEmpty() || text.size() > 12) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    *value = text.toLongLong();
    return true;
}

// "<line> <start> <end>", or with " <text>" after it for a line whose text was edited (the text
// may hold spaces, and may be empty).
bool parseChange(const QString& line, LineTimes* out) {
    const QList<QStringView> parts = QStringView(line).split(u' ');
    qint64 n = 0, start = 0, end = 0;
    if (parts.size() < 3 || !number(parts[0], &n) || !number(parts[1], &start) || !number(parts[2], &end) ||
        n < 1 || n > AdjustDocument::kMaxLines)
        return false;
    *out = {int(n), timeOf(start), timeOf(end), std::nullopt};
    if (parts.size() > 3) out->text = unescaped(line.section(u' ', 3));
    return true;
}

bool parseHead(const QStringList& lines, AdjustJournal::Head* head) {
    if (lines[0] != kTag) return false;
    const QStringList print = lines[4].split(u' ');
    qint64 size = 0;
    if (print.size() != 2 || !number(print[0], &size) || print[1].size() != 64) return false;
    *head = {unescaped(lines[1]), unescaped(lines[2]), unescaped(lines[3]), size, print[1].toLatin1()};
    return true;
}

}  // namespace

AdjustJournal::Head AdjustJournal::describe(const QString& media, const QString& subtitle,
                                            const QString& target) {
    // A subtitle that cannot be read now gets a print no file has: resuming it is refused.
    Head head{media, subtitle, target, 0, QByteArray(64, '0')};
    const TextFile::SourceBytes source = TextFile::readSource(subtitle);
    if (source.failure == TextFile::ReadFailure::None) {
        head.size = source.bytes.size();
        head.sha256 = QCryptographicHash::hash(source.bytes, QCryptographicHash::Sha256).toHex();
    }
    return head;
}

AdjustJournal::AdjustJournal(const ProgramFolder& folder, std::shared_ptr<JournalLock> lock)
    : m_journal(folder.filePath(kName), wholeLines), m_lock(std::move(lock)) {}

std::shared_ptr<AdjustJournal> AdjustJournal::open(const ProgramFolder& folder, QString* refusal) {
    std::shared_ptr<JournalLock> lock = JournalLock::take(folder.filePath(kLockName), refusal);
    if (!lock) return nullptr;
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<AdjustJournal>(new AdjustJournal(folder, std::move(lock)));
}

int AdjustJournal::Left::linesChanged() const {
    QSet<int> lines;
    for (const LineTimes& t : changes)
        lines.insert(t.line);
    return int(lines.size());
}

AdjustJournal::Left AdjustJournal::recover() {
    Left left;
    if (!m_journal.exists()) return left;
    const Journal::Read r = m_journal.recover();
    if (!r.ok) {
        left.ok = false;
        left.error = r.error;
        return left;
    }
    if (r.lines.isEmpty()) return left;  // the head was being written: nothing was done yet
    bool parsed = parseHead(r.lines, &left.head);
    for (qsizetype i = kHeadLines; parsed && i < r.lines.size(); ++i) {
        LineTimes t;
        parsed = parseChange(r.lines[i], &t);
        left.changes.append(t);
    }
    if (!parsed) {
        // One bad record also drops the head and the changes already read, so no partial work is
        // offered.
        left = Left{};
        left.ok = false;
        left.error = Text::journalDamaged(kName);
        return left;
    }
    left.any = !left.changes.isEmpty();
    return left;
}

QString AdjustJournal::resumeQuestion(const Left& left) {
    // arg() binds to the count's sentence alone, so a "%1" in a file name stays as it is.
    return kResumeQuestion + QStringLiteral("\n（已调校 %1 条字幕）").arg(left.linesChanged()) +
           QStringLiteral("\n媒体文件：") + left.head.media + QStringLiteral("\n字幕文件：") +
           left.head.subtitle + QStringLiteral("\n保存到：") + left.head.target;
}

bool AdjustJournal::resume(const Left& left, AdjustSession* session, int* line, QString* error) {
    const Head& head = left.head;
    if (!QFileInfo(head.media).isFile()) {
        *error = Text::mediaGone(head.media);
        return false;
    }
    if (!QFileInfo::exists(head.subtitle)) {
        *error = Text::subtitleGone(head.subtitle);
        return false;
    }
    // The session is not touched until the media, the subtitle and this print have been checked.
    const Head now = describe(head.media, head.subtitle, head.target);
    if (now.size != head.size || now.sha256 != head.sha256) {
        *error = Text::subtitleChanged(head.subtitle);
        return false;
    }
    QString message;
    if (!session->open(head.subtitle, &message)) {
        *error = Text::subtitleUnreadable(message);
        return false;
    }
    // Replayed in the order made, so the last change of a line wins. replay() does not report to
    // the journal, so nothing is recorded twice.
    for (const LineTimes& t : left.changes) {
        if (!session->replay(t)) {
            *error = Text::journalDamaged(kName);
            return false;
        }
    }
    *line = left.changes.isEmpty() ? 1 : left.changes.constLast().line;
    return true;
}

void AdjustJournal::adopt(const Left& left) {
    m_head = left.head;
    m_latest.clear();
    // A later rewrite takes its records from m_latest alone, so the earlier run's changes must be
    // in it.
    for (const LineTimes& t : left.changes)
        m_latest.insert(t.line, t);
    m_stale = false;
}

QStringList AdjustJournal::headLines() const {
    // parseHead() reads these by index, so the order here, its indexes and kHeadLines have to
    // change together.
    return {kTag, escaped(m_head.media), escaped(m_head.subtitle), escaped(m_head.target),
            QString::number(m_head.size) + u' ' + QString::fromLatin1(m_head.sha256)};
}

bool AdjustJournal::begin(const Head& head, QString* error) {
    m_head = head;
    m_latest.clear();
    // After a failed head write the first record() writes the head along with its change.
    m_stale = !m_journal.replace(headLines(), error);
    return !m_stale;
}

bool AdjustJournal::record(const LineTimes& times, Timing::JournalSink& sink, QString* error) {
    m_latest.insert(times.line, times);
    if (!m_stale) {
        m_stale = !sink.append({changeLine(times)}, 1, error);
        return !m_stale;
    }
    QStringList all = headLines();
    for (const LineTimes& t : std::as_const(m_latest))
        all.append(changeLine(t));
    // The marks waiting are those of every line changed: all of them are in this write.
    m_stale = !sink.replace(all, int(m_latest.size()), error);
    return !m_stale;
}

void AdjustJournal::discard() {
    // Removes the file alone; m_lock stays held by this object.
    m_journal.remove();
}

}  // namespace Adjust
