#pragma once

#include <QString>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "tools/lrctooloutcome.h"

// LRC divide by duration: cuts one LRC file into files of a fixed length each, every file
// re-timed to start at 0:00. Used by FrmLrcDivide and "tonvelle-lrctool divide".
struct LrcDivideParams {
    QString inputPath;
    QString folder;  // used as it stands: it ends with a separator (the window's fields do)
    QString prefix;
    double hours = 0;
    double minutes = 30;
    double seconds = 0;
    TextFile::OutputEncoding encoding = TextFile::kDefaultOutputEncoding;
    ChineseConversion chinese = ChineseConversion::None;  // applied to the lines as they are read
};

// The run's checks, in the window's order; empty when the run may start.
QString checkLrcDivide(const LrcDivideParams& params);

// Checks, reads, sorts and writes folder + prefix + n + ".lrc" for n = 1, 2, ...
// Succeeded: "分割完成!"; Failed: "非法LRC文件/磁盘写入错误!" (files written before stay).
LrcToolOutcome runLrcDivide(const LrcDivideParams& params);

// Output file n of a run.
QString lrcDivideOutputPath(const QString& folder, const QString& prefix, int n);

// The input box's automatic fill: when the input text is at least 5 characters long and its
// fourth character from the end is ".", the folder (up to and including the last "/", empty
// without one) and the prefix (the file name without its last four characters). False otherwise.
bool lrcDivideFieldsFromInput(const QString& input, QString* folder, QString* prefix);
