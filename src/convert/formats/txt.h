#pragma once

#include <QString>

class SubtitleDocument;

// Plain text: the song's details (when the header is kept), then one line of words per
// document line, without any times. There is no TXT reader.
void writeTXT(SubtitleDocument& doc, const QString& path);
