#pragma once

#include <QString>
#include <functional>

namespace Adjust {

// Outcome of the checks behind 下一步: pass, or stop with a message to show (empty message:
// the user declined to overwrite, stop without a further word).
struct NextCheck {
    bool pass = false;
    QString message;
};

// The checks of the load window in their order: all three paths given; target not the
// subtitle itself; an existing target confirmed by confirmOverwrite() (asked with
// Text::kOverwriteQuestion, true = Yes); a subtitle ending in srt, ssa or utf; a target that
// can be written. Nothing is created, opened for writing or emptied.
NextCheck checkNext(const QString& media, const QString& subtitle, const QString& target,
                    const std::function<bool()>& confirmOverwrite);

// Whether a file could be written at path without opening it: the folder exists and is
// writable, and an existing path is a writable regular file.
bool targetWritable(const QString& path);

}  // namespace Adjust
