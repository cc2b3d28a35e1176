/*
 * Offers four LRC tools as commands of one console program: divide, join, split and merge. The
 * first argument picks a row of a small table, which says how many sources and which options the
 * command needs, and the parser is then built for that command alone. After the checks the options
 * are packed into the tool's parameters and its outcome becomes messages and an exit status.
 * Divide writes into a folder; the other three write one file, which can be sent to standard
 * output instead. Wrong usage gives 2, a failed or partly failed run 1.
 */
#include "cli/lrctoolcli.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <optional>

#include "cli/standardoutput.h"
#include "common/chineseconversion.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "tools/lrcdivide.h"
#include "tools/lrcjoin.h"
#include "tools/lrcmerge.h"
#include "tools/lrcsplit.h"

namespace {

QString usageText() {
    return QStringLiteral(
        "用法：tonvelle-lrctool divide [--hours H] [--minutes M] [--seconds S] -d 输出目录 -p 文件名前缀 "
        "源文件.lrc\n"
        "      tonvelle-lrctool join   [--even] -o 输出文件.lrc 源文件.lrc\n"
        "      tonvelle-lrctool split  [--length L] -o 输出文件.lrc 源文件.lrc\n"
        "      tonvelle-lrctool merge  [--line-break] [--header] [--path] [--time] [--separator 文字]\n"
        "                              -o 输出文件.txt 源文件.lrc...\n"
        "每个命令都可加 --encoding utf-8|utf-8-bom|gb18030（输出编码，默认 utf-8）\n"
        "和 --chinese s2t|t2s|s2tw|tw2s|s2hk（读入后先做简繁转换，每行字数不变）。\n"
        "-o - 把结果写到标准输出；已有的输出文件只在加 --force 时才被替换。\n");
}

// Message boxes break lines with CR LF; a terminal wants LF.
QString forTerminal(QString message) {
    // A message without CR LF passes through unchanged.
    return message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Turns an outcome into text and the exit status. Replaced characters and notices go to err
// whatever the result; the closing message goes to out only after a full success.
int report(const LrcToolOutcome& outcome, QTextStream& out, QTextStream& err) {
    if (outcome.unencodable > 0) err << TextFile::unencodableNotice(outcome.unencodable) << u'\n';
    for (const QString& notice : outcome.notices)
        err << notice << u'\n';
    // A run can succeed as a whole and still have failed files, as when a merge leaves some
    // sources out. That counts as status 1.
    if (!outcome.succeeded() || outcome.failedFiles > 0) {
        err << forTerminal(outcome.message) << u'\n';
        return 1;
    }
    out << forTerminal(outcome.message) << u'\n';
    return 0;
}

// What one command demands of its arguments, so that the checks can be written once for all four.
struct Command {
    QString name;
    int minSources;
    int maxSources;  // -1: no limit
    // Option names without their dash. They are checked in this order, so divide without -d and -p
    // complains about -d.
    QStringList required;
};

}  // namespace

int runLrcToolCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    // value(0) gives an empty string when there are no arguments, which is reported further down
    // as a missing command.
    const QString name = args.value(0);
    if (name == u"-h" || name == u"--help") {
        out << usageText();
        return 0;
    }
    const QList<Command> commands = {
        {QStringLiteral("divide"), 1, 1, {QStringLiteral("d"), QStringLiteral("p")}},
        {QStringLiteral("join"), 1, 1, {QStringLiteral("o")}},
        {QStringLiteral("split"), 1, 1, {QStringLiteral("o")}},
        {QStringLiteral("merge"), 1, -1, {QStringLiteral("o")}},
    };
    // Points into commands, so that list must stay alive and unchanged for the rest of the
    // function.
    const Command* command = nullptr;
    for (const Command& c : commands)
        if (c.name == name) command = &c;
    if (!command) {
        err << (name.isEmpty() ? QStringLiteral("缺少命令") : QStringLiteral("未知的命令：") + name) << u'\n'
            << usageText();
        return 2;
    }

    // Makes an option that takes a value. Without def, value() gives an empty string when the
    // option is absent.
    auto valueOption = [](const QString& n, const QString& def = QString()) {
        return QCommandLineOption(n, QString(), QStringLiteral("VALUE"), def);
    };
    // Every option object is made here, but the parser learns only those that belong to the chosen
    // command.
    const QCommandLineOption encodingOpt = valueOption(QStringLiteral("encoding"), QStringLiteral("utf-8"));
    const QCommandLineOption chineseOpt = valueOption(QStringLiteral("chinese"), QStringLiteral("none"));
    const QCommandLineOption outputOpt = valueOption(QStringLiteral("o"));
    const QCommandLineOption folderOpt = valueOption(QStringLiteral("d"));
    const QCommandLineOption prefixOpt = valueOption(QStringLiteral("p"));
    // Defaults are the windows' defaults.
    const QCommandLineOption hoursOpt = valueOption(QStringLiteral("hours"), QStringLiteral("0"));
    const QCommandLineOption minutesOpt = valueOption(QStringLiteral("minutes"), QStringLiteral("30"));
    const QCommandLineOption secondsOpt = valueOption(QStringLiteral("seconds"), QStringLiteral("0"));
    const QCommandLineOption evenOpt(QStringLiteral("even"));
    const QCommandLineOption lengthOpt = valueOption(QStringLiteral("length"), QStringLiteral("15"));
    const QCommandLineOption lineBreakOpt(QStringLiteral("line-break"));
    const QCommandLineOption headerOpt(QStringLiteral("header"));
    const QCommandLineOption pathOpt(QStringLiteral("path"));
    const QCommandLineOption timeOpt(QStringLiteral("time"));
    const QCommandLineOption separatorOpt = valueOption(QStringLiteral("separator"));
    const QCommandLineOption forceOpt(QStringLiteral("force"));
    const QCommandLineOption helpOpt(QStringList{QStringLiteral("h"), QStringLiteral("help")});

    QCommandLineParser parser;
    parser.addOptions({encodingOpt, chineseOpt, helpOpt});
    // An option of another command is therefore an error, not something quietly ignored: join
    // --length 5 fails in parse(). Asking the parser about an option it was not given makes Qt
    // print a warning, so later code must first test which command is running.
    if (name == u"divide")
        parser.addOptions({folderOpt, prefixOpt, hoursOpt, minutesOpt, secondsOpt});
    else
        parser.addOptions({outputOpt, forceOpt});
    if (name == u"join") parser.addOption(evenOpt);
    if (name == u"split") parser.addOption(lengthOpt);
    if (name == u"merge") parser.addOptions({lineBreakOpt, headerOpt, pathOpt, timeOpt, separatorOpt});

    // mid(1) drops the command name, and the program name takes the place of the first element,
    // which parse() skips.
    if (!parser.parse(QStringList{QStringLiteral("tonvelle-lrctool")} + args.mid(1))) {
        err << parser.errorText() << u'\n' << usageText();
        return 2;
    }
    if (parser.isSet(helpOpt)) {
        out << usageText();
        return 0;
    }
    const QStringList sources = parser.positionalArguments();
    // Divide has no -o and no --force, so everything about a single output is guarded by this.
    const bool writesOne = name != u"divide";
    // "-o -": the tools write into a private file named like a real output, then it is copied out.
    std::optional<StandardOutput> pipe;
    // writesOne comes first so that -o is not looked up for divide, whose parser does not know it.
    if (writesOne && StandardOutput::requested(parser.value(outputOpt))) pipe.emplace();
    // The extension follows what the tool produces: merge writes plain text, join and split write
    // LRC.
    const QString pipeName = name == u"merge" ? QStringLiteral("stdout.txt") : QStringLiteral("stdout.lrc");
    // Empty for divide, which gets its folder and prefix instead.
    const QString output = pipe ? pipe->path(pipeName) : writesOne ? parser.value(outputOpt) : QString();
    // While the result goes to standard output, what would be said there goes to standard error.
    QTextStream& status = pipe ? err : out;
    auto finish = [&](const LrcToolOutcome& outcome) {
        // A merge that lost some files still wrote the others: they go out, and the status says 1.
        // Standard output is written before success is told: a full disk there is the failure.
        if (pipe && outcome.succeeded() && !pipe->deliver(pipeName, out, err)) return 1;
        // Reached with a pipe only if the tool failed, and then nothing was sent out, or if the
        // bytes were delivered.
        return report(outcome, status, err);
    };
    // Keeps the first problem only: each check below is skipped once one has been found.
    QString usageProblem;
    for (const QString& option : command->required)
        if (usageProblem.isEmpty() && !parser.isSet(option))
            usageProblem = QStringLiteral("缺少选项 -") + option;
    if (usageProblem.isEmpty() && sources.size() < command->minSources)
        usageProblem = QStringLiteral("缺少源文件");
    // A negative maxSources switches this check off, which is how merge takes a list of any
    // length.
    if (usageProblem.isEmpty() && command->maxSources >= 0 && sources.size() > command->maxSources)
        usageProblem = QStringLiteral("只能指定一个源文件");
    // The parse functions fill in encoding and chinese; a name they do not know ends the run
    // before a tool is started.
    TextFile::OutputEncoding encoding = TextFile::kDefaultOutputEncoding;
    if (usageProblem.isEmpty() && !TextFile::parseEncodingName(parser.value(encodingOpt), &encoding))
        usageProblem = QStringLiteral("未知的编码：") + parser.value(encodingOpt);
    ChineseConversion chinese = ChineseConversion::None;
    if (usageProblem.isEmpty() && !Chinese::parseConversionName(parser.value(chineseOpt), &chinese))
        usageProblem = QStringLiteral("未知的简繁转换：") + parser.value(chineseOpt);
    if (!usageProblem.isEmpty()) {
        err << usageProblem << u'\n' << usageText();
        return 2;
    }
    // As tonvelle-convert: an existing file is replaced only when asked to (a device or pipe such
    // as /dev/stdout is written, not replaced, and needs no asking).
    if (writesOne && !pipe && !parser.isSet(forceOpt) && QFileInfo(output).isFile()) {
        err << QStringLiteral("目标文件已存在：") << output << QStringLiteral("（使用 --force 覆盖）\n");
        return 1;
    }

    // Number options are read like the windows' boxes: the leading number, 0 when there is none.
    auto number = [&](const QCommandLineOption& o) { return Numbers::leadingNumber(parser.value(o)); };
    if (name == u"divide") {
        LrcDivideParams p;
        p.inputPath = sources.first();
        p.folder = parser.value(folderOpt);
        // The folder is given its closing slash here: out becomes out/, while out/ stays as it is.
        // An empty value must stay empty, since a lone slash would mean the root folder.
        if (!p.folder.isEmpty() && !p.folder.endsWith(u'/')) p.folder += u'/';
        p.prefix = parser.value(prefixOpt);
        // Absent options bring their defaults through the same reading, so with none of the three
        // given the values are 0, 30 and 0.
        p.hours = number(hoursOpt);
        p.minutes = number(minutesOpt);
        p.seconds = number(secondsOpt);
        p.encoding = encoding;
        p.chinese = chinese;
        // Goes straight to report(): divide has no standard output mode, so finish() would have
        // nothing to deliver.
        return report(runLrcDivide(p), out, err);
    }
    if (name == u"join")
        return finish(runLrcJoin({sources.first(), output, parser.isSet(evenOpt), encoding, chinese}));
    if (name == u"split")
        return finish(runLrcSplit({sources.first(), output, number(lengthOpt), encoding, chinese}));

    // Merge is what remains: the command was found in the table, and the other three have returned
    // by now.
    LrcMergeOptions options;
    options.lineBreak = parser.isSet(lineBreakOpt);
    options.keepHeader = parser.isSet(headerOpt);
    options.keepPath = parser.isSet(pathOpt);
    options.keepTime = parser.isSet(timeOpt);
    options.separator = parser.value(separatorOpt);
    options.chinese = chinese;
    // Messages the merge passes to the callback go to standard error even without a pipe, so they
    // never mix with a result on standard output.
    const LrcToolOutcome outcome = runLrcMerge(output, sources, options, encoding,
                                               [&err](const QString& m) { err << forTerminal(m) << u'\n'; });
    // Some files could not be merged: the rest was written, but the run did not fully succeed.
    return finish(outcome);
}
