/*
 * Moves, checks, splits and joins timed lyric lines, and turns times and whole lines into text and
 * back. The functions share no state: they return new values, or fill an output pointer and answer
 * whether that worked. A line's syllables are meant to spell out its text: splitting and joining
 * rely on it, and decoding refuses a record that breaks it. Times are milliseconds; a negative
 * syllable start or end means there is none.
 */
#include "editor/editlines.h"

#include <cmath>

namespace Editor {

Line makeLine(qint64 start, qint64 end, const QString& text, const QString& translation,
              const QList<Syllable>& syllables) {
    Line l;
    setStartMs(l, start);
    setEndMs(l, end);
    l.text = text;
    l.translation = translation;
    l.syllables = syllables;
    return l;
}

namespace {

// s starts no earlier than ms; one that ended before ms keeps no length.
void startNoEarlier(Syllable& s, qint64 ms) {
    if (s.startMs >= ms) return;
    // The syllable holds a duration, so its end is read before the start moves and set again
    // after. With ms 1200, 1000–1400 becomes 1200–1400; with ms 1500 it becomes 1500–1500.
    const qint64 end = endOf(s);
    s.startMs = ms;
    if (end >= 0) setEndOf(s, std::max(end, ms));
}

// s ends no later than ms; one that started after ms is squeezed to nothing there.
void endNoLater(Syllable& s, qint64 ms) {
    if (s.startMs > ms) {
        s.startMs = ms;
        if (s.durationMs >= 0) s.durationMs = 0;
    } else if (endOf(s) > ms) {
        setEndOf(s, ms);
    }
}

}  // namespace

// When both edges shift by the same amount the syllables move along. Otherwise they stay put,
// except where a new edge cuts them and where the first and last reach out to meet it.
Line withEdges(const Line& line, qint64 start, qint64 end) {
    Line l = line;
    setStartMs(l, start);
    setEndMs(l, end);
    const qint64 delta = start - startMs(line);
    QList<Syllable>& syl = l.syllables;
    if (syl.isEmpty() || (delta == 0 && end == endMs(line))) return l;
    if (delta == end - endMs(line)) {
        for (Syllable& s : syl) {
            if (s.startMs < 0) continue;
            const qint64 oldEnd = endOf(s);
            // Moved by -1500, a syllable at 1000–1200 stops at 0–0: a negative time would read as
            // missing.
            s.startMs = std::max<qint64>(0, s.startMs + delta);
            if (oldEnd >= 0) setEndOf(s, std::max(s.startMs, oldEnd + delta));
        }
        return l;
    }
    if (delta != 0) {
        if (syl.front().startMs >= 0) {
            // The first syllable starts with the line, earlier or later.
            const qint64 end0 = endOf(syl.front());
            syl.front().startMs = start;
            if (end0 >= 0) setEndOf(syl.front(), std::max(end0, start));
        }
        for (Syllable& s : syl)
            if (s.startMs >= 0) startNoEarlier(s, start);
    }
    if (end != endMs(line)) {
        // Clamping comes first: it brings the last syllable's start down to end at the latest, so
        // that setting its end below gives no negative length.
        for (Syllable& s : syl)
            if (s.startMs >= 0) endNoLater(s, end);
        // The last syllable ends with the line, earlier or later.
        if (isTimed(syl.back())) setEndOf(syl.back(), end);
    }
    return l;
}

unsigned problemsOf(const QList<Line>& lines, int row) {
    if (row < 0 || row >= lines.size()) return NoProblem;
    const Line& l = lines[row];
    unsigned p = NoProblem;
    if (endMs(l) < startMs(l)) {
        p |= EndBeforeStart;
    } else {
        if (durationMs(l) < kShortestMs) p |= TooShort;
        if (durationMs(l) > kLongestMs) p |= TooLong;
    }
    // A line starting at 2000 after one ending at 2000 does not overlap. Looking both ways marks
    // both rows of an overlapping pair; only direct neighbours are compared.
    if (row > 0 && startMs(l) < endMs(lines[row - 1])) p |= Overlap;
    if (row + 1 < lines.size() && startMs(lines[row + 1]) < endMs(l)) p |= Overlap;
    return p;
}

// The texts spell the limits out and do not follow kShortestMs and kLongestMs: a change there
// needs one here.
QString problemText(unsigned problems) {
    QStringList parts;
    if (problems & Overlap) parts << QStringLiteral("与相邻的句子重叠");
    if (problems & EndBeforeStart) parts << QStringLiteral("结束早于开始");
    if (problems & TooShort) parts << QStringLiteral("短于0.5秒");
    if (problems & TooLong) parts << QStringLiteral("长于10秒");
    return parts.join(QStringLiteral("；"));
}

namespace {

bool spacedLetter(QChar c) {
    if (!c.isLetterOrNumber()) return false;
    switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return false;
        default:
            return true;
    }
}

// A space goes in only between letters or digits outside Han and kana: "hello" and "world" give
// "hello world", "你好" and "world" give "你好world".
QString joinTexts(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const bool space = spacedLetter(a.back()) && spacedLetter(b.front());
    return space ? a + u' ' + b : a + b;
}

// Hides encodeLine's separators, line breaks, and % itself, without which a typed %09 would come
// back as a tab. "a|b%" becomes "a%7Cb%25".
QString escape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
            case u'%':
                out += QStringLiteral("%25");
                break;
            case u'\t':
                out += QStringLiteral("%09");
                break;
            case u'\n':
                out += QStringLiteral("%0A");
                break;
            case u'\r':
                out += QStringLiteral("%0D");
                break;
            case u'|':
                out += QStringLiteral("%7C");
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool unescape(const QString& s, QString* out) {
    out->clear();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'%') {
            *out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        bool ok = false;
        const int code = s.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok) return false;
        *out += QChar(code);
        i += 2;
    }
    return true;
}

}  // namespace

// The position after the space or punctuation mark nearest the middle, the earlier one on a tie;
// without one, the middle itself. "ab, cdef" has its middle at 4 and candidates 3 and 4, so it
// splits into "ab, " and "cdef".
qsizetype defaultSplitPosition(const QString& text) {
    const qsizetype mid = text.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar before = text[i - 1];
        if (before.isSpace() || before.isPunct()) {
            if (best < 0 || std::abs(i - mid) < std::abs(best - mid)) best = i;
        }
    }
    if (best > 0) return best;
    return mid;
}

QList<Line> splitLine(const Line& line, qsizetype pos) {
    pos = qBound(qsizetype(0), pos, line.text.size());
    // A cut inside a surrogate pair would leave half a character on each side, so it moves before
    // the pair.
    if (pos > 0 && pos < line.text.size() && line.text[pos].isLowSurrogate()) --pos;
    Line a = line;
    Line b = line;
    a.text = line.text.left(pos);
    b.text = line.text.mid(pos);
    b.translation.clear();
    a.syllables.clear();
    b.syllables.clear();
    // With syllables the cut falls on the syllable boundary at or after pos.
    qint64 cutMs = -1;
    qsizetype at = 0;
    for (const Syllable& s : line.syllables) {
        // at is where the syllable begins in the text, so one that pos falls inside goes whole to
        // the first half: with "hel", "lo " and "you", pos 4 cuts after "hello ".
        if (at < pos) {
            a.syllables.append(s);
        } else {
            if (b.syllables.isEmpty() && isTimed(s)) cutMs = s.startMs;
            b.syllables.append(s);
        }
        at += s.text.size();
    }
    if (!line.syllables.isEmpty()) {
        qsizetype aLen = 0;
        for (const Syllable& s : a.syllables)
            aLen += s.text.size();
        a.text = line.text.left(aLen);
        b.text = line.text.mid(aLen);
    }
    // No timed syllable opens the second half, so text length decides: 4 of 10 characters of a
    // line at 1000–3000 put the cut at 1800. An empty text is cut halfway.
    if (cutMs < 0) {
        const double share = line.text.isEmpty() ? 0.5 : double(a.text.size()) / line.text.size();
        cutMs = startMs(line) + qint64(std::llround(share * double(durationMs(line))));
    }
    setEndMs(a, cutMs);
    setStartMs(b, cutMs);
    return {a, b};
}

Line joinLines(const Line& first, const Line& second) {
    Line j = makeLine(startMs(first), std::max(endMs(first), endMs(second)), QString());
    j.text = joinTexts(first.text, second.text);
    j.translation = joinTexts(first.translation, second.translation);
    if (!first.syllables.isEmpty() || !second.syllables.isEmpty()) {
        QList<Syllable> a = first.syllables;
        QList<Syllable> b = second.syllables;
        // When just one line has syllables, the other's text becomes a single syllable as long as
        // its line, so that together they still spell the joined text.
        if (a.isEmpty() && !first.text.isEmpty())
            a = {Syllable{first.text, startMs(first), durationMs(first)}};
        if (b.isEmpty() && !second.text.isEmpty())
            b = {Syllable{second.text, startMs(second), durationMs(second)}};
        // The space joinTexts put between them goes on the first half's last syllable.
        const qsizetype extra = j.text.size() - first.text.size() - second.text.size();
        if (extra > 0 && !a.isEmpty()) a.last().text += QString(extra, u' ');
        j.syllables = a + b;
    }
    return j;
}

// With an equal count, pieces take over the times by position. Otherwise unchanged pieces at both
// ends keep theirs and those between become untimed: a, b, c retyped as a, x, y, c keeps a and c.
// If neither end matches, the list comes back empty.
QList<Syllable> retextSyllables(const QList<Syllable>& old, const QStringList& pieces) {
    QList<Syllable> out;
    if (pieces.size() == old.size()) {
        out = old;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            out[i].text = pieces[i];
        return out;
    }
    const qsizetype shorter = std::min(pieces.size(), old.size());
    qsizetype front = 0, back = 0;
    while (front < shorter && pieces[front] == old[front].text)
        ++front;
    // Stopping at shorter - front keeps a syllable from being counted at both ends, as when "la",
    // "la" becomes "la", "la", "la".
    while (back < shorter - front && pieces[pieces.size() - 1 - back] == old[old.size() - 1 - back].text)
        ++back;
    if (front + back == 0) return {};
    out = old.mid(0, front);
    for (qsizetype i = front; i < pieces.size() - back; ++i)
        out.append(untimedSyllable(pieces[i]));
    out += old.mid(old.size() - back);
    return out;
}

QString timeText(qint64 ms) {
    const bool negative = ms < 0;
    // The sign comes off first, as / and % would carry it into the fields. 62500 gives 01:02.500
    // and 3723004 gives 1:02:03.004.
    ms = std::abs(ms);
    const qint64 h = ms / 3600000, m = ms / 60000 % 60, sec = ms / 1000 % 60, milli = ms % 1000;
    QString out = h > 0 ? QStringLiteral("%1:%2:%3.%4")
                              .arg(h)
                              .arg(m, 2, 10, QChar(u'0'))
                              .arg(sec, 2, 10, QChar(u'0'))
                              .arg(milli, 3, 10, QChar(u'0'))
                        : QStringLiteral("%1:%2.%3")
                              .arg(m, 2, 10, QChar(u'0'))
                              .arg(sec, 2, 10, QChar(u'0'))
                              .arg(milli, 3, 10, QChar(u'0'));
    return negative ? u'-' + out : out;
}

// Reads seconds, m:s or h:m:s. The leading part may pass 59, so 75.5 is 75500 and 90:00 is
// 5400000; later parts may not. ms is written only on success.
bool parseTimeText(const QString& text, qint64* ms) {
    QString t = text.trimmed();
    t.replace(u',', u'.').replace(u'：', u':').replace(u'。', u'.');
    const QStringList parts = t.split(u':');
    if (parts.isEmpty() || parts.size() > 3) return false;
    qint64 whole = 0;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        bool ok = false;
        const qint64 v = parts[i].toLongLong(&ok);
        if (!ok || v < 0 || parts[i].isEmpty() || (i > 0 && v > 59)) return false;
        whole = whole * 60 + v;
    }
    const QString last = parts.last();
    const qsizetype dot = last.indexOf(u'.');
    const QString secText = dot < 0 ? last : last.left(dot);
    QString frac = dot < 0 ? QString() : last.mid(dot + 1);
    bool ok = false;
    const qint64 sec = secText.toLongLong(&ok);
    if (!ok || sec < 0 || secText.isEmpty() || (parts.size() > 1 && sec > 59)) return false;
    if (frac.size() > 3 || frac.contains(u'-') || frac.contains(u'+')) return false;
    qint64 milli = 0;
    if (!frac.isEmpty()) {
        // Padding on the right makes "5" 500 ms and "05" 50 ms.
        milli = frac.leftJustified(3, u'0').toLongLong(&ok);
        if (!ok) return false;
    }
    *ms = (whole * 60 + sec) * 1000 + milli;
    return true;
}

// Adds the full width of syllables already over and a linear share of the one being sung: with
// widths 40 and 60 at 1000–1500 and 1500–2000, ms 1750 gives 40 + 30 = 70. A syllable without a
// start ends the count, even if later ones are timed.
double sungExtent(const QList<Syllable>& syllables, const QList<double>& widths, qint64 ms) {
    double x = 0;
    for (qsizetype i = 0; i < syllables.size() && i < widths.size(); ++i) {
        const Syllable& s = syllables[i];
        if (s.startMs < 0 || ms < s.startMs) break;
        qint64 end = endOf(s);
        if (end < 0)
            end = i + 1 < syllables.size() && syllables[i + 1].startMs >= 0 ? syllables[i + 1].startMs
                                                                            : s.startMs;
        if (ms >= end) {
            x += widths[i];
            continue;
        }
        // Here startMs ≤ ms < end, so the divisor is above zero.
        x += widths[i] * double(ms - s.startMs) / double(end - s.startMs);
        break;
    }
    return x;
}

// Untimed syllables get a span too: no length, at the point where the one before ended, or at the
// line's start.
QList<std::pair<qint64, qint64>> writtenSpans(const Line& line) {
    QList<std::pair<qint64, qint64>> out;
    qint64 at = startMs(line);
    for (const Syllable& s : line.syllables) {
        const qint64 start = s.startMs >= 0 ? s.startMs : at;
        const qint64 end = std::max(endOf(s), start);
        out.append({start, end});
        at = end;
    }
    return out;
}

QString encodeLine(const Line& line) {
    QStringList syl;
    // The text goes in last: its escapes, such as %25, would pass for place markers in a later
    // arg().
    for (const Syllable& s : line.syllables)
        syl << QStringLiteral("%1|%2|%3").arg(s.startMs).arg(endOf(s)).arg(escape(s.text));
    // The three texts share one arg() call, which replaces them in a single pass and so leaves
    // their escapes alone.
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(startMs(line))
        .arg(endMs(line))
        .arg(escape(line.text), escape(line.translation), syl.join(u'|'));
}

// Undoes encodeLine: five tab-separated fields, the last a flat run of start, end and text per
// syllable. line is written only once the whole record has been accepted.
bool decodeLine(const QString& record, Line* line) {
    const QStringList f = record.split(u'\t');
    if (f.size() != 5) return false;
    Line l;
    bool ok1 = false, ok2 = false;
    setStartMs(l, f[0].toLongLong(&ok1));
    setEndMs(l, f[1].toLongLong(&ok2));
    if (!ok1 || !ok2 || !unescape(f[2], &l.text) || !unescape(f[3], &l.translation)) return false;
    if (!f[4].isEmpty()) {
        const QStringList s = f[4].split(u'|');
        if (s.size() % 3 != 0) return false;
        QString joined;
        for (qsizetype i = 0; i < s.size(); i += 3) {
            Syllable y;
            y.startMs = s[i].toLongLong(&ok1);
            setEndOf(y, s[i + 1].toLongLong(&ok2));
            if (!ok1 || !ok2 || !unescape(s[i + 2], &y.text)) return false;
            joined += y.text;
            l.syllables.append(y);
        }
        // splitLine counts characters by the syllables' texts, so they have to add up to the
        // line's.
        if (joined != l.text) return false;
    }
    *line = l;
    return true;
}

}  // namespace Editor
