#pragma once

#include <QString>
#include <QStringList>

// What `tonvelle FILE…` asks for, as a file manager runs it on a double-click (Exec=tonvelle %F):
// one lyric or subtitle file goes to the single-file conversion window as its source, several go
// to the batch window's list; anything else is named in a message over the main window.
struct StartRequest {
    enum class Window { Main, Convert, Batch };
    struct Rejected {
        QString path;
        QString reason;  // "文件不存在", "是文件夹", "不是可读取的歌词字幕文件"
    };

    Window window = Window::Main;
    QStringList files;  // absolute paths, in the order given, each once
    QList<Rejected> rejected;
    bool version = false;
    bool help = false;
    QString usageError;  // an option we do not know; nothing else is done
};

// args: the arguments after the program name, with the toolkit's own options already taken out.
// Relative paths are taken from workingDir; "file://" addresses are accepted too. A file is ours
// when its extension is one the converter reads.
StartRequest parseCommandLine(const QStringList& args, const QString& workingDir);

// The message that names every rejected file and why ("" when there is none).
QString rejectionMessage(const QList<StartRequest::Rejected>& rejected);

// `tonvelle --help`, and the line of `--version`.
QString commandLineHelp();
QString versionLine(const QString& program);
