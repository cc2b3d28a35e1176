/*
 * Turns WebVTT cues into timed lines and back. Reading walks the file block by block, skips blocks
 * without a timing line, and strips each cue's tags while noting where its timestamps stood. A cue
 * with timestamps becomes a line with syllables, and one without becomes plain text. Writing goes
 * the other way, escaping text and putting a tag between syllables. Both directions share the
 * two-character mark, backslash and n, that separates the rows of one line.
 */
#include "convert/formats/vtt.h"

#include <algorithm>

#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace Vtt {

namespace {

void appendUnescaped(QString& to, QStringView s) {
    if (!s.contains(u'&')) {  // nearly every piece
        to += s;
        return;
    }
    QString out = s.toString();
    // The ampersand entity is replaced last, so its result is not read as the start of another
    // entity: "&amp;lt;" ends as the text "&lt;", not as "<".
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lrm;"), QString(QChar(0x200E)))
        .replace(QStringLiteral("&rlm;"), QString(QChar(0x200F)))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    to += out;
}

QString escape(const QString& s) {
    // Most pieces hold nothing to escape; they go out shared, uncopied.
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return c == u'&' || c == u'<' || c == u'>'; }))
        return s;
    QString out = s;
    // The ampersand goes first here, the reverse of reading; otherwise the "&" of a freshly
    // written "&lt;" would be escaped again.
    out.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return out;
}

void appendEscaped(QString& to, const QString& s) {
    to += escape(s);
}

// A cue's text: timestamp tags become stamps, other tags (<c>, <i>, <v Name>, </b>...) are dropped.
// The run's texts are views into plain, the text without its tags.
StampRun cueText(QStringView text, QString& plain) {
    StampRun run;
    QList<qsizetype> cuts;  // where in plain each stamp stands
    plain.reserve(text.size());
    run.stamps.reserve(16);
    cuts.reserve(16);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = findChar(text, u'<', i);
        const qsizetype close = open < 0 ? -1 : findChar(text, u'>', open + 1);
        // Reached with no "<" left or with one that is never closed; either way the rest is kept
        // as text.
        if (close < 0) {
            appendUnescaped(plain, text.mid(i));
            break;
        }
        appendUnescaped(plain, text.mid(i, open - i));
        const qint64 at = parseClock(text.mid(open + 1, close - open - 1));
        if (at >= 0) {
            run.stamps.append(at);
            cuts.append(plain.size());
        }
        i = close + 1;
    }
    // Views are taken only once plain is complete, since growing it could move its characters. For
    // "Hel<00:01.000>lo", plain is "Hello" and the one cut is 3, so the lead is "Hel" and the
    // piece is "lo". The caller must keep plain alive and unchanged while it uses the run.
    const QStringView all(plain);
    run.pieces.reserve(cuts.size());
    run.lead = all.left(cuts.isEmpty() ? plain.size() : cuts.first());
    for (qsizetype k = 0; k < cuts.size(); ++k)
        run.pieces.append(all.mid(cuts[k], (k + 1 < cuts.size() ? cuts[k + 1] : plain.size()) - cuts[k]));
    return run;
}

// "start --> end [settings]".
bool timing(QStringView line, qint64* start, qint64* end) {
    const qsizetype arrow = line.indexOf(u"-->");
    if (arrow < 0) return false;
    *start = parseClock(line.left(arrow));
    QStringView rest = line.mid(arrow + 3).trimmed();
    const qsizetype space = rest.indexOf(u' ');
    if (space >= 0) rest = rest.left(space);
    *end = parseClock(rest);
    // Both outputs are written even when a time cannot be parsed, so they mean something only
    // after a true result.
    return *start >= 0 && *end >= 0;
}

const QString kFormat = QStringLiteral("WebVTT");

}  // namespace

bool read(const QStringList& lines, SubtitleDocument& doc) {
    if (lines.isEmpty() || !lines.first().trimmed().startsWith(QStringLiteral("WEBVTT")))
        return failAt(doc, kFormat, lines, lines.isEmpty() ? -1 : 0, QStringLiteral("文件不以“WEBVTT”开头"));
    Lines out;
    qsizetype i = 1;
    while (i < lines.size()) {
        if (lines[i].trimmed().isEmpty()) {
            ++i;
            continue;
        }
        // A block: its timing line is its first or (after an identifier) its second line.
        qint64 start, end;
        qsizetype t = i;
        // The increment moves t to the second line only when that line is the timing line. Its
        // value is at least 2, as i starts at 1, so it also counts as true in the condition.
        if (!timing(lines[t], &start, &end) &&
            !(t + 1 < lines.size() && timing(lines[t + 1], &start, &end) && ++t)) {
            while (i < lines.size() && !lines[i].trimmed().isEmpty())
                ++i;  // NOTE, STYLE, REGION and anything else: skipped
            continue;
        }
        QString text;
        // Rows are joined before the tags are parsed, so one run of stamps covers the whole cue.
        for (i = t + 1; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i) {
            if (i > t + 1) text += QStringLiteral("\\n");
            text += lines[i];
        }
        QString plain;
        const StampRun run = cueText(text, plain);
        TimedLine l = lineAt(start);
        setEnd(l, end);
        if (run.stamps.isEmpty()) {
            l.text = run.lead.trimmed().isEmpty() ? QString() : plain;
        } else {
            l.syllables = piecesFromStamps(run, start, end);
            normalisePieces(l.syllables, start);
            // The text is rebuilt from the normalised pieces so that it matches the syllables
            // exactly.
            l.text = joinedText(l.syllables);
        }
        out.append(std::move(l));
    }
    sortLines(out);
    if (out.isEmpty()) return failAt(doc, kFormat, lines, -1, QStringLiteral("文件中没有带时间的字幕"));
    return storeLines(out, doc);
}

QStringList write(const SubtitleDocument& doc, const WriteOptions&) {
    QStringList out = {QStringLiteral("WEBVTT"), QString()};
    for (const TimedLine& l : doc.lines) {
        const qint64 start = startMs(l);
        qint64 end = endMs(l);
        // The cue must last as long as its words: a line ending at 2000 ms whose last syllable
        // ends at 2300 is written to 2300.
        if (!l.syllables.isEmpty()) end = std::max(end, l.syllables.last().endMs());
        QString timing;
        timing.reserve(29);
        appendClock(timing, start, true, 3);
        timing += QLatin1String(" --> ");
        appendClock(timing, end, true, 3);
        out.append(timing);
        QString text;
        if (l.syllables.isEmpty()) {
            // Escaping comes before the split into rows, so the "&nbsp;" that fills a blank row
            // below keeps its ampersand.
            text = escape(l.text);
        } else {
            text.reserve(l.text.size() + 14 * l.syllables.size());
            appendStamped(text, l.syllables, {u'<', u'>', true, 3, appendEscaped, start, end});
        }
        // A cue's text may not hold an empty line (it would end the cue); "-->" cannot occur, ">" is escaped.
        for (const QString& row : text.split(QStringLiteral("\\n")))
            out.append(row.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : row);
        out.append(QString());
    }
    return out;
}

}  // namespace Vtt
