#include "convert/formats/lrc.h"

#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/formats/wordtiming.h"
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

// Lyric text as LRC may hold it: brackets would start a tag, so they become parentheses, and a
// stored line break ("\\n", two characters) becomes a space.
void appendLrcText(QString& line, const QString& text) {
    line.reserve(line.size() + text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'[')
            line += u'(';
        else if (c == u']')
            line += u')';
        else if (c == u'\\' && i + 1 < n && text[i + 1] == u'n')
            line += u' ', ++i;
        else
            line += c;
    }
}

// "mm:ss.xx" (one to three digits of minutes), the form nearly every tag has, read without the
// general walk below, which gives the same result for it.
bool parseCommonTag(QStringView c, LrcTagTime* t) {
    auto digit = [&](qsizetype i) {
        const char16_t u = c[i].unicode();
        return u >= u'0' && u <= u'9' ? int(u - u'0') : -1;
    };
    qsizetype colon = 0;
    int min = 0;
    for (; colon < c.size() && colon < 4 && digit(colon) >= 0; ++colon)
        min = min * 10 + digit(colon);
    if (colon == 0 || colon > 3 || c.size() != colon + 6 || c[colon] != u':' || c[colon + 3] != u'.')
        return false;
    const int d[4] = {digit(colon + 1), digit(colon + 2), digit(colon + 4), digit(colon + 5)};
    for (int v : d)
        if (v < 0) return false;
    t->min = min;
    t->sec = d[0] * 10 + d[1];
    t->ms = (d[2] * 10 + d[3]) * 10 + 9;
    t->ok = true;
    return true;
}

LrcTagTime parseTimeTag(QStringView content) {
    LrcTagTime t;
    if (parseCommonTag(content, &t)) return t;
    // "[-00:01.47]": a line before the song starts (a negative offset worked into the tags).
    if (const QStringView rest = NegativeTime::afterMinus(content); !rest.isEmpty()) {
        t = parseTimeTag(rest);
        return NegativeTime::negated(t, t.ms % 10 == 9);
    }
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

bool onlyBlanks(QStringView s) {
    for (QChar c : s)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

// A time tag inside a line's text: "[" at at, digits (or a minus and digits), a time, "]".
LrcTagTime innerTimeTag(const QString& line, qsizetype at) {
    const qsizetype close = line.indexOf(u']', at + 1);
    if (close < 0 || close - at < 5) return {};
    const QStringView content = QStringView(line).mid(at + 1, close - at - 1);
    const qsizetype digitAt = content[0] == u'-' ? 1 : 0;
    if (!content[digitAt].isDigit() || !content.contains(u':')) return {};
    for (QChar c : content)
        if (!c.isDigit() && c != u':' && c != u'.' && c != u'-') return {};
    return parseTimeTag(content);
}

}  // namespace

LrcTagTime parseLrcTag(QStringView content) {
    const LrcTagTime t = parseTimeTag(content);
    if (t.ok) return t;
    // A tag whose first field is no number is not a time tag but one this reader does not know
    // ("[total:128463]" from music services): like "[la:zh]" it starts at 0:00 whatever its
    // value, and never fails the file.
    qsizetype end = 0;
    while (end < content.size() && content[end] != u':' && content[end] != u'.')
        ++end;
    bool number = false;
    Numbers::leadingNumber(content.left(end), &number);
    return number ? t : LrcTagTime{true, 0, 0, msFromHundredths(0)};
}

void readLRC(SubtitleDocument& doc, SourceFile& source) {
    if (!source.load()) {
        doc.failRead(readFailureMessage(kFormat));
        return;
    }
    const QStringList& lines = source.lines();
    qsizetype index = 0;
    // The line number as an editor counts them, worked out only for a fault.
    auto failAt = [&](const QString& reason) {
        doc.failReadAt(sourceLineNumber(lines, index), reason, readFailureMessage(kFormat));
    };
    for (; index < lines.size(); ++index) {
        const QString& line = lines[index];
        const qsizetype len = line.size();
        // Header tags start with a letter, time tags with a digit: most lines skip the names.
        if (len > 4 && !line[1].isDigit()) {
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
                if (len < 6)
                    return failAt(QStringLiteral("标签") + quotedSource(line) + QStringLiteral("不完整"));
                doc.tim = line.mid(5, len - 6);
                continue;
            }
            if (key == u"off") {
                if (len < 9)
                    return failAt(QStringLiteral("标签") + quotedSource(line) + QStringLiteral("不完整"));
                doc.offsetMs = Numbers::leadingNumber(QStringView(line).mid(8, len - 9));
                continue;
            }
        }

        int first = doc.lineCount() + 1;
        qsizetype pos = 0;
        while (pos < len) {
            if (line[pos] != u'[') {
                // "[01:45.15]Let it be[02:01.40]ADLIB": a time tag inside the text starts another
                // line at its time, as players show it; other brackets are text.
                qsizetype inner = line.indexOf(u'[', pos + 1);
                while (inner >= 0 && !innerTimeTag(line, inner).ok)
                    inner = line.indexOf(u'[', inner + 1);
                // "[00:12.00] [01:30.50]Chorus": tags apart by blanks only are one group, as
                // players (ffmpeg among them) read them; the blanks are no lyric of their own.
                if (inner >= 0 && onlyBlanks(QStringView(line).mid(pos, inner - pos))) {
                    pos = inner;
                    continue;
                }
                const qsizetype textEnd = inner < 0 ? len : inner;
                for (int i = first; i <= doc.lineCount(); ++i)
                    doc.line(i).text = line.mid(pos, textEnd - pos);
                first = doc.lineCount() + 1;
                if (inner < 0) break;
                pos = inner;
                continue;
            }
            // The character after "[" always belongs to the tag, even when it is "]".
            if (pos + 1 >= len) return failAt(QStringLiteral("行末的“[”没有对应的“]”"));
            const qsizetype close = line.indexOf(u']', pos + 2);
            if (close < 0)
                return failAt(QStringLiteral("标签") + quotedSource(QStringView(line).mid(pos)) +
                              QStringLiteral("缺少“]”"));
            const LrcTagTime t = parseLrcTag(QStringView(line).mid(pos + 1, close - pos - 1));
            if (!t.ok)
                return failAt(QStringLiteral("时间标签") +
                              quotedSource(QStringView(line).mid(pos, close - pos + 1)) +
                              QStringLiteral("无法识别"));
            TimedLine* l = doc.appendLine();
            if (!l) return;
            l->start = {t.min, t.sec, t.ms};
            pos = close + 1;
        }
    }
    if (doc.lineCount() == 0) {
        doc.failReadAt(0, QStringLiteral("文件中没有带时间标签的歌词行"), readFailureMessage(kFormat));
        return;
    }
    doc.sortByStart();
    doc.deriveEndTimes();
}

QString formatLrcTag(int min, int sec, int ms) {
    // Built in place: a 5000-line file formats 5000 of these.
    char16_t buf[48];
    int n = 0;
    auto put = [&](qint64 v) {
        const QString digits = v >= 0 && v < 100 ? QString() : Digits::zeroPadded(v, 2);
        if (digits.isNull()) {
            buf[n++] = char16_t(u'0' + v / 10);
            buf[n++] = char16_t(u'0' + v % 10);
        } else {
            for (QChar c : digits)
                buf[n++] = c.unicode();
        }
    };
    buf[n++] = u'[';
    put(min);
    buf[n++] = u':';
    put(sec);
    buf[n++] = u'.';
    put(ms / 10);
    buf[n++] = u']';
    return QString(reinterpret_cast<const QChar*>(buf), n);
}

void writeLRC(SubtitleDocument& doc, const QString& path) {
    QStringList out;
    out.reserve(doc.lineCount() + 5);
    if (doc.options.keepHeader) {
        const std::pair<const char16_t*, const QString*> header[] = {{u"ti", &doc.title},
                                                                     {u"ar", &doc.artist},
                                                                     {u"al", &doc.album},
                                                                     {u"by", &doc.editor},
                                                                     {u"tim", &doc.tim}};
        for (const auto& [key, value] : header) {
            if (!value->isEmpty()) out.append(u'[' + QString::fromUtf16(key) + u':' + *value + u']');
        }
    }
    WordTiming::WriteOptions layout;
    layout.layout = doc.options.words.lrcTranslationLayout;
    layout.separator = doc.options.words.lrcTranslationSeparator;
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        QString line = formatLrcTag(l.start.min, l.start.sec, l.start.ms);
        appendLrcText(line, l.text);
        if (l.translation.isEmpty()) {
            out.append(std::move(line));
            continue;
        }
        // A translation read from a word-timed lyric, placed as the user chose.
        const qint64 next = i < doc.lineCount() ? doc.line(i + 1).start.totalMs() : -1;
        WordTiming::appendLrcLine(out, line, l, next, WordTiming::formatMinutesCs, 10, layout);
    }
    writeDocumentLines(doc, path, out, kFormat);
}
