#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

#include "cli/convertcli.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "convert/smisettings.h"

int main(int argc, char** argv) {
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
    const int status = runConvertCliWith(app.arguments().mid(1), out, err, loadSmiSettings(settings));
    out.flush();
    err.flush();
    return status;
}
