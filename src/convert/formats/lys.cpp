/*
 * Hands both reading and writing to ParenLines with the Lys layout, whose parsing and printing
 * steps also serve other layouts.
 */
#include "convert/formats/lys.h"

#include "convert/formats/parenlines.h"

namespace Lys {

bool read(const QStringList& lines, SubtitleDocument& doc) {
    return ParenLines::read(lines, ParenLines::Layout::Lys, doc);
}

QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options) {
    return ParenLines::write(doc, ParenLines::Layout::Lys, options);
}

}  // namespace Lys
