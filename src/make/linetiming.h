#pragma once

#include <QStringList>
#include <memory>

#include "common/journal.h"
#include "make/linelist.h"
#include "timing/history.h"
#include "timing/session.h"

// What the two typing wizards' timing sessions (LRC Step 2, SRT Step 2) share: Step 1's lines in
// a table, the line to be marked next, the history of marks (Change: one mark as each session
// keeps it) and a journal of their own or the wizard's.
template <typename Change>
class LineTimingSession : public Timing::Session {
  public:
    int lineCount() const override { return lineTotal(); }
    int currentLine() const override { return m_currentLine; }
    QStringList historyCaptions() const override { return m_history.captions(); }
    qsizetype historyDone() const override { return m_history.done(); }

    int lineTotal() const { return m_table.total(); }
    const LineTable& table() const { return m_table; }

  protected:
    // journal: the wizard's, which must outlive the session.
    LineTimingSession(Timing::Precision precision, Journal* journal, int firstLine)
        : Timing::Session(precision, Timing::JournalSink(journal)), m_currentLine(firstLine) {}
    // A journal of the session's own.
    LineTimingSession(Timing::Precision precision, std::unique_ptr<Journal> own, int firstLine)
        : LineTimingSession(precision, own.get(), firstLine) {
        m_ownJournal = std::move(own);
    }

    Timing::History<Change> m_history;
    LineTable m_table;
    int m_currentLine;

  private:
    std::unique_ptr<Journal> m_ownJournal;
};
