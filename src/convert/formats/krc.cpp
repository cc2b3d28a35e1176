/*
 * Reads and writes a lyric text of XML-like tags, scanned by hand rather than with an XML parser.
 * The reader walks the tags of each source line, remembers the text that follows a tag, and puts
 * it into a header field or into a new timed line whose start parseKrcTime reads. Line elements
 * carry a start only, so the end times are derived once all lines are in. The writer prints the
 * header block and then the lines, with times cut to hundredths.
 */
#include "convert/formats/krc.h"

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("KRC");

// Users often try the KRC files of 酷狗, which this format is not; the message says so.
QString krcReadFailureMessage() {
    return readFailureMessage(
        kFormat, {QStringLiteral("本软件中的KRC文件指超级兔子快乐影音字幕文件；"),
                  QStringLiteral("由于酷狗未公开它的KRC歌词的格式规范，故本软件无法支持酷狗KRC歌词。")});
}

}  // namespace

// Scans for separators and stores the rounded field before each one until the first point;
// everything after that point is the fraction. "01:02.34" gives 1, 2 and 349, and "1:01:02.345"
// gives 61, 2 and 345. When it returns false, out is left untouched.
bool parseKrcTime(QStringView text, TimeCode* out) {
    // begin="-00:01.47": before the song starts; a time read to the hundredth keeps its mark.
    if (const QStringView rest = NegativeTime::afterMinus(text); !rest.isEmpty()) {
        if (!parseKrcTime(rest, out)) return false;
        *out = NegativeTime::negated(*out, rest.size() - rest.indexOf(u'.') == 3);
        return true;
    }
    double fields[3] = {0, 0, 0};
    int n = 0;
    qsizetype fieldStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u':' && c != u'.') continue;
        // Hours, minutes and seconds are already taken, so a fourth separator cannot belong to a
        // time.
        if (n == 3) return false;
        const double field =
            Numbers::roundHalfEven(Numbers::leadingNumber(text.mid(fieldStart, i - fieldStart)));
        // Checked while still a double, so that the conversions to int below cannot overflow.
        if (!Digits::fitsInt16(field)) return false;
        fields[n++] = field;
        fieldStart = i + 1;
        if (c != u'.') continue;
        // Two fraction digits are hundredths, three are milliseconds; nothing else is a time.
        const QStringView fraction = text.mid(i + 1);
        const double value = Numbers::roundHalfEven(Numbers::leadingNumber(fraction));
        double ms;
        // The 9 fills the millisecond digit that the text does not give: 34 becomes 349, which the
        // writer's division by 10 turns back into 34.
        if (fraction.size() == 2)
            ms = value * 10 + 9;
        else if (fraction.size() == 3)
            ms = value;
        else
            return false;
        if (!Digits::fitsInt16(ms)) return false;
        // The point has closed the seconds field, so n is 2 for minutes and seconds and 3 with
        // hours; seconds alone are refused.
        if (n == 2) {
            *out = {int(fields[0]), int(fields[1]), int(ms)};
        } else if (n == 3) {
            *out = {int(fields[0]) * 60 + int(fields[1]), int(fields[2]), int(ms)};
        } else {
            return false;
        }
        return true;
    }
    return false;  // no "." at all
}

void readKRC(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(krcReadFailureMessage()); };
    if (!source.load()) return fail();
    const std::pair<const char16_t*, QString*> header[] = {{u"title", &doc.title},
                                                           {u"singer", &doc.artist},
                                                           {u"album", &doc.album},
                                                           {u"name", &doc.editor},
                                                           {u"duration", &doc.tim}};
    // An element whose text runs past the end of its line keeps the text of the tag before it.
    QString text;
    int number = 0, next = 1;  // of the source line, as an editor counts them
    auto failAt = [&](const QString& reason) { doc.failReadAt(number, reason, krcReadFailureMessage()); };
    for (const QString& line : source.lines()) {
        number = next;
        // A source line may hold line feeds of its own, and each moves the count on by one.
        next += 1 + int(line.count(u'\n'));
        for (qsizetype lt = line.indexOf(u'<'); lt >= 0; lt = line.indexOf(u'<', lt + 1)) {
            const qsizetype gt = line.indexOf(u'>', lt + 2);
            if (gt < 0) break;
            const qsizetype next = line.indexOf(u'<', gt + 1);
            // For <title>Foo</title> the text is set at the opening tag; the closing tag has no
            // further < behind it on the line and leaves the text as it was.
            if (next >= 0) text = line.mid(gt + 1, next - gt - 1);
            const QStringView tag = QStringView(line).mid(lt + 1, gt - lt - 1);
            if (tag.size() <= 3) continue;
            // The rest of the line after a block's opening tag is skipped.
            if (tag == u"song" || tag == u"Lyric") break;
            bool isHeader = false;
            for (const auto& [name, field] : header) {
                if (tag == QStringView(name)) {
                    *field = text;
                    isHeader = true;
                }
            }
            if (isHeader || tag.size() <= 10 || !tag.startsWith(u"line begin=")) continue;
            // The value between the double quotes: from the 13th character, without the last.
            if (tag.size() < 13)
                return failAt(QStringLiteral("标签") + quotedSource(tag) + QStringLiteral("不完整"));
            TimeCode t;
            // For line begin="01:02.34", which is 21 characters long, this takes the 8 characters
            // from index 12 on.
            if (!parseKrcTime(tag.mid(12, tag.size() - 13), &t))
                return failAt(QStringLiteral("时间") + quotedSource(tag.mid(12, tag.size() - 13)) +
                              QStringLiteral("无法识别"));
            TimedLine* l = doc.appendLine();
            if (!l) return;
            l->start = t;
            l->text = text;
        }
    }
    // Header tags alone do not make a lyric: without a single line element the read fails.
    if (doc.lineCount() == 0) {
        doc.failReadAt(0, QStringLiteral("文件中没有 <line begin=\"…\"> 标签"), krcReadFailureMessage());
        return;
    }
    doc.deriveEndTimes();
}

void writeKRC(SubtitleDocument& doc, const QString& path) {
    QStringList out{QStringLiteral("<song>")};
    if (doc.options.keepHeader) {
        // The duration the reader stores in tim is not among the fields written.
        const std::pair<const char16_t*, const QString*> header[] = {
            {u"title", &doc.title}, {u"singer", &doc.artist}, {u"album", &doc.album}, {u"name", &doc.editor}};
        for (const auto& [name, value] : header) {
            const QString n = QString::fromUtf16(name);
            if (!value->isEmpty()) out.append(u'<' + n + u'>' + *value + QStringLiteral("</") + n + u'>');
        }
    }
    out.append(QStringLiteral("</song>"));
    out.append(QString());
    out.append(QStringLiteral("<Lyric>"));
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        // Markup characters stay as they are: the player reading these files expects them so.
        const QString text = QString(l.text).replace(QStringLiteral("\\n"), QStringLiteral(" "));
        // Minutes are not split into hours: 61 minutes print as 61, which parseKrcTime reads back
        // as a minutes field. Milliseconds are cut, not rounded, so both 340 and 349 print as 34.
        out.append(QStringLiteral("<line begin=\"") + Digits::zeroPadded(l.start.min, 2) + u':' +
                   Digits::zeroPadded(l.start.sec, 2) + u'.' + Digits::zeroPadded(l.start.ms / 10, 2) +
                   QStringLiteral("\">") + text + QStringLiteral("</line>"));
    }
    out.append(QStringLiteral("</Lyric>"));
    writeDocumentLines(doc, path, out, kFormat);
}
