#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

// Lyricify Syllable (LYS): "[4]Hate (14872,393)to (15265,190)": a line's mark in brackets (which
// singer side, whether background vocals), then each word followed by its start and length in
// absolute milliseconds. The mark is kept from reading to writing.
namespace Lys {

bool read(const QStringList& lines, WordTiming::Lyric& out);
QStringList write(const WordTiming::Lyric& lyric, const WordTiming::WriteOptions& options);

}  // namespace Lys
