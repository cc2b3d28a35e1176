#pragma once

#include <QStringList>
#include <QTextStream>

// tonvelle-lrctool: the four LRC tools without windows.
//   tonvelle-lrctool divide [--hours H] [--minutes M] [--seconds S] -d FOLDER -p PREFIX SOURCE.lrc
//   tonvelle-lrctool join   [--even] -o OUTPUT.lrc SOURCE.lrc
//   tonvelle-lrctool split  [--length L] -o OUTPUT.lrc SOURCE.lrc
//   tonvelle-lrctool merge  [--line-break] [--header] [--path] [--time] [--separator TEXT]
//                           -o OUTPUT.txt SOURCE.lrc...
// Each also takes --encoding utf-8|utf-8-bom|gb18030 and --chinese s2t|t2s|s2tw|tw2s|s2hk (the lyric lines
// converted as they are read, each keeping its number of characters). Returns the exit status: 0 done, 1
// refused or failed (the windows' messages on standard error), 2 wrong usage. args excludes the program name.
int runLrcToolCli(const QStringList& args, QTextStream& out, QTextStream& err);
