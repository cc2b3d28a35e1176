#include "convert/formats/srt.h"

#include <cmath>

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/markup.h"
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

bool isNumberLine(const QString& line) {
    const QStringView digits = QStringView(line).trimmed();
    if (digits.isEmpty()) return false;
    for (QChar c : digits) {
        if (!c.isDigit()) return false;
    }
    return true;
}

bool onlyBlanksAfter(const QStringList& lines, qsizetype from) {
    for (qsizetype i = from; i < lines.size(); ++i)
        if (!isBlank(lines[i])) return false;
    return true;
}

// One side of the time line: blanks around it go, and anything after the time itself
// (position coordinates after the end time) is cut at the first space.
QStringView timeText(QStringView side) {
    side = side.trimmed();
    const qsizetype space = side.indexOf(u' ');
    return space < 0 ? side : side.left(space);
}

// Both times of a time line; false when the line has no arrow or a time this format refuses.
bool parseTimeLine(const QString& line, const FrameRate& frameRate, SrtTime* start, SrtTime* end) {
    const qsizetype arrow = line.indexOf(kArrow);
    if (arrow < 0) return false;
    *start = parseSrtTime(timeText(QStringView(line).left(arrow)), frameRate);
    *end = parseSrtTime(timeText(QStringView(line).mid(arrow + kArrow.size())), frameRate);
    return start->ok && end->ok;
}

bool isTimeLine(const QString& line, const FrameRate& frameRate) {
    SrtTime start, end;
    return parseTimeLine(line, frameRate, &start, &end);
}

// hh:mm:ss,<fraction> with the fraction's own width.
void putClock(Digits::Field& f, int min, int sec, qint64 fraction, int fractionWidth) {
    const qint64 hours = Digits::floorDiv(min, 60);
    f.putZeroPadded(hours, 2);
    f.put(u':');
    f.putZeroPadded(min - hours * 60, 2);
    f.put(u':');
    f.putZeroPadded(sec, 2);
    f.put(u',');
    f.putZeroPadded(fraction, fractionWidth);
}

// One time of a block, to the millisecond or to the frame.
void putTime(Digits::Field& f, int min, int sec, int ms, bool frames, const FrameRate& frameRate) {
    if (frames)
        putClock(f, min, sec, frameRate.frameAt(ms), 2);
    else
        putClock(f, min, sec, ms, 3);
}

// A block's number and time line.
void appendBlockHead(TextFile::EncodedText& out, qint64 number, const TimedLine& l, bool frames,
                     const FrameRate& frameRate) {
    Digits::Field f;
    f.putZeroPadded(number, 1);
    f.put(u"\r\n");
    putTime(f, l.start.min, l.start.sec, l.start.ms, frames, frameRate);
    f.put(kArrow);
    putTime(f, l.end.min, l.end.sec, l.end.ms, frames, frameRate);
    f.put(u"\r\n");
    out.append(QStringView(f.text, f.size));
}

// Both writers: one block per line, with or without the lines that have no text.
void writeBlocks(SubtitleDocument& doc, const QString& path, bool frames) {
    qsizetype size = 0;
    for (int i = 1; i <= doc.lineCount(); ++i)
        size += doc.line(i).text.size() + 48;
    TextFile::EncodedText out(doc.options.outputEncoding, size);
    int skipped = 0;
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& line = doc.line(i);
        // A line read from SSA keeps its styles as tags.
        const QString& text = Markup::styledText(line.text, line.styled);
        // An empty line inside a block (from "\N\N" or "<br><br>") ends the block early for
        // many readers: blank pieces of a broken text are left out.
        // Looking for the backslash alone first is several times faster than for the mark.
        const bool broken = text.contains(u'\\') && text.contains(kBreak);
        QStringList pieces;
        if (broken) {
            pieces = text.split(kBreak);
            pieces.removeIf([](const QString& p) { return p.trimmed().isEmpty(); });
        }
        const bool empty = broken ? pieces.isEmpty() : text.isEmpty();
        // A translation under an empty line (an LRC pair whose first line is blank) is the caption:
        // leaving the block out would lose it, and an empty row above it would end the block.
        const bool translated = !line.translation.isEmpty();
        if (!frames && empty && !translated) {
            ++skipped;
            continue;
        }
        appendBlockHead(out, i - (frames ? 0 : skipped), line, frames, doc.options.frameRate);
        // A frame-counted block without text keeps one empty text line.
        if (broken) {
            for (const QString& piece : pieces)
                out.appendLine(piece);
            if (pieces.isEmpty() && !translated) out.appendLine({});
        } else if (!empty || !translated) {
            out.appendLine(text);
        }
        // A translation is the caption's last row.
        if (!line.translation.isEmpty()) out.appendLine(line.translation);
        out.appendLine({});
    }
    writeDocumentEncoded(doc, path, out, kFormat);
}

// The caption's last row as the line's translation, the row SRT writers put it in, when rows
// come above it.
void takeLastRowAsTranslation(TimedLine& l) {
    const qsizetype cut = l.text.lastIndexOf(kBreak);
    if (cut < 0) return;
    QString last = l.text.mid(cut + kBreak.size());
    if (isBlank(last)) return;
    l.translation = std::move(last);
    l.text.truncate(cut);
}

}  // namespace

SrtTime parseSrtTime(QStringView text, const FrameRate& frameRate) {
    // "-00:00:06,843": before the start of the video.
    if (const QStringView rest = NegativeTime::afterMinus(text); !rest.isEmpty())
        return NegativeTime::negated(parseSrtTime(rest, frameRate));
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
            if (frameRate.num <= 0) return t;
            ms = double(
                frameRate.msOfFrame(qint64(Numbers::roundHalfEven(Numbers::leadingNumber(text.right(2))))));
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
    // "00:01:39": no milliseconds at all, which several tools write for whole seconds.
    const QStringView seconds = text.mid(fieldStart);
    if (n != 2 || seconds.isEmpty() || seconds.size() > 2) return t;
    for (QChar c : seconds)
        if (!c.isDigit()) return t;
    const double minutes = fields[0] * 60 + fields[1];
    if (!Digits::fitsInt16(minutes)) return t;
    t.min = int(minutes);
    t.sec = seconds.toInt();
    t.ms = 0;
    t.ok = true;
    return t;
}

QString formatSrtTime(int min, int sec, int ms) {
    Digits::Field f;
    putTime(f, min, sec, ms, false, 0);
    return f.toString();
}

QString formatSrtFrameTime(int min, int sec, int ms, const FrameRate& frameRate) {
    Digits::Field f;
    putTime(f, min, sec, ms, true, frameRate);
    return f.toString();
}

void readSRT(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    const qsizetype count = lines.size();
    const FrameRate frameRate = doc.options.frameRate;
    auto hasArrow = [&](qsizetype p) { return p < count && lines[p].contains(kArrow); };
    // Where the time line of a block starting at p is, or -1 when no block starts there. A line
    // that reads as a time line starts a block (files without block numbers); so does a number
    // line followed by a time line. After a blank line (or at the top) the line before a time
    // line is its block number whatever it holds. Anything else belongs to the cue before: real
    // files put blank lines inside cues.
    auto blockAt = [&](qsizetype p, bool afterBlank) -> qsizetype {
        if (isTimeLine(lines[p], frameRate)) return p;
        if (hasArrow(p + 1) && (afterBlank || isNumberLine(lines[p]))) return p + 1;
        return -1;
    };
    qsizetype next = 0;
    qsizetype times = -1;
    // Before the first block nothing belongs to a cue.
    for (bool afterBlank = true; next < count && times < 0; ++next) {
        if (isBlank(lines[next])) {
            afterBlank = true;
            continue;
        }
        times = blockAt(next, afterBlank);
        afterBlank = false;
    }
    while (times >= 0) {
        SrtTime start, end;
        if (!parseTimeLine(lines[times], frameRate, &start, &end)) {
            doc.failReadAt(sourceLineNumber(lines, times),
                           QStringLiteral("时间行") + quotedSource(lines[times]) + QStringLiteral("无法识别"),
                           readFailureMessage(kFormat));
            return;
        }
        TimedLine* added = doc.appendLine();
        if (!added) return;
        TimedLine& l = *added;
        l.start = {start.min, start.sec, start.ms};
        l.end = {end.min, end.sec, end.ms};
        next = times + 1;
        times = -1;
        // The first text line is taken whatever it holds, even when blank.
        QString text;
        bool afterBlank = false;
        if (next < count && blockAt(next, false) < 0) {
            text = lines[next];
            afterBlank = isBlank(text);
            ++next;
        }
        // Up to the next block; blank lines between are not text.
        for (; next < count; ++next) {
            if (isBlank(lines[next])) {
                afterBlank = true;
                continue;
            }
            times = blockAt(next, afterBlank);
            if (times >= 0) break;
            // A file cut off right after a block number: the number is not text.
            if (afterBlank && isNumberLine(lines[next]) && onlyBlanksAfter(lines, next + 1)) break;
            text += kBreak + lines[next];
            afterBlank = false;
        }
        l.text = text;
        if (doc.options.words.srtLastRowAsTranslation) takeLastRowAsTranslation(l);
    }
    if (doc.lineCount() == 0)
        doc.failReadAt(0, QStringLiteral("文件中没有“时间 --> 时间”格式的时间行"),
                       readFailureMessage(kFormat));
}

void writeSRT(SubtitleDocument& doc, const QString& path) {
    writeBlocks(doc, path, false);
}

void writeSRTframe(SubtitleDocument& doc, const QString& path) {
    writeBlocks(doc, path, true);
}
