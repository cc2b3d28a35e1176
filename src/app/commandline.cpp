/*
 * Turns program arguments into a StartRequest and builds the texts shown for rejected files, help
 * and version. Parsing takes two passes: the first separates options from paths and makes the
 * paths absolute and unique, the second sorts them into readable files and rejected ones with a
 * reason. The number of readable files then picks the window.
 */
#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "buildconfig.h"
#include "convert/formats/registry.h"

namespace {

QString absolutePath(const QString& arg, const QString& workingDir) {
    if (arg.startsWith(QLatin1String("file:"))) return QUrl(arg).toLocalFile();
    return QDir::cleanPath(QDir(workingDir).absoluteFilePath(arg));
}

// "" when the converter can read path.
QString whyNotOurs(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("文件不存在");
    if (info.isDir()) return QStringLiteral("是文件夹");
    // The suffix is lower-cased before the lookup, so "A.LRC" is looked up as "lrc". Missing files
    // and folders were answered above, so they get their own reason instead of this one.
    if (!readableExtensions().contains(info.suffix().toLower()) || !readerForSource(path))
        return QStringLiteral("不是可读取的歌词字幕文件");
    return {};
}

}  // namespace

StartRequest parseCommandLine(const QStringList& args, const QString& workingDir) {
    StartRequest request;
    bool optionsEnd = false;
    QStringList given;
    for (const QString& arg : args) {
        // A lone "-" is too short to be an option and is taken as a path. After "--" even "-a.lrc"
        // is a path. Of several unknown options the first is the one reported.
        if (!optionsEnd && arg.startsWith(u'-') && arg.size() > 1) {
            if (arg == QLatin1String("--"))
                optionsEnd = true;
            else if (arg == QLatin1String("--version") || arg == QLatin1String("-v"))
                request.version = true;
            else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
                request.help = true;
            else if (request.usageError.isEmpty())
                request.usageError = QStringLiteral("未知的选项：") + arg;
            continue;
        }
        const QString path = absolutePath(arg, workingDir);
        if (!given.contains(path)) given.append(path);
    }
    for (const QString& path : std::as_const(given)) {
        if (const QString reason = whyNotOurs(path); reason.isEmpty())
            request.files.append(path);
        else
            request.rejected.append({path, reason});
    }
    // Rejected paths do not count: three arguments with one readable file open the conversion
    // window. With no readable file the window stays Main.
    if (request.files.size() == 1) request.window = StartRequest::Window::Convert;
    if (request.files.size() > 1) request.window = StartRequest::Window::Batch;
    return request;
}

QString rejectionMessage(const QList<StartRequest::Rejected>& rejected) {
    if (rejected.isEmpty()) return {};
    QString message = QStringLiteral("以下文件无法打开：");
    for (const StartRequest::Rejected& r : rejected)
        message +=
            u'\n' + QDir::toNativeSeparators(r.path) + QStringLiteral("（") + r.reason + QStringLiteral("）");
    message += QStringLiteral("\n可以打开的源文件类型：") + readableExtensions().join(u' ').toUpper();
    return message;
}

QString commandLineHelp() {
    return QStringLiteral(
               "用法：tonvelle [选项] [文件…]\n"
               "歌词字幕格式转换、制作与调校。\n"
               "\n"
               "  一个歌词或字幕文件：打开“单个文件转换”窗口，以它为源文件。\n"
               "  多个文件：打开“批量转换”窗口，列出这些文件。\n"
               "  Tonvelle 已在运行时，文件交给正在运行的程序。\n"
               "  可以打开的源文件类型：%1\n"
               "\n"
               "选项：\n"
               "  -h, --help     显示本帮助\n"
               "  -v, --version  显示版本\n"
               "\n"
               "命令行转换见 tonvelle-convert(1) 与 tonvelle-lrctool(1)。\n")
        .arg(readableExtensions().join(u' '));
}

QString versionLine(const QString& program) {
    return program + u' ' + QString::fromLatin1(BuildConfig::kVersion) + u'\n';
}
