#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "common/journal.h"
#include "common/journallock.h"
#include "common/programfolder.h"

// The crash journals of one making wizard, and the lock that makes them this program's alone.
//
//   LRC typing:        lines makelrc.sav, stamps makelrc2.tmp (4 lines a stamp),
//                      media makelrc.media, lock makelrc.lock
//   SRT typing:        lines makesrt.sav, stamps makesrt2.tmp (9 lines a finished line),
//                      media makesrt.media, lock makesrt.lock
//   LRC listen-make:   lines makelrc.tmp (the finished LRC lines), media lrcmake.media,
//                      lock lrcmake.lock
//   SRT listen-make:   lines srt.tmp (SRT blocks), media srtmake.media, lock srtmake.lock
//
// The steps of a wizard hand their work on in memory; the journals follow every change, so that
// after a crash the next Step 1 can offer the work back. They are deleted only once the user's
// file is written and synced.
enum class MakeWizard { LrcTyping, SrtTyping, LrcListen, SrtListen };

class MakeJournal {
  public:
    // The wizard's journals with its lock taken; nullptr when another running program holds the
    // lock (*refusal = kJournalInUse) or the lock file cannot be made (*refusal says why).
    static std::shared_ptr<MakeJournal> open(MakeWizard wizard, const ProgramFolder& folder,
                                             QString* refusal = nullptr);

    MakeWizard wizard() const { return m_wizard; }
    Journal& lines() { return m_lines; }
    Journal& stamps() { return m_stamps; }

    // What an earlier run left behind.
    struct Left {
        bool any = false;  // something worth offering
        bool ok = true;    // false: a journal is damaged (error says which); nothing offered
        QString error;
        QStringList lines;   // whole records of the lines journal
        QStringList stamps;  // whole records of the stamps journal
        QString media;
    };
    // Reads the journals, cutting a torn tail off each.
    Left recover();
    // "您是否要继续上次未完成的工作？" with what the journals hold: lines, stamps, the media file.
    static QString resumeQuestion(MakeWizard wizard, const Left& left);

    // The media file in use, kept beside the journals (a file that did not load is never stored).
    bool setMedia(const QString& path, QString* error = nullptr);
    // The media file last set or recovered; empty before.
    const QString& media() const { return m_mediaPath; }

    // The work is in the user's synced file, or the user gave it up twice: every journal goes.
    void discard();
    // The user's file made by the wizard (MakeFiles::saveUserFile: CR LF, the output encoding,
    // synced), and only once it is on the disk every journal goes. A failed write keeps them.
    TextFile::WriteResult saveUserFile(const QString& path, const QStringList& lines,
                                       TextFile::OutputEncoding encoding);

  private:
    MakeJournal(MakeWizard wizard, const ProgramFolder& folder, std::shared_ptr<JournalLock> lock);

    MakeWizard m_wizard;
    Journal m_lines;
    Journal m_stamps;
    Journal m_media;
    QString m_mediaPath;
    std::shared_ptr<JournalLock> m_lock;
};

// How many whole SRT blocks (number, time, a first text line that may be empty, more text, the
// empty line that ends the block) lines hold; wholeLines receives how many lines they take,
// lastBlockAt where the last of them starts (-1 without one). A block without its ending empty
// line was cut short.
qsizetype srtBlockCount(const QStringList& lines, qsizetype* wholeLines = nullptr,
                        qsizetype* lastBlockAt = nullptr);
// The whole blocks of lines, each with its empty line.
QList<QStringList> srtBlocks(const QStringList& lines);
Journal::RecordShape srtBlockRecords();
