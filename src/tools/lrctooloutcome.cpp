/*
 * Tests and derives the .lrc paths the tools work with, by cutting strings alone and never
 * touching the disk.
 */
#include "tools/lrctooloutcome.h"

#include "convert/driver.h"

namespace LrcToolPaths {

bool endsWithLrc(const QString& path) {
    return path.right(3).toLower() == QStringLiteral("lrc");
}

QString newLrcPath(const QString& input) {
    // The qMin keeps chopped() inside its valid range: "ab" loses both characters and gives
    // "-new.lrc".
    return input.chopped(qMin<qsizetype>(4, input.size())) + QStringLiteral("-new.lrc");
}

QString proposedOutput(const QString& input, const QString& customFolder) {
    if (input.size() <= 4 || input[input.size() - 4] != u'.') return QString();
    if (customFolder.isEmpty()) return newLrcPath(input);
    const QString name = input.mid(input.lastIndexOf(u'/') + 1);
    return withTrailingSeparator(customFolder) + name.chopped(4) + QStringLiteral(".lrc");
}

}  // namespace LrcToolPaths
