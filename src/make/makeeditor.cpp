/*
 * Turns LRC lines or SRT blocks held in memory into timing editor lines. Both entry points pass
 * their converter reader to one shared helper, which fills a fresh document and copies out each
 * line's start, end, text and translation.
 */
#include "make/makeeditor.h"

#include <memory>

#include "convert/formats/lrc.h"
#include "convert/formats/srt.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace MakeEditor {

namespace {

using Reader = void (*)(SubtitleDocument&, SourceFile&);

QList<Editor::Line> read(Reader reader, const QStringList& lines) {
    // A document holds up to thousands of lines: on the heap for the one read.
    auto doc = std::make_unique<SubtitleDocument>();
    doc->reset();
    SourceFile source{QString()};
    source.setLines(lines);
    reader(*doc, source);
    QList<Editor::Line> out;
    // A failed read gives an empty list, which a caller cannot tell from input without timed
    // lines.
    if (doc->report.readFailed) return out;
    out.reserve(doc->lineCount());
    for (int i = 1; i <= doc->lineCount(); ++i) {
        const TimedLine& t = doc->line(i);
        out.append(Editor::makeLine(t.start.totalMs(), t.end.totalMs(), t.text, t.translation));
    }
    return out;
}

}  // namespace

QList<Editor::Line> fromLrc(const QStringList& lrcLines) {
    return read(&readLRC, lrcLines);
}

QList<Editor::Line> fromSrt(const QStringList& srtBlocks) {
    return read(&readSRT, srtBlocks);
}

}  // namespace MakeEditor
