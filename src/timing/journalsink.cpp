#include "timing/journalsink.h"

#include "common/journal.h"

namespace Timing {

QString pendingMarksText(int marks) {
    if (marks <= 0) return {};
    return QStringLiteral("%1 个标记尚未写入磁盘").arg(marks);
}

JournalSink::JournalSink(Journal* journal, std::function<void()> discardAll)
    : m_journal(journal), m_discardAll(std::move(discardAll)) {}

bool JournalSink::append(const QStringList& records, int marks, QString* error) {
    if (!m_journal) return true;
    QString why;
    bool ok;
    if (m_pendingMarks > 0) {
        // The journal misses earlier records: appending these behind them would leave a gap, so
        // the whole journal is written again with everything it should hold.
        QStringList all = m_pending + records;
        ok = m_journal->replace(all, &why);
        if (ok) {
            m_pending.clear();
            m_pendingMarks = 0;
        } else {
            m_pending = std::move(all);
            m_pendingMarks += marks;
        }
    } else {
        ok = m_journal->append(records, &why);
        if (!ok) {
            // What is on the disk is whole (a failed append is cut back); keep what it lacks.
            Journal::Read on = m_journal->read();
            m_pending = (on.ok ? on.lines : QStringList()) + records;
            m_pendingMarks = marks;
        }
    }
    m_lastError = ok ? QString() : why;
    if (!ok && error) *error = why;
    return ok;
}

bool JournalSink::replace(const QStringList& lines, int marks, QString* error) {
    if (!m_journal) return true;
    QString why;
    const bool ok = m_journal->replace(lines, &why);
    if (ok) {
        m_pending.clear();
        m_pendingMarks = 0;
        m_lastError.clear();
    } else {
        m_pending = lines;
        m_pendingMarks = std::max(m_pendingMarks, marks);
        m_lastError = why;
        if (error) *error = why;
    }
    return ok;
}

QString JournalSink::pendingText() const {
    return pendingMarksText(m_pendingMarks);
}

bool JournalSink::saveThenDiscard(const std::function<bool(QString*)>& write, QString* error) {
    QString why;
    if (!write(&why)) {
        if (error) *error = why;
        return false;
    }
    discard();
    return true;
}

void JournalSink::discard() {
    if (m_discardAll)
        m_discardAll();
    else if (m_journal)
        m_journal->remove();
    m_pending.clear();
    m_pendingMarks = 0;
}

}  // namespace Timing
