/*
 * Converts between ASS event lines and timed lyric lines whose syllables come from karaoke tags.
 * Reading goes line by line: a Format line sets the column positions, a Dialogue line is split by
 * them, and its override blocks are turned into syllables that follow one another from the event's
 * start. An untagged event in the translation style is folded into the karaoke line just before it
 * when their times match. Writing does the reverse in centiseconds and puts each translation right
 * after its line, the order reading relies on. Detection and reading share one tag parser, so they
 * agree on what a karaoke tag is.
 */
#include "convert/formats/asskaraoke.h"

#include "convert/subtitledocument.h"

#include "convert/formats/digits.h"

using namespace WordTiming;

namespace AssKaraoke {

namespace {

const QString kFormat = QStringLiteral("ASS");
// Both the style name written and the one read looks for; with another name here, files written
// earlier would have their translations read as separate lines.
const QString kTranslationStyle = QStringLiteral("Translation");

// Positions count from 0 after the line's colon. The Format line that write() puts under [Events]
// has this same order.
struct Columns {
    int start = 1, end = 2, style = 3, text = 9;  // the V4+ event layout when no Format line says
};

// Columns the line does not name keep their positions. The styles section's Format line passes
// through here too and changes nothing, since names must match whole: "BorderStyle" is not
// "style".
void readFormat(QStringView line, Columns* c) {
    const QList<QStringView> f = line.mid(line.indexOf(u':') + 1).split(u',');
    for (int i = 0; i < f.size(); ++i) {
        const QString name = f[i].trimmed().toString().toLower();
        if (name == u"start")
            c->start = i;
        else if (name == u"end")
            c->end = i;
        else if (name == u"style")
            c->style = i;
        else if (name == u"text")
            c->text = i;
    }
}

// The text is a view into the source line, so an Event must not outlive that line. Times stay -1
// until parsed.
struct Event {
    qint64 start = -1, end = -1;
    QString style;
    QStringView text;
};

// Why an event line cannot be read; empty when it was.
QString readEvent(QStringView line, const Columns& c, Event* e) {
    const QStringView body = line.mid(line.indexOf(u':') + 1);
    // Text is the last column and may hold commas.
    QList<QStringView> f;
    qsizetype at = 0;
    // Splits off exactly c.text fields and leaves the rest whole. With Text at 9,
    // "0,S,E,Default,,0,0,0,,Hello, you" yields nine fields and the text "Hello, you".
    for (int i = 0; i < c.text; ++i) {
        const qsizetype comma = body.indexOf(u',', at);
        if (comma < 0) return QStringLiteral("事件行的栏目不足 %1 个").arg(c.text + 1);
        f.append(body.mid(at, comma - at));
        at = comma + 1;
    }
    e->text = body.mid(at);
    // Only columns before Text were split off, so start and end must stand there. A style that
    // does not is left empty instead of failing the event.
    if (c.start >= f.size() || c.end >= f.size()) return QStringLiteral("事件行没有开始或结束时间");
    e->start = parseClock(f[c.start]);
    e->end = parseClock(f[c.end]);
    e->style = c.style < f.size() ? f[c.style].trimmed().toString() : QString();
    if (e->start < 0)
        return QStringLiteral("开始时间") + quotedSource(f[c.start]) + QStringLiteral("无法识别");
    if (e->end < 0) return QStringLiteral("结束时间") + quotedSource(f[c.end]) + QStringLiteral("无法识别");
    return QString();
}

// "\k12", "\K12", "\kf12", "\ko12" at i inside an override block: the length in centiseconds and
// where the tag ends; -1 for any other tag.
qint64 karaokeTag(QStringView block, qsizetype i, qsizetype* after) {
    if (block[i] != u'\\' || i + 1 >= block.size()) return -1;
    qsizetype j = i + 1;
    if (block[j] != u'k' && block[j] != u'K') return -1;
    ++j;
    if (j < block.size() && (block[j] == u'f' || block[j] == u'o')) ++j;
    qsizetype d = j;
    while (d < block.size() && block[d].isDigit())
        ++d;
    // A tag without digits, such as "\k" alone or "\kt100", is no karaoke length. Eight digits at
    // most keep the value far from overflow. For "\kf45" j is 3 and d is 5, giving 45.
    if (d == j || d - j > 8) return -1;
    *after = d;
    // Digits of other scripts pass isDigit() but read as no number: 0, as toLongLong gives.
    qint64 v = 0;
    for (qsizetype k = j; k < d; ++k) {
        const char16_t u = block[k].unicode();
        if (u < u'0' || u > u'9') return 0;
        v = v * 10 + (u - u'0');
    }
    return v;
}

// Braces become parentheses for good: reading the file back does not restore them.
QString eventText(const QString& text) {
    QString s = text;
    s.replace(u'{', u'(').replace(u'}', u')').replace(QStringLiteral("\\n"), QStringLiteral("\\N"));
    return s;
}

// h:mm:ss.cc
void appendAssTime(QString& to, qint64 cs) {
    Digits::Field f;
    // An hour is 360000 centiseconds and a minute 6000: 372345 gives 1, 62 % 60 = 2, 3723 % 60 = 3
    // and 45, so 1:02:03.45.
    f.putZeroPadded(cs / 360000, 1);
    f.put(u':');
    f.putZeroPadded(cs / 6000 % 60, 2);
    f.put(u':');
    f.putZeroPadded(cs / 100 % 60, 2);
    f.put(u'.');
    f.putZeroPadded(cs % 100, 2);
    to.append(reinterpret_cast<const QChar*>(f.text), f.size);
}

// Event text: braces would open an override block; a stored line break is ASS's "\N".
void appendEventText(QString& to, const QString& text) {
    // eventText changes nothing in a text without these three characters. A replacement added
    // there needs its character tested here as well.
    if (!text.contains(u'{') && !text.contains(u'}') && !text.contains(u'\\')) {
        to += text;
        return;
    }
    to += eventText(text);
}

}  // namespace

// Each tag opens a piece at the running time and moves that time on by its length; text goes to
// the piece opened last. From 1000, "{\k20}Hel{\k30}lo" gives "Hel" at 1000 for 200 ms and "lo" at
// 1200 for 300 ms. False means no tag was found and plain holds the text. True can come with no
// pieces when none of the tags has text.
bool readKaraokeText(QStringView text, qint64 lineStart, QList<Syllable>* pieces, QString* plain) {
    pieces->clear();
    plain->clear();
    QString lead;
    qint64 at = lineStart;
    bool timed = false;
    // plain is wanted only for an event without karaoke tags: once one is seen, it stops growing.
    auto addText = [&](QStringView s) {
        if (s.isEmpty()) return;
        QString& into = pieces->isEmpty() ? lead : pieces->last().text;
        if (findChar(s, u'\\') < 0) {  // nearly every piece: no "\N" or "\h" to turn
            if (!timed) *plain += s;
            into += s;
            return;
        }
        QString t = s.toString();
        t.replace(QStringLiteral("\\N"), QStringLiteral("\\n"))
            .replace(QStringLiteral("\\h"), QStringLiteral(" "));
        if (!timed) *plain += t;
        into += t;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = findChar(text, u'{', i);
        if (open < 0) {
            addText(text.mid(i));
            break;
        }
        addText(text.mid(i, open - i));
        const qsizetype close = findChar(text, u'}', open + 1);
        if (close < 0) break;  // an unclosed block hides the rest, as renderers do
        const QStringView block = text.mid(open + 1, close - open - 1);
        for (qsizetype k = 0; k < block.size(); ++k) {
            qsizetype after;
            const qint64 cs = karaokeTag(block, k, &after);
            if (cs < 0) continue;
            timed = true;
            // A block may hold several tags, each adding its time: in "{\k50\k20}la" the text
            // starts 500 ms in, and the first piece stays empty.
            pieces->append({QString(), at, cs * 10});
            at += cs * 10;
            // The loop's own increment then lands on the first character after the tag.
            k = after - 1;
        }
        i = close + 1;
    }
    if (!timed) return false;
    // Must come before empty pieces are removed: in "Oh {\k10}{\k20}la" the first piece has only
    // this leading text to keep it.
    if (!lead.isEmpty()) pieces->first().text.prepend(lead);
    // A tag with no text after it times a pause.
    pieces->removeIf([](const Syllable& p) { return p.text.isEmpty(); });
    return true;
}

bool looksLike(const QStringList& lines) {
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("Dialogue:"))) continue;
        for (qsizetype k = line.indexOf(u'{'); k >= 0 && k < line.size(); k = line.indexOf(u'{', k + 1)) {
            const qsizetype close = line.indexOf(u'}', k);
            if (close < 0) break;
            const QStringView block = QStringView(line).mid(k + 1, close - k - 1);
            for (qsizetype j = 0; j < block.size(); ++j) {
                qsizetype after;
                // One tag anywhere is enough, even of length 0. The whole line is searched for
                // blocks, without regard to its columns.
                if (karaokeTag(block, j, &after) >= 0) return true;
            }
        }
    }
    return false;
}

bool read(const QStringList& lines, SubtitleDocument& doc) {
    Columns columns;
    Lines out;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        // The first title that is not empty wins, and one already in the document is kept.
        if (line.startsWith(QStringLiteral("Title:")) && doc.title.isEmpty())
            doc.title = line.mid(6).trimmed();
        if (line.startsWith(QStringLiteral("Format:"), Qt::CaseInsensitive)) {
            readFormat(line, &columns);
            continue;
        }
        if (!line.startsWith(QStringLiteral("Dialogue:"))) continue;
        Event e;
        // One unreadable event fails the whole read; the lines gathered so far are never stored.
        if (const QString why = readEvent(line, columns, &e); !why.isEmpty())
            return failAt(doc, kFormat, lines, index, why);
        TimedLine l = lineAt(e.start);
        setEnd(l, e.end);
        QString plain;
        if (readKaraokeText(e.text, e.start, &l.syllables, &plain)) {
            // Normalised first, so that the line's text is joined from the pieces as they are
            // finally kept.
            normalisePieces(l.syllables, e.start);
            l.text = joinedText(l.syllables);
        } else {
            l.text = plain;
            // The translation of the karaoke line before it: same times, a style of its own.
            if (!out.isEmpty()) {
                TimedLine& prev = out.last();
                // A second translation, other times or a plain line before it leave the event as a
                // line of its own.
                if (!prev.syllables.isEmpty() && prev.translation.isEmpty() && startMs(prev) == e.start &&
                    prev.end.totalMs() == e.end && e.style == kTranslationStyle) {
                    prev.translation = plain;
                    continue;
                }
            }
        }
        out.append(std::move(l));
    }
    // Sorted only now, because pairing translations above depends on the order in the file.
    sortLines(out);
    if (out.isEmpty()) return failAt(doc, kFormat, lines, -1, QStringLiteral("文件中没有“Dialogue:”事件行"));
    return storeLines(out, doc);
}

QStringList write(const SubtitleDocument& doc, const WriteOptions& options) {
    const QString tag = options.karaokeTag == KaraokeTag::KF   ? QStringLiteral("\\kf")
                        : options.karaokeTag == KaraokeTag::KO ? QStringLiteral("\\ko")
                                                               : QStringLiteral("\\k");
    QStringList out = {QStringLiteral("[Script Info]"), QStringLiteral("ScriptType: v4.00+")};
    if (options.keepHeader && !doc.title.isEmpty()) out.append(QStringLiteral("Title: ") + doc.title);
    out << QStringLiteral("WrapStyle: 0") << QString() << QStringLiteral("[V4+ Styles]")
        << QStringLiteral(
               "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
               "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
               "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding")
        // Sung pieces turn from white (secondary) to orange (primary).
        << QStringLiteral(
               "Style: "
               "Default,Arial,20,&H000080FF,&H00FFFFFF,&H00000000,&H00000000,1,0,0,0,100,100,0,0.00,1,1,0,2,"
               "30,30,40,134")
        << QStringLiteral("Style: ") + kTranslationStyle +
               QStringLiteral(
                   ",Arial,16,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0.00,1,1,0,2,30,"
                   "30,10,134")
        << QString() << QStringLiteral("[Events]")
        << QStringLiteral("Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
    for (const TimedLine& l : doc.lines) {
        // Centiseconds, cut off as the plain SSA writer cuts them; each piece's bounds are cut
        // the same way, so no bound moves by a whole unit.
        const qint64 startCs = startMs(l) / 10;
        const qint64 endCs = endMs(l) / 10;
        QString text;
        text.reserve(l.text.size() + 10 * l.syllables.size());
        qint64 at = startCs;
        auto karaoke = [&](qint64 cs) {
            text += u'{';
            text += tag;
            appendNumber(text, cs);
            text += u'}';
        };
        for (const Syllable& p : l.syllables) {
            // Starting no earlier than the previous piece's end keeps overlapping pieces from
            // giving negative lengths. In a line from 1000 ms, pieces 1005-1238 and 1300-1500
            // become {\k23}, an empty {\k7} for the gap, and {\k20}.
            const qint64 from = std::max(p.startMs / 10, at);
            const qint64 to = std::max(p.endMs() / 10, from);
            if (from > at) karaoke(from - at);
            karaoke(to - from);
            appendEventText(text, p.text);
            at = to;
        }
        if (l.syllables.isEmpty()) text = eventText(l.text);
        QString times;
        times.reserve(24);
        appendAssTime(times, startCs);
        times += u',';
        // The event lasts at least until its last piece ends, even where the line's own end comes
        // sooner.
        appendAssTime(times, std::max(endCs, at));
        QString event;
        event.reserve(40 + text.size());
        event += QLatin1String("Dialogue: 0,");
        event += times;
        event += QLatin1String(",Default,,0,0,0,,");
        event += text;
        out.append(std::move(event));
        // Reuses the same time text, because read() pairs a translation only with equal start and
        // end.
        if (!l.translation.isEmpty())
            out.append(QStringLiteral("Dialogue: 0,") + times + u',' + kTranslationStyle +
                       QStringLiteral(",,0,0,0,,") + eventText(l.translation));
    }
    return out;
}

}  // namespace AssKaraoke
