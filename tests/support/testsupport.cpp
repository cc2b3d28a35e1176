/*
 * Backs the tests with file helpers and in-process command-line runs whose output lands in
 * strings.
 */
#include "support/testsupport.h"

#include <QFile>
#include <QTest>

#include "convert/subtitledocument.h"

namespace TestSupport {

QString dataPath(const QString& relative) {
    // The macro must be a string literal to join "/" at compile time.
    return QStringLiteral(TONVELLE_TEST_DATA "/") + relative;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(path));
        // Looks the same as an empty file; only the warning differs.
        return {};
    }
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write also aborts the test program.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

CliRun runCli(const CliEntry& entry, const QStringList& args) {
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = entry(args, out, err);
    out.flush();
    err.flush();
    return r;
}

}  // namespace TestSupport
