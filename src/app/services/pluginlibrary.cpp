/*
 * Finds a plug-in function by trying a fixed list of library paths in order and returning the
 * first address that resolves.
 */
#include "app/services/pluginlibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QStringList>

void* resolvePluginSymbol(const QString& fileName, const QString& buildPath, const QString& installDir,
                          const char* symbol, QString* error) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    // An installed program never reaches a build tree that happens to be on the machine.
    const QStringList candidates = {
        exeDir + QLatin1Char('/') + fileName,
        exeDir + QStringLiteral("/../") + installDir + QLatin1Char('/') + fileName,
        buildPath,
    };
    QString lastError;
    for (const QString& path : candidates) {
        if (!QFile::exists(path)) continue;
        QLibrary library(path);
        // The address outlives the local QLibrary, whose destructor does not unload the library.
        if (auto* found = reinterpret_cast<void*>(library.resolve(symbol))) return found;
        // A library that fails to load or lacks the symbol does not end the search; the last such
        // error is reported, or the bare file name when no candidate exists.
        lastError = library.errorString();
    }
    *error = lastError.isEmpty() ? fileName : lastError;
    return nullptr;
}
