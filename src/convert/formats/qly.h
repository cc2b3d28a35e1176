#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// QLY: a "mm:ss" time line, then the lyric in lines of at most 12 characters; a lyric that
// fits one line ends with an extra LF.
void readQLY(SubtitleDocument& doc, SourceFile& source);
void writeQLY(SubtitleDocument& doc, const QString& path);
