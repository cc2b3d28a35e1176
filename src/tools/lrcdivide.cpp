#include "tools/lrcdivide.h"

#include <QFile>
#include <cmath>

#include "tools/lrctimetags.h"

namespace {

constexpr int kMaxEntries = 5000;

const QString kFailure = QStringLiteral("非法LRC文件/磁盘写入错误!");

// A time of minutes and seconds with the seconds carried or borrowed into 0..59.
struct MinSec {
    qint64 minutes = 0;
    qint64 seconds = 0;
    void normalise() {
        qint64 carry = seconds >= 0 ? seconds / 60 : -((59 - seconds) / 60);
        minutes += carry;
        seconds -= carry * 60;
    }
};

// The segment length, whole seconds. Fractions typed into the boxes count as what they say
// (1.5 hours is 90 minutes); the total is rounded to a whole second, since the boundaries are
// compared with the tags' seconds.
MinSec segmentLength(const LrcDivideParams& p) {
    const double total = p.hours * 3600 + p.minutes * 60 + p.seconds;
    MinSec length;
    length.seconds = qint64(std::nearbyint(qMin(total, 1e12)));
    length.normalise();
    return length;
}

// t is at most the boundary b: compared field by field as the tags hold them, so a tag such as
// [00:75.00] still counts as being in minute 0.
bool withinBoundary(const LrcTags::Entry& t, const MinSec& b) {
    if (t.minutes != b.minutes) return t.minutes < b.minutes;
    if (t.seconds != b.seconds) return t.seconds < b.seconds;
    return t.hundredths == 0;
}

}  // namespace

QString checkLrcDivide(const LrcDivideParams& p) {
    if (p.inputPath.isEmpty() || !LrcToolPaths::endsWithLrc(p.inputPath))
        return QStringLiteral("请选择正确的输入文件");
    if (p.prefix.isEmpty()) return QStringLiteral("请输入正确的文件前缀");
    if (p.folder.isEmpty()) return QStringLiteral("请选择正确的输出路径");
    if (p.hours < 0 || p.minutes < 0 || p.seconds < 0) return QStringLiteral("请输入正确的分隔时间");
    if (p.hours == 0 && p.minutes < 2) return QStringLiteral("间隔时间过短！");
    // Fractional hours can pass the test above and still round to nothing; a zero length would
    // never move past the first boundary.
    if (segmentLength(p).minutes < 2) return QStringLiteral("间隔时间过短！");
    return QString();
}

QString lrcDivideOutputPath(const QString& folder, const QString& prefix, int n) {
    return folder + prefix + QString::number(n) + QStringLiteral(".lrc");
}

bool lrcDivideFieldsFromInput(const QString& input, QString* folder, QString* prefix) {
    if (input.size() < 5 || input[input.size() - 4] != u'.') return false;
    const qsizetype slash = input.lastIndexOf(u'/');
    *folder = input.left(slash + 1);
    *prefix = input.mid(slash + 1, input.size() - 4 - (slash + 1));
    return true;
}

LrcToolOutcome runLrcDivide(const LrcDivideParams& p) {
    const QString problem = checkLrcDivide(p);
    if (!problem.isEmpty()) return LrcToolOutcome::refused(problem);

    const LrcTags::Table table =
        LrcTags::readTable(p.inputPath, LrcTags::Layouts::All, kMaxEntries, p.chinese);
    if (!table.ok) return LrcToolOutcome::failed(table.failureMessage(kFailure));

    LrcToolOutcome outcome;
    const MinSec length = segmentLength(p);
    MinSec boundary = length;
    int fileNumber = 1;
    QStringList lines;
    auto closeFile = [&]() {
        const QString path = lrcDivideOutputPath(p.folder, p.prefix, fileNumber);
        const TextFile::WriteResult w = TextFile::write(path, lines, p.encoding);
        outcome.unencodable += w.unencodable;
        if (w.ok) outcome.writtenFiles << path;
        lines.clear();
        return w.ok;
    };
    // Parts of a run that failed midway are no use on their own (a player would show half the
    // lyrics): they go again, and the user sees the failure only.
    auto fail = [&]() {
        for (const QString& written : std::as_const(outcome.writtenFiles))
            QFile::remove(written);
        outcome.writtenFiles.clear();
        outcome.result = LrcToolOutcome::Result::Failed;
        outcome.message = kFailure;
        return outcome;
    };
    for (const LrcTags::Entry& e : table.entries) {
        while (!withinBoundary(e, boundary)) {
            if (!closeFile()) return fail();
            ++fileNumber;
            boundary.minutes += length.minutes;
            boundary.seconds += length.seconds;
            boundary.normalise();
        }
        MinSec t{e.minutes - boundary.minutes + length.minutes,
                 e.seconds - boundary.seconds + length.seconds};
        t.normalise();
        lines << u'[' + LrcTags::padded(t.minutes) + u':' + LrcTags::padded(t.seconds) + u'.' +
                     LrcTags::padded(e.hundredths) + u']' + e.text;
    }
    if (!closeFile()) return fail();
    if (table.negativeLines > 0) outcome.notices << LrcTags::negativeLinesNotice(table.negativeLines);
    outcome.result = LrcToolOutcome::Result::Succeeded;
    outcome.message = QStringLiteral("分割完成!");
    return outcome;
}
