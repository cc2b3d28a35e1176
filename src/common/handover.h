#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a copy of the program started later sends to the running one: the files to open.
//
// The message is "TNVL1", a NUL, then each absolute path in UTF-8 followed by a NUL, and one more
// NUL at the end (paths cannot hold a NUL, so nothing needs escaping). Anything another program
// could send is read here, in the core, with hard limits, so that it can be fuzzed: no more than
// kMaxPaths paths and kMaxBytes bytes, or the message is refused before it is all in memory.
namespace HandOver {

inline constexpr int kMaxPaths = 1000;
inline constexpr qsizetype kMaxBytes = 1024 * 1024;

// The message for paths; empty when they are more than the limits allow (the caller then opens
// them itself).
QByteArray encode(const QStringList& paths);

struct Parsed {
    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    QStringList paths;  // Complete only
    QString why;        // Refused only, for the log
};
// The bytes received so far: Incomplete while a well-formed start has not ended yet.
Parsed parse(const QByteArray& bytes);

// The folder for the socket, private to this user, or empty when none can be had; then there is
// no hand-over at all. runtimeDir is $XDG_RUNTIME_DIR (may be empty): used when it is a folder of
// ours that no one else may enter. Otherwise "tonvelle-<uid>" in tempDir, made with mode 0700 and
// used only when it is a real folder (not a link) of ours with no access for others — a folder
// someone else made first is never used.
QString privateFolder(const QString& runtimeDir, const QString& tempDir);
// <privateFolder>/tonvelle.socket, or empty (also when the path is too long for a socket).
QString socketPath(const QString& runtimeDir, const QString& tempDir);

}  // namespace HandOver
