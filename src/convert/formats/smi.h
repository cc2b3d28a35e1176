#pragma once

#include <QString>

class SubtitleDocument;
class SourceFile;
struct SmiSettings;

// SAMI captions: a style block in the head and one SYNC block per change of the shown caption.
void readSMI(SubtitleDocument& doc, SourceFile& source);

// mode 1: one row per caption; mode 2: two-row karaoke, the row being sung lit in Color1 and
// the row to come in Color2. Font and colours come from the settings passed in.
void writeSMI(SubtitleDocument& doc, const QString& path, int mode, const SmiSettings& settings);
// The same with the document's SMI settings (a conversion option).
void writeSMI(SubtitleDocument& doc, const QString& path, int mode);
