#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/settingsstore.h"
#include "common/textfile.h"
#include "editor/editlines.h"

// The timing editor's files: any lyric or subtitle the converter reads, saved to any format it
// writes, through the converter's own readers and writers.
namespace Editor {

// In user.ini: the format last saved to (its command-line name, "lrc"), and how Latin words are
// cut for per-syllable tapping ("word" or "syllable").
inline constexpr SettingsKeys::Key kSaveType{"Editor", "SaveType"};
inline constexpr SettingsKeys::Key kLatinSplit{"Editor", "LatinSplit"};

struct Opened {
    bool ok = false;
    QString error;  // the reader's message, lines broken with "\n"
    QList<Line> lines;
};
Opened openFile(const QString& path);

// The formats lines can be saved to, in the order of the conversion window's targets.
struct SaveFormat {
    int targetType = -1;
    QString caption;    // "LRC歌词文件"
    QString extension;  // "lrc"
};
QList<SaveFormat> saveFormats();
// The save dialog's filter ("LRC歌词文件 (*.lrc)|*.lrc|…", one entry a format), the entry of
// firstTarget first, so the dialog starts on the format last chosen.
QString saveFilter(int firstTarget = -1);
// The format a chosen path is saved as: by its extension, preferring preferred where two formats
// share one (SMI one-row and two-row, SRT and frame-counted SRT, LRC and enhanced LRC), and a
// word-timed one for word-timed lines; preferred when the extension names none.
int targetForPath(const QString& path, int preferred, bool wordTimed = false);
// "lrc", "elrc": how user.ini names a format; -1 for a name it does not know.
QString targetName(int target);
int targetNamed(const QString& name);
// path with the extension of targetType when it has none of its own.
QString withExtension(const QString& path, int targetType);

// Written as the conversion writes it (word-timed formats keep the syllables) (the file replaced atomically;
// an old file stays whole on any failure). false with the writer's message.
bool saveFile(const QList<Line>& lines, const QString& path, int targetType,
              TextFile::OutputEncoding encoding, QString* error);

}  // namespace Editor
