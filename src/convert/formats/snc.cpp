/*
 * Reads and writes lyrics as pairs of lines, a marked start time and then its text. The reader
 * skips lines without the opening mark, consumes the text line along with its time line, and
 * derives end times once all starts are in; the writer stores starts only.
 */
#include "convert/formats/snc.h"

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/formats/timethentext.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("SNC");
constexpr QChar kOpen = QChar(0x2469);   // ⑩
constexpr QChar kClose = QChar(0x247F);  // ⑿

double field(QStringView time, qsizetype from) {
    return Numbers::leadingNumber(time.mid(from, 2));
}

}  // namespace

void readSNC(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(kOpen)) continue;
        // The text is later taken with an unchecked step to the next line, so this call must
        // return null when none follows.
        TimedLine* added = appendTimeThenText(doc, lines, i, kFormat);
        if (!added) return;
        TimedLine& l = *added;
        // ⑩hhmmsscc⑿, or ⑩-hhmmsscc⑿ before the song starts; the closing mark is not looked at.
        const QStringView marked = QStringView(line).mid(1);
        const QStringView negative = NegativeTime::afterMinus(marked);
        const QStringView time = negative.isEmpty() ? marked : negative;
        // Hours fold into minutes and hundredths become milliseconds ending in 9: "01153250" gives
        // 75 min, 32 s, 509 ms.
        const TimeCode start{int(Numbers::roundHalfEven(field(time, 0) * 60 + field(time, 2))),
                             int(Numbers::roundHalfEven(field(time, 4))),
                             int(Numbers::roundHalfEven(field(time, 6) * 10 + 9))};
        l.start = negative.isEmpty() ? start : NegativeTime::negated(start, true);
        // The next line is the text, whatever it looks like.
        l.text = lines[++i];
    }
    if (doc.lineCount() == 0) {
        doc.failReadAt(0, QStringLiteral("文件中没有时间行"), readFailureMessage(kFormat));
        return;
    }
    doc.deriveEndTimes();
}

void writeSNC(SubtitleDocument& doc, const QString& path) {
    QStringList out;
    out.reserve(doc.lineCount() * 2);
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        // Integer division drops the last millisecond digit, so 509 ms is written as 50 and reads
        // back as 509.
        out.append(kOpen + Digits::zeroPadded(l.start.min / 60, 2) + Digits::zeroPadded(l.start.min % 60, 2) +
                   Digits::zeroPadded(l.start.sec, 2) + Digits::zeroPadded(l.start.ms / 10, 2) + kClose);
        // The reader takes exactly one text line per time, so breaks become spaces, in a copy that
        // leaves the document unchanged.
        out.append(QString(l.text).replace(QStringLiteral("\\n"), QStringLiteral(" ")));
    }
    writeDocumentLines(doc, path, out, kFormat);
}
