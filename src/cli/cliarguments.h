#pragma once

#include <QString>
#include <QStringList>

// The command line as text. File names on Linux are bytes; Qt turns them into text as UTF-8 and
// puts a replacement character where a byte is not UTF-8, so such a name no longer names the file
// and would be reported as missing. It is reported for what it is instead.
//
// false with problem set when an argument is not valid UTF-8; args excludes the program name.
bool commandLineArguments(int argc, char** argv, QStringList* args, QString* problem);
