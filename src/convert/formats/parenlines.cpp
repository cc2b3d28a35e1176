#include "convert/formats/parenlines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace WordTiming;

namespace ParenLines {

namespace {

bool number(QStringView s, qint64* v) {
    bool ok;
    *v = s.trimmed().toLongLong(&ok);
    return ok && *v >= 0;
}

// NetEase puts credits before the YRC lines as JSON: {"t":0,"c":[{"tx":"作词: "},{"tx":"..."}]}.
bool yrcCredit(const QString& line, Line* l) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    if (!o.contains(QStringLiteral("t"))) return false;
    l->startMs = qint64(o.value(QStringLiteral("t")).toDouble());
    for (const QJsonValue& c : o.value(QStringLiteral("c")).toArray())
        l->text += c.toObject().value(QStringLiteral("tx")).toString();
    return true;
}

}  // namespace

bool read(const QStringList& lines, Layout layout, Lyric& out) {
    for (const QString& raw : lines) {
        // Only the front is trimmed: a YRC line ends in its last word, spaces and all.
        QStringView line = QStringView(raw);
        while (!line.isEmpty() && line.front().isSpace())
            line = line.mid(1);
        if (layout == Layout::Yrc && line.startsWith(u'{')) {
            Line l;
            if (yrcCredit(raw, &l)) out.lines.append(std::move(l));
            continue;
        }
        if (!line.startsWith(u'[')) continue;
        const qsizetype close = line.indexOf(u']');
        if (close < 0) continue;
        const QStringView head = line.mid(1, close - 1);
        Line l;
        if (layout == Layout::Lys) {
            qint64 voice;
            if (!number(head, &voice)) {
                readHeaderTag(line, out);
                continue;
            }
            l.voice = int(std::min<qint64>(voice, 1000));
        } else {
            const QList<QStringView> f = head.split(u',');
            qint64 length;
            if (f.size() != 2 || !number(f[0], &l.startMs) || !number(f[1], &length)) {
                readHeaderTag(line, out);
                continue;
            }
            l.endMs = l.startMs + length;
        }
        bool ok;
        const QStringView body = line.mid(close + 1);
        l.pieces = layout == Layout::Yrc ? piecesTimedBefore(body, &ok) : piecesTimedAfter(body, &ok);
        if (!ok) return false;
        l.text = joinedText(l.pieces);
        if (layout == Layout::Lys) {
            if (l.pieces.isEmpty()) continue;  // a line's time comes from its words alone
            l.startMs = l.pieces.first().startMs;
            for (const Piece& p : l.pieces)
                l.endMs = std::max(l.endMs, p.endMs());
        }
        out.lines.append(std::move(l));
    }
    sortLines(out.lines);
    return !out.lines.isEmpty();
}

QStringList write(const Lyric& lyric, Layout layout, const WriteOptions& options) {
    QStringList out;
    if (options.keepHeader) out = headerTags(lyric);
    for (const Line& l : lyric.lines) {
        QList<Piece> pieces = l.pieces;
        const qint64 end = std::max(l.endMs, l.startMs);
        // A line without words is one word as long as the line.
        if (pieces.isEmpty() && !l.text.isEmpty()) pieces.append({l.text, l.startMs, end - l.startMs});
        QString s;
        if (layout == Layout::Lys)
            s = u'[' + QString::number(l.voice >= 0 ? l.voice : 0) + u']';
        else
            s = u'[' + QString::number(l.startMs) + u',' + QString::number(end - l.startMs) + u']';
        for (const Piece& p : pieces) {
            if (layout == Layout::Yrc) {
                s += parenTime(p, true);
                s += p.text;
            } else {
                s += p.text;
                s += parenTime(p, false);
            }
        }
        out.append(s);
    }
    return out;
}

}  // namespace ParenLines
