#pragma once

#include <QStringList>
#include <QTextStream>

#include "convert/smisettings.h"

// tonvelle-convert: the conversion driver without windows.
//   tonvelle-convert -t TYPE [-o OUTPUT | -d FOLDER] [--last-line SECONDS] [--frame-rate N]
//                    [--no-header] [--no-offset] [--encoding utf-8|utf-8-bom|gb18030] [--force] SOURCE...
// Returns the exit status: 0 all converted, 1 some file failed, 2 wrong usage.
// args excludes the program name.
int runConvertCli(const QStringList& args, QTextStream& out, QTextStream& err);
// The same, writing SMI files with the given font and colours (the program's user.ini).
int runConvertCliWith(const QStringList& args, QTextStream& out, QTextStream& err, const SmiSettings& smi);

// A driver message as a terminal shows it: the "/\" marks become line breaks.
QString messageForTerminal(const QString& message);
