#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// ASS karaoke: "{\k14}他{\k31}生", each piece led by its length in centiseconds (\k, \K, \kf and
// \ko are read alike; the writer uses the tag the options choose). A line's translation is an
// event of the "Translation" style with the same times, right after the karaoke line.
namespace AssKaraoke {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

// Whether an SSA/ASS file times any event with karaoke tags.
bool looksLike(const QStringList& lines);

// The pieces of one event's text, starting at lineStart; false when it has no karaoke tag, and
// then plain is the event's text.
bool readKaraokeText(QStringView text, qint64 lineStart, QList<Syllable>* pieces, QString* plain);

}  // namespace AssKaraoke
