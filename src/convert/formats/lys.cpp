#include "convert/formats/lys.h"

#include "convert/formats/parenlines.h"

namespace Lys {

bool read(const QStringList& lines, WordTiming::Lyric& out) {
    return ParenLines::read(lines, ParenLines::Layout::Lys, out);
}

QStringList write(const WordTiming::Lyric& lyric, const WordTiming::WriteOptions& options) {
    return ParenLines::write(lyric, ParenLines::Layout::Lys, options);
}

}  // namespace Lys
