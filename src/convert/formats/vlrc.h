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

// Whether an LRC file holds time tags after text ("[t]字[t]").
bool looksLike(const QStringList& lines);
// The same for lines[i] (the next timed line tells a closing stamp from a plain line's second tag).
bool lineLooksLike(const QStringList& lines, qsizetype i);

}  // namespace Vlrc
