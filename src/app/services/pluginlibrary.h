#pragma once

#include <QString>

// Resolves symbol in the program's plug-in library fileName, looked for beside the program (build
// tree), under installDir relative to the installed program, then at buildPath (tests). The first
// library that has the symbol wins; nullptr with *error set when none does.
void* resolvePluginSymbol(const QString& fileName, const QString& buildPath, const QString& installDir,
                          const char* symbol, QString* error);
