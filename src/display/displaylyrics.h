#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "convert/formats/wordtiming.h"

// The lyric display's own LRC loader: tags are read by position (long "[mm:ss.xx]" or short
// "[mm:ss]" layout), header lines are skipped, the offset is applied in hundredths.
struct DisplayEntry {
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
    double timeSec = 0;
    QString text;
    // An enhanced LRC line's words ("<mm:ss.xx>" before each), in media ms with the offset
    // applied; the text is then the words without their tags. Empty for a line timed as a whole.
    QList<Syllable> pieces;
};

class DisplayLyrics {
  public:
    static constexpr int kMaxEntries = 4998;

    // Loads the file; false (and nothing loaded) when it cannot be read, a tag field is not a
    // number, or it holds more than kMaxEntries time tags. Lines end at CR LF, CR or LF.
    bool openLRC(const QString& path);
    // Any lyric or subtitle the converter reads: an LRC through openLRC() (a verbatim one, with a
    // stamp before each word, through the converter's reader), every other format through the
    // converter's reader, its word times kept. After a failure message() says why.
    bool open(const QString& path);
    const QString& message() const { return m_message; }
    // After openLRC failed: the message for a file refused unread (larger than 64 MB, not a
    // regular file), empty for every other failure.
    const QString& refusal() const { return m_refusal; }
    // The same from lines already read (tests, and callers that hold the text).
    bool load(const QStringList& lines);

    int entryCount() const { return m_count; }
    // Entries 1..entryCount; 0 and entryCount + 1 and + 2 read as empty entries.
    const DisplayEntry& entry(int i) const;
    const QString& text(int i) const { return entry(i).text; }

  private:
    static void readWords(DisplayEntry& e, double offset);
    bool openByTable(const QString& path);

    std::vector<DisplayEntry> m_entries;  // index 0 unused
    int m_count = 0;
    QString m_refusal;
    QString m_message;
};

// Which line is current at a time, and the three texts shown (previous, current, next).
// Time t is seconds from the start of the song (media mode) or of the clock (clock mode).
class LyricSync {
  public:
    explicit LyricSync(const DisplayLyrics& lyrics) : m_lyrics(lyrics) {}

    int currentLine() const { return m_current; }
    QString previousText() const { return m_previous; }
    QString currentText() const { return m_currentText; }
    QString nextText() const { return m_next; }

    // Back to before the first line: previous and current empty, next = entry 1.
    void rewind();
    // One timer tick: the next line becomes current once t has reached it. At most one line
    // changes per tick. Returns whether a line changed.
    bool tick(double t);
    // After a seek: the line current at t and its neighbours, at once.
    void resync(double t);

  private:
    const DisplayLyrics& m_lyrics;
    int m_current = 0;
    QString m_previous, m_currentText, m_next;
};

// "mm:ss.hh" with truncated hundredths; minutes get a third digit from 100 on. A negative time
// (the player's "no position") shows as "00:00.00".
QString formatDisplayTime(double t);

// Whole seconds left in a start delay, as the countdown shows them: the typed delay plus one at
// first, 0 when the wait is over.
int countdownSeconds(double startDelay, double elapsed);

// The start delay as a state the window polls: the wait lasts one second longer than the typed
// number, and the countdown shows countdownSeconds() while it is above 0.
class StartDelay {
  public:
    void begin(double delay, double now);
    void end() { m_waiting = false; }
    bool waiting() const { return m_waiting; }
    int remaining(double now) const { return countdownSeconds(m_delay, now - m_startedAt); }
    bool over(double now) const { return now - m_startedAt >= m_delay + 1; }

  private:
    double m_delay = 0;
    double m_startedAt = 0;
    bool m_waiting = false;
};

// The file beside path with the same name up to its last dot and the first of the extensions
// that exists ("song.lrc" -> "song.mp3"); "" when the path has no dot or none exists.
QString companionFile(const QString& path, const QStringList& extensions);

// The clock-mode time base: start, pause, resume, seek.
class DisplayClock {
  public:
    // now is seconds since midnight (or any monotonic seconds).
    void start(double now, bool resume);
    double tick(double now);  // the clock time, kept as elapsed()
    double elapsed() const { return m_elapsed; }
    void stop() { m_start = m_elapsed = 0; }
    void forward(double step) { m_start -= step; }
    // Backward only when the clock time is greater than the step; returns whether it moved.
    bool backward(double step, double now);
    void jumpTo(double t, double now) { m_start = now - t; }
    double timeAt(double now) const { return now - m_start; }

  private:
    double m_start = 0;
    double m_elapsed = 0;
};
