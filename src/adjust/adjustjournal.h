#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

#include "adjust/adjustsession.h"
#include "common/journal.h"
#include "common/journallock.h"
#include "common/programfolder.h"
#include "timing/journalsink.h"

namespace Adjust {

// The crash journal of the subtitle adjustment, srtsync.tmp in the program folder, with its lock
// srtsync.lock (one running program at a time, as the making wizards' journals).
//
// The window keeps every change in memory until the subtitle is saved; the journal follows each
// change, so that after a crash or a kill the next opening can offer the work back. UTF-8, CR LF:
//
//   Tonvelle adjustment 1          a head of five lines, written when the window opens:
//   <media path>                   the video or audio,
//   <subtitle path>                the subtitle being adjusted,
//   <target path>                  the file it is to be saved to,
//   <size> <SHA-256 hex>           the subtitle's bytes, to tell whether it changed since;
//   <line> <start ms> <end ms>     then one line per change of a line's times, appended and
//   …                              synced as it happens; the last one of a line counts. A line
//                                  whose text was edited has " <text>" after its end.
//
// Paths and texts keep "%", CR and LF as %25, %0D and %0A. Replaying the changes over the subtitle read
// afresh gives every line the times the window had. The journal is deleted only once the
// adjusted subtitle is written and synced.
class AdjustJournal {
  public:
    struct Head {
        QString media, subtitle, target;
        qint64 size = -1;
        QByteArray sha256;  // hex
    };
    // The head for a subtitle as it is on disk now.
    static Head describe(const QString& media, const QString& subtitle, const QString& target);

    // The journal with its lock taken; nullptr when another running program holds the lock
    // (*refusal = kJournalInUse) or the lock file cannot be made (*refusal says why).
    static std::shared_ptr<AdjustJournal> open(const ProgramFolder& folder, QString* refusal = nullptr);

    const QString& path() const { return m_journal.path(); }

    // What an earlier run left behind.
    struct Left {
        bool ok = true;  // false: the journal is damaged (error says so); nothing offered
        QString error;
        bool any = false;  // a head and at least one change
        Head head;
        QList<LineTimes> changes;  // in the order made
        // How many lines the changes touch.
        int linesChanged() const;
    };
    // Reads the journal, cutting a torn last record off.
    Left recover();
    // "您是否要继续上次未完成的工作？" with the count of lines changed, the media, the subtitle
    // and the target.
    static QString resumeQuestion(const Left& left);

    // Opens the subtitle of left again into session and replays the changes: false with the
    // message to show when the media or the subtitle is gone, the subtitle is not the one
    // adjusted, it cannot be read, or a change does not fit it. *line: the line changed last.
    static bool resume(const Left& left, AdjustSession* session, int* line, QString* error);
    // Goes on with a resumed journal: later changes append behind those left.
    void adopt(const Left& left);

    // New work: the journal holds the head alone.
    bool begin(const Head& head, QString* error = nullptr);
    // One change, synced, through the session's sink (made over file()). After a failed write
    // the next change writes the whole journal again (head and the latest times of every line
    // changed), so that nothing missed stays missing, even when the file itself was lost. false
    // (with error) when the disk refused.
    bool record(const LineTimes& times, Timing::JournalSink& sink, QString* error = nullptr);
    // The record file itself, for the session's JournalSink (after begin() or adopt()).
    Journal* file() { return &m_journal; }
    // The adjusted subtitle is on the disk, or the user gave the work up twice.
    void discard();

  private:
    AdjustJournal(const ProgramFolder& folder, std::shared_ptr<JournalLock> lock);
    QStringList headLines() const;

    Journal m_journal;
    std::shared_ptr<JournalLock> m_lock;
    Head m_head;
    QMap<int, LineTimes> m_latest;
    bool m_stale = false;
};

}  // namespace Adjust
