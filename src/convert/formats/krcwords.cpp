/*
 * Reads and writes word-timed lyric text in which a line gives its start and length in
 * milliseconds and each word its offset from that start. Reading goes line by line: lineTimes
 * takes the line's numbers, words() cuts the rest into syllables with absolute times, and
 * readLanguage unpacks the translations and romanisations, which are matched to the lines by
 * position before the lines are sorted and stored. Writing does the reverse, with the language tag
 * placed ahead of the lines.
 */
#include "convert/formats/krcwords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "convert/subtitledocument.h"

using namespace WordTiming;

namespace KrcWords {

namespace {

const QString kFormat = QStringLiteral("KRC");
const QString kLanguage = QStringLiteral("[language:");

// "[a,b]" at the start of the line: its two numbers and where the text after it begins.
bool lineTimes(QStringView line, qint64* start, qint64* length, qsizetype* bodyStart) {
    if (!line.startsWith(u'[')) return false;
    const qsizetype close = line.indexOf(u']');
    if (close < 0) return false;
    const QList<QStringView> f = line.mid(1, close - 1).split(u',');
    if (f.size() != 2) return false;
    bool ok1, ok2;
    *start = f[0].trimmed().toLongLong(&ok1);
    *length = f[1].trimmed().toLongLong(&ok2);
    *bodyStart = close + 1;
    // Zero is allowed for both numbers, a negative one is not. The outputs may already be written
    // when this is false, so callers use them only on true.
    return ok1 && ok2 && *start >= 0 && *length >= 0;
}

// "offset,length,x" as KuGou writes it, two runs of digits and a third field: read without
// splitting. False for anything else, which the general reading then takes.
bool plainWordTag(QStringView tag, qint64* offset, qint64* length, bool* a, bool* b) {
    // The outputs are set only once the whole tag fits, so after a false the caller's flags are
    // still unset and the general reading starts clean.
    qsizetype i = 0;
    qint64 v[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const qsizetype from = i;
        // Twelve digits at most keep the value far inside qint64; a thirteenth stands where the
        // comma should be, and the tag goes to the general reading.
        while (i < tag.size() && tag[i] >= u'0' && tag[i] <= u'9' && i - from < 12)
            v[k] = v[k] * 10 + (tag[i++].unicode() - u'0');
        if (i == from || i >= tag.size() || tag[i] != u',') return false;
        ++i;
    }
    if (findChar(tag, u',', i) >= 0) return false;  // a fourth field
    *offset = v[0];
    *length = v[1];
    *a = *b = true;
    return true;
}

// "<offset,length,x>" word tags and the text after each.
QList<Syllable> words(QStringView body, qint64 lineStart, bool* ok) {
    // Each turn gives the text up to the next tag to the word before it and then starts a new
    // word. With a line start of 77271, "<0,440,0>伝<440,232,0>え" gives 伝 at 77271 for 440 ms and え
    // at 77711 for 232 ms.
    QList<Syllable> out;
    *ok = true;
    qsizetype i = 0;
    QString lead;
    while (i < body.size()) {
        const qsizetype open = body.indexOf(u'<', i);
        const qsizetype close = open < 0 ? -1 : tagCloseAt(body, open + 1, u'>');
        bool a = false, b = false;
        qint64 offset = 0, length = 0;
        if (close > open && !plainWordTag(body.mid(open + 1, close - open - 1), &offset, &length, &a, &b)) {
            const QList<QStringView> f = body.mid(open + 1, close - open - 1).split(u',');
            if (f.size() == 3) {
                offset = f[0].toLongLong(&a);
                length = f[1].toLongLong(&b);
            }
        }
        // Not a word tag: the text up to and including its < is kept as lyric text, and the search
        // goes on right behind it, so a later tag is still found. With no < left, the rest of the
        // body is taken and the loop ends.
        if (!a || !b) {
            const qsizetype stop = open < 0 ? body.size() : open + 1;
            (out.isEmpty() ? lead : out.last().text) += body.mid(i, stop - i);
            i = stop;
            continue;
        }
        (out.isEmpty() ? lead : out.last().text) += body.mid(i, open - i);
        // The text stays empty until the next turns fill it. A negative length counts as 0, while
        // a negative offset is kept and starts the word before its line.
        out.append({QString(), lineStart + offset, std::max<qint64>(length, 0)});
        i = close + 1;
    }
    // Text before the first word tag has no time of its own; it goes with the first word.
    if (!lead.isEmpty()) {
        // Only text without any word tag fails; an empty body passes and gives no words.
        if (out.isEmpty())
            *ok = false;
        else
            out.first().text.prepend(lead);
    }
    return out;
}

// An entry is an array of strings, either one whole text or one piece per word, joined without
// separators. Values of another JSON type add nothing.
QString joined(const QJsonValue& entry) {
    QString s;
    for (const QJsonValue& v : entry.toArray())
        s += v.toString();
    return s;
}

// The translations and romanisations of the "[language:...]" tag, by line number.
void readLanguage(QStringView base64, QStringList* translations, QStringList* romanisations) {
    // Data that does not decode to a JSON object gives an empty root, so the lists stay empty and
    // the read goes on without them.
    const QByteArray json = QByteArray::fromBase64(base64.toLatin1());
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    for (const QJsonValue& block : root.value(QStringLiteral("content")).toArray()) {
        const QJsonObject b = block.toObject();
        // The default of -1 keeps a block without a type from passing as type 0.
        QStringList* into = b.value(QStringLiteral("type")).toInt(-1) == 1   ? translations
                            : b.value(QStringLiteral("type")).toInt(-1) == 0 ? romanisations
                                                                             : nullptr;
        if (!into || !into->isEmpty()) continue;  // the first block of each kind
        for (const QJsonValue& entry : b.value(QStringLiteral("lyricContent")).toArray())
            into->append(joined(entry));
    }
}

QString languageTag(const SubtitleDocument& doc) {
    bool anyTranslation = false, anyRomanisation = false;
    for (const TimedLine& l : doc.lines) {
        anyTranslation |= !l.translation.isEmpty();
        anyRomanisation |= !l.romanisation.isEmpty();
    }
    if (!anyTranslation && !anyRomanisation) return QString();
    QJsonArray content;
    auto block = [&](int type, QString TimedLine::*field) {
        QJsonArray entries;
        // A line without a text gets an empty entry too, because the reader matches entries to
        // lines by position.
        for (const TimedLine& l : doc.lines)
            entries.append(QJsonArray{l.*field});
        content.append(QJsonObject{{QStringLiteral("language"), 0},
                                   {QStringLiteral("lyricContent"), entries},
                                   {QStringLiteral("type"), type}});
    };
    if (anyRomanisation) block(0, &TimedLine::romanisation);
    if (anyTranslation) block(1, &TimedLine::translation);
    const QJsonObject root{{QStringLiteral("content"), content}, {QStringLiteral("version"), 1}};
    return kLanguage + QString::fromLatin1(QJsonDocument(root).toJson(QJsonDocument::Compact).toBase64()) +
           u']';
}

}  // namespace

bool isEncrypted(const QByteArray& head) {
    return head.startsWith("krc1");
}

// One line is enough: two whole numbers in the brackets and a < right behind them. A clock such as
// [00:06.47] has no comma, so lineTimes refuses it.
bool looksLike(const QStringList& lines) {
    for (const QString& line : lines) {
        qint64 s, l;
        qsizetype body;
        if (lineTimes(line, &s, &l, &body) && QStringView(line).mid(body).startsWith(u'<')) return true;
    }
    return false;
}

bool read(const QStringList& lines, SubtitleDocument& doc) {
    // Kept aside until all lines are read, so the language tag may stand before or after the lines
    // it belongs to.
    QStringList translations, romanisations;
    Lines out;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (line.startsWith(kLanguage)) {
            const qsizetype close = line.lastIndexOf(u']');
            if (close > kLanguage.size())
                readLanguage(QStringView(line).mid(kLanguage.size(), close - kLanguage.size()), &translations,
                             &romanisations);
            continue;
        }
        if (readHeaderTag(line, doc)) continue;
        qint64 start, length;
        qsizetype body;
        // Lines without the two numbers take no place in out, so they do not count for the
        // language entries either.
        if (!lineTimes(line, &start, &length, &body)) continue;
        bool ok;
        TimedLine l = lineAt(start);
        setEnd(l, start + length);
        l.syllables = words(QStringView(line).mid(body), start, &ok);
        if (!ok)
            return failAt(doc, kFormat, lines, index,
                          quotedSource(QStringView(line).mid(body)) +
                              QStringLiteral("的文字前面没有“<开始,时长,0>”时间"));
        l.text = joinedText(l.syllables);
        out.append(std::move(l));
    }
    // The language blocks count the lines in the order of the file.
    for (qsizetype i = 0; i < out.size(); ++i) {
        // KuGou fills the entries of lines it has nothing for with blanks.
        if (i < translations.size() && !translations[i].trimmed().isEmpty())
            out[i].translation = translations[i];
        if (i < romanisations.size() && !romanisations[i].trimmed().isEmpty())
            out[i].romanisation = romanisations[i];
    }
    // Must follow the matching above: sorting first would give the entries to the wrong lines
    // whenever the file is not in time order.
    sortLines(out);
    if (out.isEmpty()) return failAt(doc, kFormat, lines, -1, noTimedLines());
    return storeLines(out, doc);
}

QStringList write(const SubtitleDocument& doc, const WriteOptions& options) {
    QStringList out;
    if (options.keepHeader) out = headerTags(doc);
    if (const QString tag = languageTag(doc); !tag.isEmpty()) out.append(tag);
    for (const TimedLine& l : doc.lines) {
        const qint64 start = startMs(l);
        const qint64 end = endMs(l);
        QString s;
        s.reserve(24 + l.text.size() + 16 * l.syllables.size());
        s += u'[';
        appendNumber(s, start);
        s += u',';
        appendNumber(s, end - start);
        s += u']';
        for (const Syllable& p : l.syllables) {
            s += u'<';
            // Back to an offset from the line's start, which words() adds again: 77711 - 77271 =
            // 440.
            appendNumber(s, p.startMs - start);
            s += u',';
            appendNumber(s, p.durationMs);
            s += QLatin1String(",0>");
            s += p.text;
        }
        // Text without word times becomes one word as long as the line, since read() fails on text
        // that has no word tag. A line without text is written with its times alone.
        if (l.syllables.isEmpty() && !l.text.isEmpty())
            s += QStringLiteral("<0,") + QString::number(end - start) + QStringLiteral(",0>") + l.text;
        out.append(s);
    }
    return out;
}

}  // namespace KrcWords
