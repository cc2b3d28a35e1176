#include "tools/lrcmerge.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "common/numbers.h"
#include "tools/lrctimetags.h"

namespace {

constexpr int kMaxEntries = 5000;

const QString kNothingMerged = QStringLiteral("所有文件合并时均出错，未写入TXT文件！");

// The merge keeps a tag's fields as found and compares and prints their numeric values, so a
// field that is not a number reads as 0 instead of failing the file.
struct MergeEntry {
    double minutes = 0;
    double seconds = 0;
    double hundredths = 0;
    QString text;
};

QString paddedValue(double v) {
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

// A header item: "[ti:", "[ar:", "[al:", "[by:" in either case give a labelled value up to the
// first "]".
QString headerItem(const QString& line) {
    if (line.size() < 4 || line[0] != u'[' || line[3] != u':') return QString();
    const QString key = line.mid(1, 2).toLower();
    QString label;
    if (key == u"ti")
        label = QStringLiteral("歌名：");
    else if (key == u"ar")
        label = QStringLiteral("歌手：");
    else if (key == u"al")
        label = QStringLiteral("专辑：");
    else if (key == u"by")
        label = QStringLiteral("编辑：");
    else
        return QString();
    const QString rest = line.mid(4);
    return label + rest.left(rest.indexOf(u']'));
}

struct MergeFile {
    bool ok = false;
    QList<MergeEntry> entries;
    QStringList headerItems;
    QString refusal;  // why the file was refused unread, if it was
};

MergeFile readMergeFile(const QString& path, bool wantHeader, ChineseConversion chinese) {
    MergeFile file;
    const LrcTags::SourceLines read = LrcTags::readSourceLines(path, chinese);
    if (!read.ok) {
        file.refusal = read.refusal;
        return file;
    }
    LrcTags::LineScanner scanner(LrcTags::Layouts::All);  // the short layout starts off for every file
    for (QString line : read.lines) {
        if (wantHeader) {
            const QString item = headerItem(line);
            if (!item.isNull()) {
                file.headerItems << item;
                continue;
            }
        }
        const LrcTags::ScannedLine scanned = scanner.scan(std::move(line));
        for (const LrcTags::ScannedTag& tag : scanned.tags) {
            if (file.entries.size() >= kMaxEntries) return MergeFile{};
            file.entries.append({tag.minutes, Numbers::leadingNumber(tag.seconds),
                                 Numbers::leadingNumber(tag.hundredths), scanned.text});
        }
    }
    // A text without a time tag merges as a lyric without lines; bytes that are no text (a renamed
    // MP3) are no lyric file, and nothing of them is merged.
    if (file.entries.isEmpty() && !LrcTags::looksLikeText(read.lines)) return MergeFile{};
    // Keys in thousandths keep the order of fields such as ".5" that are not whole numbers.
    auto key = [](double v) { return qint64(std::llround(v * 1000)); };
    LrcTags::exchangeSort(file.entries, [&](const MergeEntry& e) {
        return SortKey{key(e.minutes), key(e.seconds), key(e.hundredths)};
    });
    file.ok = true;
    return file;
}

// A group of items: one line each, or all on one line, each followed by two spaces.
void appendGroup(QStringList& out, const QStringList& items, bool lineBreak) {
    if (lineBreak) {
        out << items;
        return;
    }
    QString line;
    for (const QString& item : items)
        line += item + QStringLiteral("  ");
    out << line;
}

}  // namespace

LrcMerge::LrcMerge(const QString& outputPath, const QStringList& sources, const LrcMergeOptions& options,
                   TextFile::OutputEncoding encoding)
    : m_outputPath(outputPath), m_sources(sources), m_options(options), m_encoding(encoding) {}

QString LrcMerge::check() const {
    if (m_outputPath.isEmpty()) return QStringLiteral("请选择TXT输出文件保存位置！");
    if (m_sources.isEmpty()) return QStringLiteral("请选择LRC源文件！");
    const QFileInfo out(m_outputPath);
    const QFileInfo folder(out.absolutePath());
    if (out.isDir() || (out.exists() && !out.isWritable()) || !folder.isDir() || !folder.isWritable())
        return QStringLiteral("写入TXT文件时磁盘错误！");
    return QString();
}

QString LrcMerge::mergeNext() {
    if (atEnd()) return QString();
    const qsizetype k = m_next++;
    const QString& path = m_sources[k];
    const MergeFile file = readMergeFile(path, m_options.keepHeader, m_options.chinese);
    if (!file.ok) {
        ++m_failed;
        // A refused file says why between the two lines of the usual message.
        const QString reason = file.refusal.isEmpty() ? QString() : file.refusal + QStringLiteral("\r\n");
        return QStringLiteral("第") + QString::number(k + 1) + QStringLiteral("个文件合并时出错！\r\n") +
               reason + QStringLiteral("（文件路径：") + path + QStringLiteral("）");
    }
    if (m_options.keepPath) m_lines << path;
    if (m_options.keepHeader) appendGroup(m_lines, file.headerItems, m_options.lineBreak);
    QStringList lyrics;
    lyrics.reserve(file.entries.size());
    for (const MergeEntry& e : file.entries) {
        if (m_options.keepTime)
            lyrics << u'[' + paddedValue(e.minutes) + u':' + paddedValue(e.seconds) + u'.' +
                          paddedValue(e.hundredths) + u']' + e.text;
        else
            lyrics << e.text;
    }
    appendGroup(m_lines, lyrics, m_options.lineBreak);
    if (m_options.separator.isEmpty())
        m_lines << QString();
    else
        m_lines << QString() << m_options.separator << QString();
    return QString();
}

LrcToolOutcome LrcMerge::finish() {
    // Every file failed: an output holding nothing would only replace what was there.
    if (m_failed == m_sources.size()) return LrcToolOutcome::failed(kNothingMerged);
    const TextFile::WriteResult w = TextFile::write(m_outputPath, m_lines, m_encoding);
    if (!w.ok) return LrcToolOutcome::failed(QStringLiteral("写入TXT文件时磁盘错误！"));
    const QString message = m_failed > 0
                                ? QStringLiteral("转换完成，但部分文件转换出错")
                                : QString::number(m_sources.size()) + QStringLiteral("个文件全部合并成功");
    return {LrcToolOutcome::Result::Succeeded, message, {m_outputPath}, w.unencodable, m_failed, {}};
}

LrcToolOutcome runLrcMerge(const QString& outputPath, const QStringList& sources,
                           const LrcMergeOptions& options, TextFile::OutputEncoding encoding,
                           const std::function<void(const QString&)>& fileError) {
    LrcMerge merge(outputPath, sources, options, encoding);
    const QString problem = merge.check();
    if (!problem.isEmpty()) return LrcToolOutcome::refused(problem);
    while (!merge.atEnd()) {
        const QString error = merge.mergeNext();
        if (!error.isEmpty() && fileError) fileError(error);
    }
    return merge.finish();
}
