#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "editor/editlines.h"

// The timing editor's files: any lyric or subtitle the converter reads, saved to any format it
// writes, through the converter's own readers and writers.
namespace Editor {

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
// The save dialog's filter: "LRC歌词文件 (*.lrc)", one a format, separated by ";;".
QString saveFilter();
// The format a filter entry stands for; -1 when none.
int targetForFilter(const QString& filter);
// The filter entry of a target type (the one the dialog starts on).
QString filterForTarget(int targetType);
// path with the extension of targetType when it has none of its own.
QString withExtension(const QString& path, int targetType);

// Written as the conversion writes it (the file replaced atomically; an old file stays whole on
// any failure). false with the writer's message.
bool saveFile(const QList<Line>& lines, const QString& path, int targetType,
              TextFile::OutputEncoding encoding, QString* error);

}  // namespace Editor
