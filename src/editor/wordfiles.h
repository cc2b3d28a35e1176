#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/textfile.h"
#include "editor/editlines.h"

// The word-timed formats the editor saves and reads with their syllables (enhanced and verbatim
// LRC, KuGou's KRC text, QRC, YRC, LYS, TTML, ASS karaoke, WebVTT), over the format units' own
// text <-> lines code. Their ids follow the converter's target types: kFirstWordTarget on.
namespace Editor {

inline constexpr int kFirstWordTarget = 100;

struct WordFormat {
    int id;
    const char* name;  // saved in user.ini, as the target types' command-line names are
    QString caption;
    QString extension;
};
const QList<WordFormat>& wordFormats();
const WordFormat* wordFormat(int id);
int wordFormatNamed(const QString& name);

// The lines of a word-timed file, when lines (a file's text) is one of these formats: the format
// named by extension, or sniffed among those that share it (an .lrc with word tags). false when
// it is not word-timed (the converter's readers take it then).
bool readWordTimed(const QString& extension, const QStringList& text, QList<Line>* lines);
// The file's lines in format id; a line without syllables is written as its format writes a
// line timed as a whole.
QStringList writeWordTimed(int id, const QList<Line>& lines);

}  // namespace Editor
