#include "convert/formats/ssa.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "buildconfig.h"
#include "common/numbers.h"
#include "convert/formats/digits.h"
#include "convert/formats/negativetime.h"
#include "convert/markup.h"
#include "convert/sourcefile.h"
#include "convert/subtitledocument.h"

namespace {

const QString kFormat = QStringLiteral("SSA");

// Column numbers (from 1) that the last Format line before the events named; 0 when absent.
struct Columns {
    bool seen = false;
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype style = 0;
    qsizetype text = 0;
};

// Everything after the first ":" (the whole line when it has none).
QStringView afterColon(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    return QStringView(line).mid(colon + 1);
}

QString withoutSpaces(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c != u' ') out.append(c);
    }
    return out;
}

void readFormatLine(const QString& line, Columns& columns) {
    columns = Columns();
    columns.seen = true;
    const QList<QStringView> fields = afterColon(line).split(u',');
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString name = withoutSpaces(fields[i]).toLower();
        if (name == u"start")
            columns.start = i + 1;
        else if (name == u"end")
            columns.end = i + 1;
        else if (name == u"style")
            columns.style = i + 1;
        else if (name == u"text")
            columns.text = i + 1;
    }
}

struct EventFields {
    QString start;
    QString end;
    QString style;  // only when the Format line names the column
    QString text;
};

EventFields byColumns(const QString& line, const Columns& columns) {
    EventFields e;
    const QStringView body = afterColon(line);
    const QList<QStringView> fields = body.split(u',');
    auto field = [&](qsizetype n) { return n >= 1 && n <= fields.size() ? fields[n - 1] : QStringView(); };
    e.start = withoutSpaces(field(columns.start));
    e.end = withoutSpaces(field(columns.end));
    e.style = field(columns.style).trimmed().toString();
    if (columns.text >= 1 && columns.text <= fields.size()) {
        // Text is the last column: its commas belong to it.
        const qsizetype offset = fields[columns.text - 1].data() - body.data();
        e.text = body.mid(offset).toString();
    }
    return e;
}

// "Dialogue: Marked=0,0:00:01.00,0:00:03.00,Default,NTP,0000,0000,0000,!Effect,Hello". The text
// follows "!Effect,"; when the effect field holds something else or nothing ("...,0000,,Hello")
// it is the tenth field, as the Format line of this layout names it.
EventFields byOldLayout(const QString& line) {
    EventFields e;
    const qsizetype marked = line.indexOf(QStringLiteral("Marked="));
    if (marked < 0) return e;
    const qsizetype firstComma = line.indexOf(u',', marked);
    if (firstComma < 0) return e;
    // A time is ten characters ("0:00:01.00"), or up to its comma when the hours have more digits.
    auto timeAfter = [&](qsizetype comma) {
        const qsizetype next = line.indexOf(u',', comma + 1);
        return next - comma - 1 > 10 ? line.mid(comma + 1, next - comma - 1) : line.mid(comma + 1, 10);
    };
    e.start = timeAfter(firstComma);
    const qsizetype secondComma = line.indexOf(u',', firstComma + 1);
    if (secondComma >= 0) e.end = timeAfter(secondComma);
    const QString effect = QStringLiteral("!Effect,");
    const qsizetype text = line.indexOf(effect, firstComma + 1);
    if (text >= 0) {
        e.text = line.mid(text + effect.size());
        return e;
    }
    qsizetype comma = firstComma;
    for (int n = 1; n < 9 && comma >= 0; ++n)
        comma = line.indexOf(u',', comma + 1);
    if (comma >= 0) e.text = line.mid(comma + 1);
    return e;
}

int pieceValue(QStringView s, qsizetype from, qsizetype count) {
    return int(Numbers::roundHalfEven(Numbers::leadingNumber(s.mid(from, count))));
}

// "h:mm:ss.cc" by character position, as "0:00:01.50" -> "00:00:01,500" reads. Hours come
// with any number of digits ("00:01:39.00" from several tools): they are read up to the first
// ":" and the rest by position as after a one-digit hour.
bool parseSsaTime(const QString& text, TimeCode* out) {
    // "-0:00:01.50": before the start of the video.
    if (const QStringView rest = NegativeTime::afterMinus(text); !rest.isEmpty()) {
        if (!parseSsaTime(rest.toString(), out)) return false;
        *out = NegativeTime::negated(*out);
        return true;
    }
    if (text.size() < 8) return false;
    double hours = 0;
    QString rest = text;
    const qsizetype colon = text.indexOf(u':');
    if (colon > 1) {
        hours = Numbers::roundHalfEven(Numbers::leadingNumber(QStringView(text).left(colon)));
        rest = u'0' + text.mid(colon);
        if (rest.size() < 8) return false;
    }
    const QString t = u'0' + rest.left(7) + u',' + rest.mid(8) + u'0';
    // Pieces of two or three characters: only a three-character one can leave the 16 bits.
    const double ms = Numbers::roundHalfEven(Numbers::leadingNumber(QStringView(t).mid(9, 3)));
    const double minutes = (hours + pieceValue(t, 0, 2)) * 60 + pieceValue(t, 3, 2);
    if (!Digits::fitsInt16(ms) || !Digits::fitsInt16(minutes)) return false;
    out->min = int(minutes);
    out->sec = pieceValue(t, 6, 2);
    out->ms = int(ms);
    return true;
}

// Drawing mode as an override block leaves it: "\p1" (any scale above 0) turns it on, "\p0" off;
// "\pos(...)" and "\pbo" are other tags. The last "\p" of the block counts.
bool drawingAfter(QStringView block, bool drawing) {
    for (qsizetype at = block.indexOf(u"\\p"); at >= 0; at = block.indexOf(u"\\p", at + 2)) {
        qsizetype end = at + 2;
        while (end < block.size() && block[end].isDigit())
            ++end;
        if (end > at + 2) drawing = block.mid(at + 2, end - at - 2).toInt() > 0;
    }
    return drawing;
}

// "\N" and "\n" are line breaks; override blocks ("{\i1}") are dropped, and so are the shapes
// drawn between "{\p1}" and "{\p0}" (vector commands, "m 0 0 l 100 0 ..."), which are no text.
QString eventText(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    Markup::walkEventText(
        raw, [&out](QChar c) { out.append(c); }, &drawingAfter);
    return out;
}

}  // namespace

QString formatSsaTime(int min, int sec, int ms) {
    const qint64 hours = Digits::floorDiv(min, 60);
    return QString::number(hours) + u':' + Digits::zeroPadded(min - hours * 60, 2) + u':' +
           Digits::zeroPadded(sec, 2) + u'.' + Digits::zeroPadded(Digits::floorDiv(ms, 10), 2);
}

namespace {

// The style this program's writers give translations (and name nothing else with).
const QString kTranslationStyle = QStringLiteral("Translation");

// Key of a line's times, for finding the line a translation event belongs to.
QPair<qint64, qint64> timesOf(const TimedLine& l) {
    auto ms = [](const TimeCode& t) { return (qint64(t.min) * 60 + t.sec) * 1000 + t.ms; };
    return {ms(l.start), ms(l.end)};
}

// Events of the translation style become the translation of the first other line with the same
// times that has none yet, wherever it is in the file (this program writes each under its line;
// others list all translations after all lines). One that finds no such line stays a line.
void foldTranslations(SubtitleDocument& doc, const std::vector<bool>& translationStyle) {
    QHash<QPair<qint64, qint64>, QList<int>> waiting;  // line numbers by times, in file order
    for (int i = 1; i <= doc.lineCount(); ++i)
        if (!translationStyle[size_t(i - 1)]) waiting[timesOf(doc.line(i))].append(i);
    std::vector<bool> folded(translationStyle.size(), false);
    for (int i = 1; i <= doc.lineCount(); ++i) {
        if (!translationStyle[size_t(i - 1)]) continue;
        const auto found = waiting.find(timesOf(doc.line(i)));
        if (found == waiting.end() || found->isEmpty()) continue;
        doc.line(found->takeFirst()).translation = doc.line(i).text;
        folded[size_t(i - 1)] = true;
    }
    size_t at = 0;
    doc.lines.removeUnless([&](const TimedLine&) { return !folded[at++]; });
}

void readEvents(SubtitleDocument& doc, SourceFile& source, bool withTranslations) {
    auto fail = [&] { doc.failRead(readFailureMessage(kFormat)); };
    if (!source.load()) return fail();
    const QStringList& lines = source.lines();
    const qsizetype count = lines.size();
    const QString dialogue = QStringLiteral("Dialogue:");

    // Lines may be indented.
    auto unindented = [&](qsizetype at) {
        const QString& line = lines[at];
        qsizetype from = 0;
        while (from < line.size() && (line[from] == u' ' || line[from] == u'\t'))
            ++from;
        return from == 0 ? line : line.mid(from);
    };

    Columns columns;
    qsizetype at = 0;
    for (; at < count; ++at) {
        const QString line = unindented(at);
        if (line.startsWith(dialogue)) break;
        if (line.left(6).toLower() == u"format") readFormatLine(line, columns);
    }

    std::vector<bool> translationStyle;
    for (; at < count; ++at) {
        const QString line = unindented(at);
        // A later section ([Fonts], [Graphics], [Aegisub Extradata]) ends the events. Comment:
        // events are shown by no player; ";" comments and anything else are not events either.
        if (line.startsWith(u'[')) break;
        if (!line.startsWith(dialogue)) continue;
        const EventFields e = columns.seen ? byColumns(line, columns) : byOldLayout(line);
        TimeCode start, end;
        if (!parseSsaTime(e.start, &start) || !parseSsaTime(e.end, &end)) {
            const bool startBad = !parseSsaTime(e.start, &start);
            doc.failReadAt(sourceLineNumber(lines, at),
                           (startBad ? QStringLiteral("开始时间") + quotedSource(e.start)
                                     : QStringLiteral("结束时间") + quotedSource(e.end)) +
                               QStringLiteral("无法识别"),
                           readFailureMessage(kFormat));
            return;
        }
        TimedLine* added = doc.appendLine();
        if (!added) return;
        TimedLine& l = *added;
        l.start = start;
        l.end = end;
        l.text = eventText(e.text);
        // Italics, bold, colours: kept beside the plain text for the subtitle writers.
        if (QString styled = Markup::ssaToSrt(e.text); Markup::hasTags(styled)) l.styled = std::move(styled);
        translationStyle.push_back(e.style == kTranslationStyle);
    }
    if (doc.lineCount() == 0) {
        doc.failReadAt(0, QStringLiteral("文件中没有“Dialogue:”字幕行"), readFailureMessage(kFormat));
        return;
    }
    if (withTranslations) foldTranslations(doc, translationStyle);
}

}  // namespace

void readSSA(SubtitleDocument& doc, SourceFile& source) {
    readEvents(doc, source, false);
}

void readSSAWithTranslations(SubtitleDocument& doc, SourceFile& source) {
    readEvents(doc, source, true);
}

QString ssaCreatorComment(const QString& homePage) {
    const QString comment = QStringLiteral("!Tonvelle created file");
    return homePage.isEmpty() ? comment : comment + QStringLiteral(" (") + homePage + u')';
}

void writeSSA(SubtitleDocument& doc, const QString& path) {
    // ffmpeg and mpv recognise a script only by "[Script Info]" on its first line.
    QStringList out = {
        QStringLiteral("[Script Info]"),
        ssaCreatorComment(QString::fromUtf8(BuildConfig::kWebPage)),
        QStringLiteral("ScriptType: v4.00+"),
        QString(),
        QStringLiteral("[V4+ Styles]"),
        QStringLiteral("Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                       "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                       "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding"),
        QStringLiteral(
            "Style: Default,Arial,20,&H00FFFFFF,&HF0000000,&H00000000,&HF0000000,1,0,0,0,100,100,0,"
            "0.00,1,1,0,2,30,30,10,134"),
        QString(),
        QStringLiteral("[Events]"),
        QStringLiteral("Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text"),
    };
    // Translations, when the lines have them, are events of a style of their own under the line.
    const bool translated = std::any_of(doc.lines.begin(), doc.lines.end(),
                                        [](const TimedLine& l) { return !l.translation.isEmpty(); });
    if (translated)
        out.insert(out.indexOf(QStringLiteral("[V4+ Styles]")) + 3,
                   QStringLiteral("Style: ") + kTranslationStyle +
                       QStringLiteral(",Arial,16,&H00FFFFFF,&HF0000000,&H00000000,&HF0000000,0,0,0,0,"
                                      "100,100,0,0.00,1,1,0,2,30,30,10,134"));
    out.reserve(doc.lineCount() * (translated ? 2 : 1) + out.size());
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        // SRT's tags ("<i>") as override blocks, which is what libass shows as styles.
        QString text = Markup::srtToSsa(Markup::styledText(l.text, l.styled));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\\N"));
        const QString times = formatSsaTime(l.start.min, l.start.sec, l.start.ms) + u',' +
                              formatSsaTime(l.end.min, l.end.sec, l.end.ms);
        out.append(QStringLiteral("Dialogue: 0,") + times + QStringLiteral(",*Default,NTP,0000,0000,0000,,") +
                   text);
        if (!l.translation.isEmpty())
            out.append(QStringLiteral("Dialogue: 0,") + times + u',' + kTranslationStyle +
                       QStringLiteral(",NTP,0000,0000,0000,,") +
                       QString(l.translation).replace(QStringLiteral("\\n"), QStringLiteral("\\N")));
    }
    writeDocumentLines(doc, path, out, kFormat);
}
