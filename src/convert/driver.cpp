/*
 * Takes one subtitle source through a fixed chain: prepare its lines, reset the document, read,
 * convert Chinese, settle negative times, shift by the offset, re-time, write. The
 * SubtitleDocument carries the options, the lines and a report between the steps, and a Stage
 * value tells the entry points where the chain stopped. Single and batch runs share that chain but
 * report differently: one returns its messages, the other moves them into an error log. Callers
 * set the target type beforehand, and doc.options must be filled before a SourceFile is built from
 * its encoding.
 */
#include "convert/driver.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "common/numbers.h"
#include "convert/formats/registry.h"
#include "convert/formattable.h"
#include "convert/formats/wordformats.h"
#include "convert/retime.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"

namespace {

const QString kConversionFailed = QStringLiteral("转换失败！");

// A folder does not count, so a source path that names one is reported as not found.
bool fileExists(const QString& path) {
    QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Moves one time by (a minutes, b seconds, c milliseconds), all carrying the offset's sign.
void shiftTime(TimeCode& t, qint64 a, qint64 b, qint64 c) {
    qint64 m = t.min + a, s = t.sec + b, x = t.ms + c;
    // One borrow per unit is enough for a normalised time, since doOffset keeps b within 59 and c
    // within 1000 either way. 0:02.200 moved by b = -1, c = -500 gives s = 1, x = -300, then s =
    // 0, x = 700.
    if (x < 0) --s, x += 1000;
    if (s < 0) --m, s += 60;
    // Seconds and milliseconds are no longer negative here, so the minute alone tells that the
    // time fell before 0:00.
    if (m < 0) m = s = x = 0;
    if (x >= 1000) s += x / 1000, x %= 1000;
    if (s >= 60) m += s / 60, s %= 60;
    t = {int(m), int(s), int(x)};
}

}  // namespace

void copyOptions(SubtitleDocument& doc, const OptionInput& input) {
    ConversionOptions& options = doc.options;
    // Out-of-range values must survive the conversion to int so that validation can refuse them.
    const double lastLine = std::floor(Numbers::leadingNumber(input.lastLineText) * 1000);
    // Converting a double beyond int's range is undefined, hence the clamp; 1e9 either way still
    // lies outside the accepted range. "2.5" becomes 2500.
    options.lastLineMs = int(std::clamp(lastLine, -1e9, 1e9));
    // The box's leading number, or a fraction such as 24000/1001; no usable rate is 0, which
    // validation refuses.
    const QString frameText = input.frameText.trimmed();
    const std::optional<FrameRate> rate = frameText.contains(u'/')
                                              ? FrameRate::fromText(frameText)
                                              : FrameRate::fromNumber(Numbers::leadingNumber(frameText));
    options.frameRate = rate.value_or(FrameRate(0));
    options.keepHeader = input.keepHeader;
    options.keepOffset = input.keepOffset;
    options.outputEncoding = input.encoding;
    options.sourceEncoding = input.sourceEncoding;
    options.chineseConversion = input.chinese;
    options.smi = input.smi;
    options.words = input.words;
    options.retime = input.retime;
}

QString validateOptions(const SubtitleDocument& doc) {
    const ConversionOptions& options = doc.options;
    if (!options.targetChosen || options.targetType == -1) return QStringLiteral("请选择目标转换类型！");
    // The floor in copyOptions decides the edges: -0.0001 s became -1 and is refused, 3600.0005 s
    // became 3600000 and passes.
    if (options.lastLineMs < 0 || options.lastLineMs > 3600000)
        return QStringLiteral("请输入正确的数值！/\\最后一行持续时间 参数范围：0～3600");
    // The range as it always was, on the rate rounded half to even: 30.4 passes, 0.4 does not.
    const double frame = Numbers::roundHalfEven(options.frameRate.value());
    // Exact halves go to the even side: 30.5 becomes 30 and passes, 0.5 becomes 0 and is refused.
    if (frame < 1 || frame > 30) return QStringLiteral("请输入正确的数值！/\\帧率 参数范围：1～30");
    return QString();
}

bool check10(SubtitleDocument& doc, SourceFile& source) {
    if (!source.load()) {
        if (!source.refusal().isEmpty()) {
            doc.failRead(source.refusal());
            return false;
        }
        doc.failRead(QStringLiteral("源文件读取错误！"));
        // True sends the run on to the reader; false is kept for a refusal, at which the callers
        // stop.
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
            // "a", LF, "b" gives two lines. "a" with a closing LF gives "a" and an empty line,
            // because the branch below adds the empty rest itself before leaving the loop.
            prepared.append(rest.left(lf).toString());
            if (lf == rest.size() - 1) {
                prepared.append(QString());
                break;
            }
            rest = rest.mid(lf + 1);
        }
    }
    // Replaced only after the loop, which is still reading source.lines() until then.
    source.setPreparedLines(std::move(prepared));
    return true;
}

void doOffset(SubtitleDocument& doc, double offsetMs) {
    // An LRC offset tells how much earlier the lyric should come: the lines move the other way.
    const double shift = -offsetMs;
    // Truncating toward zero gives all three parts the same sign, as shiftTime expects. An offset
    // of 90500 makes shift -90500, so a = -1, b = -90 + 60 = -30 and c = -500.
    const qint64 a = qint64(std::trunc(shift / 60000));
    const qint64 b = qint64(std::trunc(shift / 1000)) - 60 * a;
    const qint64 c = qint64(Numbers::roundHalfEven(shift - 60000.0 * a - 1000.0 * b));
    // Built from the rounded parts, not from shift, so syllables are given the same whole number
    // of milliseconds as their line.
    const qint64 delta = a * 60000 + b * 1000 + c;
    for (TimedLine& l : doc.lines) {
        shiftTime(l.start, a, b, c);
        shiftTime(l.end, a, b, c);
        shiftSyllables(l, delta);
    }
}

namespace {

// Steps shared by the single and batch runs once the source is prepared: reader, offset, writer.
enum class Stage { Done, NoReader, ReadFailed, NoWriter, WriteFailed };

// The source read and settled, up to the offset step.
Stage readSettled(SubtitleDocument& doc, SourceFile& source) {
    const ReaderFn reader = readerForSource(source.path());
    if (!reader) return Stage::NoReader;
    doc.report.sourceEncodingUsed = source.encoding();
    reader(doc, source);
    source.unload();
    // A failed read skips the Chinese conversion, and a conversion that fails counts as a failed
    // read.
    if (doc.report.readFailed || !convertChineseTexts(doc)) return Stage::ReadFailed;
    doc.settleNegativeTimes();
    // Counted only after negative times are settled, since that step can leave the document
    // without lines.
    if (doc.lineCount() == 0) {
        doc.failRead(QStringLiteral("源文件的字幕全部在 0 秒之前，没有可转换的内容！"));
        return Stage::ReadFailed;
    }
    return Stage::Done;
}

Stage writeTarget(SubtitleDocument& doc, const QString& outputPath) {
    const WriterFn writer = writerForTarget(doc.options.targetType);
    // The writer is looked up after reading, so an unsupported target shows only once the source
    // has been read.
    if (!writer) return Stage::NoWriter;
    writer(doc, outputPath);
    if (doc.report.writeFailed) return Stage::WriteFailed;
    doc.report.notices += WordFormats::targetNotices(doc, doc.options.targetType);
    return Stage::Done;
}

Stage readOffsetWrite(SubtitleDocument& doc, SourceFile& source, const QString& outputPath) {
    if (const Stage read = readSettled(doc, source); read != Stage::Done) return read;
    if (doc.options.keepOffset) doOffset(doc, doc.offsetMs);
    // Runs after the offset, so the time map works on times already shifted. With keepOffset off
    // it gets them as they were settled.
    Retime::apply(doc, doc.options.retime);
    // A second count is needed because re-timing can leave nothing to write; doOffset itself
    // removes no line, it stops times at zero.
    if (doc.lineCount() == 0) {
        doc.failRead(QStringLiteral("调整后的字幕全部在 0 秒之前，没有可转换的内容！"));
        return Stage::ReadFailed;
    }
    return writeTarget(doc, outputPath);
}

}  // namespace

ConversionOutcome runSingleConversion(SubtitleDocument& doc, const SingleConversion& job,
                                      const ConfirmOverwrite& confirmOverwrite) {
    doc.report.messages.clear();
    // Each exit goes through here, so the messages leave the document together with the result.
    const auto finish = [&doc](ConversionResult result) {
        return ConversionOutcome{result, doc.takeMessages()};
    };
    copyOptions(doc, job.options);
    // The first problem found wins: options, then an empty source path, then a source that does
    // not exist.
    QString problem = validateOptions(doc);
    if (problem.isEmpty() && job.sourcePath.isEmpty()) problem = QStringLiteral("请先选择源文件！");
    if (problem.isEmpty() && !fileExists(job.sourcePath))
        problem = QStringLiteral("源文件未找到，请重新选择！");
    if (!problem.isEmpty()) {
        doc.report.add(problem);
        return finish(ConversionResult::Failed);
    }
    // The question is asked only when something exists at the output path, and before the source
    // is opened. Declining adds no message.
    if (QFileInfo::exists(job.outputPath) && !confirmOverwrite(job.outputPath))
        return finish(ConversionResult::Cancelled);

    SourceFile source(job.sourcePath, doc.options.sourceEncoding);
    if (!check10(doc, source)) {
        doc.report.add(kConversionFailed);
        return finish(ConversionResult::Failed);
    }
    doc.reset();
    switch (readOffsetWrite(doc, source, job.outputPath)) {
        // An unsupported type gets one message of its own; the read and write failures below add
        // the general one after the specific one.
        case Stage::NoReader:
            doc.report.add(QStringLiteral("不支持的源文件类型！"));
            return finish(ConversionResult::Failed);
        case Stage::NoWriter:
            doc.report.add(QStringLiteral("不支持的输出类型！"));
            return finish(ConversionResult::Failed);
        case Stage::ReadFailed:
        case Stage::WriteFailed:
            doc.report.add(kConversionFailed);
            return finish(ConversionResult::Failed);
        case Stage::Done:
            break;
    }
    return finish(ConversionResult::Succeeded);
}

// Holds a reference, so the document must outlive this object. Options are neither copied nor
// validated here: copyOptions and validateBatch are the caller's to run first.
BatchConversion::BatchConversion(SubtitleDocument& doc, QString outputFolder, QString extension)
    : m_doc(doc), m_folder(std::move(outputFolder)), m_extension(std::move(extension)) {}

void BatchConversion::logMessages(const QString& sourcePath) {
    for (const QString& message : m_doc.takeMessages()) {
        // Each entry starts with a line feed and batchLogLines splits there, so a message's own
        // break marks become spaces to keep it on one log line.
        m_doc.report.errorLog += QStringLiteral("\n在转换文件 ") + sourcePath +
                                 QStringLiteral(" 时，出现以下错误：") +
                                 messageText(message, QStringLiteral(" "));
        m_doc.report.hadError = true;
    }
}

QString BatchConversion::convert(const QString& sourcePath) {
    m_doc.report.messages.clear();
    if (!fileExists(sourcePath)) {
        m_doc.report.errorLog += QStringLiteral("\n源文件未找到：") + sourcePath;
        m_doc.report.hadError = true;
        return QString();
    }
    bool renamed = false;
    const QString output = batchOutputPath(
        m_folder, sourcePath,
        m_extension.isEmpty() ? TargetTypes::extension(m_doc.options.targetType) : m_extension, &renamed);
    // A changed name is logged and sets hadError even when the conversion then succeeds and its
    // path is returned.
    if (renamed) {
        m_doc.report.errorLog += QStringLiteral("\n目标文件已存在，另存为：") + output +
                                 QStringLiteral("（源文件：") + sourcePath + u'）';
        m_doc.report.hadError = true;
    }
    m_doc.reset();
    SourceFile source(sourcePath, m_doc.options.sourceEncoding);
    // Starting at ReadFailed makes a source refused by check10 end with the read failure message
    // below.
    Stage stage = Stage::ReadFailed;
    if (check10(m_doc, source)) stage = readOffsetWrite(m_doc, source, output);
    switch (stage) {
        case Stage::NoReader:
            m_doc.report.add(QStringLiteral("不支持的源文件类型！"));
            break;
        case Stage::ReadFailed:
            m_doc.report.add(QStringLiteral("源文件读取错误造成转换失败！"));
            break;
        case Stage::NoWriter:
            m_doc.report.add(QStringLiteral("不支持的输出类型！"));
            break;
        case Stage::WriteFailed:
            m_doc.report.add(QStringLiteral("目标文件写入错误造成转换失败！"));
            break;
        case Stage::Done:
            break;
    }
    // Called after the switch so that the specific and the general message are both logged under
    // this source.
    logMessages(sourcePath);
    return stage == Stage::Done ? output : QString();
}

QString validateBatch(const SubtitleDocument& doc, int listSize) {
    if (listSize == 0) return QStringLiteral("请添加文件到列表后再转换！");
    return validateOptions(doc);
}

QString withTrailingSeparator(const QString& folder) {
    // An empty folder stays empty; adding the slash would turn it into the root folder.
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

QString batchOutputFolder(const QString& folderText, const QString& firstSource) {
    if (!folderText.isEmpty()) return withTrailingSeparator(folderText);
    // "/a/b.lrc" gives "/a/". Without a slash lastIndexOf is -1, so left(0) gives an empty folder.
    return withTrailingSeparator(firstSource.left(firstSource.lastIndexOf(u'/') + 1));
}

QString batchOutputPath(const QString& folder, const QString& sourcePath, const QString& extension,
                        bool* renamed) {
    const QString name = sourcePath.mid(sourcePath.lastIndexOf(u'/') + 1);
    const QString known = Formats::extensionOf(name);
    // With extension "ass", "song.lrc" loses 3 + 1 characters and becomes "song.ass". A name for
    // which extensionOf finds nothing is kept whole. The extension is passed without its dot.
    QString output = folder + name.chopped(known.isEmpty() ? 0 : known.size() + 1) + u'.' + extension;
    if (renamed) *renamed = false;
    // Repeats until a name is free: "song.ass", "song-new.ass", "song-new-new.ass". Sources of the
    // same name from different folders are kept apart this way, as long as each output is written
    // before the next path is asked for.
    while (QFileInfo::exists(output)) {
        output = output.chopped(extension.size() + 1) + QStringLiteral("-new.") + extension;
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
    // Entries begin with a line feed, so the split starts with an empty string, which sets the
    // heading apart from the first entry.
    lines += errorLog.split(u'\n');
    return lines;
}

QString proposeOutputPath(const QString& sourcePath, const QString& outputText, const QString& extension,
                          const QString& ownFolder) {
    QString output;
    if (outputText.isEmpty()) {
        const QString base = ownFolder.isEmpty() ? sourcePath
                                                 : withTrailingSeparator(ownFolder) +
                                                       sourcePath.mid(sourcePath.lastIndexOf(u'/') + 1);
        output = Formats::withExtension(base, extension);
    } else if (outputText.size() >= 5) {
        output = Formats::withExtension(outputText, extension);
    } else {
        // A text shorter than five characters is taken as typed, without the extension being set.
        output = outputText;
    }
    // Case is ignored because on some file systems names differing only in case are the same file.
    if (output.compare(sourcePath, Qt::CaseInsensitive) == 0) {
        const qsizetype ext = Formats::extensionOf(output).size();
        // "/a/song.lrc" has 11 characters, so the insertion is at 11 - 3 - 1 = 7, just before the
        // dot. Whether the new name exists on disk is not checked.
        output.insert(ext > 0 ? output.size() - ext - 1 : output.size(), QStringLiteral("-new"));
    }
    return output;
}

// Uses the options already in the document. Neither the offset nor the re-timing is applied, so a
// caller that wants them must do so before writeTargetFrom.
bool readSourceInto(SubtitleDocument& doc, const QString& sourcePath) {
    doc.report.messages.clear();
    SourceFile source(sourcePath, doc.options.sourceEncoding);
    if (!check10(doc, source)) return false;
    doc.reset();
    const Stage stage = readSettled(doc, source);
    if (stage == Stage::NoReader) doc.report.add(QStringLiteral("不支持的源文件类型！"));
    return stage == Stage::Done;
}

bool writeTargetFrom(SubtitleDocument& doc, const QString& outputPath) {
    // writeTarget judges success by this flag, so one left from an earlier failed write could make
    // a good one look failed.
    doc.report.writeFailed = false;
    const Stage stage = writeTarget(doc, outputPath);
    if (stage == Stage::NoWriter) doc.report.add(QStringLiteral("不支持的输出类型！"));
    return stage == Stage::Done;
}
