#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

class SubtitleDocument;

namespace TestSupport {

// A file under tests/data.
QString dataPath(const QString& relative);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);


// One in-process run of a command-line entry point (args without the program name).
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};
using CliEntry = std::function<int(const QStringList&, QTextStream&, QTextStream&)>;
CliRun runCli(const CliEntry& entry, const QStringList& args);

}  // namespace TestSupport
