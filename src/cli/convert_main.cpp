#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "cli/cliarguments.h"
#include "cli/convertcli.h"
#include "cli/version.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "convert/smisettings.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A short-lived converter gains nothing from handing memory back to the system between two
    // buffers or two files: keeping it (big blocks from the heap too, the heap never trimmed)
    // lets the next buffer reuse pages instead of faulting fresh ones in, about a tenth of the
    // page faults of a 5000-line conversion.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
    if (printVersionIfAsked(argc, argv, "tonvelle-convert")) return 0;
    QCoreApplication app(argc, argv);
    // The same program folder as the windows, so SMI files get the font and colours chosen there.
    QCoreApplication::setApplicationName(QStringLiteral("Tonvelle"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tonvelle"));
    const ProgramFolder folder =
        ProgramFolder::resolve(QCoreApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const SettingsStore settings(folder.filePath(QStringLiteral("user.ini")));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args;
    QString problem;
    if (!commandLineArguments(argc, argv, &args, &problem)) {
        err << problem << u'\n';
        return 1;
    }
    const int status = runConvertCliWith(args, out, err, loadSmiSettings(settings));
    out.flush();
    err.flush();
    return status;
}
