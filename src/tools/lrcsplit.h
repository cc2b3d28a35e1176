#pragma once

#include <QString>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "tools/lrctooloutcome.h"

// LRC one line into two: every line longer than the maximum is cut into pieces of that many
// characters, and the time until the next line is shared out among the pieces.
// Used by FrmLrcSplit and "tonvelle-lrctool split".
struct LrcSplitParams {
    QString inputPath;
    QString outputPath;
    double maxLength = 15;  // the leading number of the length box
    TextFile::OutputEncoding encoding = TextFile::kDefaultOutputEncoding;
    ChineseConversion chinese = ChineseConversion::None;  // applied to the lines as they are read
};

// Path check as in checkLrcPaths, then "参数错误，请重新选择" for a maximum below 2.
QString checkLrcSplit(const LrcSplitParams& params);

// Succeeded: "转换成功！" (shown in the window's tip, no box); Failed: "非法LRC文件或磁盘写入错误!".
LrcToolOutcome runLrcSplit(const LrcSplitParams& params);
