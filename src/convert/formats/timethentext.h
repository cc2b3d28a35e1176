#pragma once

#include <QStringList>

#include "convert/subtitledocument.h"

// QLY and SNC give each lyric line as a time line followed by its text line, whatever that text
// looks like. Adds the line for the time line at lines[at]; nullptr when the read has failed: the
// document is full, or the file ends right after the time line.
inline TimedLine* appendTimeThenText(SubtitleDocument& doc, const QStringList& lines, qsizetype at,
                                     const QString& format) {
    TimedLine* added = doc.appendLine();
    if (!added) return nullptr;
    if (at + 1 >= lines.size()) {
        doc.failReadAt(sourceLineNumber(lines, at), QStringLiteral("时间行之后缺少歌词行"),
                       readFailureMessage(format));
        return nullptr;
    }
    return added;
}
