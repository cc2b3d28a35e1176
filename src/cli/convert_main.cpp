#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/convertcli.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runConvertCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
