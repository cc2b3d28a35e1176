#include "convert/formats/smi.h"

#include <cmath>
#include <vector>

#include "common/numbers.h"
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

bool isSyncLine(const QString& line) {
    return line.size() >= 18 && line.mid(1, 10).toLower() == u"sync start";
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

// The body from the first SYNC line up to "</body>", kept in memory.
QStringList copyBody(const QStringList& lines, qsizetype first) {
    QStringList body{lines[first]};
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

qsizetype firstBreak(const QString& line) {
    return firstOf(line, QStringLiteral("<br>"), QStringLiteral("<BR>"));
}

// Two-row karaoke files as this program writes them: odd lines sit in the top row and even
// lines in the bottom row, and SYNC k shows line k lit in its own row while the other row
// waits with the line to come. Line k is therefore the text of SYNC k's own row. (Merging the
// rows as a stream of sightings instead loses a line that repeats the line two before it, as
// choruses do, and shifts every later text.)
bool readTwoRowLayout(const QStringList& body, std::vector<Sync>* syncs) {
    for (const QString& line : body) {
        // A blank line is no SYNC: counting it would add a caption at 0:00 with no text.
        if (line.trimmed().isEmpty()) continue;
        const qsizetype gt = line.indexOf(u'>');
        if (gt < 12) return false;
        Sync s;
        if (!syncTime(Numbers::leadingNumber(QStringView(line).mid(12, gt - 12)), &s.start)) return false;
        const qsizetype br = firstBreak(line);
        const qsizetype len = line.size();
        const bool top = syncs->size() % 2 == 0;
        s.text = top ? rowText(line, 0, br >= 0 ? br : len) : br >= 0 ? rowText(line, br, len) : QString();
        s.text.replace(kNbsp, QStringLiteral(" "));
        syncs->push_back(s);
    }
    return true;
}

// Any other layout: the body is one stream of tags and text, line ends counting for nothing.
bool readGeneralLayout(const QStringList& body, std::vector<Sync>* syncs) {
    const QString stream = body.join(QString());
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
        if (tag.size() > 10 && tag.left(10).toString().toLower() == u"sync start") {
            closeSync();
            Sync s;
            if (!syncTime(Numbers::leadingNumber(tag.mid(11)), &s.start)) return false;
            syncs->push_back(s);
        } else if (tag.compare(u"br", Qt::CaseInsensitive) == 0) {
            collected += kBreak;
        }
    }
    closeSync();
    return true;
}

}  // namespace

void readSMI(SubtitleDocument& doc, SourceFile& source) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    qsizetype first = 0;
    while (first < lines.size() && !isSyncLine(lines[first]))
        ++first;
    if (first == lines.size()) return fail();

    const QString& firstSync = lines[first];
    const bool twoRows = firstBreak(firstSync) >= 0;
    const QStringList body = copyBody(lines, first);
    std::vector<Sync> syncs;
    const bool ok = twoRows ? readTwoRowLayout(body, &syncs) : readGeneralLayout(body, &syncs);
    if (!ok) return fail();

    // The last SYNC only ends the caption before it (it normally blanks the screen).
    const qsizetype count = qsizetype(syncs.size()) - 1;
    if (count < 1 || count > SubtitleDocument::kMaxLines) return fail();
    for (qsizetype k = 0; k < count; ++k) {
        TimedLine& l = doc.line(int(k + 1));
        l.setStart(syncs[k].start);
        l.setEnd(syncs[k + 1].start);
        l.text = syncs[k].text;
    }
    doc.lineCount = int(count);
}

void writeSMI(SubtitleDocument& doc, const QString& path, int mode, const SmiSettings& settings) {
    QStringList out{QStringLiteral("<SAMI>"), QStringLiteral("<head>")};
    if (doc.keepHeader &&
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

    // Hundredth readers mark every start with 9 ms; SAMI times drop the mark again.
    auto startOf = [&](int j) {
        const TimedLine& l = doc.line(j);
        return (qint64(l.startMin) * 60 + l.startSec) * 1000 + (l.startMs - 9);
    };
    auto textOf = [&](int j) {
        return j <= doc.lineCount ? QString(doc.line(j).text).replace(kBreak, QStringLiteral(" "))
                                  : QString();
    };
    auto font = [](const QString& colour, const QString& text) {
        return QStringLiteral("<font color=") + colour + u'>' + text + QStringLiteral("</font>");
    };
    for (int j = 1; j <= doc.lineCount; ++j) {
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
    if (mode == 2 && doc.lineCount > 0) {
        // Blanks the screen 5 s after the last line begins.
        out.append(QStringLiteral("<sync start=") + QString::number(startOf(doc.lineCount) + 5000) +
                   QStringLiteral("><p class=EGCC>") + QChar(0x3000));
    }
    out.append(QStringLiteral("</body>"));
    out.append(QStringLiteral("</SAMI>"));
    writeDocumentLines(doc, path, out, kFormat);
}

void writeSMI(SubtitleDocument& doc, const QString& path, int mode) {
    writeSMI(doc, path, mode, SmiSettingsInForce::get());
}
