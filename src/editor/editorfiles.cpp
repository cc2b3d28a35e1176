/*
 * Carries lines between files and the editor through a SubtitleDocument made afresh for each read
 * or write. Opening finds a reader for the path, checks the source, lets the reader fill the
 * document and copies its lines out; saving fills a document from the editor's lines and hands it
 * to the target's writer. Readers and writers report failure through flags in the document's
 * report, and its messages become the error text. The save filter and the choice of a format by
 * extension both draw on saveFormats(), which lists only targets that have a writer.
 */
#include "editor/editorfiles.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "convert/driver.h"
#include "convert/formats/registry.h"
#include "convert/formattable.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"

namespace Editor {

namespace {

qint64 msOf(const TimeCode& t) {
    return t.totalMs();
}

// Minutes are not carried into hours: 3723045 ms gives 62 minutes, 3 seconds and 45 milliseconds.
// A time below zero becomes zero, so no part is ever negative.
TimeCode timeOf(qint64 ms) {
    ms = std::max<qint64>(0, ms);
    return {int(ms / 60000), int(ms / 1000 % 60), int(ms % 1000)};
}

QString joinedMessages(SubtitleDocument& doc) {
    QStringList out;
    for (const QString& m : doc.takeMessages())
        out << messageText(m);
    return out.join(u'\n');
}

}  // namespace

Opened openFile(const QString& path) {
    Opened result;
    // The table's reader for the extension; those a word-timed format shares (.lrc, .krc, .ass)
    // tell by the file's content.
    const ReaderFn reader = readerForSource(path);
    if (!reader) {
        result.error = QStringLiteral("不支持的源文件类型！");
        return result;
    }
    // The document lives on the heap for the one read.
    auto doc = std::make_unique<SubtitleDocument>();
    SourceFile source(path);
    if (!check10(*doc, source)) {
        result.error = joinedMessages(*doc);
        return result;
    }
    doc->reset();
    doc->report.sourceEncodingUsed = source.encoding();
    reader(*doc, source);
    // The reader returns nothing, so this flag is the only sign of failure; it is tested before
    // any line is copied.
    if (doc->report.readFailed) {
        result.error = joinedMessages(*doc);
        return result;
    }
    doc->settleNegativeTimes();
    if (doc->options.keepOffset) doOffset(*doc, doc->offsetMs);
    result.lines.reserve(doc->lineCount());
    // The document counts its lines from 1, the editor's list from 0.
    for (int i = 1; i <= doc->lineCount(); ++i) {
        const TimedLine& t = doc->line(i);
        // Only what the editor shows and edits: a line is saved as the table stands.
        result.lines.append(makeLine(msOf(t.start), msOf(t.end), t.text, t.translation, t.syllables));
    }
    result.ok = true;
    return result;
}

QList<SaveFormat> saveFormats() {
    QList<SaveFormat> out;
    // Targets without a writer are skipped, so a place in this list is not a target number; each
    // entry carries its own.
    for (int t = 0; t < Formats::targetCount(); ++t)
        if (writerForTarget(t)) out.append({t, TargetTypes::caption(t), TargetTypes::extension(t)});
    return out;
}

QString targetName(int target) {
    return TargetTypes::cliName(target);
}

int targetNamed(const QString& name) {
    return TargetTypes::fromCliName(name);
}

QString saveFilter(int firstTarget) {
    QList<SaveFormat> formats = saveFormats();
    // Stable, so the other entries keep their order. With -1 nothing matches and the whole list
    // stays as it was.
    std::stable_partition(formats.begin(), formats.end(),
                          [firstTarget](const SaveFormat& f) { return f.targetType == firstTarget; });
    QStringList parts;
    for (const SaveFormat& f : formats)
        parts << QStringLiteral("%1 (*.%2)").arg(f.caption, f.extension)
              << QStringLiteral("*.") + f.extension;
    return parts.join(u'|');
}

namespace {

// A target with no row in the table counts as one that holds no syllables.
bool holdsSyllables(int target) {
    const Formats::FormatRow* row = Formats::target(target);
    return row && row->holds.testFlag(Formats::Holds::Syllables);
}

}  // namespace

int targetForPath(const QString& path, int preferred, bool wordTimed) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const QList<SaveFormat> formats = saveFormats();
    // A preferred format with the right extension still loses here when the lines are word-timed
    // and it cannot hold syllables; the loops below then look for one that can before settling for
    // the extension alone.
    if (preferred >= 0 && TargetTypes::extension(preferred) == ext &&
        (holdsSyllables(preferred) || !wordTimed))
        return preferred;
    // Word-timed lines go to a format that keeps their syllables when the extension has one.
    if (wordTimed)
        for (const SaveFormat& f : formats)
            if (f.extension == ext && holdsSyllables(f.targetType)) return f.targetType;
    for (const SaveFormat& f : formats)
        if (f.extension == ext) return f.targetType;
    return preferred;
}

QString withExtension(const QString& path, int targetType) {
    // An empty path stays empty rather than becoming a bare extension. Any suffix counts as one,
    // known or not, so "song.v2" is left alone.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + u'.' + TargetTypes::extension(targetType);
}

// error must point to a string; it is written only when the result is false.
bool saveFile(const QList<Line>& lines, const QString& path, int targetType,
              TextFile::OutputEncoding encoding, QString* error) {
    const WriterFn writer = writerForTarget(targetType);
    if (!writer) {
        *error = QStringLiteral("不支持的目标文件类型！");
        return false;
    }
    if (lines.size() > SubtitleDocument::kMaxLines) {
        *error = QStringLiteral("最多只能保存%1句").arg(SubtitleDocument::kMaxLines);
        return false;
    }
    auto doc = std::make_unique<SubtitleDocument>();
    doc->reset();
    doc->options.targetType = targetType;
    doc->options.targetChosen = true;
    doc->options.outputEncoding = encoding;
    // A line not tapped yet is saved as a line, not with made-up syllable times.
    doc->options.words.shareLineTimes = false;
    doc->lines.resize(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        TimedLine& t = doc->line(i + 1);
        t.text = lines[i].text;
        t.start = timeOf(startMs(lines[i]));
        // A line that ends before it starts is saved with no length: 5000 to 4000 is written as
        // 5000 to 5000.
        t.end = timeOf(std::max(endMs(lines[i]), startMs(lines[i])));
        t.translation = lines[i].translation;
        // The spans run parallel to the syllables, one each, so k indexes both. They hold start
        // and end, while a Syllable wants start and length: 1200 to 1500 is stored as 1200 and
        // 300.
        const auto spans = writtenSpans(lines[i]);
        for (qsizetype k = 0; k < spans.size(); ++k)
            t.syllables.append(
                {lines[i].syllables[k].text, spans[k].first, spans[k].second - spans[k].first});
        normaliseSyllables(t);
    }
    writer(*doc, path);
    if (doc->report.writeFailed) {
        *error = joinedMessages(*doc);
        return false;
    }
    return true;
}

}  // namespace Editor
