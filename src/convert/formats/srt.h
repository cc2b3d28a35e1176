#pragma once

#include "convert/framerate.h"

#include <QString>

class SubtitleDocument;
class SourceFile;

// SRT: numbered blocks of a time line ("HH:MM:SS,mmm --> HH:MM:SS,mmm") and text lines, each
// block ended by an empty line. Also read for ".utf" sources and written for the UTF target.
void readSRT(SubtitleDocument& doc, SourceFile& source);
void writeSRT(SubtitleDocument& doc, const QString& path);
// The same blocks with the frame number within the second in place of milliseconds
// ("HH:MM:SS,FF" at the document's frame rate); empty lines are kept as blocks.
void writeSRTframe(SubtitleDocument& doc, const QString& path);

// One SRT time text as minutes (hours folded in), seconds and milliseconds. A text of 12
// characters carries milliseconds, one of 11 a frame number at frameRate.
struct SrtTime {
    bool ok = false;
    int min = 0;
    int sec = 0;
    int ms = 0;
};
SrtTime parseSrtTime(QStringView text, const FrameRate& frameRate);
QString formatSrtTime(int min, int sec, int ms);
QString formatSrtFrameTime(int min, int sec, int ms, const FrameRate& frameRate);
