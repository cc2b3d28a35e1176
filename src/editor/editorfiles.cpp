#include "editor/editorfiles.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "convert/driver.h"
#include "convert/formats/registry.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"

namespace Editor {

namespace {

qint64 msOf(const TimeCode& t) {
    return t.totalMs();
}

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
    if (doc->report.readFailed) {
        result.error = joinedMessages(*doc);
        return result;
    }
    doc->settleNegativeTimes();
    if (doc->options.keepOffset) doOffset(*doc, doc->offsetMs);
    result.lines.reserve(doc->lineCount());
    for (int i = 1; i <= doc->lineCount(); ++i) {
        const TimedLine& t = doc->line(i);
        result.lines.append(Line{msOf(t.start), msOf(t.end), t.text, QString(), {}});
    }
    result.ok = true;
    return result;
}

QList<SaveFormat> saveFormats() {
    QList<SaveFormat> out;
    for (int t = 0; t < TargetTypes::kCount; ++t)
        if (writerForTarget(t)) out.append({t, TargetTypes::caption(t), TargetTypes::extension(t)});
    return out;
}

QString saveFilter(int firstTarget) {
    QList<SaveFormat> formats = saveFormats();
    std::stable_partition(formats.begin(), formats.end(),
                          [firstTarget](const SaveFormat& f) { return f.targetType == firstTarget; });
    QStringList parts;
    for (const SaveFormat& f : formats)
        parts << QStringLiteral("%1 (*.%2)").arg(f.caption, f.extension)
              << QStringLiteral("*.") + f.extension;
    return parts.join(u'|');
}

int targetForPath(const QString& path, int preferred) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (preferred >= 0 && TargetTypes::extension(preferred) == ext) return preferred;
    for (const SaveFormat& f : saveFormats())
        if (f.extension == ext) return f.targetType;
    return preferred;
}

QString withExtension(const QString& path, int targetType) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + u'.' + TargetTypes::extension(targetType);
}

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
    doc->lines.resize(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        TimedLine& t = doc->line(i + 1);
        t.text = lines[i].text;
        t.start = timeOf(lines[i].startMs);
        t.end = timeOf(std::max(lines[i].endMs, lines[i].startMs));
    }
    writer(*doc, path);
    if (doc->report.writeFailed) {
        *error = joinedMessages(*doc);
        return false;
    }
    return true;
}

}  // namespace Editor
