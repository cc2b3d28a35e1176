#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

// ASS karaoke: "{\k14}他{\k31}生", each piece led by its length in centiseconds (\k, \K, \kf and
// \ko are read alike; the writer uses the tag the options choose). A line's translation is an
// event of the "Translation" style with the same times, right after the karaoke line.
namespace AssKaraoke {

bool read(const QStringList& lines, WordTiming::Lyric& out);
QStringList write(const WordTiming::Lyric& lyric, const WordTiming::WriteOptions& options);

// Whether an SSA/ASS file times any event with karaoke tags.
bool looksLike(const QStringList& lines);

// The pieces of one event's text, starting at lineStart; false when it has no karaoke tag.
bool readKaraokeText(QStringView text, qint64 lineStart, QList<WordTiming::Piece>* pieces, QString* plain);

}  // namespace AssKaraoke
