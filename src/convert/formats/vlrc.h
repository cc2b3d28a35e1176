#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// Verbatim LRC (逐字 LRC): a line's first tag is its start, and the tag after each character or
// word is where it ends: "[00:00.000]长[00:03.301]城[00:06.602]". Two tags with nothing between
// them leave a pause. A translation is a line of its own with one tag, under the line.
namespace Vlrc {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

// Whether lines[i] holds time tags after its text ("[t]字[t]"); the next timed line tells a
// closing stamp from a plain line's second tag. WordFormats::lrcKind asks it of each line.
bool lineLooksLike(const QStringList& lines, qsizetype i);

}  // namespace Vlrc
