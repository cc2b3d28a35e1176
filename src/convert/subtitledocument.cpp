#include "convert/subtitledocument.h"

#include "buildconfig.h"
#include "common/exchangesort.h"

SubtitleDocument::SubtitleDocument() : m_lines(kMaxLines + 1) {}

void SubtitleDocument::reset() {
    readFailed = false;
    writeFailed = false;
    title.clear();
    artist.clear();
    album.clear();
    editor.clear();
    tim.clear();
    offsetMs = 0;
    lineCount = 0;
    unencodableChars = 0;
    for (TimedLine& l : m_lines)
        l = TimedLine();
}

void SubtitleDocument::report(const QString& message) {
    errorMessage = message;
    if (errHandler) errHandler(*this);
}

bool SubtitleDocument::failRead(const QString& message) {
    readFailed = true;
    report(message);
    return false;
}

void SubtitleDocument::failWrite(const QString& message) {
    writeFailed = true;
    report(message);
}

void SubtitleDocument::deriveEndTimes() {
    for (int i = 1; i < lineCount; ++i) {
        TimedLine& l = m_lines[i];
        const TimedLine& next = m_lines[i + 1];
        l.endMin = next.startMin;
        l.endSec = next.startSec;
        l.endMs = next.startMs - 9;
    }
    if (lineCount < 1) return;
    TimedLine& last = m_lines[lineCount];
    const qint64 total = qint64(last.startMs) + lastLineMs;
    last.endMs = int(total % 1000);
    const qint64 sec = last.startSec + total / 1000;
    last.endMin = int(last.startMin + sec / 60);
    last.endSec = int(sec % 60);
}

void SubtitleDocument::sortByStart() {
    std::vector<SortKey> keys(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        const TimedLine& l = m_lines[i + 1];
        keys[i] = {l.startMin, l.startSec, l.startMs};
    }
    const std::vector<int> order = exchangeSortOrder(keys);
    bool identity = true;
    for (int i = 0; i < lineCount && identity; ++i)
        identity = order[i] == i;
    if (identity) return;
    // A swap exchanges starts and texts only; end times are derived after sorting anyway.
    std::vector<TimedLine> sorted(lineCount);
    for (int i = 0; i < lineCount; ++i)
        sorted[i] = std::move(m_lines[order[i] + 1]);
    for (int i = 0; i < lineCount; ++i) {
        TimedLine& dst = m_lines[i + 1];
        const int endMin = dst.endMin, endSec = dst.endSec, endMs = dst.endMs;
        dst = std::move(sorted[i]);
        dst.endMin = endMin, dst.endSec = endSec, dst.endMs = endMs;
    }
}

QString readFailureMessage(const QString& formatName) {
    return formatName + QStringLiteral("源文件格式错误！/\\如果您确信") + formatName +
           QStringLiteral("源文件格式正确，/\\请将该文件发送给") +
           QString::fromUtf8(BuildConfig::kSupportEmail) + QStringLiteral("。谢谢！");
}

QString writeFailureMessage(const QString& formatName) {
    return QStringLiteral("写入") + formatName + QStringLiteral("文件时磁盘错误！");
}

bool writeDocumentLines(SubtitleDocument& doc, const QString& path, const QStringList& lines,
                        const QString& formatName) {
    const TextFile::WriteResult r = TextFile::write(path, lines, doc.outputEncoding);
    if (!r.ok) {
        doc.failWrite(writeFailureMessage(formatName));
        return false;
    }
    doc.unencodableChars += r.unencodable;
    return true;
}
