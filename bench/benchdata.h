#pragma once

#include <QString>
#include <QStringList>

namespace BenchData {

// A lyric of n lines in ascending time order, one tag a line, Chinese text.
QStringList lrcLines(int n);
// A scratch folder that lives as long as the benchmark program.
QString scratchDir();

}  // namespace BenchData
