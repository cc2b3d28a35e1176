#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Journal;

namespace Timing {

// The one way a timing session writes its crash journal. Every change is appended as whole
// records and synced before it counts; records the disk refused stay with the Journal, which
// writes them ahead of the next ones, and the sink counts the marks they hold for the status
// line. The journal is deleted in one place only: saveThenDiscard(), after the user's file is
// written and synced (or discard(), when the user gives the work up).
class JournalSink {
  public:
    // journal: the session's record file (nullptr: a session that keeps no journal, such as the
    // display). discardAll deletes every file of the work (a wizard also keeps its lines and its
    // media beside the records); without it the journal alone is deleted.
    explicit JournalSink(Journal* journal = nullptr, std::function<void()> discardAll = {});

    bool enabled() const { return m_journal != nullptr; }

    // Appends records (whole records; marks: how many marks they hold), synced. false (with
    // error) when the disk refused: the records are then pending, and the journal on the disk
    // holds every earlier record and no part of these.
    bool append(const QStringList& records, int marks = 1, QString* error = nullptr);
    // Work resumed from the journal: it holds what the session holds, and the next append goes
    // behind it. Without this the first write replaces whatever an older run left there.
    void adopt() { m_fresh = false; }
    // New work in the same session (the lines loaded again): as if nothing was written yet.
    void startAfresh() { m_fresh = true; }

    // The journal's whole content, when a change takes back what was written (undo, rewind):
    // replaces the file; pending records are part of lines, so none stay pending on success.
    bool replace(const QStringList& lines, int marks, QString* error = nullptr);

    // Marks not yet on the disk.
    int pending() const { return m_pendingMarks; }
    // "N 个标记尚未写入磁盘", for the window's status line; empty with nothing pending.
    QString pendingText() const;
    // The message of the last failure; empty after a success.
    const QString& lastError() const { return m_lastError; }

    // write puts the user's file on the disk and syncs it (false with *error on failure). Only
    // when it succeeds is the journal deleted; otherwise nothing is lost and false comes back.
    bool saveThenDiscard(const std::function<bool(QString* error)>& write, QString* error = nullptr);
    // The user gave the work up (twice asked): the journal goes without a save.
    void discard();

  private:
    bool settle(bool ok, int marks, QString* error);

    Journal* m_journal;
    std::function<void()> m_discardAll;
    int m_pendingMarks = 0;
    bool m_fresh = true;
    QString m_lastError;
};

// "N 个标记尚未写入磁盘"; empty for 0.
QString pendingMarksText(int marks);

// The one rule for every timing window's journals: write puts the user's file on the disk and
// syncs it (false, with *error, on failure); only when it succeeded does discard delete the
// journals. Returns what write returned.
bool saveThenDiscard(const std::function<bool(QString* error)>& write, const std::function<void()>& discard,
                     QString* error = nullptr);

}  // namespace Timing
