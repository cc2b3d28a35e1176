#include "convert/formats/smi.h"

#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "convert/formats/smikaraoke.h"
#include "convert/smisettings.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("SMI");
const QString kNbsp = QStringLiteral("&nbsp;");
const QString kBreak = QStringLiteral("\\n");

struct Sync {
    TimeCode start;
    QString text;
    // A two-row line timed piece by piece: how much of the text each step lit, and when (ms).
    QList<qsizetype> lit = {};
    QList<double> litAt = {};
};

// A SYNC start in milliseconds, split the way hundredth sources are stored.
bool syncTime(double t, TimeCode* out) {
    const double min = std::floor(t / 60000);
    if (!(min >= -32768 && min <= 32767)) return false;  // also refuses NaN
    const double sec = std::floor(t / 1000) - 60 * min;
    const double hundredths = std::floor(t / 10) - 6000 * min - 100 * sec;
    *out = {int(min), int(sec), msFromHundredths(int(hundredths))};
    return true;
}

bool isBlankChar(QChar c) {
    return c == u' ' || c == u'\t';
}

// The start of a SYNC tag, from the tag's content (what lies between "<" and ">"). Attributes
// come in any case and order, their values quoted or not: "SYNC Start=1000",
// "sync start=\"9209\"", "Sync End=9 Start='1000'". False for any other tag, and for a SYNC
// without a start.
bool syncStartOf(QStringView tag, double* ms) {
    if (tag.size() < 5 || tag.left(4).compare(u"sync", Qt::CaseInsensitive) != 0 || !isBlankChar(tag[4]))
        return false;
    qsizetype i = 5;
    const qsizetype n = tag.size();
    while (i < n) {
        while (i < n && (isBlankChar(tag[i]) || tag[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && tag[i] != u'=' && !isBlankChar(tag[i]))
            ++i;
        const QStringView name = tag.mid(nameStart, i - nameStart);
        while (i < n && isBlankChar(tag[i]))
            ++i;
        if (i >= n || tag[i] != u'=') continue;  // an attribute without a value
        ++i;
        while (i < n && isBlankChar(tag[i]))
            ++i;
        qsizetype valueStart = i;
        qsizetype valueEnd;
        if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
            const QChar quote = tag[i];
            valueStart = ++i;
            while (i < n && tag[i] != quote)
                ++i;
            valueEnd = i++;
        } else {
            while (i < n && !isBlankChar(tag[i]))
                ++i;
            valueEnd = i;
        }
        if (name.compare(u"start", Qt::CaseInsensitive) == 0) {
            bool number = false;
            *ms = Numbers::leadingNumber(tag.mid(valueStart, valueEnd - valueStart), &number);
            return number;
        }
    }
    return false;
}

// Where a SYNC tag begins in a line ("<SYNC" and a blank), or -1. The tag may follow blanks or
// tabs, or other tags on the same line ("<BODY><SYNC Start=0>").
qsizetype syncTagIn(const QString& line) {
    for (qsizetype at = line.indexOf(u"<sync", 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(u"<sync", at + 1, Qt::CaseInsensitive)) {
        if (at + 5 < line.size() && isBlankChar(line[at + 5])) return at;
    }
    return -1;
}

// Blanks and tabs that indent a line of markup (not those of a text that goes on).
QStringView withoutIndent(const QString& line) {
    qsizetype from = 0;
    while (from < line.size() && (line[from] == u' ' || line[from] == u'\t'))
        ++from;
    return from < line.size() && line[from] == u'<' ? QStringView(line).mid(from) : QStringView(line);
}

// The first of two spellings of a tag (the format knows only these two cases).
qsizetype firstOf(const QString& line, const QString& lower, const QString& upper) {
    const qsizetype l = line.indexOf(lower);
    const qsizetype u = line.indexOf(upper);
    if (l < 0) return u;
    if (u < 0) return l;
    return std::min(l, u);
}

qsizetype bodyEnd(const QString& line) {
    return firstOf(line, QStringLiteral("</body>"), QStringLiteral("</BODY>"));
}

// The body from the first SYNC tag up to "</body>", kept in memory.
QStringList copyBody(const QStringList& lines, qsizetype first, qsizetype tag) {
    QStringList body{lines[first].mid(tag)};
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        const qsizetype end = bodyEnd(lines[i]);
        if (end < 0) {
            body.append(lines[i]);
            continue;
        }
        if (end > 0) body.append(lines[i].left(end));
        break;
    }
    return body;
}

// The text of the row in [from, to): after the first ">" there that is followed by neither "<"
// nor a space, up to the next "<"; never the line's last character (the blanking SYNC ends in a
// full-width space).
QString rowText(const QString& line, qsizetype from, qsizetype to) {
    const qsizetype len = line.size();
    qsizetype gt = line.indexOf(u'>', from);
    while (gt >= 0 && gt < to && gt + 1 < len && (line[gt + 1] == u'<' || line[gt + 1] == u' '))
        gt = line.indexOf(u'>', gt + 1);
    if (gt < 0 || gt >= to) return {};
    const qsizetype start = gt + 1;
    const qsizetype lt = line.indexOf(u'<', start);
    const qsizetype end = lt >= 0 ? lt : len - 1;
    return end > start ? line.mid(start, end - start) : QString();
}

// Blanks, full-width spaces, "&nbsp;" and line breaks only: what a SYNC that clears the screen
// holds. (A two-row text never takes its line's last character, which may leave "&nbsp".)
bool isBlankText(const QString& text) {
    return QString(text).remove(kBreak).remove(QStringLiteral("&nbsp")).remove(u';').trimmed().isEmpty();
}

qsizetype firstBreak(const QString& line) {
    return firstOf(line, QStringLiteral("<br>"), QStringLiteral("<BR>"));
}

bool readGeneralLayout(const QStringList& body, std::vector<Sync>* syncs);

// The shape of a two-row karaoke SYNC: two <font> rows around one <br>. A caption that merely
// has a line break is no karaoke row pair.
bool isKaraokeShape(const QString& line) {
    const qsizetype br = firstBreak(line);
    if (br < 0 || firstBreak(line.mid(br + 4)) >= 0) return false;
    const QString font = QStringLiteral("<font");
    return line.left(br).contains(font, Qt::CaseInsensitive) &&
           line.mid(br).contains(font, Qt::CaseInsensitive);
}

struct RowPair {
    TimeCode start;
    QString top;
    QString bottom;
    SmiKaraoke::Sync runs = {};
};

bool readRowPairs(const QStringList& body, std::vector<RowPair>* pairs) {
    for (const QString& line : body) {
        // A blank line is no SYNC: counting it would add a caption at 0:00 with no text.
        if (line.trimmed().isEmpty()) continue;
        const qsizetype tag = syncTagIn(line);
        if (tag < 0) return false;
        const qsizetype gt = line.indexOf(u'>', tag);
        double ms = 0;
        if (gt < 0 || !syncStartOf(QStringView(line).mid(tag + 1, gt - tag - 1), &ms)) return false;
        RowPair r;
        if (!syncTime(ms, &r.start)) return false;
        const qsizetype br = firstBreak(line);
        const qsizetype len = line.size();
        r.top = rowText(line, tag, br >= 0 ? br : len).replace(kNbsp, QStringLiteral(" "));
        if (br >= 0) r.bottom = rowText(line, br, len).replace(kNbsp, QStringLiteral(" "));
        r.runs = {ms, SmiKaraoke::runs(line, tag, br >= 0 ? br : len),
                  br >= 0 ? SmiKaraoke::runs(line, br, len) : QList<SmiKaraoke::Run>()};
        pairs->push_back(r);
    }
    return true;
}

// Two-row karaoke files. SYNC k shows line k lit and line k + 1 waiting, in one of two ways:
// - as this program writes them, odd lines in the top row and even lines in the bottom row,
//   so line k is the text of SYNC k's own row and the waiting line keeps its row when lit;
// - scrolling, the lit line always in the top row and the waiting line moving up to it.
// The rows tell which: a file that follows neither pattern (two rows in two languages, say) is
// read in the general layout. (Merging the rows as a stream of sightings instead loses a line
// that repeats the line two before it, as choruses do, and shifts every later text.)
bool readTwoRowLayout(const QStringList& body, std::vector<Sync>* syncs) {
    std::vector<RowPair> all;
    if (!readRowPairs(body, &all)) return false;
    // Lines this program wrote piece by piece: their steps fold back into the line's own SYNC.
    std::vector<SmiKaraoke::Sync> runs;
    for (const RowPair& p : all)
        runs.push_back(p.runs);
    const SmiKaraoke::Steps steps = SmiKaraoke::collapse(runs);
    std::vector<RowPair> pairs;
    for (size_t i : steps.kept)
        pairs.push_back(all[i]);
    // The last SYNC only ends the line before it: its rows do not count.
    bool ownRows = true, scrolling = true;
    for (size_t k = 1; k + 1 < pairs.size(); ++k) {
        // Counted from 0, an odd k is an even-numbered SYNC: its lit line kept the bottom row.
        const bool litInBottom = k % 2 == 1;
        if (litInBottom ? pairs[k].bottom != pairs[k - 1].bottom : pairs[k].top != pairs[k - 1].top)
            ownRows = false;
        if (pairs[k].top != pairs[k - 1].bottom) scrolling = false;
    }
    if (!ownRows && !scrolling) return readGeneralLayout(body, syncs);
    for (size_t k = 0; k < pairs.size(); ++k) {
        const bool litInTop = (scrolling && !ownRows) || k % 2 == 0;
        syncs->push_back({pairs[k].start, litInTop ? pairs[k].top : pairs[k].bottom});
        if (steps.litInTop[k] == litInTop) {
            syncs->back().lit = steps.lit[k];
            syncs->back().litAt = steps.at[k];
        }
    }
    return true;
}

// Any other layout: the body is one stream of tags and text, line ends counting for nothing.
bool readGeneralLayout(const QStringList& body, std::vector<Sync>* syncs) {
    QString stream;
    for (const QString& line : body)
        stream += withoutIndent(line);
    QString collected;
    auto closeSync = [&] {
        if (!syncs->empty()) {
            collected += u' ';
            syncs->back().text = collected.replace(kNbsp, QStringLiteral(" "));
        }
        collected.clear();
    };
    qsizetype pos = 0;
    const qsizetype len = stream.size();
    while (pos < len) {
        const qsizetype lt = stream.indexOf(u'<', pos);
        if (lt < 0) {
            collected += QStringView(stream).mid(pos);
            break;
        }
        collected += QStringView(stream).mid(pos, lt - pos);
        const qsizetype gt = stream.indexOf(u'>', lt + 1);
        if (gt < 0) break;  // a tag that never closes holds no caption text
        const QStringView tag = QStringView(stream).mid(lt + 1, gt - lt - 1);
        pos = gt + 1;
        double ms = 0;
        if (syncStartOf(tag, &ms)) {
            closeSync();
            Sync s;
            if (!syncTime(ms, &s.start)) return false;
            syncs->push_back(s);
        } else if (tag.compare(u"br", Qt::CaseInsensitive) == 0) {
            collected += kBreak;
        }
    }
    closeSync();
    return true;
}

// A line's pieces from its steps: each runs from the step before (the line's own start for the
// first) to its own, stored as every SYNC time is.
void addSteps(TimedLine& l, const Sync& sync) {
    if (sync.lit.isEmpty() || sync.lit.last() != l.text.size()) return;
    qint64 from = l.start.totalMs();
    qsizetype litSize = 0;
    for (qsizetype i = 0; i < sync.lit.size(); ++i) {
        TimeCode at;
        if (sync.lit[i] <= litSize || !syncTime(sync.litAt[i], &at)) {
            l.syllables.clear();
            return;
        }
        const qint64 to = at.totalMs();
        l.syllables.append(
            {l.text.mid(litSize, sync.lit[i] - litSize), from, std::max<qint64>(0, to - from)});
        from = std::max(from, to);
        litSize = sync.lit[i];
    }
    normaliseSyllables(l);
}

}  // namespace

void readSMI(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    qsizetype first = 0;
    qsizetype tag = -1;
    while (first < lines.size() && (tag = syncTagIn(lines[first])) < 0)
        ++first;
    if (tag < 0) {
        doc.failReadAt(0, QStringLiteral("文件中没有 <SYNC Start=…> 标签"), readFailureMessage(kFormat));
        return;
    }

    const QStringList body = copyBody(lines, first, tag);
    const bool twoRows = isKaraokeShape(body.front());
    std::vector<Sync> syncs;
    const bool ok = twoRows ? readTwoRowLayout(body, &syncs) : readGeneralLayout(body, &syncs);
    if (!ok) {
        doc.failReadAt(0, QStringLiteral("<SYNC> 标签的时间无法识别"), readFailureMessage(kFormat));
        return;
    }

    // A last SYNC that blanks the screen only ends the caption before it; one that shows text
    // is a caption of its own and lasts as a last line does (files cut short, one-caption files).
    const bool lastShows = !syncs.empty() && !isBlankText(syncs.back().text);
    const qsizetype count = qsizetype(syncs.size()) - (lastShows ? 0 : 1);
    if (count < 1) {
        doc.failReadAt(0, QStringLiteral("文件中没有可显示的字幕"), readFailureMessage(kFormat));
        return;
    }
    for (qsizetype k = 0; k < count; ++k) {
        TimedLine* added = doc.appendLine();
        if (!added) return;
        TimedLine& l = *added;
        l.start = syncs[k].start;
        l.end = k + 1 < qsizetype(syncs.size()) ? syncs[k + 1].start
                                                : endAfter(syncs[k].start, doc.options.lastLineMs);
        l.text = syncs[k].text;
        addSteps(l, syncs[k]);
    }
}

void writeSMI(SubtitleDocument& doc, const QString& path, int mode, const SmiSettings& settings) {
    QStringList out{QStringLiteral("<SAMI>"), QStringLiteral("<head>")};
    if (doc.options.keepHeader &&
        !(doc.title.isEmpty() && doc.artist.isEmpty() && doc.album.isEmpty() && doc.editor.isEmpty())) {
        out.append(QStringLiteral("<SAMIParam>"));
        const std::pair<const char16_t*, const QString*> header[] = {{u"   Title     {", &doc.title},
                                                                     {u"   Artist    {", &doc.artist},
                                                                     {u"   Album     {", &doc.album},
                                                                     {u"   Editor    {", &doc.editor}};
        for (const auto& [label, value] : header) {
            if (!value->isEmpty()) out.append(QString::fromUtf16(label) + *value + u'}');
        }
        out.append(QStringLiteral("</SAMIParam>"));
    }
    out.append(QStringLiteral("<style type=\"text/css\"><!--"));
    QString p = QStringLiteral("p     { background-color: ") + settings.color3 +
                QStringLiteral("; text-align: center; font-size: ") + settings.fontSize +
                QStringLiteral("pt; font-family: ") + settings.fontName + u';';
    if (settings.bold()) p += QStringLiteral("font-weight: bold;");
    if (settings.italic()) p += QStringLiteral("font-style: italic;");
    out.append(p + QStringLiteral(" }"));
    out.append(QStringLiteral(".HRBK { name: Chinese; lang: ZH-CN;  sami_type: CC; }"));
    out.append(QStringLiteral("--></style>"));
    out.append(QStringLiteral("</head>"));
    out.append(QStringLiteral("<body>"));

    // Hundredth readers mark every start with 9 ms; SAMI times drop the mark again. A start at
    // 0:00.000 from a millisecond source stays at 0 rather than becoming -9.
    auto startOf = [&](int j) {
        const TimedLine& l = doc.line(j);
        return std::max<qint64>(0, (qint64(l.start.min) * 60 + l.start.sec) * 1000 + (l.start.ms - 9));
    };
    auto textOf = [&](int j) {
        return j <= doc.lineCount() ? QString(doc.line(j).text).replace(kBreak, QStringLiteral(" "))
                                    : QString();
    };
    auto font = [](const QString& colour, const QString& text) {
        return QStringLiteral("<font color=") + colour + u'>' + text + QStringLiteral("</font>");
    };
    for (int j = 1; j <= doc.lineCount(); ++j) {
        if (mode == 2 && doc.line(j).hasSyllables()) {
            // Nothing may come after the next line's SYNC, or the blanking one after the last.
            const qint64 latest = j < doc.lineCount() ? startOf(j + 1) : startOf(j) + 5000;
            out += SmiKaraoke::steps(doc.line(j), j, startOf(j), latest, textOf(j + 1), settings.color1,
                                     settings.color2);
            continue;
        }
        QString sync =
            QStringLiteral("<sync start=") + QString::number(startOf(j)) + QStringLiteral("><p class=HRBK>");
        if (mode == 2) {
            // Odd lines always sit in the top row, even lines in the bottom row; the other row
            // shows the line still to come.
            if (j % 2 == 1)
                sync += font(settings.color1, textOf(j)) + QStringLiteral("<br>") +
                        font(settings.color2, textOf(j + 1));
            else
                sync += font(settings.color2, textOf(j + 1)) + QStringLiteral("<br>") +
                        font(settings.color1, textOf(j));
        } else {
            sync += QStringLiteral("<font color=") + settings.color1 + u'>' + textOf(j);
        }
        out.append(sync);
    }
    if (mode == 2 && doc.lineCount() > 0) {
        // Blanks the screen 5 s after the last line begins.
        out.append(QStringLiteral("<sync start=") + QString::number(startOf(doc.lineCount()) + 5000) +
                   QStringLiteral("><p class=EGCC>") + QChar(0x3000));
    }
    out.append(QStringLiteral("</body>"));
    out.append(QStringLiteral("</SAMI>"));
    writeDocumentLines(doc, path, out, kFormat);
}

void writeSMI(SubtitleDocument& doc, const QString& path, int mode) {
    writeSMI(doc, path, mode, doc.options.smi);
}
