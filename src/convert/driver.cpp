#include "convert/driver.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "common/numbers.h"
#include "convert/formats/registry.h"
#include "convert/retime.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"

namespace {

const QString kConversionFailed = QStringLiteral("转换失败！");

bool fileExists(const QString& path) {
    QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Moves one time by (a minutes, b seconds, c milliseconds), all carrying the offset's sign.
void shiftTime(int& min, int& sec, int& ms, qint64 a, qint64 b, qint64 c) {
    qint64 m = min + a, s = sec + b, x = ms + c;
    if (x < 0) --s, x += 1000;
    if (s < 0) --m, s += 60;
    if (m < 0) m = s = x = 0;
    if (x >= 1000) s += x / 1000, x %= 1000;
    if (s >= 60) m += s / 60, s %= 60;
    min = int(m), sec = int(s), ms = int(x);
}

}  // namespace

void copyOptions(SubtitleDocument& doc, const ConversionOptions& options) {
    // Out-of-range values must survive the conversion to int so that validation can refuse them.
    const double lastLine = std::floor(Numbers::leadingNumber(options.lastLineText) * 1000);
    doc.lastLineMs = int(std::clamp(lastLine, -1e9, 1e9));
    const double frame = Numbers::roundHalfEven(Numbers::leadingNumber(options.frameText));
    doc.frameRate = int(std::clamp(frame, -1e9, 1e9));
    doc.keepHeader = options.keepHeader;
    doc.keepOffset = options.keepOffset;
    doc.outputEncoding = options.encoding;
    doc.sourceEncoding = options.sourceEncoding;
    doc.chineseConversion = options.chinese;
    doc.smi = options.smi;
    doc.retime = options.retime;
}

QString validateOptions(const SubtitleDocument& doc) {
    if (!doc.targetChosen || doc.targetType == -1) return QStringLiteral("请选择目标转换类型！");
    if (doc.lastLineMs < 0 || doc.lastLineMs > 3600000)
        return QStringLiteral("请输入正确的数值！/\\最后一行持续时间 参数范围：0～3600");
    if (doc.frameRate < 1 || doc.frameRate > 30)
        return QStringLiteral("请输入正确的数值！/\\帧率 参数范围：1～30");
    return QString();
}

bool check10(SubtitleDocument& doc, SourceFile& source) {
    if (!source.load()) {
        if (!source.refusal().isEmpty()) {
            doc.failRead(source.refusal());
            return false;
        }
        doc.failRead(QStringLiteral("源文件读取错误！"));
        return true;
    }
    // The text-file unit already split the file's own lines at every line feed.
    if (source.readFromFile()) return true;
    bool foundLf = false;
    for (const QString& line : source.lines()) {
        if (line.contains(u'\n')) {
            foundLf = true;
            break;
        }
    }
    if (!foundLf) return true;

    QStringList prepared;
    prepared.reserve(source.lines().size());
    for (const QString& line : source.lines()) {
        QStringView rest(line);
        for (;;) {
            const qsizetype lf = rest.indexOf(u'\n');
            if (lf < 0) {
                // An empty remainder (an empty source line included) is not copied.
                if (!rest.isEmpty()) prepared.append(rest.toString());
                break;
            }
            prepared.append(rest.left(lf).toString());
            if (lf == rest.size() - 1) {
                prepared.append(QString());
                break;
            }
            rest = rest.mid(lf + 1);
        }
    }
    source.setPreparedLines(std::move(prepared));
    return true;
}

void doOffset(SubtitleDocument& doc, double offsetMs) {
    // An LRC offset tells how much earlier the lyric should come: the lines move the other way.
    const double shift = -offsetMs;
    const qint64 a = qint64(std::trunc(shift / 60000));
    const qint64 b = qint64(std::trunc(shift / 1000)) - 60 * a;
    const qint64 c = qint64(Numbers::roundHalfEven(shift - 60000.0 * a - 1000.0 * b));
    for (int i = 1; i <= doc.lineCount; ++i) {
        TimedLine& l = doc.line(i);
        shiftTime(l.startMin, l.startSec, l.startMs, a, b, c);
        shiftTime(l.endMin, l.endSec, l.endMs, a, b, c);
    }
}

namespace {

// Steps shared by the single and batch runs once the source is prepared: reader, offset, writer.
enum class Stage { Done, NoReader, ReadFailed, NoWriter, WriteFailed };

// The source read and settled, up to the offset step.
Stage readSettled(SubtitleDocument& doc, SourceFile& source) {
    const ReaderFn reader = readerForSource(source.path());
    if (!reader) return Stage::NoReader;
    doc.sourceEncodingUsed = source.encoding();
    reader(doc, source);
    source.unload();
    if (doc.readFailed || !convertChineseTexts(doc)) return Stage::ReadFailed;
    doc.settleNegativeTimes();
    if (doc.lineCount == 0) {
        doc.failRead(QStringLiteral("源文件的字幕全部在 0 秒之前，没有可转换的内容！"));
        return Stage::ReadFailed;
    }
    return Stage::Done;
}

Stage writeTarget(SubtitleDocument& doc, const QString& outputPath) {
    const WriterFn writer = writerForTarget(doc.targetType);
    if (!writer) return Stage::NoWriter;
    writer(doc, outputPath);
    return doc.writeFailed ? Stage::WriteFailed : Stage::Done;
}

Stage readOffsetWrite(SubtitleDocument& doc, SourceFile& source, const QString& outputPath) {
    if (const Stage read = readSettled(doc, source); read != Stage::Done) return read;
    if (doc.keepOffset) doOffset(doc, doc.offsetMs);
    Retime::apply(doc, doc.retime);
    if (doc.lineCount == 0) {
        doc.failRead(QStringLiteral("调整后的字幕全部在 0 秒之前，没有可转换的内容！"));
        return Stage::ReadFailed;
    }
    return writeTarget(doc, outputPath);
}

}  // namespace

ConversionOutcome runSingleConversion(SubtitleDocument& doc, const SingleConversion& job,
                                      const ConfirmOverwrite& confirmOverwrite) {
    doc.messages.clear();
    const auto finish = [&doc](ConversionResult result) {
        return ConversionOutcome{result, doc.takeMessages()};
    };
    copyOptions(doc, job.options);
    QString problem = validateOptions(doc);
    if (problem.isEmpty() && job.sourcePath.isEmpty()) problem = QStringLiteral("请先选择源文件！");
    if (problem.isEmpty() && !fileExists(job.sourcePath))
        problem = QStringLiteral("源文件未找到，请重新选择！");
    if (!problem.isEmpty()) {
        doc.report(problem);
        return finish(ConversionResult::Failed);
    }
    if (QFileInfo::exists(job.outputPath) && !confirmOverwrite(job.outputPath))
        return finish(ConversionResult::Cancelled);

    SourceFile source(job.sourcePath, doc.sourceEncoding);
    if (!check10(doc, source)) {
        doc.report(kConversionFailed);
        return finish(ConversionResult::Failed);
    }
    doc.reset();
    switch (readOffsetWrite(doc, source, job.outputPath)) {
        case Stage::NoReader:
            doc.report(QStringLiteral("不支持的源文件类型！"));
            return finish(ConversionResult::Failed);
        case Stage::NoWriter:
            doc.report(QStringLiteral("不支持的输出类型！"));
            return finish(ConversionResult::Failed);
        case Stage::ReadFailed:
        case Stage::WriteFailed:
            doc.report(kConversionFailed);
            return finish(ConversionResult::Failed);
        case Stage::Done:
            break;
    }
    return finish(ConversionResult::Succeeded);
}

BatchConversion::BatchConversion(SubtitleDocument& doc, QString outputFolder, QString extension)
    : m_doc(doc), m_folder(std::move(outputFolder)), m_extension(std::move(extension)) {}

void BatchConversion::logMessages(const QString& sourcePath) {
    for (const QString& message : m_doc.takeMessages()) {
        m_doc.errorLog += QStringLiteral("\n在转换文件 ") + sourcePath +
                          QStringLiteral(" 时，出现以下错误：") + messageText(message, QStringLiteral(" "));
        m_doc.hadError = true;
    }
}

QString BatchConversion::convert(const QString& sourcePath) {
    m_doc.messages.clear();
    if (!fileExists(sourcePath)) {
        m_doc.errorLog += QStringLiteral("\n源文件未找到：") + sourcePath;
        m_doc.hadError = true;
        return QString();
    }
    bool renamed = false;
    const QString output = batchOutputPath(
        m_folder, sourcePath, m_extension.isEmpty() ? TargetTypes::extension(m_doc.targetType) : m_extension,
        &renamed);
    if (renamed) {
        m_doc.errorLog += QStringLiteral("\n目标文件已存在，另存为：") + output;
        m_doc.hadError = true;
    }
    m_doc.reset();
    SourceFile source(sourcePath, m_doc.sourceEncoding);
    Stage stage = Stage::ReadFailed;
    if (check10(m_doc, source)) stage = readOffsetWrite(m_doc, source, output);
    switch (stage) {
        case Stage::NoReader:
            m_doc.report(QStringLiteral("不支持的源文件类型！"));
            break;
        case Stage::ReadFailed:
            m_doc.report(QStringLiteral("源文件读取错误造成转换失败！"));
            break;
        case Stage::NoWriter:
            m_doc.report(QStringLiteral("不支持的输出类型！"));
            break;
        case Stage::WriteFailed:
            m_doc.report(QStringLiteral("目标文件写入错误造成转换失败！"));
            break;
        case Stage::Done:
            break;
    }
    logMessages(sourcePath);
    return stage == Stage::Done ? output : QString();
}

QString validateBatch(const SubtitleDocument& doc, int listSize) {
    if (listSize == 0) return QStringLiteral("请添加文件到列表后再转换！");
    return validateOptions(doc);
}

QString withTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

QString batchOutputFolder(const QString& folderText, const QString& firstSource) {
    if (!folderText.isEmpty()) return withTrailingSeparator(folderText);
    return withTrailingSeparator(firstSource.left(firstSource.lastIndexOf(u'/') + 1));
}

QString batchOutputPath(const QString& folder, const QString& sourcePath, const QString& extension,
                        bool* renamed) {
    const QString name = sourcePath.mid(sourcePath.lastIndexOf(u'/') + 1);
    QString output =
        folder + name.chopped(qMin<qsizetype>(sourceExtensionSize(name) + 1, name.size())) + u'.' + extension;
    if (renamed) *renamed = false;
    while (QFileInfo::exists(output)) {
        output = output.chopped(4) + QStringLiteral("-new.") + extension;
        if (renamed) *renamed = true;
    }
    return output;
}

QStringList batchLogLines(const QString& errorLog, const QDateTime& when) {
    QStringList lines = {
        QStringLiteral("/* "),
        QStringLiteral("    Tonvelle 批量转换 日志"),
        QStringLiteral("    转换时间：") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        QStringLiteral("*/ "),
    };
    lines += errorLog.split(u'\n');
    return lines;
}

QString proposeOutputPath(const QString& sourcePath, const QString& outputText, const QString& extension,
                          const QString& ownFolder) {
    QString output;
    if (outputText.isEmpty()) {
        if (!ownFolder.isEmpty()) {
            const QString name = sourcePath.mid(sourcePath.lastIndexOf(u'/') + 1);
            output = withTrailingSeparator(ownFolder) +
                     name.chopped(qMin<qsizetype>(sourceExtensionSize(name), name.size())) + extension;
        } else {
            output = sourcePath.chopped(qMin<qsizetype>(sourceExtensionSize(sourcePath), sourcePath.size())) +
                     extension;
        }
    } else if (outputText.size() >= 5) {
        if (outputText.at(outputText.size() - 4) != u'.')
            output = outputText + u'.' + extension;
        else
            output = outputText.chopped(3) + extension;
    } else {
        output = outputText;
    }
    if (output.compare(sourcePath, Qt::CaseInsensitive) == 0 && output.size() >= 4)
        output.insert(output.size() - 4, QStringLiteral("-new"));
    return output;
}

bool readSourceInto(SubtitleDocument& doc, const QString& sourcePath) {
    doc.messages.clear();
    SourceFile source(sourcePath, doc.sourceEncoding);
    if (!check10(doc, source)) return false;
    doc.reset();
    const Stage stage = readSettled(doc, source);
    if (stage == Stage::NoReader) doc.report(QStringLiteral("不支持的源文件类型！"));
    return stage == Stage::Done;
}

bool writeTargetFrom(SubtitleDocument& doc, const QString& outputPath) {
    doc.writeFailed = false;
    const Stage stage = writeTarget(doc, outputPath);
    if (stage == Stage::NoWriter) doc.report(QStringLiteral("不支持的输出类型！"));
    return stage == Stage::Done;
}
