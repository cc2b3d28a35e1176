#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// LRC: header tags ([ti:], [ar:], [al:], [by:], [tim:], [offset:]) and lines of one or more
// time tags followed by the lyric text.
void readLRC(SubtitleDocument& doc, SourceFile& source);
void writeLRC(SubtitleDocument& doc, const QString& path);

// One time tag's content (without the brackets) as a start time. Fails on a fourth separator
// or a number beyond the widths the document stores; a tag that does not begin with a number
// ("[la:zh]", "[total:128463]") never fails and starts at 0:00.
struct LrcTagTime {
    bool ok = false;
    int min = 0;
    int sec = 0;
    int ms = 0;
};
LrcTagTime parseLrcTag(QStringView content);

// "[mm:ss.hh]" as LRC writers print a start time (hundredths are the milliseconds / 10).
QString formatLrcTag(int min, int sec, int ms);
