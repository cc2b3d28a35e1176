#include "convert/subtitledocument.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "buildconfig.h"
#include "common/exchangesort.h"

void SubtitleDocument::reset() {
    report.resetForRead();
    title.clear();
    artist.clear();
    album.clear();
    editor.clear();
    tim.clear();
    offsetMs = 0;
    lines.clear();
}

TimedLine* SubtitleDocument::appendLine() {
    TimedLine* l = lines.append();
    if (!l) failRead(LineStore::tooManyLinesMessage());
    return l;
}

QString messageText(const QString& message, const QString& lineBreak) {
    QString text = message;
    return text.replace(QStringLiteral("/\\"), lineBreak);
}

bool SubtitleDocument::failRead(const QString& message) {
    report.readFailed = true;
    report.add(message);
    return false;
}

bool SubtitleDocument::failReadAt(int sourceLine, const QString& reason, const QString& message) {
    report.failedSourceLine = sourceLine;
    report.failureReason = reason;
    if (reason.isEmpty()) return failRead(message);
    const QString where = sourceLine > 0 ? QStringLiteral("第 %1 行：").arg(sourceLine) : QString();
    return failRead(message + QStringLiteral("/\\") + where + reason);
}

int sourceLineNumber(const QStringList& lines, qsizetype index) {
    qsizetype number = 1;
    for (qsizetype i = 0; i < index && i < lines.size(); ++i)
        number += 1 + lines[i].count(u'\n');
    return int(std::min<qsizetype>(number, INT_MAX));
}

QString quotedSource(QStringView text) {
    constexpr qsizetype kShown = 30;
    const QString shown = text.size() > kShown ? text.left(kShown).toString() + u'…' : text.toString();
    return u'“' + shown + u'”';
}

void SubtitleDocument::failWrite(const QString& message) {
    report.writeFailed = true;
    report.add(message);
}

namespace {

// The end a line gets from a later start: 9 ms before it, borrowing from the seconds and minutes
// (a start read with milliseconds may lie fewer than 9 ms into its second), never before 0:00.
TimeCode endBefore(const TimedLine& next) {
    qint64 m = next.start.min, s = next.start.sec, x = qint64(next.start.ms) - 9;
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
    later.reserve(std::min(lineCount(), 64));
    for (int i = lineCount(); i >= 1; --i) {
        TimedLine& l = line(i);
        const qint64 start = l.start.totalMs();
        while (!later.empty() && line(later.back()).start.totalMs() <= start)
            later.pop_back();
        l.end = later.empty() ? endAfter(l.start, options.lastLineMs) : endBefore(line(later.back()));
        // Two starts fewer than 9 ms apart (milliseconds read from a source): never end before the start.
        if (l.end.totalMs() < start) l.end = l.start;
        // Pieces timed past the end found for the line are cut to it.
        if (l.hasSyllables()) normaliseSyllables(l);
        later.push_back(i);
    }
}

void SubtitleDocument::sortByStart() {
    // Most files come in order already: then every exchange pass below would leave them as they
    // are, and a look along the lines is enough.
    const int count = lineCount();
    const auto key = [this](int i) {
        const TimeCode& t = line(i).start;
        return std::tie(t.min, t.sec, t.ms);
    };
    bool ordered = true;
    for (int i = 2; i <= count && ordered; ++i)
        ordered = key(i - 1) <= key(i);
    if (ordered) return;
    std::vector<SortKey> keys(count);
    for (int i = 0; i < count; ++i) {
        const TimeCode& t = line(i + 1).start;
        keys[i] = {t.min, t.sec, t.ms};
    }
    const std::vector<int> order = exchangeSortOrder(keys);
    bool identity = true;
    for (int i = 0; i < count && identity; ++i)
        identity = order[i] == i;
    if (identity) return;
    std::vector<TimeCode> ends(count);
    for (int i = 0; i < count; ++i)
        ends[i] = line(i + 1).end;
    lines.reorder(order);
    for (int i = 0; i < count; ++i)
        line(i + 1).end = ends[i];
}

void SubtitleDocument::settleNegativeTimes() {
    lines.settleNegativeTimes(&report.movedToZero, &report.droppedBeforeZero);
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
    doc.report.unencodableChars += r.unencodable;
    return true;
}

}  // namespace

bool writeDocumentLines(SubtitleDocument& doc, const QString& path, const QStringList& lines,
                        const QString& formatName) {
    return recordWrite(doc, TextFile::write(path, lines, doc.options.outputEncoding), formatName);
}

bool writeDocumentEncoded(SubtitleDocument& doc, const QString& path, TextFile::EncodedText& text,
                          const QString& formatName) {
    return recordWrite(doc, TextFile::writeEncoded(path, text), formatName);
}

bool convertChineseTexts(SubtitleDocument& doc) {
    if (doc.options.chineseConversion == ChineseConversion::None) return true;
    QList<QString*> texts = {&doc.title, &doc.artist, &doc.album, &doc.editor};
    texts.reserve(texts.size() + 3 * doc.lineCount());
    for (TimedLine& l : doc.lines) {
        texts << &l.text;
        if (!l.translation.isEmpty()) texts << &l.translation;
        if (!l.romanisation.isEmpty()) texts << &l.romanisation;
        if (!l.styled.isEmpty()) texts << &l.styled;  // the tags are ASCII: they stay as they are
    }
    QString error;
    if (!Chinese::convertTexts(doc.options.chineseConversion, texts, &error)) return doc.failRead(error);
    // Each text keeps its length, so the converted pieces are cut from the converted text where
    // the old ones stood.
    for (TimedLine& l : doc.lines) {
        qsizetype at = 0;
        for (Syllable& s : l.syllables) {
            s.text = l.text.mid(at, s.text.size());
            at += s.text.size();
        }
        normaliseSyllables(l);
    }
    return true;
}
