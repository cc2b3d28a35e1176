#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;

// SubStation Alpha (v4 and v4+, and the older "Marked=" / "!Effect" event layout). Only times
// and texts travel; the writer uses one fixed style, and one more for translations.
void readSSA(SubtitleDocument& doc, SourceFile& source);
// The same, with each event of the "Translation" style (the style writeSSA gives translations)
// read as the translation of the line with the same times; the converter reads so.
void readSSAWithTranslations(SubtitleDocument& doc, SourceFile& source);
void writeSSA(SubtitleDocument& doc, const QString& path);
// The comment line under "[Script Info]": "!Tonvelle created file", with the home page in
// brackets when the build names one.
QString ssaCreatorComment(const QString& homePage);

// "h:mm:ss.cc" with the hundredths truncated from the milliseconds.
QString formatSsaTime(int min, int sec, int ms);
