#include "convert/formats/lrc.h"

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("LRC");

// Digits of a fraction, as many as are there before anything else.
int leadingDigits(QStringView s) {
    int n = 0;
    while (n < s.size() && s[n] >= u'0' && s[n] <= u'9')
        ++n;
    return n;
}

}  // namespace

LrcTagTime parseLrcTag(QStringView content) {
    LrcTagTime t;
    double fields[4] = {0, 0, 0, 0};
    int n = 0;
    int ms = 9;  // no fraction: 0 hundredths
    qsizetype fieldStart = 0;
    const qsizetype size = content.size();
    // The content is walked as if ":" were appended, so the last field always closes.
    for (qsizetype i = 0; i <= size; ++i) {
        const QChar c = i < size ? content[i] : QChar(u':');
        if (c != u':' && c != u'.') continue;
        if (++n > 3) return t;
        const double field =
            Numbers::roundHalfEven(Numbers::leadingNumber(content.mid(fieldStart, i - fieldStart)));
        if (!Digits::fitsInt16(field)) return t;
        fields[n] = field;
        fieldStart = i + 1;
        if (c == u'.') {
            const QStringView fraction = i < size ? content.mid(i + 1) : QStringView();
            if (fraction.size() >= 3 && leadingDigits(fraction) >= 3) {
                // Three digits or more are a decimal fraction: milliseconds, kept as they are.
                ms = fraction.left(3).toInt();
            } else {
                double hundredths = 0;
                if (fraction.size() == 1)
                    hundredths = Numbers::leadingNumber(fraction) * 10;
                else if (fraction.size() >= 2)
                    hundredths = Numbers::roundHalfEven(Numbers::leadingNumber(fraction));
                const double stored = hundredths * 10 + 9;
                if (!Digits::fitsInt16(hundredths) || !Digits::fitsInt16(stored)) return t;
                ms = int(stored);
            }
            break;
        }
    }
    switch (n) {
        case 1:
            t.min = 0, t.sec = int(fields[1]);
            break;
        case 2:
            t.min = int(fields[1]), t.sec = int(fields[2]);
            break;
        default:
            t.min = int(fields[1]) * 60 + int(fields[2]), t.sec = int(fields[3]);
            break;
    }
    t.ms = ms;
    t.ok = true;
    return t;
}

void readLRC(SubtitleDocument& doc, SourceFile& source) {
    if (!source.load()) {
        doc.failRead(readFailureMessage(kFormat));
        return;
    }
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    int k = 0;
    for (const QString& line : source.lines()) {
        const qsizetype len = line.size();
        if (len > 4) {
            const QStringView key = QStringView(line).mid(1, 3);
            QString* field = nullptr;
            if (key == u"ti:")
                field = &doc.title;
            else if (key == u"ar:")
                field = &doc.artist;
            else if (key == u"al:")
                field = &doc.album;
            else if (key == u"by:")
                field = &doc.editor;
            if (field) {
                *field = line.mid(4, len - 5);
                continue;
            }
            if (key == u"tim") {
                if (len < 6) return fail();
                doc.tim = line.mid(5, len - 6);
                continue;
            }
            if (key == u"off") {
                if (len < 9) return fail();
                doc.offsetMs = Numbers::leadingNumber(QStringView(line).mid(8, len - 9));
                continue;
            }
        }

        const int first = k + 1;
        qsizetype pos = 0;
        QString text;
        while (pos < len) {
            if (line[pos] != u'[') {
                text = line.mid(pos);
                break;
            }
            // The character after "[" always belongs to the tag, even when it is "]".
            if (pos + 1 >= len) return fail();
            const qsizetype close = line.indexOf(u']', pos + 2);
            if (close < 0) return fail();
            if (++k > SubtitleDocument::kMaxLines) return fail();
            const LrcTagTime t = parseLrcTag(QStringView(line).mid(pos + 1, close - pos - 1));
            if (!t.ok) return fail();
            TimedLine& l = doc.line(k);
            l.startMin = t.min;
            l.startSec = t.sec;
            l.startMs = t.ms;
            pos = close + 1;
        }
        for (int i = first; i <= k; ++i)
            doc.line(i).text = text;
    }
    doc.lineCount = k;
    if (k == 0) return fail();
    doc.sortByStart();
    doc.deriveEndTimes();
}

QString formatLrcTag(int min, int sec, int ms) {
    const int h = ms / 10;
    return u'[' + Digits::zeroPadded(min, 2) + u':' + Digits::zeroPadded(sec, 2) + u'.' +
           Digits::zeroPadded(h, 2) + u']';
}

void writeLRC(SubtitleDocument& doc, const QString& path) {
    QStringList out;
    out.reserve(doc.lineCount + 5);
    if (doc.keepHeader) {
        const std::pair<const char16_t*, const QString*> header[] = {{u"ti", &doc.title},
                                                                     {u"ar", &doc.artist},
                                                                     {u"al", &doc.album},
                                                                     {u"by", &doc.editor},
                                                                     {u"tim", &doc.tim}};
        for (const auto& [key, value] : header) {
            if (!value->isEmpty()) out.append(u'[' + QString::fromUtf16(key) + u':' + *value + u']');
        }
    }
    for (int i = 1; i <= doc.lineCount; ++i) {
        const TimedLine& l = doc.line(i);
        QString text = l.text;
        text.replace(u'[', u'(').replace(u']', u')').replace(QStringLiteral("\\n"), QStringLiteral(" "));
        out.append(formatLrcTag(l.startMin, l.startSec, l.startMs) + text);
    }
    writeDocumentLines(doc, path, out, kFormat);
}
