/*
 * Runs a whole conversion from command-line arguments: parse, check, then convert. Every usage
 * problem is found before a source is converted and ends the run with status 2. One source without
 * -d takes the single path, which can also write to standard output; several sources, or any use
 * of -d, go through the batch path. Both paths share one SubtitleDocument, whose options steer the
 * driver and whose report brings back counts and notices. Results are told on out and problems on
 * err, except that out carries only the converted bytes when the result itself goes there.
 */
#include "cli/convertcli.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "cli/standardoutput.h"
#include "convert/driver.h"
#include "convert/formattable.h"
#include "convert/subtitledocument.h"
#include "convert/targettypes.h"
#include "convert/timemap.h"

namespace {

// The list of types at the end comes from the format table, so a new format shows up there by
// itself; the options above it are plain text and must be kept in step with the parser by hand.
QString usageText() {
    const QStringList types = Formats::cliNames();
    return QStringLiteral(
               "用法：tonvelle-convert -t 类型 [-o 输出文件 | -o - | -d 输出目录] [--last-line 秒] "
               "[--frame-rate 帧率]\n"
               "                       [--no-header] [--no-offset] [--encoding utf-8|utf-8-bom|gb18030] "
               "[--force]\n"
               "                       [--source-encoding auto|gb18030|big5|utf-8|utf-16|shift-jis|cp949|\n"
               "                                          windows-1250|windows-1251|windows-1252] "
               "[--chinese s2t|t2s|s2tw|tw2s|s2hk]\n"
               "                       [--shift 秒] [--frame-rates 原帧率:新帧率] [--sync "
               "原时间=新时间[,...]]\n"
               "                       [--lrc-translation same-tag|before-next|joined] "
               "[--translation-separator "
               "文字]\n"
               "                       [--karaoke-tag k|kf|ko] [--lrc-pairs] [--srt-translation] 源文件...\n"
               "-o - 把结果写到标准输出。\n"
               "--shift 整体平移（负数提前），--frame-rates 按帧率换算（如 25:23.976），\n"
               "--sync 按同步点调整（一个点即平移，两个以上按直线或折线）；时间用秒或 时:分:秒.毫秒。\n"
               "--lrc-translation 译文在 LRC 中的位置：同一时间标签、下一行前一单位、同一行（用 "
               "--translation-separator 分隔）；\n"
               "--karaoke-tag ASS 卡拉OK 标签；--lrc-pairs 把普通 LRC 中同一时间的第二行读作译文；\n"
               "--srt-translation 把 SRT 中两行以上字幕的最后一行读作译文。\n"
               "类型：") +
           types.join(u' ') + u'\n';
}

// Silent when nothing was replaced, so callers can pass the count on without testing it.
void warnUnencodable(qsizetype count, QTextStream& err) {
    if (count > 0) err << TextFile::unencodableNotice(count) << u'\n';
}

// movedToZero and droppedBeforeZero are counts. An empty notice means there is nothing to tell,
// and then no blank line is written.
void warnNegativeTimes(int movedToZero, int droppedBeforeZero, QTextStream& err) {
    const QString notice = negativeTimesNotice(movedToZero, droppedBeforeZero);
    if (!notice.isEmpty()) err << notice << u'\n';
}

}  // namespace

QString messageForTerminal(const QString& message) {
    return messageText(message);
}

// Uses default-constructed SMI settings, so the result does not depend on a settings file.
int runConvertCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    return runConvertCliWith(args, out, err, SmiSettings());
}

int runConvertCliWith(const QStringList& args, QTextStream& out, QTextStream& err, const SmiSettings& smi) {
    QCommandLineParser parser;
    // A word after a single dash is read as a long option: -force means --force. The price is that
    // a value cannot be glued to a short option: -tlrc is looked up as an option named tlrc, not
    // as -t with the value lrc.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption typeOpt({QStringLiteral("t"), QStringLiteral("type")}, QString(),
                                     QStringLiteral("TYPE"));
    const QCommandLineOption outputOpt({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                       QStringLiteral("OUTPUT"));
    const QCommandLineOption dirOpt({QStringLiteral("d"), QStringLiteral("dir")}, QString(),
                                    QStringLiteral("FOLDER"));
    // Options with a default need no isSet test later: value() returns the default when the option
    // is absent, so here the last line gets the text 5.
    const QCommandLineOption lastLineOpt(QStringLiteral("last-line"), QString(), QStringLiteral("SECONDS"),
                                         QStringLiteral("5"));
    const QCommandLineOption frameOpt(QStringLiteral("frame-rate"), QString(), QStringLiteral("N"),
                                      QStringLiteral("25"));
    const QCommandLineOption noHeaderOpt(QStringLiteral("no-header"));
    const QCommandLineOption noOffsetOpt(QStringLiteral("no-offset"));
    const QCommandLineOption encodingOpt(QStringLiteral("encoding"), QString(), QStringLiteral("NAME"),
                                         QStringLiteral("utf-8"));
    const QCommandLineOption sourceEncodingOpt(QStringLiteral("source-encoding"), QString(),
                                               QStringLiteral("NAME"), QStringLiteral("auto"));
    const QCommandLineOption chineseOpt(QStringLiteral("chinese"), QString(), QStringLiteral("PROFILE"),
                                        QStringLiteral("none"));
    const QCommandLineOption layoutOpt(QStringLiteral("lrc-translation"), QString(), QStringLiteral("LAYOUT"),
                                       QStringLiteral("same-tag"));
    const QCommandLineOption separatorOpt(QStringLiteral("translation-separator"), QString(),
                                          QStringLiteral("TEXT"), QStringLiteral(" / "));
    const QCommandLineOption karaokeOpt(QStringLiteral("karaoke-tag"), QString(), QStringLiteral("TAG"),
                                        QStringLiteral("k"));
    const QCommandLineOption pairsOpt(QStringLiteral("lrc-pairs"));
    const QCommandLineOption srtTranslationOpt(QStringLiteral("srt-translation"));
    const QCommandLineOption forceOpt(QStringLiteral("force"));
    // These three have no default, so value() gives an empty string for whichever is absent.
    const QCommandLineOption shiftOpt(QStringLiteral("shift"), QString(), QStringLiteral("SECONDS"));
    const QCommandLineOption frameRatesOpt(QStringLiteral("frame-rates"), QString(),
                                           QStringLiteral("FROM:TO"));
    const QCommandLineOption syncOpt(QStringLiteral("sync"), QString(), QStringLiteral("OLD=NEW"));
    const QCommandLineOption helpOpt(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({typeOpt,      outputOpt,   dirOpt,        lastLineOpt,       frameOpt,
                       noHeaderOpt,  noOffsetOpt, encodingOpt,   sourceEncodingOpt, chineseOpt,
                       forceOpt,     shiftOpt,    frameRatesOpt, syncOpt,           layoutOpt,
                       separatorOpt, karaokeOpt,  pairsOpt,      srtTranslationOpt, helpOpt});

    // parse() skips the first element as the program name. args comes without one, so a name is
    // put in front; otherwise the first real argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("tonvelle-convert")} + args)) {
        err << parser.errorText() << u'\n' << usageText();
        return 2;
    }
    // Help is answered before the checks below, so it works without -t or a source file.
    if (parser.isSet(helpOpt)) {
        out << usageText();
        return 0;
    }
    const QStringList sources = parser.positionalArguments();
    // Looked up before it is known that -t was given. Neither result is used until the checks
    // below have passed.
    const int type = TargetTypes::fromCliName(parser.value(typeOpt));
    const QString extension = TargetTypes::extensionForCliName(parser.value(typeOpt));
    // Holds the first problem found. Every later check runs only while it is empty, so the user
    // sees one message and an early problem is not overwritten.
    QString usageProblem;
    // A missing -t has to be tested before the type number, or it would be reported as an unknown
    // type with an empty name.
    if (!parser.isSet(typeOpt))
        usageProblem = QStringLiteral("缺少 -t 目标类型");
    else if (type < 0)
        usageProblem = QStringLiteral("未知的目标类型：") + parser.value(typeOpt);
    else if (sources.isEmpty())
        usageProblem = QStringLiteral("缺少源文件");
    else if (parser.isSet(outputOpt) && parser.isSet(dirOpt))
        usageProblem = QStringLiteral("-o 与 -d 不能同时使用");
    else if (parser.isSet(outputOpt) && sources.size() > 1)
        usageProblem = QStringLiteral("多个源文件时请用 -d 指定输出目录");
    // The parse functions below write straight into this, and it is used only when all of them
    // have succeeded.
    OptionInput options;
    if (usageProblem.isEmpty() && !TextFile::parseEncodingName(parser.value(encodingOpt), &options.encoding))
        usageProblem = QStringLiteral("未知的编码：") + parser.value(encodingOpt);
    if (usageProblem.isEmpty() &&
        !TextFile::parseSourceEncodingName(parser.value(sourceEncodingOpt), &options.sourceEncoding))
        usageProblem = QStringLiteral("未知的源文件编码：") + parser.value(sourceEncodingOpt);
    if (usageProblem.isEmpty() && !Chinese::parseConversionName(parser.value(chineseOpt), &options.chinese))
        usageProblem = QStringLiteral("未知的简繁转换：") + parser.value(chineseOpt);
    if (usageProblem.isEmpty() &&
        !WordTiming::parseLayoutName(parser.value(layoutOpt), &options.words.lrcTranslationLayout))
        usageProblem = QStringLiteral("未知的译文位置：") + parser.value(layoutOpt);
    if (usageProblem.isEmpty() &&
        !WordTiming::parseKaraokeTagName(parser.value(karaokeOpt), &options.words.assKaraokeTag))
        usageProblem = QStringLiteral("未知的卡拉OK标签：") + parser.value(karaokeOpt);
    if (usageProblem.isEmpty()) {
        // mapFromOptions reports a bad value through usageProblem. Without a map options.retime
        // keeps its initial value.
        const std::optional<TimeMap> retime = RetimeText::mapFromOptions(
            parser.value(shiftOpt), parser.value(frameRatesOpt), parser.value(syncOpt), &usageProblem);
        if (retime) options.retime = *retime;
    }
    if (!usageProblem.isEmpty()) {
        err << usageProblem << u'\n' << usageText();
        return 2;
    }
    // The last line's length and the frame rate are passed on as typed; they are not checked here.
    options.lastLineText = parser.value(lastLineOpt);
    options.frameText = parser.value(frameOpt);
    options.keepHeader = !parser.isSet(noHeaderOpt);
    options.keepOffset = !parser.isSet(noOffsetOpt);
    options.smi = smi;
    options.words.lrcTranslationSeparator = parser.value(separatorOpt);
    options.words.lrcPairsAsTranslation = parser.isSet(pairsOpt);
    options.words.srtLastRowAsTranslation = parser.isSet(srtTranslationOpt);

    SubtitleDocument doc;
    doc.options.targetType = type;
    doc.options.targetChosen = true;

    // A single source with -d goes the batch way, because its output name then has to be formed
    // inside that folder.
    if (sources.size() == 1 && !parser.isSet(dirOpt)) {
        const QString source = sources.first();
        // Set only for -o -. From here on, whether pipe holds a value decides where the result and
        // the success line go.
        std::optional<StandardOutput> pipe;
        if (StandardOutput::requested(parser.value(outputOpt))) pipe.emplace();
        // The name carries the target's extension, so the intermediate file looks like a normal
        // output of that type. deliver() must be given the same name as path().
        const QString pipeName = QStringLiteral("stdout.") + extension;
        // The order matters: with -o - the option is set too, and testing it first would use the
        // dash as a file name. Without -o the name is proposed from the source's own path and the
        // target's extension.
        const QString output = pipe                      ? pipe->path(pipeName)
                               : parser.isSet(outputOpt) ? parser.value(outputOpt)
                                                         : proposeOutputPath(source, QString(), extension);
        const bool force = parser.isSet(forceOpt);
        const ConversionOutcome outcome =
            runSingleConversion(doc, {source, output, options}, [&err, force](const QString& existing) {
                // The driver asks this about a target that already exists. A terminal run has
                // nobody to ask, so the answer is --force itself, and a refusal explains how to
                // get past it.
                if (!force)
                    err << QStringLiteral("目标文件已存在：") << existing
                        << QStringLiteral("（使用 --force 覆盖）\n");
                return force;
            });
        for (const QString& message : outcome.messages)
            err << messageForTerminal(message) << u'\n';
        // Told before the result is tested, so a failed conversion still reports characters the
        // encoding could not hold.
        warnUnencodable(doc.report.unencodableChars, err);
        if (outcome.result != ConversionResult::Succeeded) return 1;
        // Moved or dropped times and the notices are told only for a conversion that succeeded.
        warnNegativeTimes(doc.report.movedToZero, doc.report.droppedBeforeZero, err);
        for (const QString& notice : doc.report.notices)
            err << notice << u'\n';
        // With -o - the result goes to standard output, so the success line goes to the errors,
        // and only once the bytes are out: a full disk behind the pipe is the failure.
        if (pipe && !pipe->deliver(pipeName, out, err)) return 1;
        (pipe ? err : out) << QStringLiteral("转换成功！") << u' '
                           << (pipe ? QStringLiteral("（标准输出）") : output) << u'\n';
        return 0;
    }

    // From here on the batch path: several sources, or one with -d.
    copyOptions(doc, options);
    // Checks the options and the number of sources for the run as a whole. A problem here gives
    // status 1 and no usage text, unlike the checks above.
    const QString problem = validateBatch(doc, int(sources.size()));
    if (!problem.isEmpty()) {
        err << messageForTerminal(problem) << u'\n';
        return 1;
    }
    // Without -d the first value is empty, and the first source is there to work out a folder
    // from.
    const QString folder = batchOutputFolder(parser.value(dirOpt), sources.first());
    // mkpath also makes missing parent folders and succeeds when the folder exists already. An
    // empty folder name is left alone.
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        err << QStringLiteral("无法创建输出目录：") << folder << u'\n';
        return 1;
    }
    int failed = 0;
    // Each file's write counts its own replaced characters; the run reports them all.
    qsizetype unencodable = 0;
    // Summed over the files like the replaced characters, so two files with 3 and 4 moved times
    // give one line about 7.
    int movedToZero = 0, droppedBeforeZero = 0;
    QStringList notices;  // each said once for the whole run
    {
        // The block ends the batch before the closing lines below read hadError and errorLog from
        // the report.
        BatchConversion batch(doc, folder, extension);
        for (const QString& source : sources) {
            // An empty result marks a file that failed. The loop goes on, so one bad file does not
            // keep the others from being converted.
            if (batch.convert(source).isEmpty()) ++failed;
            // The report must be read before the next convert() call, while it still speaks of
            // this file.
            for (const QString& notice : doc.report.notices)
                if (!notices.contains(notice)) notices.append(notice);
            unencodable += doc.report.unencodableChars;
            movedToZero += doc.report.movedToZero;
            droppedBeforeZero += doc.report.droppedBeforeZero;
        }
    }
    // The log starts with a line break, as the batch window's log file does.
    if (doc.report.hadError)
        err << QStringLiteral("转换完成，但有部分文件出错。") << doc.report.errorLog << u'\n';
    else
        out << sources.size() << QStringLiteral("个文件全部转换成功") << u'\n';
    warnUnencodable(unencodable, err);
    warnNegativeTimes(movedToZero, droppedBeforeZero, err);
    for (const QString& notice : notices)
        err << notice << u'\n';
    // One failure is enough for status 1: with five sources and one failed, four are still
    // converted.
    return failed == 0 ? 0 : 1;
}
