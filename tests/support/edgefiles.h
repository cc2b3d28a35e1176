#pragma once

// Files a careless or hostile user may hand the program, and a command-line run whose standard
// output is a byte pipe. Header only: the core, tool, display and command-line tests share it.
#include <sys/stat.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include "support/testsupport.h"

namespace EdgeFiles {

inline constexpr qint64 kLarge = 65 * 1024 * 1024;

// Puts at path: "fifo" (a named pipe, nobody writing), "zero" (a symlink to /dev/zero, endless),
// "large" (a sparse 65 MB file), "large link" (a symlink to one), "folder"; "missing" puts nothing.
inline bool make(const QString& path, const QString& kind) {
    if (kind == u"fifo") return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"zero") return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"folder") return QDir().mkpath(path);
    if (kind.startsWith(u"large")) {
        // Sparse: 65 MB on paper, next to nothing on the disk.
        const QString target = kind == u"large" ? path : path + QStringLiteral(".target");
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(kLarge)) return false;
        return target == path || QFile::link(target, path);
    }
    return kind == u"missing";
}

inline QString notRegularMessage() {
    return QStringLiteral("源文件不是普通文件（目录、设备或管道），无法读取！");
}
inline QString tooLargeMessage() {
    return QStringLiteral("源文件过大（超过64MB），无法读取！");
}

// Rows of (kind, message) for the sources every reader of a user's file refuses unread.
inline void refusedSourceRows() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("fifo") << "fifo" << notRegularMessage();
    QTest::newRow("link to /dev/zero") << "zero" << notRegularMessage();
    QTest::newRow("65 MB") << "large" << tooLargeMessage();
}

// A run with standard output as a byte device, as a pipe is: what the program wrote there as
// bytes, and its standard error as text.
struct PipeRun {
    int status = -1;
    QByteArray data;
    QString err;
};

inline PipeRun runIntoPipe(const TestSupport::CliEntry& entry, const QStringList& args) {
    PipeRun r;
    QBuffer data(&r.data);
    data.open(QIODevice::WriteOnly);
    QTextStream out(&data);
    QTextStream err(&r.err);
    r.status = entry(args, out, err);
    out.flush();
    err.flush();
    return r;
}

}  // namespace EdgeFiles
