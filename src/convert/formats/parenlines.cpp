/*
 * Turns lines of words with millisecond times in parentheses into timed lines and back, for three
 * layouts sharing one reader and one writer. The reader splits each line into a bracketed head and
 * a body, takes the line's time from the head or, for LYS, from its words, then sorts the
 * collected lines and stores them in the document. A body whose words lack times fails the whole
 * read, while lines that do not open with a closed bracket are skipped. The writer prints the
 * stored words in the same layouts.
 */
#include "convert/formats/parenlines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace ParenLines {

namespace {

bool number(QStringView s, qint64* v) {
    bool ok;
    *v = s.trimmed().toLongLong(&ok);
    // Rejecting negatives and non-numbers lets the reader try such a head as a header tag instead.
    return ok && *v >= 0;
}

// NetEase puts credits before the YRC lines as JSON: {"t":0,"c":[{"tx":"作词: "},{"tx":"..."}]}.
bool yrcCredit(const QString& line, TimedLine* l) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    // Malformed JSON gives an empty object, so it ends here too and the reader drops the line
    // without failing.
    if (!o.contains(QStringLiteral("t"))) return false;
    *l = lineAt(qint64(o.value(QStringLiteral("t")).toDouble()));
    for (const QJsonValue& c : o.value(QStringLiteral("c")).toArray())
        l->text += c.toObject().value(QStringLiteral("tx")).toString();
    return true;
}

QString formatName(Layout layout) {
    switch (layout) {
        case Layout::Qrc:
            return QStringLiteral("QRC");
        case Layout::Yrc:
            return QStringLiteral("YRC");
        case Layout::Lys:
            break;
    }
    return QStringLiteral("LYS");
}

}  // namespace

bool read(const QStringList& lines, Layout layout, SubtitleDocument& doc, int firstLine) {
    Lines out;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& raw = lines[index];
        // Only the front is trimmed: a YRC line ends in its last word, spaces and all.
        QStringView line = QStringView(raw);
        while (!line.isEmpty() && line.front().isSpace())
            line = line.mid(1);
        if (layout == Layout::Yrc && line.startsWith(u'{')) {
            TimedLine l;
            if (yrcCredit(raw, &l)) out.append(std::move(l));
            continue;
        }
        if (!line.startsWith(u'[')) continue;
        const qsizetype close = line.indexOf(u']');
        if (close < 0) continue;
        const QStringView head = line.mid(1, close - 1);
        TimedLine l = lineAt(0);
        if (layout == Layout::Lys) {
            qint64 voice;
            if (!number(head, &voice)) {
                readHeaderTag(line, doc);
                continue;
            }
            // Capped before narrowing to int: "[4]" stays 4, "[5000]" is stored as 1000.
            l.voice = int(std::min<qint64>(voice, 1000));
        } else {
            const QList<QStringView> f = head.split(u',');
            qint64 start, length;
            // Exactly two numbers make a timed line: "[1000,2000]" runs from 1000 to 3000 ms,
            // while "[ti:Song]" has one field and goes to the header.
            if (f.size() != 2 || !number(f[0], &start) || !number(f[1], &length)) {
                readHeaderTag(line, doc);
                continue;
            }
            setStart(l, start);
            setEnd(l, start + length);
        }
        bool ok;
        const QStringView body = line.mid(close + 1);
        l.syllables = layout == Layout::Yrc ? piecesTimedBefore(body, &ok) : piecesTimedAfter(body, &ok);
        if (!ok) {
            const QString reason =
                quotedSource(body) + (layout == Layout::Yrc
                                          ? QStringLiteral("的文字前面没有“(开始,时长,0)”时间")
                                          : QStringLiteral("的文字后面没有“(开始,时长)”时间"));
            // The caller's first line shifts the reported number: with firstLine 5, a fault on the
            // third line is reported at 7.
            doc.failReadAt(firstLine - 1 + sourceLineNumber(lines, index), reason,
                           readFailureMessage(formatName(layout)));
            return false;
        }
        l.text = joinedText(l.syllables);
        if (layout == Layout::Lys) {
            if (l.syllables.isEmpty()) continue;  // a line's time comes from its words alone
            // The latest end counts, not the last word's, since words may overlap. "[4]Hate
            // (14872,393)to (15265,190)" gives a line from 14872 to 15455.
            qint64 end = -1;
            for (const Syllable& p : l.syllables)
                end = std::max(end, p.endMs());
            setStart(l, l.syllables.first().startMs);
            setEnd(l, end);
        }
        out.append(std::move(l));
    }
    // Sorting waits until here because credits and lines are collected in file order, which need
    // not be time order.
    sortLines(out);
    if (out.isEmpty()) return failAt(doc, formatName(layout), lines, -1, noTimedLines());
    return storeLines(out, doc);
}

QStringList write(const SubtitleDocument& doc, Layout layout, const WriteOptions& options) {
    QStringList out;
    if (options.keepHeader) out = headerTags(doc);
    for (const TimedLine& l : doc.lines) {
        QList<Syllable> pieces = l.syllables;
        const qint64 start = startMs(l);
        const qint64 end = endMs(l);
        // A line without words is one word as long as the line.
        if (pieces.isEmpty() && !l.text.isEmpty()) pieces.append({l.text, start, end - start});
        QString s;
        s.reserve(24 + l.text.size() + 24 * pieces.size());
        s += u'[';
        if (layout == Layout::Lys) {
            // A line without a mark, such as one from another format, holds a negative voice and
            // is written as "[0]".
            appendNumber(s, l.voice >= 0 ? l.voice : 0);
        } else {
            appendNumber(s, start);
            s += u',';
            appendNumber(s, end - start);
        }
        s += u']';
        for (const Syllable& p : pieces) {
            if (layout == Layout::Yrc) {
                appendParenTime(s, p, true);
                s += p.text;
            } else {
                s += p.text;
                appendParenTime(s, p, false);
            }
        }
        out.append(s);
    }
    return out;
}

}  // namespace ParenLines
