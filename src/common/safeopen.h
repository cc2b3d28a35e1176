#pragma once

#include <QString>

// The files the program keeps for itself (journals, locks, media records, caches, logs) sit in
// folders other people may be able to write: a shared portable install, the temp folder, beside
// the user's files. Whoever can write there could leave a symlink where our file goes and have us
// truncate or overwrite whatever it points at. So these files are opened without following a
// link, and used only when they are regular files of our own user; anything else is reported and
// left exactly as it is.
namespace SafeOpen {

// open(2) of an own file with O_NOFOLLOW | O_CLOEXEC | O_NOCTTY added to flags. With O_CREAT a
// missing file is made with mode. The descriptor (caller closes it), or -1 with error saying why:
// a link, not a regular file, another user's file, or the system's reason.
int openOwn(const QString& path, int flags, unsigned mode = 0644, QString* error = nullptr);

// For a file about to be replaced by renaming a new one over it: true when nothing is at path, or
// a regular file of ours that is not a link.
bool replaceable(const QString& path, QString* error = nullptr);

// "<name> 是一个符号链接，为安全起见未写入"
QString linkRefused(const QString& path);

}  // namespace SafeOpen
