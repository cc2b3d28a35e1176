/*
 * Turns TTML lyrics into timed lines and writes timed lines back as TTML. Reading goes twice at
 * most: a quick scanner tries first, and if it refuses the text a new Reader starts over on
 * QXmlStreamReader, which also supplies the error message. A Reader gathers lines in out, with
 * keys, agents and backgrounds as parallel lists that must grow and shrink together, and touches
 * the document only in store, after run has succeeded. Writing first finds which main line holds
 * each background line, then builds one string per <p> with the background lines nested inside.
 */
#include "convert/formats/ttml.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>

#include "convert/formats/ttmlxml.h"
#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace Ttml {

namespace {

const QString kFormat = QStringLiteral("TTML");

// Tags, roles and attributes are matched without their prefix, so "ttm:role" and "role" both
// answer to "role", whatever prefix a file binds.
QStringView localName(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// Whitespace between spans is a space the words are sung with, unless it is a file's own
// indentation (a line break in it).
QString between(QStringView text) {
    // A single " " between two spans is kept, so "Hello" becomes "Hello "; "\n    " gives nothing.
    // Text with anything but whitespace in it is kept whole, line breaks included.
    if (text.trimmed().isEmpty() && (text.contains(u'\n') || text.contains(u'\r'))) return QString();
    return text.toString();
}

// QXmlStreamReader behind the scanner's interface, for the files the scanner refuses.
class QtXml {
  public:
    // With namespace processing off, a prefix that the file never declares is no error, and names
    // keep the prefix that localName strips.
    explicit QtXml(const QString& text) : m_xml(text) { m_xml.setNamespaceProcessing(false); }

    TtmlXml::Token readNext() {
        switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return TtmlXml::StartElement;
            case QXmlStreamReader::EndElement:
                return TtmlXml::EndElement;
            case QXmlStreamReader::Characters:
                return TtmlXml::Characters;
            case QXmlStreamReader::Invalid:
                return TtmlXml::Error;
            case QXmlStreamReader::EndDocument:
                return TtmlXml::EndDocument;
            // Comments, processing instructions, the document start and the like; the loops in
            // Reader pass over them.
            default:
                return TtmlXml::Other;
        }
    }
    bool atEnd() const { return m_xml.atEnd(); }
    bool hasError() const { return m_xml.hasError(); }
    QStringView qualifiedName() const { return m_xml.qualifiedName(); }
    QString attribute(QStringView local) const {
        for (const QXmlStreamAttribute& a : m_xml.attributes())
            if (localName(a.qualifiedName()) == local) return a.value().toString();
        return QString();
    }
    // The view points into *scratch, so it holds only until the same scratch is used again.
    QStringView attributeView(QStringView local, QString* scratch) const {
        *scratch = attribute(local);
        return *scratch;
    }
    QStringView text() const { return m_xml.text(); }
    // Text of nested elements is included, as TtmlXml::readElementText does, so both readers give
    // a span the same text.
    QString readElementText() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }
    void skipCurrentElement() { m_xml.skipCurrentElement(); }
    QString errorString() const { return m_xml.errorString(); }
    int lineNumber() const { return int(m_xml.lineNumber()); }

  private:
    QXmlStreamReader m_xml;
};

// Written once for both XML sources; Xml needs the members that QtXml shows. An instance serves
// one run, since nothing resets its lists.
template <class Xml>
struct Reader {
    Xml xml;
    Lines out;
    bool sawTt = false;
    QString title, artist, album;
    // Apple's head translations, by the itunes:key of the line they belong to.
    QHash<QString, QString> headTranslations, headRomanisations;
    QStringList keys;  // the itunes:key of each line read, "" where none
    // The ttm:agent (singer) of each line read, and whether it is background vocals.
    QStringList agents;
    QList<bool> backgrounds;

    explicit Reader(const QString& text) : xml(text) {}

    // One <p> (or an x-bg span inside it): words, the text around them, translation, romanisation.
    void readLine(bool background = false, const QString& parentAgent = QString()) {
        TimedLine l;
        // Two buffers, because the view of the role must stay valid while begin and end are read
        // through the other one.
        QString scratch, roleScratch;
        // -1 when the attribute is missing or unreadable; the real value is then worked out from
        // the words after the loop.
        qint64 lineStart = parseTime(xml.attributeView(u"begin", &scratch));
        qint64 lineEnd = parseTime(xml.attributeView(u"end", &scratch));
        QList<Syllable>& pieces = l.syllables;
        const QString key = xml.attribute(u"key");
        // Attributes are those of the tag read last, so key and agent are taken before the loop
        // moves on to the children.
        QString agent = xml.attribute(u"agent");
        if (agent.isEmpty()) agent = parentAgent;
        QString lead;  // text before the first word
        Lines behind;  // the x-bg lines inside this one
        while (!xml.atEnd()) {
            const TtmlXml::Token t = xml.readNext();
            // Each branch below consumes its child element up to and including the end tag, so the
            // first EndElement seen here closes this line itself. A new branch must do the same or
            // the line ends early.
            if (t == TtmlXml::EndElement) break;
            if (t == TtmlXml::Characters) {
                // Before the first word the text is collected unfiltered; whether it was only
                // indentation is settled after the loop.
                if (pieces.isEmpty())
                    lead += xml.text();
                else
                    pieces.last().text += between(xml.text());
                continue;
            }
            if (t != TtmlXml::StartElement) continue;
            const QStringView role = xml.attributeView(u"role", &roleScratch);
            if (localName(xml.qualifiedName()) == u"br") {
                (pieces.isEmpty() ? lead : pieces.last().text) += QStringLiteral(" ");
                xml.skipCurrentElement();
            } else if (role == u"x-translation") {
                // The element is read even when a translation is already there, because the reader
                // has to get past it. The first one that isn't empty wins.
                const QString s = xml.readElementText().trimmed();
                if (l.translation.isEmpty()) l.translation = s;
            } else if (role == u"x-roman") {
                const QString s = xml.readElementText().trimmed();
                if (l.romanisation.isEmpty()) l.romanisation = s;
            } else if (role == u"x-bg") {
                // The recursive call consumes the x-bg span and appends its line at once. That
                // line is taken off again, with its entries in the three lists, so that the main
                // line, which is stored only after its last child, comes out ahead of it.
                readLine(true, agent);
                behind.append(out.takeLast());
                keys.removeLast();
                agents.removeLast();
                backgrounds.removeLast();
            } else {
                // Times first: readElementText moves past the tag, and its attributes are gone
                // after that.
                const qint64 begin = parseTime(xml.attributeView(u"begin", &scratch));
                const qint64 end = parseTime(xml.attributeView(u"end", &scratch));
                const QString s = xml.readElementText();
                // A span counts as a word when both times are readable and in order; begin 1000
                // and end 1200 give a duration of 200, and equal times a duration of 0. Otherwise
                // its text joins the word before it, or the lead, so no lyric text is lost.
                if (begin >= 0 && end >= begin)
                    pieces.append({s, begin, end - begin});
                else
                    (pieces.isEmpty() ? lead : pieces.last().text) += s;
            }
        }
        if (pieces.isEmpty()) {
            l.text = lead.trimmed();
        } else {
            // A lead with something visible in it, such as an opening bracket, joins the first
            // word with its spacing; one of pure whitespace is dropped.
            pieces.first().text.prepend(lead.trimmed().isEmpty() ? QString() : lead);
            l.text = joinedText(pieces);
        }
        // A line without a start begins with its first word, or at 0 when it has no words.
        if (lineStart < 0) lineStart = pieces.isEmpty() ? 0 : pieces.first().startMs;
        // This catches a missing end (-1) as well as one before the start. The last word's end
        // takes over; without words it stays -1, for an unknown end. The start must be settled
        // first, as the comparison uses it.
        if (lineEnd < lineStart) lineEnd = pieces.isEmpty() ? -1 : pieces.last().endMs();
        setStart(l, lineStart);
        setEnd(l, lineEnd);
        // pieces refers into l, so nothing may use it after this move.
        out.append(std::move(l));
        keys.append(key);
        agents.append(agent);
        backgrounds.append(background);
        // Background lines follow their main line and take its singer. Their key stays empty, so
        // run does not give them the head translation that belongs to the main line.
        for (TimedLine& b : behind) {
            out.append(std::move(b));
            keys.append(QString());
            agents.append(agent);
            backgrounds.append(true);
        }
    }

    // Who sings each line, as LYS marks it: with two singers or more the first is on the left
    // (1) and the others on the right (2); background vocals add 6 to that (6, 7, 8). A lyric of
    // one singer keeps its main lines unmarked, as AMLL's own LYS files have them.
    void markVoices() {
        // Singers in the order they first appear on main lines; background lines and lines without
        // an agent don't count.
        QStringList singers;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (!backgrounds[i] && !agents[i].isEmpty() && !singers.contains(agents[i]))
                singers.append(agents[i]);
        for (qsizetype i = 0; i < out.size(); ++i) {
            // With main lines by v1, v2 and v1, and a background line under the second, the marks
            // are 1, 2, 1 and 8. A line without an agent goes to the left side. The size is tested
            // first, so first() never meets an empty list.
            const int side = singers.size() < 2                                    ? 0
                             : agents[i] == singers.first() || agents[i].isEmpty() ? 1
                                                                                   : 2;
            if (backgrounds[i])
                out[i].voice = 6 + side;
            else if (side > 0)
                out[i].voice = side;
        }
    }

    // <translations>/<transliterations> of Apple's head: <text for="L1">...</text>.
    void readHeadTexts(QHash<QString, QString>& into) {
        // Starts at 1 for the container element, whose start tag is already read. A <text> is
        // consumed whole and leaves the depth alone; other elements, such as <translation>, raise
        // it until their end tag.
        int depth = 1;
        while (!xml.atEnd() && depth > 0) {
            const TtmlXml::Token t = xml.readNext();
            if (t == TtmlXml::EndElement) --depth;
            if (t != TtmlXml::StartElement) continue;
            if (localName(xml.qualifiedName()) == u"text") {
                const QString key = xml.attribute(u"for");
                const QString s = xml.readElementText().trimmed();
                // For a repeated key the first text stays.
                if (!key.isEmpty() && !into.contains(key)) into.insert(key, s);
            } else {
                ++depth;
            }
        }
    }

    // False when the XML is not well-formed.
    bool run() {
        while (!xml.atEnd()) {
            // Elements are recognised at whatever depth they stand; end tags and loose text
            // between them are skipped.
            if (xml.readNext() != TtmlXml::StartElement) continue;
            const QStringView name = localName(xml.qualifiedName());
            if (name == u"tt") {
                sawTt = true;
            } else if (name == u"p") {
                readLine();
            } else if (name == u"meta") {
                // The local name "meta" also matches amll:meta, which is how write stores the
                // header. For each field the first value that isn't empty wins.
                const QString key = xml.attribute(u"key");
                const QString value = xml.attribute(u"value");
                if (key == u"musicName" && title.isEmpty())
                    title = value;
                else if (key == u"artists" && artist.isEmpty())
                    artist = value;
                else if (key == u"album" && album.isEmpty())
                    album = value;
            } else if (name == u"title" && xml.qualifiedName().startsWith(u"ttm:")) {
                const QString s = xml.readElementText().trimmed();
                if (title.isEmpty()) title = s;
            } else if (name == u"translations") {
                readHeadTexts(headTranslations);
            } else if (name == u"transliterations") {
                readHeadTexts(headRomanisations);
            }
        }
        // Lines read before the fault are still in out, but the document has not been touched, so
        // the caller can begin again with another reader.
        if (xml.hasError()) return false;
        // Has to wait for the last line: whether any side is marked depends on how many singers
        // there are in all.
        markVoices();
        for (qsizetype i = 0; i < out.size(); ++i) {
            TimedLine& l = out[i];
            // Done after the whole file, so it doesn't matter where the head texts stand. A
            // translation inside the line itself takes precedence over the one in the head.
            if (keys[i].isEmpty()) continue;
            if (l.translation.isEmpty()) l.translation = headTranslations.value(keys[i]);
            if (l.romanisation.isEmpty()) l.romanisation = headRomanisations.value(keys[i]);
        }
        return true;
    }

    bool store(const QStringList& lines, SubtitleDocument& doc) {
        // Well-formed XML of another kind ends here; run notes the <tt> but does not insist on it.
        if (!sawTt) return failAt(doc, kFormat, {}, -1, QStringLiteral("文件中没有 TTML 的 <tt> 元素"));
        doc.title = title;
        doc.artist = artist;
        doc.album = album;
        if (out.isEmpty()) return failAt(doc, kFormat, lines, -1, noTimedLines());
        return storeLines(out, doc);
    }
};

// The backslash is in the list because escaped also replaces the two characters "\n"; without it
// such a text would go out unchanged.
bool needsEscape(QStringView s) {
    for (QChar c : s)
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"' || c == u'\\') return true;
    return false;
}

QString escaped(const QString& s) {
    // Most pieces need no escaping; they go out shared, uncopied.
    if (!needsEscape(s)) return s;
    // A text a\nb <c>, with a backslash and an n in it, becomes a b &lt;c&gt;. Double quotes are
    // escaped too, so the result also fits the double-quoted attributes of the header.
    QString out = s.toHtmlEscaped();
    out.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    return out;
}

void appendTime(QString& to, qint64 ms) {
    // The third argument turns true from 3600000 ms, one full hour, on.
    appendClock(to, ms, ms >= 3600000, 3);
}

QString timeText(qint64 ms) {
    QString s;
    appendTime(s, ms);
    return s;
}

// Appended in place: a line's spans are built piece by piece into one string.
void appendSpan(QString& to, qint64 begin, qint64 end, QStringView text) {
    // The text goes in as it is; the caller has to escape it first.
    to += QLatin1String("<span begin=\"");
    appendTime(to, begin);
    to += QLatin1String("\" end=\"");
    appendTime(to, end);
    to += QLatin1String("\">");
    to += text;
    to += QLatin1String("</span>");
}

}  // namespace

qint64 parseTime(QStringView text) {
    text = text.trimmed();
    // Tested before "s", because "1500ms" ends in an s as well.
    if (text.endsWith(u"ms")) {
        bool ok;
        const double v = text.chopped(2).toDouble(&ok);
        return ok && v >= 0 ? qint64(v + 0.5) : -1;
    }
    if (text.endsWith(u's')) {
        bool ok;
        const double v = text.chopped(1).toDouble(&ok);
        // Adding 0.5 rounds to the nearest millisecond: "12.3s" gives 12300. Negative or
        // unreadable numbers give -1, which callers take as no time.
        return ok && v >= 0 ? qint64(v * 1000 + 0.5) : -1;
    }
    return parseClock(text);
}

bool read(const QStringList& lines, SubtitleDocument& doc) {
    // Joined with a single line feed, so line numbers in the XML agree with positions in lines.
    const QString text = lines.join(u'\n');
    Reader<TtmlXml> fast(text);
    if (fast.run()) return fast.store(lines, doc);
    // What the scanner refuses, QXmlStreamReader reads or names the fault of.
    Reader<QtXml> full(text);
    if (full.run()) return full.store(lines, doc);
    // The second reader's message is the one reported; the scanner only says that it refused.
    doc.failReadAt(full.xml.lineNumber(), QStringLiteral("XML 有错：") + full.xml.errorString(),
                   readFailureMessage(kFormat));
    return false;
}

namespace {

// LYS's marks, as the reader gives them: background vocals 6 to 8, the right-hand singer 2, 5, 8.
bool isBackground(const TimedLine& l) {
    return l.voice >= 6 && l.voice <= 8;
}
bool isSecondSinger(const TimedLine& l) {
    return l.voice == 2 || l.voice == 5 || l.voice == 8;
}

// A line's words (its text, when it has none), then its translation and romanisation.
void appendContent(QString& p, const TimedLine& l) {
    if (l.syllables.isEmpty()) p += escaped(l.text);
    for (const Syllable& piece : l.syllables) {
        // Spaces after a word stand between the spans, where Apple and AMLL put them.
        qsizetype n = piece.text.size();
        // For "Hello " n becomes 5: the span holds "Hello" and the space is written after it,
        // where the reader's between adds it to the word again.
        while (n > 0 && piece.text[n - 1] == u' ')
            --n;
        if (n == 0) n = piece.text.size();  // a piece that is all space keeps its span
        // The common piece needs no escaping and is written through a view, without a temporary
        // string. What is cut off at the end is only spaces, so it can go out raw.
        if (needsEscape(piece.text))
            appendSpan(p, piece.startMs, piece.endMs(), escaped(piece.text.left(n)));
        else
            appendSpan(p, piece.startMs, piece.endMs(), QStringView(piece.text).left(n));
        p += QStringView(piece.text).mid(n);
    }
    if (!l.translation.isEmpty())
        p += QStringLiteral("<span ttm:role=\"x-translation\">") + escaped(l.translation) +
             QStringLiteral("</span>");
    if (!l.romanisation.isEmpty())
        p += QStringLiteral("<span ttm:role=\"x-roman\">") + escaped(l.romanisation) +
             QStringLiteral("</span>");
}

// For each line, the line whose <p> holds it: itself, or for background vocals the main line
// sung last before it (the first main line when none was). -1 for no <p> of its own.
QList<int> hosts(const SubtitleDocument& doc) {
    // Entries are indexes from 0, while doc.line counts from 1.
    QList<int> host(doc.lineCount(), -1);
    int lastMain = -1, firstMain = -1;
    for (int i = 0; i < doc.lineCount(); ++i)
        if (!isBackground(doc.line(i + 1))) {
            firstMain = i;
            break;
        }
    for (int i = 0; i < doc.lineCount(); ++i) {
        if (!isBackground(doc.line(i + 1))) {
            host[i] = lastMain = i;
            continue;
        }
        // For background, main, background, main the result is 1, 1, 1, 3. With no main line at
        // all each background line hosts itself, so it still gets a <p> and is not lost.
        host[i] = lastMain >= 0 ? lastMain : firstMain >= 0 ? firstMain : i;
    }
    return host;
}

}  // namespace

QStringList write(const SubtitleDocument& doc, const WriteOptions& options) {
    QStringList out;
    out.append(QStringLiteral(
        "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\" "
        "xmlns:itunes=\"http://music.apple.com/lyric-ttml-internal\" "
        "xmlns:amll=\"http://www.example.com/ns/amll\" "
        "itunes:timing=\"Word\">"));
    QString head = QStringLiteral("<head><metadata><ttm:agent type=\"person\" xml:id=\"v1\"/>");
    // The second agent is declared only when some line refers to it as v2.
    if (std::any_of(doc.lines.begin(), doc.lines.end(), isSecondSinger))
        head += QStringLiteral("<ttm:agent type=\"person\" xml:id=\"v2\"/>");
    if (options.keepHeader) {
        auto meta = [&](const char* key, const QString& value) {
            if (!value.isEmpty())
                head += QStringLiteral("<amll:meta key=\"") + QLatin1String(key) +
                        QStringLiteral("\" value=\"") + escaped(value) + QStringLiteral("\"/>");
        };
        meta("musicName", doc.title);
        meta("artists", doc.artist);
        meta("album", doc.album);
    }
    out.append(head + QStringLiteral("</metadata></head>"));
    // The end is the maximum over all lines, since a line can outlast the ones after it.
    qint64 first = doc.lineCount() == 0 ? 0 : startMs(doc.line(1)), last = 0;
    for (const TimedLine& l : doc.lines)
        last = std::max(last, endMs(l));
    out.append(QStringLiteral("<body dur=\"") + timeText(last) + QStringLiteral("\"><div begin=\"") +
               timeText(first) + QStringLiteral("\" end=\"") + timeText(last) + QStringLiteral("\">"));
    // Background vocals go inside the <p> of their main line, as x-bg spans after its words.
    const QList<int> host = hosts(doc);
    // For each host, its background lines in document order.
    QList<QList<int>> inside(doc.lineCount());
    for (int i = 0; i < doc.lineCount(); ++i)
        if (host[i] != i) inside[host[i]].append(i);
    // Counts the <p> elements written, not the document's lines, so the keys run L1, L2, L3
    // without gaps when background lines are nested.
    int key = 0;
    for (int i = 0; i < doc.lineCount(); ++i) {
        if (host[i] != i) continue;
        const TimedLine& l = doc.line(i + 1);
        QString p;
        // A rough estimate to avoid regrowing: 30 characters in 6 words reserve 80 + 60 + 300 =
        // 440. A wrong guess costs time, not correctness.
        p.reserve(80 + 2 * l.text.size() + 50 * l.syllables.size());
        p += QLatin1String("<p begin=\"");
        appendTime(p, startMs(l));
        p += QLatin1String("\" end=\"");
        appendTime(p, endMs(l));
        p += isSecondSinger(l) ? QLatin1String("\" ttm:agent=\"v2\" itunes:key=\"L")
                               : QLatin1String("\" ttm:agent=\"v1\" itunes:key=\"L");
        appendNumber(p, ++key);
        p += QLatin1String("\">");
        appendContent(p, l);
        for (int b : inside[i]) {
            const TimedLine& bg = doc.line(b + 1);
            // No agent is written here; on reading, a background line takes the singer of the <p>
            // around it.
            p += QLatin1String("<span ttm:role=\"x-bg\" begin=\"");
            appendTime(p, startMs(bg));
            p += QLatin1String("\" end=\"");
            appendTime(p, endMs(bg));
            p += QLatin1String("\">");
            appendContent(p, bg);
            p += QLatin1String("</span>");
        }
        p += QLatin1String("</p>");
        out.append(std::move(p));
    }
    out.append(QStringLiteral("</div></body></tt>"));
    return out;
}

}  // namespace Ttml
