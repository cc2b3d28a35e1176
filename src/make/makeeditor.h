#pragma once

#include <QList>
#include <QStringList>

#include "editor/editlines.h"

// The timed lines a making wizard holds at its last step, as the timing editor takes them: read
// from the LRC lines or SRT blocks the step writes, by the converter's own readers, so they come
// out exactly as the saved file would open there.
namespace MakeEditor {

QList<Editor::Line> fromLrc(const QStringList& lrcLines);
QList<Editor::Line> fromSrt(const QStringList& srtBlocks);

}  // namespace MakeEditor
