#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "common/journal.h"
#include "common/journallock.h"
#include "common/programfolder.h"
#include "editor/editorsession.h"

namespace Editor {

// The timing editor's crash journal, editor.tmp in the program folder, with its lock
// editor.lock (one running program at a time). UTF-8, CR LF, whole records, each synced:
//
//   Tonvelle editor 1              the head, written when work begins:
//   <file path>                    the file being edited (empty for lines handed over in memory)
//   S <n> <k>                      a snapshot: the n lines as they were when work began (or
//   <line> …                       after k changes, when the journal was written again whole),
//                                  one journal line each (encodeLine);
//   C <at> <r> <i> <sel> <cursor>  then one record per change (an undo is the change that takes
//   <line> …                       it back): the r lines it replaced, the i lines put there.
//
// The snapshot makes the journal stand alone: the lines come back even when the file was changed
// or removed since. Replaying the changes checks each replaced line, so a damaged journal is
// refused rather than half applied. Deleted only once the user's file is written and synced.
class EditorJournal {
  public:
    static inline const QString kFileName = QStringLiteral("editor.tmp");
    static inline const QString kLockName = QStringLiteral("editor.lock");

    // The journal with its lock taken; nullptr when another running program holds the lock
    // (*refusal = kJournalInUse) or the lock file cannot be made (*refusal says why).
    static std::unique_ptr<EditorJournal> open(const ProgramFolder& folder, QString* refusal = nullptr);

    const QString& path() const { return m_journal.path(); }

    struct Left {
        bool ok = true;  // false: damaged (error says how); nothing is offered
        QString error;
        bool any = false;  // a head, a snapshot and at least one change
        QString source;
        QList<Line> lines;  // as they stood after the last change
        int changes = 0;
    };
    Left recover();
    // kResumeQuestion, then how many changes and which file.
    static QString resumeQuestion(const Left& left);

    // The file the session's journal sink writes (Timing::JournalSink), which alone deletes it.
    Journal* journal() { return &m_journal; }

  private:
    EditorJournal(const ProgramFolder& folder, std::shared_ptr<JournalLock> lock);

    Journal m_journal;
    std::shared_ptr<JournalLock> m_lock;
};

// The whole journal for lines as they stand: the head and a snapshot that already holds
// changesBefore changes.
QStringList journalSnapshot(const QString& source, const QList<Line>& lines, int changesBefore);
// The record of one change.
QStringList journalChange(const Change& change);

// The records of a journal, checked: how many of lines (from the top) make up whole records.
qsizetype editorJournalRecords(const QStringList& lines);

}  // namespace Editor
