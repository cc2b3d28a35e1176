#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

// WebVTT: "WEBVTT", then cues of a timing line ("00:00.160 --> 00:02.000") and text lines. Inside
// a cue, a timestamp tag ("<00:00:00.400>") starts the next word; two tags with nothing between
// them leave a pause. Cues without timestamp tags are plain lines.
namespace Vtt {

bool read(const QStringList& lines, WordTiming::Lyric& out);
QStringList write(const WordTiming::Lyric& lyric, const WordTiming::WriteOptions& options);

}  // namespace Vtt
