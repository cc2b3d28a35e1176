#include "tools/lrctimetags.h"

#include <limits>

#include "common/numbers.h"
#include "common/textfile.h"

namespace LrcTags {

namespace {

// The character at a 0-based index, or a NUL past the end: the layout tests compare fixed
// positions that a short line simply does not have.
QChar at(const QString& line, qsizetype i) {
    return i < line.size() ? line[i] : QChar();
}

// ASCII digits only; QChar::isDigit() would also take those of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

struct Layout {
    // Must be above 0, since scan() moves on by it from tag to tag.
    int length = 0;  // where the next tag starts, counted from this tag's "["
    bool hours = false;
    int minutesAt = 1, minutesLength = 2;
    int secondsAt = 4;
    int hundredthsAt = -1;  // no hundredths: they are 0
};

constexpr Layout kShort{7, false, 1, 2, 4, -1};            // [mm:ss]
constexpr Layout kMinSec{10, false, 1, 2, 4, 7};           // [mm:ss.xx]
constexpr Layout kLongMinSec{11, false, 1, 3, 5, 8};       // [mmm:ss.xx]
constexpr Layout kHourMinSec{13, true, 1, 2, 7, 10};       // [hh:mm:ss.xx]
constexpr Layout kLongMinSecShort{8, false, 1, 3, 5, -1};  // [mmm:ss]
constexpr Layout kHourMinSecShort{10, true, 1, 2, 7, -1};  // [hh:mm:ss]

// The layout of a line's first tag; nullptr when the line is none of them.
const Layout* layoutOf(const QString& l, Layouts layouts, bool shortLayout) {
    if (shortLayout) return &kShort;
    // The positions are not tested here: a line that does not fit yields fields that wholeNumber()
    // may then refuse.
    if (layouts == Layouts::Two) return &kMinSec;
    if (at(l, 6) == u'.' && at(l, 9) == u']') return &kMinSec;
    if (at(l, 4) == u':' && at(l, 7) == u'.' && at(l, 10) == u']') return &kLongMinSec;
    if (at(l, 3) == u':' && at(l, 6) == u':' && at(l, 9) == u'.' && at(l, 12) == u']') return &kHourMinSec;
    if (at(l, 4) == u':' && at(l, 7) == u']') return &kLongMinSecShort;
    if (at(l, 3) == u':' && at(l, 6) == u':' && at(l, 9) == u']') return &kHourMinSecShort;
    return nullptr;
}

ScannedTag cutTag(const QString& line, qsizetype start, const Layout& layout) {
    const QStringView l(line);
    ScannedTag tag;
    if (layout.hours) {
        // [01:02:03.45] gives 60 * 1 + 2 = 62 minutes; the hours are not kept apart.
        tag.minutes =
            60 * Numbers::leadingNumber(l.mid(start + 1, 2)) + Numbers::leadingNumber(l.mid(start + 4, 2));
    } else {
        tag.minutes = Numbers::leadingNumber(l.mid(start + layout.minutesAt, layout.minutesLength));
    }
    // Seconds and hundredths stay text, so each caller can be as strict as it needs:
    // readTableFromLines() refuses a field that is not a number, while the merge reads it as 0.
    tag.seconds = line.mid(start + layout.secondsAt, 2);
    tag.hundredths = layout.hundredthsAt < 0 ? QStringLiteral("0") : line.mid(start + layout.hundredthsAt, 2);
    return tag;
}

// The minutes' digits of a time tag at 0-based start ("[99999:" has 5), or 0 when what follows
// the "[" is not digits and a colon.
qsizetype minuteDigits(const QString& line, qsizetype start) {
    qsizetype i = start + 1;
    while (i < line.size() && isDigit(line[i]))
        ++i;
    return at(line, i) == u':' ? i - start - 1 : 0;
}

// The tag at start as it stands in the line, for a message.
QString tagText(const QString& line, qsizetype start) {
    const qsizetype end = line.indexOf(u']', start);
    return line.mid(start, end < 0 ? 16 : qMin<qsizetype>(end - start + 1, 24));
}

}  // namespace

QString negativeLinesNotice(int lines) {
    return lines > 0 ? QStringLiteral("%1 行的时间为负数，已略过").arg(lines) : QString();
}

ScannedLine LineScanner::scan(QString line) {
    ScannedLine result;
    if (line.endsWith(u']')) line += u' ';  // a line of tags alone gets the text " "
    if (!line.startsWith(u'[')) return result;
    if (!isDigit(at(line, 1))) return result;  // header tags ([ti:], [offset:] ...) are not read
    // m_short outlives this call, so a scanner serves one file and must get its lines in file
    // order.
    if (at(line, 6) == u']') m_short = true;   // [mm:ss]: this file uses the short layout from here on
    const Layout* layout = layoutOf(line, m_layouts, m_short);
    if (!layout) return result;
    // The text begins after the first "]" that no "[" follows: "[00:01.00][00:05.00]la" gives
    // "la", and a later "]" in the lyric changes nothing.
    for (qsizetype p = 1; p < line.size(); ++p) {
        if (line[p - 1] == u']' && line[p] != u'[') {
            result.text = line.mid(p);
            break;
        }
    }
    // Every tag of the line is cut with the first tag's layout.
    for (qsizetype pos = 0; pos < line.size() && line[pos] == u'['; pos += layout->length)
        result.tags.append(cutTag(line, pos, *layout));
    return result;
}

// Accepts digits with at most one leading sign and one point, ignoring spaces around them, and
// rounds the result; "5]", "." and an empty field are refused. *value is written only on success.
bool wholeNumber(QStringView field, int* value) {
    const QStringView f = field.trimmed();
    qsizetype i = 0;
    if (i < f.size() && (f[i] == u'+' || f[i] == u'-')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < f.size(); ++i) {
        if (isDigit(f[i])) {
            digits = true;
        } else if (f[i] == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    const double v = Numbers::roundHalfEven(Numbers::leadingNumber(f));
    // The 16-bit range keeps later sums and differences of the fields far from overflowing int.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) return false;
    *value = int(v);
    return true;
}

// Text holds no control character but tab and form feed (line ends are gone already), nothing
// the decoding could not read and no unassigned code point; binary files hold such within a few
// bytes (NULs above all, and random pairs read as UTF-16).
bool looksLikeText(const QStringList& lines) {
    for (const QString& line : lines) {
        for (QChar c : line) {
            if ((c.unicode() < 0x20 && c != u'\t' && c != u'\f') || c == QChar::ReplacementCharacter ||
                (!c.isSurrogate() && c.category() == QChar::Other_NotAssigned))
                return false;
        }
    }
    return true;
}

Table readTableFromLines(const QStringList& lines, Layouts layouts, int maxEntries) {
    Table table;
    LineScanner scanner(layouts);
    // The longest minutes a layout holds: [mmm:ss.xx] for the full reader, [mm:ss.xx] for the
    // two-layout one. More digits would be cut into other fields.
    const qsizetype minutesRoom = layouts == Layouts::All ? 3 : 2;
    qsizetype lineNumber = 0;
    for (const QString& fileLine : lines) {
        ++lineNumber;
        QString line = fileLine;
        line.remove(u'\n');
        if (line.startsWith(QStringLiteral("[-")) && isDigit(at(line, 2))) ++table.negativeLines;
        for (qsizetype pos = 0; at(line, pos) == u'['; pos = line.indexOf(u']', pos) + 1) {
            if (minuteDigits(line, pos) > minutesRoom) {
                Table refused;
                refused.refusal = QStringLiteral("第 %1 行的时间 %2 超出本工具能处理的范围")
                                      .arg(lineNumber)
                                      .arg(tagText(line, pos));
                return refused;
            }
            if (line.indexOf(u']', pos) < 0) break;
        }
        const ScannedLine scanned = scanner.scan(line);
        for (const ScannedTag& tag : scanned.tags) {
            if (table.entries.size() >= maxEntries) return Table{};
            Entry e;
            const double minutes = Numbers::roundHalfEven(tag.minutes);
            if (minutes < std::numeric_limits<qint16>::min() || minutes > std::numeric_limits<qint16>::max())
                return Table{};
            e.minutes = int(minutes);
            if (!wholeNumber(tag.seconds, &e.seconds) || !wholeNumber(tag.hundredths, &e.hundredths))
                return Table{};
            if (e.seconds < 0 || e.hundredths < 0) {
                Table refused;
                refused.refusal = QStringLiteral("第 %1 行的时间 %2 为负数，本工具无法处理")
                                      .arg(lineNumber)
                                      .arg(tagText(line, 0));
                return refused;
            }
            e.text = scanned.text;
            table.entries.append(std::move(e));
        }
    }
    // A lyric file without a single time tag gives empty output; bytes that are no text at all
    // (an MP3 renamed .lrc) are no lyric file, and the tool says so instead of writing nothing.
    if (table.entries.isEmpty() && !looksLikeText(lines)) return Table{};
    sortEntries(table.entries);
    table.ok = true;
    return table;
}

SourceLines readSourceLines(const QString& path, ChineseConversion chinese) {
    SourceLines source;
    TextFile::ReadResult file = TextFile::read(path);
    if (!file.ok) {
        source.refusal = TextFile::refusalMessage(file.failure);
        return source;
    }
    if (chinese != ChineseConversion::None) {
        QList<QString*> texts;
        texts.reserve(file.lines.size());
        // The pointers lead into file.lines, which must not grow or shrink until the conversion is
        // over.
        for (QString& line : file.lines)
            texts << &line;
        if (!Chinese::convertTexts(chinese, texts, &source.refusal)) return source;
    }
    source.lines = std::move(file.lines);
    source.ok = true;
    return source;
}

Table readTable(const QString& path, Layouts layouts, int maxEntries, ChineseConversion chinese) {
    const SourceLines source = readSourceLines(path, chinese);
    if (!source.ok) {
        // A table refused for its content, by Table{} above, leaves the refusal text empty
        // instead.
        Table refused;
        refused.refusal = source.refusal;
        return refused;
    }
    return readTableFromLines(source.lines, layouts, maxEntries);
}

void sortEntries(QList<Entry>& entries) {
    exchangeSort(entries, [](const Entry& e) { return SortKey{e.minutes, e.seconds, e.hundredths}; });
}

// Pads to two digits and never cuts: 7 gives "07" and 123 gives "123", so minutes above 99
// survive.
QString padded(qint64 value) {
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

QString timeTag(int minutes, int seconds, int hundredths) {
    return u'[' + padded(minutes) + u':' + padded(seconds) + u'.' + padded(hundredths) + u']';
}

// A surrogate pair counts as one character, and so does an unpaired surrogate.
qsizetype characterCount(QStringView text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

}  // namespace LrcTags
