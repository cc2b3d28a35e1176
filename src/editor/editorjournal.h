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

    // New work: the head and the snapshot of lines.
    bool begin(const QString& source, const QList<Line>& lines, QString* error = nullptr);
    // Work taken back goes on: later changes append behind those left.
    void adopt(const Left& left) { m_source = left.source, m_changes = left.changes; }
    // One change, synced. After a refused write the next one rewrites the whole journal from
    // linesNow, so nothing stays missing; until then pending() counts the changes not on disk.
    bool record(const Change& change, const QList<Line>& linesNow, QString* error = nullptr);
    int pending() const { return m_pending; }
    // The user's file is on the disk (or the work was given up).
    void discard();

  private:
    EditorJournal(const ProgramFolder& folder, std::shared_ptr<JournalLock> lock);
    QStringList snapshotLines(const QList<Line>& lines) const;

    Journal m_journal;
    std::shared_ptr<JournalLock> m_lock;
    QString m_source;
    int m_pending = 0;
    int m_changes = 0;
};

// The records of a journal, checked: how many of lines (from the top) make up whole records.
qsizetype editorJournalRecords(const QStringList& lines);

}  // namespace Editor
