#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// Enhanced LRC (A2 extension, read by foobar2000's ESLyric and many players): a line tag, then a
// word tag before each word and a last one where the line ends:
// "[00:06.47]<00:06.47>And <00:07.67>all <00:07.94>". A translation is a line of its own without
// word tags under the word-timed line.
namespace Elrc {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

// Whether a line holds word tags ("<mm:ss.xx>" inside a timed line); WordFormats::lrcKind asks
// it of each line of a file.
bool lineLooksLike(QStringView line);

}  // namespace Elrc
