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
#include "editor/wordfiles.h"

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
    const QString ext = QFileInfo(path).suffix();
    for (const WordFormat& f : wordFormats()) {
        if (f.extension != ext.toLower()) continue;
        const TextFile::ReadResult text = TextFile::read(path);
        if (text.ok && readWordTimed(ext, text.lines, &result.lines)) {
            result.ok = true;
            return result;
        }
        break;
    }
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
        Line l{msOf(t.start), msOf(t.end), t.text, t.translation, {}};
        for (const ::Syllable& y : t.syllables)
            l.syllables.append({y.text, y.startMs, y.endMs()});
        result.lines.append(l);
    }
    result.ok = true;
    return result;
}

QList<SaveFormat> saveFormats() {
    QList<SaveFormat> out;
    for (int t = 0; t < Formats::targetCount(); ++t)
        if (writerForTarget(t)) out.append({t, TargetTypes::caption(t), TargetTypes::extension(t)});
    for (const WordFormat& f : wordFormats())
        out.append({f.id, f.caption, f.extension});
    return out;
}

QString targetName(int target) {
    if (const WordFormat* f = wordFormat(target)) return QString::fromLatin1(f->name);
    return TargetTypes::cliName(target);
}

int targetNamed(const QString& name) {
    const int word = wordFormatNamed(name);
    return word >= 0 ? word : TargetTypes::fromCliName(name);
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

int targetForPath(const QString& path, int preferred, bool wordTimed) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const QList<SaveFormat> formats = saveFormats();
    const auto extensionOf = [&formats](int target) {
        for (const SaveFormat& f : formats)
            if (f.targetType == target) return f.extension;
        return QString();
    };
    const bool preferredIsWords = wordFormat(preferred) != nullptr;
    if (preferred >= 0 && extensionOf(preferred) == ext && (preferredIsWords || !wordTimed)) return preferred;
    // Word-timed lines go to a format that keeps their syllables when the extension has one.
    if (wordTimed)
        for (const WordFormat& f : wordFormats())
            if (f.extension == ext) return f.id;
    for (const SaveFormat& f : formats)
        if (f.extension == ext) return f.targetType;
    return preferred;
}

QString withExtension(const QString& path, int targetType) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    const WordFormat* word = wordFormat(targetType);
    return path + u'.' + (word ? word->extension : TargetTypes::extension(targetType));
}

bool saveFile(const QList<Line>& lines, const QString& path, int targetType,
              TextFile::OutputEncoding encoding, QString* error) {
    if (wordFormat(targetType)) {
        const TextFile::WriteResult written =
            TextFile::write(path, writeWordTimed(targetType, lines), encoding);
        if (!written.ok)
            *error = QStringLiteral("写入%1文件时磁盘错误！").arg(wordFormat(targetType)->caption);
        return written.ok;
    }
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
        t.translation = lines[i].translation;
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
