#include "adjust/adjustfiles.h"

#include "adjust/adjustmessages.h"
#include "common/journal.h"
#include "common/numbers.h"
#include "convert/formats/negativetime.h"
#include "convert/formats/srt.h"
#include "convert/formats/ssa.h"
#include "convert/sourcefile.h"

namespace Adjust {

namespace {

// The file's lines, ending at CR LF, CR or a lone LF. False for anything the text-file unit
// refuses (not a regular file, too large, unreadable) and for text that decodes in no encoding
// without replacement (binary or garbled): adjusting such a text would write the damage into
// the target.
bool readLines(const QString& path, QStringList* lines) {
    TextFile::ReadResult r = TextFile::read(path);
    if (!r.ok || r.lossy) return false;
    *lines = std::move(r.lines);
    return true;
}

bool isBlank(const QString& line) {
    for (QChar c : line) {
        if (c != u' ') return false;
    }
    return true;
}

bool allDigits(QStringView s) {
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

// "hh:mm:ss,mmm" (12 characters), "hh:mm:ss,ff" (11 characters, ff a frame at 25 fps) or
// "hh:mm:ss" (whole seconds), any of them after a minus for a time before 0:00: read by the
// converter's parser. On top of it this reader wants the exact shape: two colons and no sign or
// point before the comma, and after it exactly the three (or two) digits the length promises, so
// "0:00:05,040" is refused rather than read as 1600 ms and "00:00:05,04 " as 4 ms.
bool parseTime(QStringView text, TimeCode* out) {
    const QStringView negative = NegativeTime::afterMinus(text);
    const QStringView time = negative.isEmpty() ? text : negative;
    const qsizetype comma = time.indexOf(u',');
    const QStringView head = comma < 0 ? time : time.left(comma);
    if (head.size() != 8 || head.count(u':') != 2 || head.contains(u'.') || head.contains(u'-')) return false;
    if (comma >= 0) {
        const QStringView tail = time.mid(comma + 1);
        if (tail.size() != (time.size() == 12 ? 3 : 2) || !allDigits(tail)) return false;
    }
    const SrtTime t = parseSrtTime(text, 25);
    if (!t.ok) return false;
    *out = {t.min, t.sec, t.ms};
    return true;
}

QString srtTime(const TimeCode& t) {
    return formatSrtTime(t.min, t.sec, t.ms);
}

const QString kArrow = QStringLiteral(" --> ");
const QString kBreak = QStringLiteral("\\n");

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

void AdjustDocument::clear() {
    lines.clear();
    movedToZero = droppedBeforeZero = 0;
}

bool isSsaPath(const QString& path) {
    const QString ext = path.right(3).toLower();
    return ext == u"ssa" || ext == u"ass";
}

bool readSRT(AdjustDocument& doc, const QString& sourcefile, QString* error) {
    QStringList lines;
    if (!readLines(sourcefile, &lines)) return fail(error, Text::kSrtReadError);
    const qsizetype count = lines.size();
    qsizetype at = 0;
    int last = 0;
    for (;;) {
        // Blank lines between entries and at the end of the file are common; they are skipped
        // where a number is expected instead of being read as entry 0.
        while (at < count && isBlank(lines[at]))
            ++at;
        if (at >= count) break;
        const double number = Numbers::roundHalfEven(Numbers::leadingNumber(lines[at++]));
        if (!(number >= 1)) return fail(error, Text::kSrtReadError);
        // Entries go where their numbers say: the store holds every number up to the highest.
        if (number > doc.lineCount() && !doc.lines.resize(int(std::min<double>(number, INT_MAX))))
            return fail(error, LineStore::tooManyLinesMessage());
        if (at >= count) return fail(error, Text::kSrtReadError);
        const QString& timeLine = lines[at++];
        const qsizetype arrow = timeLine.indexOf(kArrow);
        if (arrow < 0) return fail(error, Text::kSrtReadError);
        TimeCode start, end;
        if (!parseTime(QStringView(timeLine).left(arrow), &start) ||
            !parseTime(QStringView(timeLine).mid(arrow + kArrow.size()), &end))
            return fail(error, Text::kSrtReadError);

        const int n = int(number);
        TimedLine& l = doc.line(n);
        l.start = start;
        l.end = end;
        // The first text line is taken even when empty; the text then runs to a blank line.
        l.text = at < count ? lines[at++] : QString();
        while (at < count) {
            const QString& line = lines[at++];
            if (isBlank(line)) break;
            l.text += kBreak;
            l.text += line;
        }
        // The highest number, not the last one read: a file numbered out of order would
        // otherwise lose its higher entries at save.
        last = std::max(last, n);
    }
    doc.lines.resize(last);
    return true;
}

bool readSSA(AdjustDocument& doc, const QString& sourcefile, QString* error) {
    QStringList lines;
    if (!readLines(sourcefile, &lines)) return fail(error, Text::kSsaReadError);
    SourceFile source(sourcefile);
    source.setPreparedLines(std::move(lines));
    SubtitleDocument read;
    ::readSSA(read, source);
    if (read.report.readFailed) return fail(error, Text::kSsaReadError);
    doc.lines = std::move(read.lines);
    return true;
}

void AdjustDocument::settleNegativeTimes() {
    lines.settleNegativeTimes(&movedToZero, &droppedBeforeZero);
}

bool readSubtitle(AdjustDocument& doc, const QString& path, QString* error) {
    if (!(isSsaPath(path) ? readSSA(doc, path, error) : readSRT(doc, path, error))) return false;
    doc.settleNegativeTimes();
    return true;
}

bool writeSRT(const AdjustDocument& doc, const QString& outfile, TextFile::OutputEncoding encoding,
              QString* error) {
    QStringList out;
    out.reserve(doc.lineCount() * 5);
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        out.append(QString::number(i));
        out.append(srtTime(l.start) + kArrow + srtTime(l.end));
        for (QStringView piece : QStringView(l.text).split(kBreak))
            out.append(piece.toString());
        out.append(QString());
    }
    if (!TextFile::write(outfile, out, encoding).ok) return fail(error, Text::kSrtWriteError);
    return true;
}

bool writeSSA(const AdjustDocument& doc, const QString& outfile, TextFile::OutputEncoding encoding,
              QString* error) {
    SubtitleDocument out;
    out.options.outputEncoding = encoding;
    out.lines = doc.lines;
    ::writeSSA(out, outfile);
    if (out.report.writeFailed) return fail(error, Text::kSsaWriteError);
    return true;
}

bool writeSubtitle(const AdjustDocument& doc, const QString& path, TextFile::OutputEncoding encoding,
                   QString* error) {
    const bool ssa = isSsaPath(path);
    if (!(ssa ? writeSSA(doc, path, encoding, error) : writeSRT(doc, path, encoding, error))) return false;
    // On the disk before the caller lets the crash journal go: a power cut right after the save
    // must find the file, not an empty one.
    if (Durable::syncFile(path)) return true;
    return fail(error, ssa ? Text::kSsaWriteError : Text::kSrtWriteError);
}

}  // namespace Adjust
