#include "convert/formats/qly.h"

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/formats/timethentext.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("QLY");
constexpr int kPieceLength = 12;

// "mm:ss", or "-mm:ss" before the song starts: the time without its minus.
QStringView timeOf(const QString& line) {
    const QStringView rest = NegativeTime::afterMinus(line);
    return rest.isEmpty() ? QStringView(line) : rest;
}

bool isTimeLine(const QString& line) {
    const QStringView time = timeOf(line);
    return time.size() == 5 && time[2] == u':' && time[0] >= u'0' && time[0] <= u'9';
}

// Pieces of at most 12 characters; a character outside the BMP counts one and is never cut.
QStringList pieces(const QString& text) {
    QStringList out;
    qsizetype start = 0;
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && i > start && text[i - 1].isHighSurrogate()) continue;
        if (count == kPieceLength) {
            out.append(text.mid(start, i - start));
            start = i;
            count = 0;
        }
        ++count;
    }
    out.append(text.mid(start));
    return out;
}

}  // namespace

void readQLY(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    bool complete = false;
    QString collected;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!isTimeLine(line)) {
            // Pieces of a long lyric join up again; header lines before the first time are dropped.
            if (!complete) collected += line;
            continue;
        }
        if (!doc.lines.isEmpty() && !complete) doc.line(doc.lineCount()).text = collected;
        collected.clear();
        TimedLine* added = appendTimeThenText(doc, lines, i, kFormat);
        if (!added) return;
        TimedLine& l = *added;
        const QStringView time = timeOf(line);
        // Whole seconds, marked as a hundredth start.
        const TimeCode start{int(Numbers::roundHalfEven(Numbers::leadingNumber(time.mid(0, 2)))),
                             int(Numbers::roundHalfEven(Numbers::leadingNumber(time.mid(3, 2)))), 9};
        l.start = time.size() < line.size() ? NegativeTime::negated(start, true) : start;
        // The line after a time line is its text whatever it looks like. A short lyric ends
        // with its own LF; without one, the lyric goes on until the next time line.
        const QString& first = lines[++i];
        const qsizetype lf = first.indexOf(u'\n');
        complete = lf >= 0;
        if (complete)
            l.text = first.left(lf);
        else
            collected = first;
    }
    if (doc.lines.isEmpty()) {
        doc.failReadAt(0, QStringLiteral("文件中没有时间行"), readFailureMessage(kFormat));
        return;
    }
    if (!complete) doc.line(doc.lineCount()).text = collected;
    doc.deriveEndTimes();
}

void writeQLY(SubtitleDocument& doc, const QString& path) {
    QStringList out;
    out.reserve(doc.lineCount() * 2 + 4);
    if (doc.options.keepHeader) {
        const std::pair<const char16_t*, const QString*> header[] = {{u"歌名：", &doc.title},
                                                                     {u"歌手：", &doc.artist},
                                                                     {u"专辑：", &doc.album},
                                                                     {u"编辑：", &doc.editor}};
        for (const auto& [label, value] : header) {
            if (!value->isEmpty()) out.append(QString::fromUtf16(label) + *value);
        }
    }
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        out.append(Digits::zeroPadded(l.start.min, 2) + u':' + Digits::zeroPadded(l.start.sec, 2));
        const QString text = QString(l.text).replace(QStringLiteral("\\n"), QStringLiteral(" "));
        const QStringList parts = pieces(text);
        if (parts.size() == 1)
            out.append(parts.front() + u'\n');  // the line then ends LF CR LF
        else
            out.append(parts);
    }
    writeDocumentLines(doc, path, out, kFormat);
}
