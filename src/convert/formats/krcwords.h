#pragma once

#include <QByteArray>
#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// KuGou's KRC lyric as text (what a decrypted .krc holds): "[77271,3583]<0,440,0>伝<440,232,0>え"
// is a line starting at 77271 ms lasting 3583 ms; each word gives its offset from the line's
// start, its length, and a 0. Translations and romanisations sit in one "[language:...]" tag,
// base64 of a JSON object whose "content" lists a block of type 1 (translation, one text per
// line) and of type 0 (romanisation, one text per word).
namespace KrcWords {

// Reads into doc (header, lines); on failure the read has failed with the reason and the line.
bool read(const QStringList& lines, SubtitleDocument& doc);
QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options);

// Whether a .krc text is KuGou's ("[start,length]<...>" lines) rather than the XML-like plain KRC.
bool looksLike(const QStringList& lines);
// KuGou's own files are encrypted: they start with "krc1".
bool isEncrypted(const QByteArray& head);

}  // namespace KrcWords
