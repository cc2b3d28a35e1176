#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// Lyricify Syllable (LYS): "[4]Hate (14872,393)to (15265,190)": a line's mark in brackets (which
// singer side, whether background vocals), then each word followed by its start and length in
// absolute milliseconds. The mark is kept from reading to writing.
namespace Lys {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

}  // namespace Lys
