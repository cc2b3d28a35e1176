#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// SNC: a time line "⑩hhmmsscc⑿" followed by the lyric's text line.
void readSNC(SubtitleDocument& doc, SourceFile& source);
void writeSNC(SubtitleDocument& doc, const QString& path);
