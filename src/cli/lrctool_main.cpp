/*
 * Runs the LRC tools as a console program. A version request is answered before Qt starts, an
 * argument that is not UTF-8 gives status 1, and both streams are flushed before returning.
 */
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/cliarguments.h"
#include "cli/lrctoolcli.h"
#include "cli/version.h"

int main(int argc, char** argv) {
    if (printVersionIfAsked(argc, argv, "tonvelle-lrctool")) return 0;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args;
    QString problem;
    if (!commandLineArguments(argc, argv, &args, &problem)) {
        err << problem << u'\n';
        return 1;
    }
    const int status = runLrcToolCli(args, out, err);
    out.flush();
    err.flush();
    return status;
}
