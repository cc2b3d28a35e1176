/*
 * Reads and writes YRC by handing both directions to ParenLines, which gets the layout constant
 * that selects this format.
 */
#include "convert/formats/yrc.h"

#include "convert/formats/parenlines.h"

namespace Yrc {

bool read(const QStringList& lines, SubtitleDocument& doc) {
    return ParenLines::read(lines, ParenLines::Layout::Yrc, doc);
}

QStringList write(const SubtitleDocument& doc, const WordTiming::WriteOptions& options) {
    return ParenLines::write(doc, ParenLines::Layout::Yrc, options);
}

}  // namespace Yrc
