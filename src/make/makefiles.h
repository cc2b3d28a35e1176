#pragma once

#include <QString>
#include <QStringList>

#include "common/textfile.h"

// The making wizards' own files in the program folder, and the user's text files they read.
namespace MakeFiles {

inline const QString kLrcSave = QStringLiteral("makelrc.sav");
inline const QString kSrtSave = QStringLiteral("makesrt.sav");
inline const QString kLrcHandOver = QStringLiteral("makelrc.tmp");
inline const QString kSrtHandOver = QStringLiteral("makesrt.tmp");
inline const QString kLrcStamps = QStringLiteral("makelrc2.tmp");
inline const QString kSrtTrace = QStringLiteral("makesrt2.tmp");
inline const QString kSrtWork = QStringLiteral("srt.tmp");

// Biggest file read as lyrics, subtitles or progress: far above any real one, and small enough
// that a wrongly chosen disk image or device is refused instead of read into memory.
inline constexpr qint64 kMaxReadBytes = 64 * 1024 * 1024;

struct Lines {
    bool ok = false;
    QString error;  // why not, for the log; windows show their own message
    QStringList lines;
    bool lossy = false;  // some bytes could not be decoded
};

// The program's own files: CR LF (or CR) line ends, any encoding the text-file unit detects.
Lines readOwnFile(const QString& path);
// A user's text file: encoding detected, and lines end at CR LF, CR or a lone LF, because most
// text files made on Linux use LF alone. Only regular files up to kMaxReadBytes are read.
Lines readUserTextFile(const QString& path);

// A hand-over file taken by the next step: read, then deleted (a failure to delete does not
// matter). Not deleted when it could not be read.
Lines takeOwnFile(const QString& path);

// The program's own files are UTF-8 with CR LF, replaced atomically.
TextFile::WriteResult writeOwnFile(const QString& path, const QStringList& lines);

// Appends lines (UTF-8, CR LF) and flushes them to the system, so that they survive the
// program; creates the file when it is missing. false (with error) when the disk refused.
bool appendOwnFile(const QString& path, const QStringList& lines, QString* error = nullptr);
bool appendBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A program file that follows the work step by step ("makelrc2.tmp", "makesrt2.tmp"): after
// each step it must hold every line so far, so that the work done is on disk if the program
// dies. Rewriting thousands of lines (and syncing them) at every key press is too slow, so
// lines added behind what was written last are appended and flushed; anything else (a line
// changed or dropped, the file shortened or removed behind our back, the first write) replaces the file
// atomically.
class GrowingFile {
  public:
    explicit GrowingFile(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    // false (with error) when the disk refused; the next update then replaces the file.
    bool update(const QStringList& lines, QString* error = nullptr);

  private:
    QString m_path;
    QStringList m_written;
    qint64 m_bytes = -1;  // size of what was written; -1 before the first write
};

// Why path cannot be read (not there, not a regular file, too big); empty when it can.
QString refuseToRead(const QString& path);

}  // namespace MakeFiles
