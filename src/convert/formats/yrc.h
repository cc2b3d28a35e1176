#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// NetEase Cloud Music's YRC: "[0,7260](0,1060,0)公(1060,1060,0)主": a line's start and length,
// then before each word its own start, length and a 0, in absolute milliseconds. Credit lines
// before the lyric are JSON objects ({"t":0,"c":[{"tx":"作词: "}...]}) and are read as lines.
namespace Yrc {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

}  // namespace Yrc
