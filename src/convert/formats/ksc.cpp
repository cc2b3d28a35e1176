#include "convert/formats/ksc.h"

#include <algorithm>
#include <cstdlib>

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

// A sung unit as the script spells it: a letter in brackets, a quote as "['']", a multi-character
// unit (a word timed as one) bracketed whole, anything else as it is. Spaces are full-width.
void appendUnit(QString& out, QString unit) {
    unit.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    unit.replace(u' ', QChar(0x3000));
    const bool single = unit.size() == 1 || (unit.size() == 2 && unit[0].isHighSurrogate());
    if (!single) {
        out += u'[' + QString(unit).replace(u'\'', QStringLiteral("''")) + u']';
    } else if (unit[0] == u'\'') {
        out += QStringLiteral("['']");
    } else if (isAsciiLetter(unit[0].unicode())) {
        out += u'[' + unit + u']';
    } else {
        out += unit;
    }
}

// The caption of one line: its units and one duration each, the durations adding up to the
// line's length.
Caption caption(const QStringList& units, const QList<qint64>& durations) {
    Caption c;
    c.characters.reserve(units.size() * 3);
    for (const QString& unit : units)
        appendUnit(c.characters, unit);
    QStringList numbers;
    numbers.reserve(durations.size());
    for (qint64 d : durations)
        numbers << QString::number(d);
    c.durations = numbers.join(u',');
    return c;
}

// A line without its own timing: one unit per character (a character outside the BMP counts
// once), each an equal share of the line's length.
Caption equalShareCaption(const QString& lineText, qint64 lengthMs) {
    QString text = lineText.isEmpty() ? QStringLiteral(" ") : lineText;
    text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    QStringList units;
    units.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        units << text.mid(i, pair ? 2 : 1);
        if (pair) ++i;
    }
    return caption(units, equalShareDurations(lengthMs, int(units.size())));
}

// A line timed piece by piece: each piece lasts until the next one starts (a pause after a piece
// is sung on it, as the script has no pauses), the first from the caption's start, the last to
// its end.
Caption syllableCaption(const TimedLine& line, qint64 startMs, qint64 endMs) {
    // An empty piece (a pause some formats time) is no unit: its time goes to the piece before.
    QList<const Syllable*> sung;
    for (const Syllable& syl : line.syllables)
        if (!syl.text.isEmpty()) sung << &syl;
    QStringList units;
    QList<qint64> durations;
    qint64 from = startMs;
    for (qsizetype k = 0; k < sung.size(); ++k) {
        const qint64 to = k + 1 < sung.size() ? std::max(from, sung[k + 1]->startMs) : std::max(from, endMs);
        units << sung[k]->text;
        durations << to - from;
        from = to;
    }
    return caption(units, durations);
}

// The quoted texts after "karaoke.add(": start, end, characters and, when there, durations.
// Returns how many of the four were found.
int quotedTexts(QStringView rest, QStringView out[4]) {
    qsizetype pos = 0;
    for (int k = 0; k < 4; ++k) {
        const qsizetype open = rest.indexOf(u'\'', pos);
        if (open < 0) return k;
        const qsizetype close = rest.indexOf(u'\'', open + 1);
        if (close < 0) return k;
        out[k] = rest.mid(open + 1, close - open - 1);
        pos = close + 1;
    }
    return 4;
}

// The sung units of a caption as the caption maker counts them: a bracketed group is one unit
// ("[x]", "[Hello]"), any other character one (a surrogate pair once). Empty when the brackets
// do not pair up.
QStringList captionUnits(QStringView characters) {
    QStringList units;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        if (c == u']') return {};
        if (c == u'[') {
            const qsizetype close = characters.indexOf(u']', i + 1);
            if (close < 0 || characters.mid(i + 1, close - i - 1).contains(u'[')) return {};
            if (close == i + 1) return {};
            units << characters.mid(i + 1, close - i - 1).toString();
            i = close;
            continue;
        }
        const bool pair =
            c.isHighSurrogate() && i + 1 < characters.size() && characters[i + 1].isLowSurrogate();
        units << characters.mid(i, pair ? 2 : 1).toString();
        if (pair) ++i;
    }
    return units;
}

// "347,373,1077": whole numbers, nothing else. False for anything else.
bool parseDurations(QStringView text, QList<qint64>* out) {
    for (QStringView piece : text.split(u',')) {
        piece = piece.trimmed();
        if (piece.isEmpty() || piece.size() > 9) return false;
        for (QChar c : piece)
            if (c < u'0' || c > u'9') return false;
        out->append(piece.toLongLong());
    }
    return true;
}

// The line's own timing from the fourth text, when it holds one duration per unit that add up to
// the line's length (to the millisecond, give or take one): then each unit is a syllable.
void readDurations(TimedLine& l, QStringView characters, QStringView durationsText) {
    const QStringList units = captionUnits(characters);
    QList<qint64> durations;
    if (units.isEmpty() || !parseDurations(durationsText, &durations) || durations.size() != units.size())
        return;
    qint64 sum = 0;
    for (qint64 d : durations)
        sum += d;
    const qint64 start = l.start.totalMs();
    if (std::abs(sum - (l.end.totalMs() - start)) > 1) return;
    qint64 at = start;
    l.syllables.reserve(units.size());
    for (qsizetype k = 0; k < units.size(); ++k) {
        l.syllables.append({units[k], at, durations[k]});
        at += durations[k];
    }
    normaliseSyllables(l);
}

}  // namespace

QString formatKscTime(int min, int sec, int ms) {
    return Digits::zeroPadded(min, 3) + u':' + Digits::zeroPadded(sec, 2) + u'.' + Digits::zeroPadded(ms, 3);
}

// The three outputs change only on success. "1:01:02.345" splits into 1, 01 and 02, giving 61 min,
// 2 s, 345 ms; one field or more than three are refused.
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
    // Two digits count as hundredths: .34 gives 340 ms here, where parseKrcTime gives 349.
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
    // The combined minutes are checked as well: 600 hours fits its field, but the 36000 minutes it
    // makes exceed 32767 and are refused.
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
        QStringView texts[4];
        const int found = quotedTexts(QStringView(line).mid(kAdd.size()), texts);
        if (found < 3)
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
        if (found == 4) readDurations(l, texts[2], texts[3]);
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
        const TimedLine& l = doc.line(i);
        const Caption c = l.hasSyllables() ? syllableCaption(l, start.totalMs(), end.totalMs())
                                           : equalShareCaption(l.text, lengthMs);
        out.append(QStringLiteral("karaoke.add('") + formatKscTime(start.min, start.sec, start.ms) +
                   QStringLiteral("', '") + formatKscTime(end.min, end.sec, end.ms) + QStringLiteral("', '") +
                   c.characters + QStringLiteral("', '") + c.durations + QStringLiteral("');"));
    }
    writeDocumentLines(doc, path, out, kFormat);
}
