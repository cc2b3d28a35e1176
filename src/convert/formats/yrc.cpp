#include "convert/formats/yrc.h"

#include "convert/formats/parenlines.h"

namespace Yrc {

bool read(const QStringList& lines, WordTiming::Lyric& out) {
    return ParenLines::read(lines, ParenLines::Layout::Yrc, out);
}

QStringList write(const WordTiming::Lyric& lyric, const WordTiming::WriteOptions& options) {
    return ParenLines::write(lyric, ParenLines::Layout::Yrc, options);
}

}  // namespace Yrc
