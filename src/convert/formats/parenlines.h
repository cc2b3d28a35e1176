#pragma once

#include <QStringList>

#include "convert/formats/wordtiming.h"

class SubtitleDocument;

// The line layouts of QRC, YRC and LYS, which differ only in what opens a line and on which
// side of a word its "(start,length)" stands.
namespace ParenLines {

enum class Layout {
    Qrc,  // "[start,length]word(start,length)"
    Yrc,  // "[start,length](start,length,0)word"
    Lys,  // "[n]word(start,length)", n the singer side / background-vocal mark, kept
};

// firstLine: the source line number of lines[0] (QRC's lines sit inside an XML attribute).
bool read(const QStringList& lines, Layout layout, SubtitleDocument& doc, int firstLine = 1);
QStringList write(const SubtitleDocument& doc, Layout layout, const WordTiming::WriteOptions& options);

}  // namespace ParenLines
