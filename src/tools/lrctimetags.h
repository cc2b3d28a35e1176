#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/chineseconversion.h"
#include "common/exchangesort.h"

// The LRC tools' own time-tag reader. It is deliberately not the converter's LRC reader: the
// tools recognise a tag by the fixed character positions of a few layouts, ignore header tags
// and offsets, and give a tag-only line the text " ". Files written by these tools are read back
// by other players, so every quirk of that scan is kept.
namespace LrcTags {

// Which tag layouts the scanner knows.
enum class Layouts {
    // [mm:ss], [mm:ss.xx], [mmm:ss.xx], [hh:mm:ss.xx], [mmm:ss], [hh:mm:ss]
    All,
    // [mm:ss] once the short layout is switched on, otherwise every tag is cut as [mm:ss.xx]
    Two,
};

// One tag as cut out of its line: the minutes already as a number (the hour layouts fold the
// hours in), seconds and hundredths as the characters found at their places.
struct ScannedTag {
    double minutes = 0;
    QString seconds;
    QString hundredths;
};

struct ScannedLine {
    QString text;
    QList<ScannedTag> tags;  // empty when the line is skipped
};

// Scans lines one after another. A line of the form [mm:ss] switches the scanner to the short
// layout for every later line it sees; start a new scanner for a new file.
class LineScanner {
  public:
    explicit LineScanner(Layouts layouts) : m_layouts(layouts) {}
    // line: one file line whose LF characters were already dealt with.
    ScannedLine scan(QString line);
    bool shortLayout() const { return m_short; }

  private:
    Layouts m_layouts;
    bool m_short = false;
};

// An entry of the tools' table: one per time tag, with the text of the tag's line.
struct Entry {
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
    QString text;
};

struct Table {
    bool ok = false;
    QList<Entry> entries;  // in time order when ok
    // The message for a source refused unread (too large, not a file), or for a time the
    // tools' fields cannot hold (tooLarge/negativeField).
    QString refusal;
    // Lines of a negative time ("[-00:02.00]"): skipped, as every line whose tag does not start
    // with a digit is, but counted so that the user hears of it.
    int negativeLines = 0;

    // What a tool reports when the read failed: the refusal, or the tool's own message.
    QString failureMessage(const QString& toolMessage) const {
        return refusal.isEmpty() ? toolMessage : refusal;
    }
};

// A user's LRC file as lines, each converted with chinese (None leaves them) without changing its
// number of characters: the split tool cuts lines by characters, and a conversion that merged
// or split characters would move every cut. ok false with refusal set for a source refused
// unread or a conversion profile that cannot be loaded; with refusal empty when the file could
// not be read.
struct SourceLines {
    bool ok = false;
    QStringList lines;
    QString refusal;
};
SourceLines readSourceLines(const QString& path, ChineseConversion chinese);

// False for lines decoded from bytes that are no text (a binary file, a renamed MP3): a file
// without a single time tag is an empty lyric only when it is text.
bool looksLikeText(const QStringList& lines);

// Reads a whole LRC file the way the divide, join and split tools do: every LF removed, tags
// scanned, seconds and hundredths that are not whole numbers fail the read, more than maxEntries
// tags fail it, and so does a file without a single time tag that is no text (a binary file, a
// renamed MP3); a text file without one gives an empty table. A time whose minutes have more
// digits than the tag layouts hold ([99999:99.999] would come out as [99:99.99]) or whose
// seconds or hundredths are negative fails it with a refusal naming the line. Then the table is sorted by
// sortEntries.
Table readTable(const QString& path, Layouts layouts, int maxEntries,
                ChineseConversion chinese = ChineseConversion::None);
// The same on lines already in memory.
Table readTableFromLines(const QStringList& lines, Layouts layouts, int maxEntries);

// A field as a whole number, the way a two-character tag field is read back: blanks around an
// optional sign, digits and an optional fraction, rounded halves to even; anything else, an empty
// field included, is not a number. Values beyond 16 bits are refused as well.
bool wholeNumber(QStringView field, int* value);

// Three exchange passes on (key0, key1, key2) of each entry.
template <typename T, typename KeyOf>
void exchangeSort(QList<T>& entries, KeyOf keyOf) {
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (const T& e : entries)
        keys.push_back(keyOf(e));
    const std::vector<int> order = exchangeSortOrder(keys);
    QList<T> sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.append(std::move(entries[i]));
    entries = std::move(sorted);
}

void sortEntries(QList<Entry>& entries);

// "N 行的时间为负数，已略过" for the lines a read skipped as negative; empty for none.
QString negativeLinesNotice(int lines);

// A number with a "0" in front when it is below 10 ("7" -> "07", "12" -> "12", "-3" -> "0-3").
QString padded(qint64 value);
// "[mm:ss.xx]" from the three fields, each padded.
QString timeTag(int minutes, int seconds, int hundredths);
inline QString timeTag(const Entry& e) {
    return timeTag(e.minutes, e.seconds, e.hundredths);
}

// The number of characters of a text as the tools count them: a Chinese character, a letter or
// a character outside the Basic Multilingual Plane each count one.
qsizetype characterCount(QStringView text);

}  // namespace LrcTags
