/*
 * Makes timed lyric text and provides the one temporary folder the benchmarks share.
 */
#include "benchdata.h"

#include <QTemporaryDir>

namespace BenchData {

QStringList lrcLines(int n) {
    QStringList lines = {QStringLiteral("[ti:测试歌曲]"), QStringLiteral("[ar:歌手]")};
    for (int i = 0; i < n; ++i) {
        // Tags are 2.37 s apart: i = 30 gives 7110, written as [01:11.10].
        const int cs = i * 237;  // centiseconds
        lines << QStringLiteral("[%1:%2.%3]第%4行歌词，有一些文字")
                     .arg(cs / 6000, 2, 10, QChar(u'0'))
                     .arg(cs / 100 % 60, 2, 10, QChar(u'0'))
                     .arg(cs % 100, 2, 10, QChar(u'0'))
                     .arg(i + 1);
    }
    return lines;
}

QString scratchDir() {
    // Created on the first call, removed with its contents at program exit.
    static QTemporaryDir dir;
    return dir.path();
}

}  // namespace BenchData
