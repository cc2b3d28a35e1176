#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/textfile.h"

// The program's own files (journals, hand-over, progress): UTF-8 and nothing else, because the
// program wrote them. A file that is not clean UTF-8 was damaged or is not ours: the reading
// fails with a message (damaged()), never guessed into another encoding. A UTF-8 BOM is
// allowed; size and kind are checked as for every source (TextFile::readSource).
namespace OwnFile {

TextFile::ReadResult read(const QString& path);
// Strict UTF-8 of bytes (a BOM dropped); false, with text untouched, when a byte is not clean
// UTF-8 or a character is cut off at the end.
bool decodeStrictly(const QByteArray& bytes, QString* text);
// "程序文件 <name> 已损坏（不是有效的 UTF-8 文本），无法读取！"
QString damaged(const QString& path);

}  // namespace OwnFile

// A crash journal: a program file that holds work not yet saved anywhere else, so that a crash,
// a kill or a power cut loses at most the record being written.
//
// The file is UTF-8 text of lines ending in CR LF, grouped into records (a stamp of four lines,
// an SRT block ending at its empty line, one typed line). Every append is one or more whole
// records, synced to the disk (fdatasync) before it counts; an append that fails partway is cut
// back to the last whole record before the caller hears of it. Reading ignores a torn tail: the
// bytes after the last CR LF, and lines that do not make up a whole record. Anything else that
// is not clean UTF-8 makes the reading fail with a message: a damaged journal is never carried
// on as garbled text.
//
// The file is never reached through a symlink and must be a regular file of our own user
// (SafeOpen): a link put in its place is reported and left alone.
//
// A write the disk refuses does not lose the records: they are kept in memory, and the next
// append (or flush) writes them first, in order, together with its own. pending() says how many
// calls are still waiting, so a window can show that its marks are not on the disk yet.
class Journal {
  public:
    // How many of lines (from the top) make up whole records.
    using RecordShape = std::function<qsizetype(const QStringList& lines)>;
    // Records of n lines each.
    static RecordShape fixedRecords(int n);

    Journal(QString path, RecordShape shape);
    const QString& path() const { return m_path; }

    struct Read {
        bool ok = false;  // false: no file, or a damaged one (error says which)
        bool exists = false;
        QString error;
        QStringList lines;      // whole records only
        qint64 wholeBytes = 0;  // where those records end in the file
        qint64 tornBytes = 0;   // bytes after them (a record cut short)
    };
    Read read() const;
    // Reads, then cuts a torn tail off the file, so that the next append goes right behind the
    // last whole record.
    Read recover();

    // Appends whole records, synced, behind whatever is pending from earlier failures. false
    // (with error) when the disk refused: the file is then as it was before the call, and lines
    // are kept pending.
    bool append(const QStringList& lines, QString* error = nullptr);
    // Replaces the whole journal (a temporary beside it, synced, renamed over it, folder synced).
    // What was pending is superseded. On failure lines become the pending content, written first
    // by the next append or flush.
    bool replace(const QStringList& lines, QString* error = nullptr);
    // Writes what is pending without adding anything; true when nothing is left pending.
    bool flush(QString* error = nullptr);
    // Calls (append or replace) since the last successful write whose records are not on the
    // disk yet: one per failed call.
    int pending() const { return m_pendingCalls; }
    // The work was given up: the kept records are forgotten.
    void discardPending();
    // Deletes the journal (and anything pending), and syncs the folder so the deletion holds.
    bool remove();
    bool exists() const;

  private:
    bool appendNow(const QStringList& lines, QString* error);
    bool replaceNow(const QStringList& lines, QString* error);
    bool writePending(const QStringList& more, QString* error);

    QString m_path;
    RecordShape m_shape;
    // What the file should hold beyond what it holds: a whole new content (a replace that
    // failed) or lines to go behind the present ones, then m_pendingLines.
    std::optional<QStringList> m_pendingContent;
    QStringList m_pendingLines;
    int m_pendingCalls = 0;
};

namespace Durable {

// The user's file written so that it survives a power cut right after: a temporary beside it,
// synced, renamed over the target, the folder synced. An old file stays untouched on any
// failure; its permissions are kept. A character device or FIFO is written in place. false
// (with error) on failure.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Syncs the folder that holds path (after a rename or a deletion in it).
bool syncFolderOf(const QString& path);
// A file some other writer has just written, and its folder, synced to the disk. A device or
// FIFO has nothing to sync and passes. false (with error) when the system refused.
bool syncFile(const QString& path, QString* error = nullptr);

// Lines as the program's own files hold them: UTF-8, CR LF after each.
QByteArray crlfUtf8(const QStringList& lines);

}  // namespace Durable
