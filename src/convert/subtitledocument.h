#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "convert/smisettings.h"
#include "convert/timemap.h"

// One (minutes, seconds, milliseconds) time as a line stores it. Hours are folded into the
// minutes. Readers store what the source says without normalising (0:75 keeps 75 seconds).
struct TimeCode {
    int min = 0;
    int sec = 0;
    int ms = 0;

    bool normalised() const { return sec >= 0 && sec <= 59 && ms >= 0 && ms <= 999; }
    qint64 totalMs() const { return (qint64(min) * 60 + sec) * 1000 + ms; }
    bool operator==(const TimeCode&) const = default;
};

struct TimedLine {
    int startMin = 0;
    int startSec = 0;
    int startMs = 0;
    // A line break inside one subtitle is kept as the two characters "\n", never a real break.
    QString text;
    int endMin = 0;
    int endSec = 0;
    int endMs = 0;

    TimeCode start() const { return {startMin, startSec, startMs}; }
    TimeCode end() const { return {endMin, endSec, endMs}; }
    void setStart(const TimeCode& t) { startMin = t.min, startSec = t.sec, startMs = t.ms; }
    void setEnd(const TimeCode& t) { endMin = t.min, endSec = t.sec, endMs = t.ms; }
};

// The converter's in-memory lyric or subtitle file. One per conversion window (or command-line
// run), reused for every conversion: the driver resets it before each read.
class SubtitleDocument {
  public:
    static constexpr int kMaxLines = 5000;

    SubtitleDocument();

    // Header (only the LRC and KRC readers fill these).
    QString title;
    QString artist;
    QString album;
    QString editor;
    QString tim;
    double offsetMs = 0;

    int lineCount = 0;
    // Slots 1..kMaxLines; slot 0 is never used. Only 1..lineCount are meaningful.
    TimedLine& line(int i) { return m_lines[i]; }
    const TimedLine& line(int i) const { return m_lines[i]; }

    // Conversion options, copied in by the driver before each conversion.
    int lastLineMs = 5000;
    int frameRate = 25;
    bool keepHeader = true;
    bool keepOffset = true;
    int targetType = -1;
    bool targetChosen = false;
    TextFile::OutputEncoding outputEncoding = TextFile::kDefaultOutputEncoding;
    // The source's encoding as the user chose it (Auto detects), and the Simplified <->
    // Traditional conversion applied between reading and writing.
    TextFile::SourceEncoding sourceEncoding = TextFile::SourceEncoding::Auto;
    ChineseConversion chineseConversion = ChineseConversion::None;
    SmiSettings smi;  // the font and colours SMI files are written with
    TimeMap retime;   // the whole file re-timed after the offset step

    // Conversion state.
    QString errorMessage;
    bool readFailed = false;
    bool writeFailed = false;
    // Batch runs only: every failure message of one run, and whether any file failed.
    QString errorLog;
    bool hadError = false;
    // Characters the output encoding could not hold in the last write (written as '?').
    qsizetype unencodableChars = 0;
    // The encoding the last source was read with ("GB18030", "Big5"...), for the windows' caption.
    QByteArray sourceEncodingUsed;

    // Every message reported since the last takeMessages(), in order. Messages mark line breaks
    // with "/\\" (see messageText()).
    QStringList messages;

    // Empties header, lines and failure flags; options are left alone.
    void reset();

    // Sets errorMessage and adds it to messages.
    void report(const QString& message);
    QStringList takeMessages() { return std::exchange(messages, {}); }
    // The reader contract: readFailed, then the message. Returns false for "return fail(...)".
    bool failRead(const QString& message);
    // The writer contract: writeFailed, then the message.
    void failWrite(const QString& message);

    // Derived end times: each line ends where the first later start after it begins (that start
    // minus the 9 ms that mark a start read from hundredths); a line with no later start after it
    // lasts lastLineMs, normalised. No end lies before its start or before 0:00.
    void deriveEndTimes();
    // Orders lines 1..lineCount as three exchange passes on (minutes, seconds, milliseconds) do.
    void sortByStart();
    // Lines before 0:00 (negative times in the source): one that still shows after 0:00 starts
    // at 0:00, one that ends by then is dropped. Counted in movedToZero and droppedBeforeZero.
    void settleNegativeTimes();
    int movedToZero = 0;
    int droppedBeforeZero = 0;

  private:
    std::vector<TimedLine> m_lines;
};

// A reported message as it is shown: each "/\\" mark becomes lineBreak.
QString messageText(const QString& message, const QString& lineBreak = QStringLiteral("\n"));

// "<format>源文件格式错误！", each of details on a line of its own, then "如果您确信<format>源文件格式
// 正确，/\请将该文件发送给<address>。谢谢！" when the build names a support address (nothing when not:
// a user is never sent to an address nobody reads).
QString readFailureMessage(const QString& formatName, const QStringList& details = {});
QString readFailureMessage(const QString& formatName, const QStringList& details,
                           const QString& supportAddress);
// "写入<format>文件时磁盘错误！"
QString writeFailureMessage(const QString& formatName);

// The end of a line that starts at start and lasts ms milliseconds, normalised.
TimeCode endAfter(const TimeCode& start, int ms);

// Lines 1..count of lines (slot 0 unused) settled as SubtitleDocument::settleNegativeTimes
// does, the lines kept moved up together; the counts are added to. Returns the lines kept.
int settleLinesBeforeZero(std::vector<TimedLine>& lines, int count, int* movedToZero, int* droppedBeforeZero);

// What the user is told about settled negative times, one line per kind; empty when none.
QString negativeTimesNotice(int movedToZero, int droppedBeforeZero);

// A start read from hundredths: hundredths × 10 + 9 milliseconds.
inline int msFromHundredths(int hundredths) {
    return hundredths * 10 + 9;
}

// Writes lines in the document's output encoding. On failure, fails the write with
// writeFailureMessage(formatName). Returns whether the file was written.
// Converts the header fields and every line's text with doc.chineseConversion, each keeping its
// number of characters (karaoke durations and per-character rows stay aligned). Fails the read
// with the reason when the conversion profile cannot be loaded. Returns whether it went on.
bool convertChineseTexts(SubtitleDocument& doc);

bool writeDocumentLines(SubtitleDocument& doc, const QString& path, const QStringList& lines,
                        const QString& formatName);
// The same for text encoded piece by piece (big outputs).
bool writeDocumentEncoded(SubtitleDocument& doc, const QString& path, TextFile::EncodedText& text,
                          const QString& formatName);
