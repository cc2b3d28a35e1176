#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// WebVTT: "WEBVTT", then cues of a timing line ("00:00.160 --> 00:02.000") and text lines. Inside
// a cue, a timestamp tag ("<00:00:00.400>") starts the next word; two tags with nothing between
// them leave a pause. Cues without timestamp tags are plain lines.
namespace Vtt {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

}  // namespace Vtt
