#pragma once

#include <QString>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "tools/lrctooloutcome.h"

// LRC two lines into one: after putting the lines in time order, joins lines 1 and 2, 3 and 4, ...
// keeping the time of the odd (first) or the even (second) line of each pair.
// Used by FrmLrcAdjust and "tonvelle-lrctool join".
struct LrcJoinParams {
    QString inputPath;
    QString outputPath;  // may equal inputPath: the input is read completely first
    bool even = false;   // keep the even line's time (the toggle's "以偶数行为基准合并")
    TextFile::OutputEncoding encoding = TextFile::kDefaultOutputEncoding;
    ChineseConversion chinese = ChineseConversion::None;  // applied to the lines as they are read
};

// "请选择正确的输入、输出文件" unless both paths end in "lrc"; empty when the run may start.
QString checkLrcPaths(const QString& inputPath, const QString& outputPath);

// Succeeded: "转换成功" (shown in the window's tip, no box); Failed: "非法LRC文件或磁盘写入错误!".
LrcToolOutcome runLrcJoin(const LrcJoinParams& params);
