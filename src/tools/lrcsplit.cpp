/*
 * Cuts lyric lines that are too long into pieces and spreads the pieces over the time until the
 * next entry. runLrcSplit works on the sorted table: characterStarts gives the cutting points, and
 * pieceTag turns each later piece's share of the gap into a time tag. Lengths are counted in
 * characters rather than UTF-16 units, so the count and the cutting points must agree.
 */
#include "tools/lrcsplit.h"

#include <cmath>

#include "tools/lrcjoin.h"
#include "tools/lrctimetags.h"

namespace {

// One slot of the table stays free for the end of the last line.
constexpr int kMaxEntries = 4999;

// Rounds down where C++ division rounds toward zero, so that the remainder stays in 0..b-1 for a
// negative a too: -50 by 100 gives -1, remainder 50. Gaps can be negative because entries sort
// field by field: [00:75.00] comes before [01:00.00].
qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Start of a piece: the entry's time plus an offset in hundredths, carried up into seconds and
// minutes.
QString pieceTag(const LrcTags::Entry& e, qint64 offset) {
    // From 00:58.50, an offset of 250 makes 300 hundredths, which carry 3 into the seconds; 61
    // seconds then carry 1 into the minutes, giving [01:01.00].
    qint64 hundredths = e.hundredths + offset;
    qint64 seconds = e.seconds + floorDiv(hundredths, 100);
    hundredths -= floorDiv(hundredths, 100) * 100;
    const qint64 minutes = e.minutes + floorDiv(seconds, 60);
    seconds -= floorDiv(seconds, 60) * 60;
    return u'[' + LrcTags::padded(minutes) + u':' + LrcTags::padded(seconds) + u'.' +
           LrcTags::padded(hundredths) + u']';
}

// Character boundaries in UTF-16 positions, so that a piece never cuts a surrogate pair.
QList<qsizetype> characterStarts(const QString& text) {
    QList<qsizetype> starts;
    starts.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        starts << i;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    // The closing entry is the end of the text, so the list holds one more position than there are
    // characters.
    starts << text.size();
    return starts;
}

}  // namespace

QString checkLrcSplit(const LrcSplitParams& p) {
    const QString problem = checkLrcPaths(p.inputPath, p.outputPath);
    if (!problem.isEmpty()) return problem;
    // Written as a negation so that a NaN is refused as well.
    if (!(p.maxLength >= 2)) return QStringLiteral("参数错误，请重新选择");
    return QString();
}

LrcToolOutcome runLrcSplit(const LrcSplitParams& p) {
    const QString problem = checkLrcSplit(p);
    if (!problem.isEmpty()) return LrcToolOutcome::refused(problem);
    const QString failure = QStringLiteral("非法LRC文件或磁盘写入错误!");

    const LrcTags::Table table =
        LrcTags::readTable(p.inputPath, LrcTags::Layouts::Two, kMaxEntries, p.chinese);
    if (!table.ok) return LrcToolOutcome::failed(table.failureMessage(failure));
    // A fractional maximum such as 2.5 allows what fits: 2 characters.
    const qint64 maximum = qint64(std::floor(qMin(p.maxLength, 1e15)));

    const QList<LrcTags::Entry>& e = table.entries;
    QStringList lines;
    lines.reserve(e.size());
    for (qsizetype i = 0; i < e.size(); ++i) {
        const LrcTags::Entry& entry = e[i];
        const QString tag = LrcTags::timeTag(entry);
        const qsizetype n = LrcTags::characterCount(entry.text);
        if (n <= maximum) {
            lines << tag + entry.text;
            continue;
        }
        // Rounds up: 31 characters at a maximum of 15 give 45 / 15 = 3 pieces, of 15, 15 and 1.
        const qint64 pieces = (n + maximum - 1) / maximum;
        // The last line lasts 10 seconds.
        LrcTags::Entry next = i + 1 < e.size() ? e[i + 1] : entry;
        // The seconds may pass 59 here, which does no harm because next only serves the
        // subtraction below.
        if (i + 1 == e.size()) next.seconds += 10;
        const qint64 gap = qint64(next.minutes - entry.minutes) * 6000 +
                           qint64(next.seconds - entry.seconds) * 100 + (next.hundredths - entry.hundredths);
        // A gap of 1000 hundredths over 3 pieces gives 333 each, so the pieces start at 0, 333 and
        // 666 and the last one keeps the remainder.
        const qint64 share = floorDiv(gap, pieces);
        const QList<qsizetype> starts = characterStarts(entry.text);
        for (qint64 k = 0; k < pieces; ++k) {
            const qsizetype from = starts[k * maximum];
            const qsizetype to = k + 1 == pieces ? entry.text.size() : starts[(k + 1) * maximum];
            // The first piece keeps the entry's own tag; pieceTag would carry its fields and turn
            // [00:75.00] into [01:15.00].
            lines << (k == 0 ? tag : pieceTag(entry, k * share)) + entry.text.mid(from, to - from);
        }
    }

    const TextFile::WriteResult w = TextFile::write(p.outputPath, lines, p.encoding);
    if (!w.ok) return LrcToolOutcome::failed(failure);
    LrcToolOutcome done{LrcToolOutcome::Result::Succeeded,
                        QStringLiteral("转换成功！"),
                        {p.outputPath},
                        w.unencodable,
                        0,
                        {}};
    if (table.negativeLines > 0) done.notices << LrcTags::negativeLinesNotice(table.negativeLines);
    return done;
}
