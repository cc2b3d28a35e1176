/*
 * Joins the sorted entries of a lyric table two by two into single lines. runLrcJoin builds the
 * whole output in memory before its one write, and checkLrcPaths, its first step, also opens the
 * split tool's check.
 */
#include "tools/lrcjoin.h"

#include "tools/lrctimetags.h"

namespace {
constexpr int kMaxEntries = 5000;
}

QString checkLrcPaths(const QString& in, const QString& out) {
    if (in.isEmpty() || out.isEmpty() || !LrcToolPaths::endsWithLrc(in) || !LrcToolPaths::endsWithLrc(out))
        return QStringLiteral("请选择正确的输入、输出文件");
    return QString();
}

LrcToolOutcome runLrcJoin(const LrcJoinParams& p) {
    const QString problem = checkLrcPaths(p.inputPath, p.outputPath);
    if (!problem.isEmpty()) return LrcToolOutcome::refused(problem);
    const QString failure = QStringLiteral("非法LRC文件或磁盘写入错误!");

    const LrcTags::Table table =
        LrcTags::readTable(p.inputPath, LrcTags::Layouts::Two, kMaxEntries, p.chinese);
    if (!table.ok) return LrcToolOutcome::failed(table.failureMessage(failure));

    const QList<LrcTags::Entry>& e = table.entries;
    QStringList lines;
    // Rounds up, since an odd count leaves a line of its own: 5 entries give 3 lines.
    lines.reserve((e.size() + 1) / 2);
    qsizetype i = 0;
    // Testing i + 1 keeps both halves of a pair in range, and an empty table skips the loop.
    for (; i + 1 < e.size(); i += 2) {
        const LrcTags::Entry& odd = e[i];
        const LrcTags::Entry& even = e[i + 1];
        lines << LrcTags::timeTag(p.even ? even : odd) + odd.text + u' ' + even.text;
    }
    // An entry left without a partner keeps its own time, even when the even line's time was asked
    // for.
    if (i < e.size()) lines << LrcTags::timeTag(e[i]) + e[i].text;

    const TextFile::WriteResult w = TextFile::write(p.outputPath, lines, p.encoding);
    if (!w.ok) return LrcToolOutcome::failed(failure);
    LrcToolOutcome done{
        LrcToolOutcome::Result::Succeeded, QStringLiteral("转换成功"), {p.outputPath}, w.unencodable, 0, {}};
    if (table.negativeLines > 0) done.notices << LrcTags::negativeLinesNotice(table.negativeLines);
    return done;
}
