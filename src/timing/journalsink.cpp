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
    if (m_fresh) {
        // A file left by an older run is not this work's: the first records replace it. Refused,
        // they are the journal's pending content, and later records go behind them.
        m_fresh = false;
        const bool ok = m_journal->replace(records, &m_lastError);
        return settle(ok, marks, error);
    }
    // The journal keeps what the disk refused and writes it first, in order, at the next append.
    return settle(m_journal->append(records, &m_lastError), marks, error);
}

bool JournalSink::replace(const QStringList& lines, int marks, QString* error) {
    if (!m_journal) return true;
    // What was pending is part of lines: on success nothing waits any more; on failure lines
    // are what waits, so the marks waiting are at most those lines hold.
    m_fresh = false;
    const bool ok = m_journal->replace(lines, &m_lastError);
    if (!ok) m_pendingMarks = 0;
    return settle(ok, marks, error);
}

bool JournalSink::settle(bool ok, int marks, QString* error) {
    if (ok) {
        m_pendingMarks = 0;
        m_lastError.clear();
    } else {
        m_pendingMarks += marks;
        if (error) *error = m_lastError;
    }
    return ok;
}

QString JournalSink::pendingText() const {
    return pendingMarksText(m_pendingMarks);
}

bool saveThenDiscard(const std::function<bool(QString*)>& write, const std::function<void()>& discard,
                     QString* error) {
    QString why;
    if (!write(&why)) {
        if (error) *error = why;
        return false;
    }
    discard();
    return true;
}

bool JournalSink::saveThenDiscard(const std::function<bool(QString*)>& write, QString* error) {
    return Timing::saveThenDiscard(
        write, [this] { discard(); }, error);
}

void JournalSink::discard() {
    if (m_discardAll)
        m_discardAll();
    else if (m_journal)
        m_journal->remove();
    m_pendingMarks = 0;
}

}  // namespace Timing
