#include "convert/subtitledocument.h"

#include <algorithm>
#include <tuple>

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
    movedToZero = 0;
    droppedBeforeZero = 0;
    sourceEncodingUsed.clear();
    for (TimedLine& l : m_lines)
        l = TimedLine();
}

void SubtitleDocument::report(const QString& message) {
    errorMessage = message;
    messages.append(message);
}

QString messageText(const QString& message, const QString& lineBreak) {
    QString text = message;
    return text.replace(QStringLiteral("/\\"), lineBreak);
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

namespace {

// The end a line gets from a later start: 9 ms before it, borrowing from the seconds and minutes
// (a start read with milliseconds may lie fewer than 9 ms into its second), never before 0:00.
TimeCode endBefore(const TimedLine& next) {
    qint64 m = next.startMin, s = next.startSec, x = qint64(next.startMs) - 9;
    if (x < 0) --s, x += 1000;
    if (s < 0) --m, s += 60;
    if (m < 0) m = s = x = 0;
    return {int(m), int(s), int(x)};
}

}  // namespace

TimeCode endAfter(const TimeCode& start, int ms) {
    const qint64 total = qint64(start.ms) + ms;
    const qint64 sec = start.sec + total / 1000;
    return {int(start.min + sec / 60), int(sec % 60), int(total % 1000)};
}

void SubtitleDocument::deriveEndTimes() {
    // Each line ends where the first later start after it begins. Lines sharing a start (an
    // original and its translation) therefore share one end and show together; a line with no
    // later start after it lasts lastLineMs. Found from the back with a stack of the starts still
    // waiting for a later one, so a file in any order costs one pass.
    std::vector<int> later;
    later.reserve(std::min(lineCount, 64));
    for (int i = lineCount; i >= 1; --i) {
        TimedLine& l = m_lines[i];
        const qint64 start = l.start().totalMs();
        while (!later.empty() && m_lines[later.back()].start().totalMs() <= start)
            later.pop_back();
        l.setEnd(later.empty() ? endAfter(l.start(), lastLineMs) : endBefore(m_lines[later.back()]));
        // Two starts fewer than 9 ms apart (milliseconds read from a source): never end before the start.
        if (l.end().totalMs() < start) l.setEnd(l.start());
        later.push_back(i);
    }
}

void SubtitleDocument::sortByStart() {
    // Most files come in order already: then every exchange pass below would leave them as they
    // are, and a look along the lines is enough.
    bool ordered = true;
    for (int i = 2; i <= lineCount && ordered; ++i) {
        const TimedLine& a = m_lines[i - 1];
        const TimedLine& b = m_lines[i];
        ordered = std::tie(a.startMin, a.startSec, a.startMs) <= std::tie(b.startMin, b.startSec, b.startMs);
    }
    if (ordered) return;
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

void SubtitleDocument::settleNegativeTimes() {
    lineCount = settleLinesBeforeZero(m_lines, lineCount, &movedToZero, &droppedBeforeZero);
}

int settleLinesBeforeZero(std::vector<TimedLine>& lines, int count, int* movedToZero,
                          int* droppedBeforeZero) {
    int kept = 0;
    for (int i = 1; i <= count; ++i) {
        TimedLine& l = lines[i];
        if (l.start().totalMs() < 0) {
            if (l.end().totalMs() <= 0) {
                ++*droppedBeforeZero;
                continue;
            }
            l.setStart({});
            ++*movedToZero;
        }
        if (++kept != i) lines[kept] = std::move(l);
    }
    for (int i = kept + 1; i <= count; ++i)
        lines[i] = TimedLine();
    return kept;
}

QString negativeTimesNotice(int movedToZero, int droppedBeforeZero) {
    QStringList notice;
    if (movedToZero > 0)
        notice << QStringLiteral("注意：有 %1 行字幕开始于 0 秒之前，已改为从 0 秒开始。").arg(movedToZero);
    if (droppedBeforeZero > 0)
        notice << QStringLiteral("注意：有 %1 行字幕整行在 0 秒之前，已删去。").arg(droppedBeforeZero);
    return notice.join(u'\n');
}

QString readFailureMessage(const QString& formatName, const QStringList& details) {
    return readFailureMessage(formatName, details, QString::fromUtf8(BuildConfig::kSupportEmail));
}

QString readFailureMessage(const QString& formatName, const QStringList& details,
                           const QString& supportAddress) {
    QStringList lines{formatName + QStringLiteral("源文件格式错误！")};
    lines += details;
    if (!supportAddress.isEmpty())
        lines << QStringLiteral("如果您确信") + formatName + QStringLiteral("源文件格式正确，")
              << QStringLiteral("请将该文件发送给") + supportAddress + QStringLiteral("。谢谢！");
    return lines.join(QStringLiteral("/\\"));
}

QString writeFailureMessage(const QString& formatName) {
    return QStringLiteral("写入") + formatName + QStringLiteral("文件时磁盘错误！");
}

namespace {

bool recordWrite(SubtitleDocument& doc, const TextFile::WriteResult& r, const QString& formatName) {
    if (!r.ok) {
        doc.failWrite(writeFailureMessage(formatName));
        return false;
    }
    doc.unencodableChars += r.unencodable;
    return true;
}

}  // namespace

bool writeDocumentLines(SubtitleDocument& doc, const QString& path, const QStringList& lines,
                        const QString& formatName) {
    return recordWrite(doc, TextFile::write(path, lines, doc.outputEncoding), formatName);
}

bool writeDocumentEncoded(SubtitleDocument& doc, const QString& path, TextFile::EncodedText& text,
                          const QString& formatName) {
    return recordWrite(doc, TextFile::writeEncoded(path, text), formatName);
}

bool convertChineseTexts(SubtitleDocument& doc) {
    if (doc.chineseConversion == ChineseConversion::None) return true;
    QList<QString*> texts = {&doc.title, &doc.artist, &doc.album, &doc.editor};
    texts.reserve(texts.size() + doc.lineCount);
    for (int i = 1; i <= doc.lineCount; ++i)
        texts << &doc.line(i).text;
    QString error;
    if (Chinese::convertTexts(doc.chineseConversion, texts, &error)) return true;
    return doc.failRead(error);
}
