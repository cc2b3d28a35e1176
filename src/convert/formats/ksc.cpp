#include "convert/formats/ksc.h"

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("KSC");
const QString kAdd = QStringLiteral("karaoke.add(");

QString readFailure() {
    // The MVBOX service's files share the extension but not the format.
    return readFailureMessage(kFormat, {QStringLiteral("本软件中的KSC文件指小灰熊卡拉OK字幕文件，"),
                                        QStringLiteral("不支持MVBOX在线KTV的KSC文件。")});
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

struct Caption {
    QString characters;
    QString durations;
};

// The sung text as the script spells it, one duration per character (a character outside the
// BMP counts once). The durations add up to the line's length.
Caption caption(const QString& lineText, qint64 lengthMs) {
    QString text = lineText.isEmpty() ? QStringLiteral(" ") : lineText;
    text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    text.replace(u' ', QChar(0x3000));
    Caption c;
    c.characters.reserve(text.size() * 3);
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        ++n;
        if (ch == u'\'') {
            c.characters += QStringLiteral("['']");
        } else if (isAsciiLetter(ch.unicode())) {
            c.characters += u'[';
            c.characters += ch;
            c.characters += u']';
        } else {
            c.characters += ch;
            // A surrogate pair is one character with one duration.
            if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                c.characters += text[++i];
        }
    }
    const qint64 each = lengthMs / n;
    const QString eachText = QString::number(each);
    c.durations.reserve((eachText.size() + 1) * n + 8);
    for (qint64 i = 1; i < n; ++i) {
        c.durations += eachText;
        c.durations += u',';
    }
    c.durations += QString::number(lengthMs - (n - 1) * each);
    return c;
}

// The first three texts in single quotes after "karaoke.add(": start, end, characters.
bool quotedTexts(QStringView rest, QStringView out[3]) {
    qsizetype pos = 0;
    for (int k = 0; k < 3; ++k) {
        const qsizetype open = rest.indexOf(u'\'', pos);
        if (open < 0) return false;
        const qsizetype close = rest.indexOf(u'\'', open + 1);
        if (close < 0) return false;
        out[k] = rest.mid(open + 1, close - open - 1);
        pos = close + 1;
    }
    return true;
}

}  // namespace

QString formatKscTime(int min, int sec, int ms) {
    return Digits::zeroPadded(min, 3) + u':' + Digits::zeroPadded(sec, 2) + u'.' + Digits::zeroPadded(ms, 3);
}

bool parseKscTime(QStringView text, int* min, int* sec, int* ms) {
    // "-00:01.470": before the song starts.
    if (const QStringView rest = NegativeTime::afterMinus(text); !rest.isEmpty()) {
        TimeCode t;
        if (!parseKscTime(rest, &t.min, &t.sec, &t.ms)) return false;
        t = NegativeTime::negated(t);
        *min = t.min, *sec = t.sec, *ms = t.ms;
        return true;
    }
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) return false;
    const QStringView fraction = text.mid(point + 1);
    double msValue;
    if (fraction.size() == 3)
        msValue = Numbers::roundHalfEven(Numbers::leadingNumber(fraction));
    else if (fraction.size() == 2)
        msValue = Numbers::roundHalfEven(Numbers::leadingNumber(fraction)) * 10;
    else
        return false;
    const QList<QStringView> fields = text.left(point).split(u':');
    double values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < fields.size() && i < 3; ++i)
        values[i] = Numbers::roundHalfEven(Numbers::leadingNumber(fields[i]));
    double minutes, seconds;
    if (fields.size() == 2)
        minutes = values[0], seconds = values[1];
    else if (fields.size() == 3)
        minutes = values[0] * 60 + values[1], seconds = values[2];
    else
        return false;
    for (double v : {values[0], values[1], values[2], minutes, msValue}) {
        if (!Digits::fitsInt16(v)) return false;
    }
    *min = int(minutes);
    *sec = int(seconds);
    *ms = int(msValue);
    return true;
}

void readKSC(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailure()); };
    if (!source.load()) return fail();
    int number = 0, next = 1;  // of the source line, as an editor counts them
    auto failAt = [&](const QString& reason) { doc.failReadAt(number, reason, readFailure()); };
    for (const QString& line : source.lines()) {
        number = next;
        next += 1 + int(line.count(u'\n'));
        if (line.size() < 13 || !line.startsWith(kAdd)) continue;
        QStringView texts[3];
        if (!quotedTexts(QStringView(line).mid(kAdd.size()), texts))
            return failAt(QStringLiteral("karaoke.add 行") + quotedSource(line) +
                          QStringLiteral("应有三个带引号的值"));
        int sm, ss, sms, em, es, ems;
        if (!parseKscTime(texts[0], &sm, &ss, &sms))
            return failAt(QStringLiteral("开始时间") + quotedSource(texts[0]) + QStringLiteral("无法识别"));
        if (!parseKscTime(texts[1], &em, &es, &ems))
            return failAt(QStringLiteral("结束时间") + quotedSource(texts[1]) + QStringLiteral("无法识别"));
        TimedLine* added = doc.appendLine();
        if (!added) return;
        TimedLine& l = *added;
        l.start = {sm, ss, sms};
        l.end = {em, es, ems};
        QString text = texts[2].toString();
        text.remove(u'[').remove(u']');
        l.text = text;
    }
    if (doc.lineCount() == 0) doc.failReadAt(0, QStringLiteral("文件中没有 karaoke.add 行"), readFailure());
}

void writeKSC(SubtitleDocument& doc, const QString& path) {
    QStringList out = {
        QStringLiteral("karaoke := CreateKaraokeObject;"),
        QStringLiteral("karaoke.rows := 2;"),
        QStringLiteral("karaoke.clear;"),
        QString(),
    };
    if (doc.options.keepHeader) {
        if (!doc.artist.isEmpty())
            out.append(QStringLiteral("karaoke.singer := '") + doc.artist + QStringLiteral("';"));
        if (!doc.title.isEmpty())
            out.append(QStringLiteral("karaoke.songname := '") + doc.title + QStringLiteral("';"));
        out.append(QStringLiteral("karaoke.TimeOffset := 0;"));
    }
    out << QStringLiteral("karaoke.AnimateBorderColor := RGB(255, 255, 255);")
        << QStringLiteral("karaoke.AnimateColor := RGB(0, 0, 255);")
        << QStringLiteral("karaoke.NormalBorderColor := RGB(0, 0, 0);")
        << QStringLiteral("karaoke.NormalColor := RGB(255, 255, 255);")
        << QStringLiteral("karaoke.TransparentColor := RGB(0, 128, 0);")
        << QStringLiteral("karaoke.AnimateBorderThickness := 1;")
        << QStringLiteral("karaoke.NormalBorderThickness := 1;")
        << QStringLiteral("karaoke.Font('黑体', 24, false);") << QStringLiteral("karaoke.Charset := 0;")
        << QStringLiteral("karaoke.Width := 318;") << QStringLiteral("karaoke.Height := 110;")
        << QStringLiteral("karaoke.AutoSize := true;")
        << QStringLiteral("karaoke.linespace := 4;")
        // Both spellings: the script language is case-insensitive, the caption maker writes both.
        << QStringLiteral("karaoke.Rows := 2;") << QStringLiteral("karaoke.FirstAlignment := 0;")
        << QStringLiteral("karaoke.FirstIndent := 30;") << QStringLiteral("karaoke.NextAlignment := 1;")
        << QStringLiteral("karaoke.NextIndent := 30;") << QString();

    for (int i = 1; i <= doc.lineCount(); ++i) {
        TimeCode start = doc.line(i).start;
        const TimeCode end = doc.line(i).end;
        // No caption may start at 0.
        if (i == 1 && start == TimeCode{0, 0, 0}) start.ms = 5;
        // Whole milliseconds: the durations must add up to the line's length exactly.
        const qint64 lengthMs = end.totalMs() - start.totalMs();
        if (lengthMs < 0) continue;
        const Caption c = caption(doc.line(i).text, lengthMs);
        out.append(QStringLiteral("karaoke.add('") + formatKscTime(start.min, start.sec, start.ms) +
                   QStringLiteral("', '") + formatKscTime(end.min, end.sec, end.ms) + QStringLiteral("', '") +
                   c.characters + QStringLiteral("', '") + c.durations + QStringLiteral("');"));
    }
    writeDocumentLines(doc, path, out, kFormat);
}
