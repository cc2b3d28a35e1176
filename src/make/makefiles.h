#pragma once

#include <QString>
#include <QStringList>

#include "common/journal.h"
#include "common/textfile.h"

// The making wizards' own files in the program folder, and the user's text files they read.
namespace MakeFiles {

inline const QString kLrcSave = QStringLiteral("makelrc.sav");
inline const QString kSrtSave = QStringLiteral("makesrt.sav");
inline const QString kLrcStamps = QStringLiteral("makelrc2.tmp");
inline const QString kSrtTrace = QStringLiteral("makesrt2.tmp");
inline const QString kSrtWork = QStringLiteral("srt.tmp");

struct Lines {
    bool ok = false;
    QString error;  // why not, for the log; windows show their own message
    QStringList lines;
    bool lossy = false;  // some bytes could not be decoded (a user's file only)
};

// The program's own files: strict UTF-8 (OwnFile::read); a damaged file is not ok.
Lines readOwnFile(const QString& path);
// A user's text file: encoding detected, and lines end at CR LF, CR or a lone LF, because most
// text files made on Linux use LF alone. Only regular files of a sane size are read.
Lines readUserTextFile(const QString& path);

// The user's lyric or subtitle file made by a wizard: CR LF, the output encoding, and synced
// (file and folder) before the call returns, because the wizard's journals are deleted next.
TextFile::WriteResult saveUserFile(const QString& path, const QStringList& lines,
                                   TextFile::OutputEncoding encoding);

// The program's own files are UTF-8 with CR LF, replaced atomically.
TextFile::WriteResult writeOwnFile(const QString& path, const QStringList& lines);

// A crash journal that follows the work step by step ("makelrc2.tmp", "makesrt2.tmp"): after
// each step it must hold every record so far. Rewriting thousands of lines (and syncing them) at
// every key press is too slow, so records added behind what was written last are appended;
// anything else (a record changed or dropped, the file shortened or removed behind our back, the
// first write, the write after a failed one) replaces the file.
class GrowingFile {
  public:
    GrowingFile(QString path, Journal::RecordShape shape) : m_journal(std::move(path), std::move(shape)) {}
    const QString& path() const { return m_journal.path(); }

    // false (with error) when the disk refused; the file then holds what it held before, and
    // the next update replaces it.
    bool update(const QStringList& lines, QString* error = nullptr);
    // Whether the file holds what the last update was given.
    bool inStep() const { return m_bytes >= 0; }
    // Resuming: the file holds these lines already (it was just recovered).
    void adopt(const QStringList& lines);

  private:
    Journal m_journal;
    QStringList m_written;
    qint64 m_bytes = -1;  // size of what was written; -1 before the first write or after a failure
};

}  // namespace MakeFiles
