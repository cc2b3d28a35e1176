#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// KSC: the karaoke script of the 小灰熊 caption maker. One "karaoke.add('start', 'end',
// 'characters', 'durations');" call per line; everything else in the script is skipped.
void readKSC(SubtitleDocument& doc, SourceFile& source);
void writeKSC(SubtitleDocument& doc, const QString& path);

// "mmm:ss.mmm".
QString formatKscTime(int min, int sec, int ms);
// "mm:ss.fff", "h:mm:ss.fff", or with two fraction digits (hundredths). False for anything else.
bool parseKscTime(QStringView text, int* min, int* sec, int* ms);
