/*
 * Loads lyrics into a list of entries sorted by time and works out which line to show at a given
 * moment. open() sends an ordinary LRC to load(), which reads tags by character position, and
 * everything else to openByTable(), which uses the converter's reader. Both build a local list
 * first and replace m_entries and m_count only when nothing can fail any more, so a failed load
 * leaves the previous lyric in place. LyricSync walks the sorted entries by index, while
 * DisplayClock and StartDelay do plain arithmetic on times the caller passes in.
 */
#include "display/displaylyrics.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/exchangesort.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "convert/driver.h"
#include "convert/formats/elrc.h"
#include "convert/formats/wordformats.h"
#include "convert/formattable.h"
#include "convert/subtitledocument.h"

namespace {

// A tag field is a number when, blanks aside, all of it reads as one ("1:" or "" is not).
bool fieldNumber(const QString& field, int* out) {
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e6) return false;
    *out = int(v);
    return true;
}

const DisplayEntry kEmptyEntry;

const QString kBadLyrics = QStringLiteral("非法LRC文件或磁盘写入错误!");

// The display shows one line of text: a break inside a subtitle becomes a space.
QString oneLine(QString text) {
    // The break is the two characters backslash and n, not a newline character.
    return text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
}

}  // namespace

bool DisplayLyrics::open(const QString& path) {
    m_message.clear();
    if (Formats::extensionOf(path).compare(u"lrc", Qt::CaseInsensitive) == 0) {
        const TextFile::ReadResult r = TextFile::read(path);
        // A stamp before every word ("[00:01.00]夜[00:01.50]风") is for the converter's reader;
        // any other LRC is read as this window always read it.
        if (!(r.ok && WordFormats::lrcKind(r.lines) == WordFormats::LrcKind::Verbatim)) {
            m_refusal = TextFile::refusalMessage(r.failure);
            const bool ok = r.ok && load(r.lines);
            if (!ok) m_message = m_refusal.isEmpty() ? kBadLyrics : m_refusal;
            return ok;
        }
    }
    return openByTable(path);
}

// The path for verbatim LRC files and all other formats. When the reader fails, its own messages
// become message(), with the general text as a fallback.
bool DisplayLyrics::openByTable(const QString& path) {
    m_refusal.clear();
    auto doc = std::make_unique<SubtitleDocument>();
    if (!readSourceInto(*doc, path)) {
        QStringList said;
        for (const QString& m : doc->takeMessages())
            said << messageText(m);
        m_message = said.isEmpty() ? kBadLyrics : said.join(u'\n');
        return false;
    }
    // The lyric's own offset counts here as in an LRC: a positive one shows every line earlier.
    if (doc->offsetMs != 0) doOffset(*doc, doc->offsetMs);
    const int count = doc->lineCount();
    if (count > kMaxEntries) {
        m_message = kBadLyrics;
        return false;
    }
    // Index 0 stays unused and two empty entries follow the last line, the same layout load()
    // makes.
    std::vector<DisplayEntry> entries(count + 3);
    for (int i = 1; i <= count; ++i) {
        const TimedLine& line = doc->line(i);
        DisplayEntry& e = entries[i];
        // An offset can push a line before the start; it is then held at 0. For 83456 ms the
        // fields become 1, 23 and 45, while timeSec keeps the full 83.456.
        const qint64 ms = std::max<qint64>(0, line.start.totalMs());
        e.minutes = int(ms / 60000);
        e.seconds = int(ms / 1000 % 60);
        e.hundredths = int(ms % 1000 / 10);
        e.timeSec = double(ms) / 1000;
        e.text = oneLine(line.text);
        for (Syllable y : line.syllables) {
            y.text = oneLine(y.text);
            e.pieces.append(y);
        }
    }
    // Shown in time order; lines that start together keep the file's order.
    std::stable_sort(entries.begin() + 1, entries.begin() + 1 + count,
                     [](const DisplayEntry& a, const DisplayEntry& b) { return a.timeSec < b.timeSec; });
    m_entries = std::move(entries);
    m_count = count;
    return true;
}

bool DisplayLyrics::openLRC(const QString& path) {
    const TextFile::ReadResult r = TextFile::read(path);
    m_refusal = TextFile::refusalMessage(r.failure);
    return r.ok && load(r.lines);
}

// Lines not starting with "[" and a digit are skipped, but a tag with an unreadable field fails
// the whole load. Each tag of a line such as "[00:10.00][00:40.00]text" becomes an entry of its
// own with the same text.
bool DisplayLyrics::load(const QStringList& fileLines) {
    std::vector<DisplayEntry> entries(1);
    bool shortTags = false;
    double offset = 0;
    for (QString line : fileLines) {
        line.remove(u'\n');
        if (line.endsWith(u']')) line += u' ';  // a line of tags alone shows as " "
        if (!line.startsWith(u'[')) continue;
        if (line.startsWith(u"[offset:") && line.size() > 8 && line.at(8) != u']')
            offset = Numbers::leadingNumber(QStringView(line).mid(8, line.size() - 9));
        // isDigit() is also true for digits of other scripts, such as full-width ones; the second
        // test keeps to ASCII.
        if (line.size() < 2 || !line.at(1).isDigit() || line.at(1).unicode() > u'9') continue;
        // In "[01:23]" the bracket closes at index 6, where "[01:23.45]" has its dot.
        if (line.size() > 6 && line.at(6) == u']') shortTags = true;  // stays set for the rest

        QString text;
        for (qsizetype p = 1; p < line.size(); ++p) {
            if (line.at(p - 1) == u']' && line.at(p) != u'[') {
                text = line.mid(p);
                break;
            }
        }
        // From each "[" the minutes are at +1, the seconds at +4 and the hundredths at +7; a long
        // tag takes 10 characters and a short one 7. The loop ends at the first character after a
        // tag that is not "[".
        for (qsizetype pos = 0; pos < line.size() && line.at(pos) == u'[';) {
            DisplayEntry e;
            const QString hundredths = shortTags ? QStringLiteral("0") : line.mid(pos + 7, 2);
            if (!fieldNumber(line.mid(pos + 1, 2), &e.minutes) ||
                !fieldNumber(line.mid(pos + 4, 2), &e.seconds) || !fieldNumber(hundredths, &e.hundredths))
                return false;
            e.text = text;
            entries.push_back(std::move(e));
            if (int(entries.size()) - 1 > kMaxEntries) return false;
            pos += shortTags ? 7 : 10;
        }
    }
    const int count = int(entries.size()) - 1;

    std::vector<SortKey> keys(count);
    for (int i = 0; i < count; ++i)
        keys[i] = {entries[i + 1].minutes, entries[i + 1].seconds, entries[i + 1].hundredths};
    // order[i] is the zero-based place of the entry that comes i-th, so both sides add 1 for the
    // unused index 0. Sorting before the offset is enough, as the offset moves all lines alike.
    const std::vector<int> order = exchangeSortOrder(keys);
    m_entries.assign(count + 3, DisplayEntry());
    for (int i = 0; i < count; ++i)
        m_entries[i + 1] = std::move(entries[order[i] + 1]);

    if (offset != 0) {
        // A positive offset shows the lyric earlier, as the LRC makers and players mean it.
        offset = -offset;
        // offset is in milliseconds and is split into parts of one sign: -61500 gives -1 minute,
        // -1 second and -50 hundredths. Each field then needs at most one borrow or carry. With
        // [offset:500], 01:00.20 becomes 20 - 50 = -30, so 70 with a second borrowed, and ends as
        // 00:59.70.
        const int om = int(std::trunc(offset / 60000));
        const int os = int(std::trunc(offset / 1000)) - 60 * om;
        const int oh = int(std::trunc(offset / 10)) - 6000 * om - 100 * os;
        for (int i = 1; i <= count; ++i) {
            DisplayEntry& e = m_entries[i];
            e.hundredths += oh;
            if (e.hundredths < 0)
                e.hundredths += 100, e.seconds -= 1;
            else if (e.hundredths > 100)
                e.hundredths -= 100, e.seconds += 1;
            e.seconds += os;
            if (e.seconds < 0)
                e.seconds += 60, e.minutes -= 1;
            else if (e.seconds > 60)
                e.seconds -= 60, e.minutes += 1;
            e.minutes += om;
            if (e.minutes < 0) e.minutes = e.seconds = e.hundredths = 0;
        }
    }
    // Decided once for the whole file, so a "<" in the text of an ordinary LRC is not taken for a
    // word tag.
    const bool wordTimed = WordFormats::lrcKind(fileLines) == WordFormats::LrcKind::Enhanced;
    for (int i = 1; i <= count; ++i) {
        DisplayEntry& e = m_entries[i];
        e.timeSec = 60.0 * e.minutes + e.seconds + 0.01 * e.hundredths;
        if (wordTimed && e.text.contains(u'<')) readWords(e, offset);
    }
    m_count = count;
    return true;
}

// If the reader does not give exactly one line with syllables, the entry keeps its text as it
// stands and has no pieces.
void DisplayLyrics::readWords(DisplayEntry& e, double offset) {
    // The word tags carry times of their own; the line's tag in front only lets the reader take
    // the line as one.
    SubtitleDocument words;
    if (!Elrc::read({QStringLiteral("[00:00.00]") + e.text}, words) || words.lineCount() != 1) return;
    const TimedLine& line = words.line(1);
    if (line.syllables.isEmpty()) return;
    e.text = line.text;
    e.pieces = line.syllables;
    // offset was turned round above: a positive [offset:] moves the words earlier, as the lines.
    for (Syllable& p : e.pieces)
        p.startMs = std::max<qint64>(0, p.startMs + qint64(offset));
}

// The bound is the vector's size, not m_count, so the empty entries at the end can be read. Before
// any load the vector is empty and every index gives kEmptyEntry.
const DisplayEntry& DisplayLyrics::entry(int i) const {
    if (i < 1 || i >= int(m_entries.size())) return kEmptyEntry;
    return m_entries[i];
}

void LyricSync::rewind() {
    m_current = 0;
    m_previous.clear();
    m_currentText.clear();
    m_next = m_lyrics.text(1);
}

// The texts move up one place, so the order of the assignments matters. After a jump over three
// lines, three ticks are needed to catch up; resync() does it at once. It never moves back.
bool LyricSync::tick(double t) {
    if (m_current >= m_lyrics.entryCount() || t < m_lyrics.entry(m_current + 1).timeSec) return false;
    m_previous = m_currentText;
    m_currentText = m_next;
    m_next = m_lyrics.text(m_current + 2);
    ++m_current;
    return true;
}

void LyricSync::resync(double t) {
    int i = 1;
    while (i <= m_lyrics.entryCount() && m_lyrics.entry(i).timeSec < t)
        ++i;
    m_current = i - 1;
    if (m_current == 0) {
        rewind();
        return;
    }
    m_previous = m_lyrics.text(m_current - 1);
    m_currentText = m_lyrics.text(m_current);
    m_next = m_lyrics.text(m_current + 1);
}

// 125.678 gives 2 minutes, 5 seconds and 67 hundredths: "02:05.67".
QString formatDisplayTime(double t) {
    if (t < 0) t = 0;
    const qint64 whole = qint64(std::floor(t));
    const qint64 mm = whole / 60;
    const qint64 ss = whole - 60 * mm;
    const qint64 hh = qint64(std::floor((t - std::floor(t)) * 100));
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    return two(mm) + u':' + two(ss) + u'.' + two(hh);
}

// For a delay of 3 this gives 4 at the start, 1 at 3 seconds and 0 right after that, until
// StartDelay::over() turns true at 4 seconds.
int countdownSeconds(double startDelay, double elapsed) {
    return int(std::floor(startDelay - elapsed + 1));
}

void DisplayClock::start(double now, bool resume) {
    // Resuming places the start so that the clock continues from the last tick(): with 12.5
    // elapsed and now at 100, m_start becomes 87.5. The pause itself is not counted.
    m_start = resume ? now - m_elapsed : now;
}

double DisplayClock::tick(double now) {
    m_elapsed = now - m_start;
    return m_elapsed;
}

// A later start means a smaller clock time. At 5 seconds a step of 5 is refused, so the clock
// never reaches 0 or below this way.
bool DisplayClock::backward(double step, double now) {
    if (!(timeAt(now) > step)) return false;
    m_start += step;
    return true;
}

// No timer runs here; the owner polls over() and must call end() itself, as waiting() stays true
// until then.
void StartDelay::begin(double delay, double now) {
    m_delay = delay;
    m_startedAt = now;
    m_waiting = true;
}

// The stem keeps its dot, so the extensions are given without one, and their order is the order of
// preference.
QString companionFile(const QString& path, const QStringList& extensions) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const QString stem = path.left(dot + 1);
    for (const QString& ext : extensions)
        if (QFileInfo::exists(stem + ext)) return stem + ext;
    return {};
}
