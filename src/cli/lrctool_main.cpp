/*
 * Runs the tonvelle-lrctool command: a version request is answered at once, anything else goes to
 * runLrcToolCli(), whose status becomes the program's.
 */
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/lrctoolcli.h"
#include "cli/version.h"

int main(int argc, char** argv) {
    if (printVersionIfAsked(argc, argv, "tonvelle-lrctool")) return 0;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runLrcToolCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
