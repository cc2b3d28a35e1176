/*
 * Picks the folder the program keeps its files in and builds paths inside it. probeWritable()
 * tests that folder by really creating and deleting a file, named through filePath().
 */
#include "common/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProgramFolder ProgramFolder::resolve(const QString& exeDir, const QString& userDataDir) {
    const QDir exe(exeDir);
    const bool portable = exe.exists(QStringLiteral("user.ini")) || exe.exists(QStringLiteral("portable"));
    if (portable && QFileInfo(exeDir).isWritable()) return ProgramFolder(exe.absolutePath());
    QDir().mkpath(userDataDir);
    return ProgramFolder(QDir(userDataDir).absolutePath());
}

QString ProgramFolder::filePath(const QString& name) const {
    if (m_path.endsWith(u'/')) return m_path + name;
    return m_path + u'/' + name;
}

bool ProgramFolder::probeWritable(int secondsSinceMidnight) const {
    // The second modulo brings a negative argument into 0 to 999: -1 gives 999.
    const int first = ((secondsSinceMidnight % 1000) + 1000) % 1000;
    for (int step = 0; step < 1000; ++step) {
        const QString probe = filePath(QStringLiteral("~tnvl%1.tmp").arg((first + step) % 1000));
        if (QFileInfo::exists(probe)) continue;  // the user's own file: leave it alone
        QFile file(probe);
        // NewOnly: never open a file that appeared since the check above.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // If the name was taken between the check and the open, the next number is tried;
            // otherwise the folder itself refused the file.
            if (QFileInfo::exists(probe)) continue;
            return false;
        }
        file.close();
        return file.remove();
    }
    return false;
}
