#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;
struct TimeCode;

// The plain-text KRC of the 超级兔子快乐影音 player (not 酷狗's KRC, whose layout is not
// published): a <song> block of details and a <Lyric> block of <line begin="mm:ss.hh"> elements.
void readKRC(SubtitleDocument& doc, SourceFile& source);
void writeKRC(SubtitleDocument& doc, const QString& path);

// The time of a line element ("01:02.34", "1:01:02.345"): false when it breaks the rules.
bool parseKrcTime(QStringView text, TimeCode* out);
