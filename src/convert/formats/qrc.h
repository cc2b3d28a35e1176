#pragma once

#include <QByteArray>
#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// QQ Music's QRC lyric as text (what a decrypted .qrc holds): an XML wrapper whose LyricContent
// attribute holds the lines, "[0,4390]Stop(0,274) (274,274)And(548,274)": a line's start and
// length, then each word followed by its own start and length, all in absolute milliseconds.
// The lines without the wrapper are read too.
namespace Qrc {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

// QQ Music's own .qrc files are encrypted and begin with these bytes.
bool isEncrypted(const QByteArray& head);

}  // namespace Qrc
