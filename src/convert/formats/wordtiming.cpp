#include "convert/formats/wordtiming.h"

#include <algorithm>
#include <utility>

#include "convert/formats/digits.h"
#include "convert/subtitledocument.h"

namespace WordTiming {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Digits only; -1 for an empty or non-digit text, or one too long to be a time field.
qint64 digitsValue(QStringView s) {
    if (s.isEmpty() || s.size() > 12) return -1;
    qint64 v = 0;
    for (QChar c : s) {
        if (!isDigit(c)) return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// A "(start,length)" or "(start,length,x)" time at open; the index after its ")" or -1.
qsizetype parenTimeAt(QStringView body, qsizetype open, qint64* start, qint64* length) {
    const qsizetype close = tagCloseAt(body, open + 1, u')');
    if (close < 0) return -1;
    // Two or three fields of digits, read in place: a lyric holds tens of thousands of these.
    qint64 f[3];
    int n = 0;
    qsizetype from = open + 1;
    for (qsizetype i = from; i <= close; ++i) {
        if (i < close && body[i] != u',') continue;
        if (n == 3) return -1;
        f[n] = digitsValue(body.mid(from, i - from));
        if (f[n++] < 0) return -1;
        from = i + 1;
    }
    if (n < 2) return -1;
    *start = f[0];
    *length = f[1];
    return close + 1;
}

// Every parenthesised time of a body, with the text between them.
template <class OnTime, class OnText>
void scanParenTimes(QStringView body, OnTime onTime, OnText onText) {
    qsizetype i = 0;
    qsizetype textStart = 0;
    while ((i = findChar(body, u'(', i)) >= 0) {
        qint64 start, length;
        const qsizetype after = parenTimeAt(body, i, &start, &length);
        if (after < 0) {
            ++i;
            continue;
        }
        onText(body.mid(textStart, i - textStart));
        onTime(start, length);
        textStart = i = after;
    }
    onText(body.mid(textStart));
}

}  // namespace

QList<Syllable> piecesTimedAfter(QStringView body, bool* ok) {
    QList<Syllable> out;
    QString pending;
    scanParenTimes(
        body,
        [&](qint64 s, qint64 l) {
            out.append({std::exchange(pending, QString()), s, l});
        },
        [&](QStringView t) { pending = t.toString(); });
    // Text after the last time has none of its own: it stays with the last word.
    if (!out.isEmpty()) out.last().text += pending;
    *ok = !out.isEmpty() || pending.trimmed().isEmpty();
    return out;
}

QList<Syllable> piecesTimedBefore(QStringView body, bool* ok) {
    QList<Syllable> out;
    QString lead;
    scanParenTimes(
        body,
        [&](qint64 s, qint64 l) {
            out.append({QString(), s, l});
        },
        [&](QStringView t) { (out.isEmpty() ? lead : out.last().text) += t; });
    // Text before the first time has none of its own: it goes with the first word.
    if (!out.isEmpty()) out.first().text.prepend(lead);
    *ok = !out.isEmpty() || lead.trimmed().isEmpty();
    return out;
}

void appendParenTime(QString& to, const Syllable& piece, bool withZero) {
    to += u'(';
    appendNumber(to, piece.startMs);
    to += u',';
    appendNumber(to, piece.durationMs);
    to += withZero ? QLatin1String(",0)") : QLatin1String(")");
}

void appendNumber(QString& to, qint64 value) {
    Digits::Field f;
    f.putZeroPadded(value, 1);
    to.append(reinterpret_cast<const QChar*>(f.text), f.size);
}

namespace {

// "m:ss.xx", "m:ss.xxx" and "h:mm:ss.xxx" with one to three digits in front, the forms nearly
// every stamp has; -1 for any other.
qint64 commonClock(QStringView t) {
    auto digit = [&](qsizetype i) {
        const char16_t u = i < t.size() ? t[i].unicode() : 0;
        return u >= u'0' && u <= u'9' ? int(u - u'0') : -1;
    };
    qsizetype at = 0;
    qint64 whole = 0;
    for (int d; at < 3 && (d = digit(at)) >= 0; ++at)
        whole = whole * 10 + d;
    if (at == 0) return -1;
    // Then ":dd" once or twice.
    for (int fields = 0; fields < 2 && at < t.size() && t[at] == u':'; ++fields) {
        const int d1 = digit(at + 1), d2 = digit(at + 2);
        if ((d1 | d2) < 0) return -1;
        whole = whole * 60 + d1 * 10 + d2;
        at += 3;
    }
    const qsizetype n = t.size() - at;  // ".xx" or ".xxx"
    if (at < 4 || (n != 3 && n != 4) || t[at] != u'.') return -1;
    const int f1 = digit(at + 1), f2 = digit(at + 2), f3 = n == 4 ? digit(at + 3) : 0;
    if ((f1 | f2 | f3) < 0) return -1;
    return whole * 1000 + f1 * 100 + f2 * 10 + f3;
}

}  // namespace

qint64 parseClock(QStringView text) {
    if (const qint64 ms = commonClock(text); ms >= 0) return ms;
    text = text.trimmed();
    if (text.isEmpty()) return -1;
    qint64 fractionMs = 0;
    const qsizetype point = findChar(text, u'.');
    QStringView whole = text;
    if (point >= 0) {
        QStringView fraction = text.mid(point + 1);
        whole = text.left(point);
        if (fraction.isEmpty()) return -1;
        for (QChar c : fraction)
            if (!isDigit(c)) return -1;
        fraction = fraction.left(3);
        fractionMs = digitsValue(fraction);
        for (qsizetype n = fraction.size(); n < 3; ++n)
            fractionMs *= 10;
    }
    // Up to three fields split by ":", read in place (word-timed files hold tens of thousands).
    qint64 seconds = 0;
    int fields = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= whole.size(); ++i) {
        if (i < whole.size() && whole[i] != u':') continue;
        const qint64 v = digitsValue(whole.mid(from, i - from));
        if (v < 0 || ++fields > 3) return -1;
        seconds = seconds * 60 + v;
        from = i + 1;
    }
    return seconds * 1000 + fractionMs;
}

namespace {

void putClock(Digits::Field& f, qint64 ms, bool hours, int fractionDigits) {
    ms = std::max<qint64>(ms, 0);
    if (hours) {
        f.putZeroPadded(ms / 3600000, 2);
        f.put(u':');
    }
    f.putZeroPadded(hours ? ms / 60000 % 60 : ms / 60000, 2);
    f.put(u':');
    f.putZeroPadded(ms / 1000 % 60, 2);
    f.put(u'.');
    f.putZeroPadded(fractionDigits == 2 ? ms % 1000 / 10 : ms % 1000, fractionDigits);
}

QString clockText(qint64 ms, bool hours, int fractionDigits) {
    Digits::Field f;
    putClock(f, ms, hours, fractionDigits);
    return f.toString();
}

}  // namespace

void appendClock(QString& to, qint64 ms, bool hours, int fractionDigits) {
    Digits::Field f;
    putClock(f, ms, hours, fractionDigits);
    to.append(reinterpret_cast<const QChar*>(f.text), f.size);
}

QString formatMinutesCs(qint64 ms) {
    return clockText(ms, false, 2);
}

QString formatMinutesMs(qint64 ms) {
    return clockText(ms, false, 3);
}

QString formatHoursMs(qint64 ms) {
    return clockText(ms, true, 3);
}

QList<Syllable> piecesFromStamps(const StampRun& run, qint64 lineStart, qint64 lineEnd) {
    QList<Syllable> out;
    if (run.stamps.isEmpty()) {
        if (!run.lead.isEmpty())
            out.append({run.lead.toString(), lineStart, lineEnd >= lineStart ? lineEnd - lineStart : 0});
        return out;
    }
    out.reserve(run.stamps.size() + 1);
    if (!run.lead.isEmpty())
        out.append({run.lead.toString(), lineStart, std::max<qint64>(run.stamps.first() - lineStart, 0)});
    for (qsizetype i = 0; i < run.stamps.size(); ++i) {
        const QStringView text = i < run.pieces.size() ? run.pieces[i] : QStringView();
        if (text.isEmpty()) continue;  // a pause, or the line's end
        const qint64 start = run.stamps[i];
        if (i + 1 == run.stamps.size() && lineEnd < 0) {
            out.append({text.toString(), start, -1});  // open: the line's end, once it is known, ends it
            continue;
        }
        const qint64 end = i + 1 < run.stamps.size() ? run.stamps[i + 1] : std::max(lineEnd, start);
        out.append({text.toString(), start, std::max<qint64>(end - start, 0)});
    }
    return out;
}

void timeLineByStamps(TimedLine& line, const StampRun& run) {
    line.syllables = piecesFromStamps(run, startMs(line), -1);
    line.text = joinedText(line.syllables);
    if (run.pieces.last().isEmpty()) setEnd(line, run.stamps.last());
}

void appendStamped(QString& to, const QList<Syllable>& pieces, const StampStyle& style) {
    if (pieces.isEmpty()) return;
    // Two times print alike when they fall in the same printed unit (times before 0 print as 0).
    const qint64 unit = style.fractionDigits == 2 ? 10 : 1;
    auto printed = [unit](qint64 ms) { return std::max<qint64>(ms, 0) / unit; };
    auto stamp = [&](qint64 ms) {
        to += style.open;
        appendClock(to, ms, style.hours, style.fractionDigits);
        to += style.close;
    };
    if (style.impliedFirst < 0 || printed(pieces.first().startMs) != printed(style.impliedFirst))
        stamp(pieces.first().startMs);
    style.text(to, pieces.first().text);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qint64 lastEnd = pieces[i - 1].endMs();
        stamp(lastEnd);
        // A pause before this piece: the stamp printed last is the previous piece's end. Pieces
        // that follow on without a gap (nearly all) need no second stamp printed to tell.
        if (pieces[i].startMs != lastEnd && printed(pieces[i].startMs) != printed(lastEnd))
            stamp(pieces[i].startMs);
        style.text(to, pieces[i].text);
    }
    const qint64 end = pieces.last().endMs();
    if (style.impliedLast < 0 || printed(end) != printed(style.impliedLast)) stamp(end);
}

void normalisePieces(QList<Syllable>& pieces, qint64 lineStart) {
    qint64 floor = lineStart;
    for (Syllable& p : pieces) {
        if (p.durationMs < 0) p.durationMs = 0;
        if (p.startMs < floor) {
            const qint64 end = std::max(p.endMs(), floor);
            p.startMs = floor;
            p.durationMs = end - floor;
        }
        floor = p.endMs();
    }
}

QString joinedText(const QList<Syllable>& pieces) {
    qsizetype size = 0;
    for (const Syllable& p : pieces)
        size += p.text.size();
    QString s;
    s.reserve(size);
    for (const Syllable& p : pieces)
        s += p.text;
    return s;
}

QList<Syllable> equalShares(const QString& text, qint64 startMs, qint64 endMs) {
    QStringList chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) n = 2;
        // Combining marks stay with the character they sit on.
        while (i + n < text.size() && text[i + n].isMark())
            ++n;
        chars.append(text.mid(i, n));
        i += n - 1;
    }
    QList<Syllable> out;
    if (chars.isEmpty()) return out;
    const qint64 length = std::max<qint64>(endMs - startMs, 0);
    const qint64 each = length / chars.size();
    qint64 at = startMs;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const qint64 d = i + 1 < chars.size() ? each : startMs + length - at;
        out.append({chars[i], at, d});
        at += d;
    }
    return out;
}

void sortLines(Lines& lines) {
    auto earlier = [](const TimedLine& a, const TimedLine& b) { return startMs(a) < startMs(b); };
    // Nearly every file is in order already; a stable sort would still move every line.
    if (std::is_sorted(lines.cbegin(), lines.cend(), earlier)) return;
    std::stable_sort(lines.begin(), lines.end(), earlier);
}

void pairTranslations(Lines& lines) {
    // A plain line is the translation of the word-timed line before it when it stands where the
    // writers put one: at the same stamp, at the end of the last line, or one unit (1 or 10 ms)
    // before the next line starts. A plain line at any other time is a line of its own.
    constexpr qint64 kLargestUnitMs = 10;
    Lines out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TimedLine& l = lines[i];
        if (!out.isEmpty() && l.syllables.isEmpty() && !l.text.isEmpty()) {
            TimedLine& prev = out.last();
            if (!prev.syllables.isEmpty() && prev.translation.isEmpty()) {
                const qint64 at = startMs(l);
                const qint64 sungUntil = std::max(endMs(prev), prev.syllables.last().endMs());
                const qint64 next = i + 1 < lines.size() ? startMs(lines[i + 1]) : -1;
                const bool beforeNext = next > at && next - at <= kLargestUnitMs;
                if (at == startMs(prev) || at == sungUntil || beforeNext) {
                    prev.translation = l.text;
                    continue;
                }
            }
        }
        out.append(std::move(l));
    }
    lines = std::move(out);
}

QString lrcSafeText(const QString& text) {
    // Most pieces hold none of these; they go out shared, uncopied.
    bool plain = true;
    for (QChar c : text)
        if (c == u'[' || c == u']' || c == u'\\') {
            plain = false;
            break;
        }
    if (plain) return text;
    QString s = text;
    s.replace(u'[', u'(').replace(u']', u')').replace(QStringLiteral("\\n"), QStringLiteral(" "));
    return s;
}

void appendLrcSafe(QString& to, const QString& text) {
    to += lrcSafeText(text);
}

void appendLrcLine(QStringList& out, const QString& body, const TimedLine& line, qint64 nextStart,
                   TimeText tag, qint64 unitMs, const WriteOptions& options) {
    const QString translation = lrcSafeText(line.translation);
    if (translation.isEmpty()) {
        out.append(body);
        return;
    }
    switch (options.layout) {
        case TranslationLayout::SameTag:
            out.append(body);
            out.append(u'[' + tag(startMs(line)) + u']' + translation);
            break;
        case TranslationLayout::BeforeNext: {
            // Under the line until the next one starts; the last line's stays as long as it does.
            qint64 at = nextStart >= 0 ? nextStart - unitMs : endMs(line);
            if (at < startMs(line)) at = startMs(line);
            out.append(body);
            out.append(u'[' + tag(at) + u']' + translation);
            break;
        }
        case TranslationLayout::Joined:
            out.append(body + lrcSafeText(options.separator) + translation);
            break;
    }
}

bool readHeaderTag(QStringView line, SubtitleDocument& lyric, bool* hasOtherTag) {
    if (hasOtherTag) *hasOtherTag = false;
    line = line.trimmed();
    if (line.size() < 3 || line.front() != u'[' || line.back() != u']') return false;
    const QStringView inner = line.mid(1, line.size() - 2);
    const qsizetype colon = inner.indexOf(u':');
    if (colon <= 0) return false;
    const QStringView key = inner.left(colon);
    for (QChar c : key)
        if (!c.isLetter()) return false;
    const QString value = inner.mid(colon + 1).toString();
    if (key == u"ti")
        lyric.title = value;
    else if (key == u"ar")
        lyric.artist = value;
    else if (key == u"al")
        lyric.album = value;
    else if (key == u"by")
        lyric.editor = value;
    else if (key == u"offset")
        lyric.offsetMs = value.trimmed().toDouble();
    else {
        if (hasOtherTag) *hasOtherTag = true;
        return false;
    }
    return true;
}

QStringList headerTags(const SubtitleDocument& lyric) {
    QStringList out;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) out.append(u'[' + QLatin1String(key) + u':' + value + u']');
    };
    add("ti", lyric.title);
    add("ar", lyric.artist);
    add("al", lyric.album);
    add("by", lyric.editor);
    return out;
}

bool storeLines(Lines& lines, SubtitleDocument& doc) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TimedLine& l = lines[i];
        const qint64 start = startMs(l);
        qint64 end = l.end.totalMs();
        if (end < start) {
            // No end in the source: the next line's start, or the last-line length.
            end = i + 1 < lines.size() ? startMs(lines[i + 1]) : start + doc.options.lastLineMs;
            if (!l.syllables.isEmpty()) end = std::max(end, l.syllables.last().startMs);
            end = std::max(end, start);
            setEnd(l, end);
        }
        // A piece that the source left open (text after the last stamp) lasts to the line's end.
        for (Syllable& p : l.syllables)
            if (p.durationMs < 0) p.durationMs = std::max<qint64>(end - p.startMs, 0);
        // Readers give a timed line the text its pieces make.
        normaliseSyllables(l);
        TimedLine* t = doc.appendLine();
        if (!t) return false;
        *t = std::move(l);
    }
    return true;
}

QString noTimedLines() {
    return QStringLiteral("文件中没有带时间的歌词行");
}

bool failAt(SubtitleDocument& doc, const QString& formatName, const QStringList& lines, qsizetype index,
            const QString& reason) {
    doc.failReadAt(index < 0 ? 0 : sourceLineNumber(lines, index), reason, readFailureMessage(formatName));
    return false;
}

}  // namespace WordTiming
