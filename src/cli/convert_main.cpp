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
    const ProgramFolder folder = ProgramFolder::resolve(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const SettingsStore settings(folder.filePath(QStringLiteral("user.ini")));
    SmiSettingsInForce::setReader(
        [&settings](const QString& section, const QString& key) { return settings.readIni(section, key); });

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runConvertCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
