#include "convert/formats/srt.h"

#include <cmath>

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("SRT");
const QString kArrow = QStringLiteral(" --> ");
const QString kBreak = QStringLiteral("\\n");

bool isBlank(const QString& line) {
    for (QChar c : line) {
        if (c != u' ') return false;
    }
    return true;
}

// One side of the time line: blanks around it go, and anything after the time itself
// (position coordinates after the end time) is cut at the first space.
QStringView timeText(QStringView side) {
    side = side.trimmed();
    const qsizetype space = side.indexOf(u' ');
    return space < 0 ? side : side.left(space);
}

QString timeLine(const QString& start, const QString& end) {
    return start + kArrow + end;
}

// Both writers: one block per line, with or without the lines that have no text.
void writeBlocks(SubtitleDocument& doc, const QString& path, bool frames) {
    QStringList out;
    out.reserve(doc.lineCount * 4);
    int skipped = 0;
    for (int i = 1; i <= doc.lineCount; ++i) {
        const TimedLine& l = doc.line(i);
        if (frames) {
            out.append(QString::number(i));
            out.append(timeLine(formatSrtFrameTime(l.startMin, l.startSec, l.startMs, doc.frameRate),
                                formatSrtFrameTime(l.endMin, l.endSec, l.endMs, doc.frameRate)));
        } else {
            if (l.text.isEmpty()) {
                ++skipped;
                continue;
            }
            out.append(QString::number(i - skipped));
            out.append(timeLine(formatSrtTime(l.startMin, l.startSec, l.startMs),
                                formatSrtTime(l.endMin, l.endSec, l.endMs)));
        }
        out.append(l.text.split(kBreak));
        out.append(QString());
    }
    writeDocumentLines(doc, path, out, kFormat);
}

}  // namespace

SrtTime parseSrtTime(QStringView text, int frameRate) {
    SrtTime t;
    double fields[3] = {0, 0, 0};
    int n = 0;
    qsizetype fieldStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // "." before the milliseconds is as common in the wild as ",".
        const bool fraction = c == u',' || c == u'.';
        if (c != u':' && !fraction) continue;
        if (n == 3) return t;
        const double field =
            Numbers::roundHalfEven(Numbers::leadingNumber(text.mid(fieldStart, i - fieldStart)));
        if (!Digits::fitsInt16(field)) return t;
        fields[n++] = field;
        fieldStart = i + 1;
        if (!fraction) continue;

        double ms;
        if (text.size() == 12) {
            ms = Numbers::roundHalfEven(Numbers::leadingNumber(text.right(3)));
        } else if (text.size() == 11) {
            // A frame-counted time: the last two characters are the frame within the second.
            if (frameRate < 1) return t;
            ms = std::floor(1000.0 / frameRate *
                            Numbers::roundHalfEven(Numbers::leadingNumber(text.right(2))));
        } else {
            return t;
        }
        const double minutes = fields[0] * 60 + fields[1];
        if (!Digits::fitsInt16(ms) || !Digits::fitsInt16(minutes)) return t;
        t.min = int(minutes);
        t.sec = int(fields[2]);
        t.ms = int(ms);
        t.ok = true;
        return t;
    }
    // No milliseconds at all: not a time this format knows.
    return t;
}

QString formatSrtTime(int min, int sec, int ms) {
    const qint64 hours = Digits::floorDiv(min, 60);
    return Digits::zeroPadded(hours, 2) + u':' + Digits::zeroPadded(min - hours * 60, 2) + u':' +
           Digits::zeroPadded(sec, 2) + u',' + Digits::zeroPadded(ms, 3);
}

QString formatSrtFrameTime(int min, int sec, int ms, int frameRate) {
    const qint64 hours = Digits::floorDiv(min, 60);
    const qint64 frame = Digits::floorDiv(qint64(ms) * frameRate, 1000);
    return Digits::zeroPadded(hours, 2) + u':' + Digits::zeroPadded(min - hours * 60, 2) + u':' +
           Digits::zeroPadded(sec, 2) + u',' + Digits::zeroPadded(frame, 2);
}

void readSRT(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    const qsizetype count = lines.size();
    qsizetype next = 0;
    int i = 0;
    while (true) {
        while (next < count && isBlank(lines[next]))
            ++next;
        if (next >= count) break;
        ++next;  // the block number: never examined, blocks keep the order of the file
        if (next >= count) break;
        const QString& times = lines[next++];
        const qsizetype arrow = times.indexOf(kArrow);
        if (arrow < 0) {
            // Not a block after all: the text of the line before it goes on (a subtitle with
            // a blank line inside). Before the first block there is nothing to add it to.
            QString more = kBreak + times;
            while (next < count && !isBlank(lines[next]))
                more += kBreak + lines[next++];
            if (i > 0) doc.line(i).text += more;
            continue;
        }
        const SrtTime start = parseSrtTime(timeText(QStringView(times).left(arrow)), doc.frameRate);
        const SrtTime end =
            parseSrtTime(timeText(QStringView(times).mid(arrow + kArrow.size())), doc.frameRate);
        if (!start.ok || !end.ok) return fail();
        if (++i > SubtitleDocument::kMaxLines) return fail();
        TimedLine& l = doc.line(i);
        l.setStart({start.min, start.sec, start.ms});
        l.setEnd({end.min, end.sec, end.ms});
        // The first text line is taken whatever it holds, even when blank.
        QString text = next < count ? lines[next++] : QString();
        while (next < count && !isBlank(lines[next]))
            text += kBreak + lines[next++];
        if (next < count) ++next;  // the blank line that ends the block
        l.text = text;
    }
    doc.lineCount = i;
    if (i == 0) fail();
}

void writeSRT(SubtitleDocument& doc, const QString& path) {
    writeBlocks(doc, path, false);
}

void writeSRTframe(SubtitleDocument& doc, const QString& path) {
    writeBlocks(doc, path, true);
}
