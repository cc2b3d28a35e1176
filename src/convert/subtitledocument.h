#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "common/textfile.h"
#include "convert/conversionoptions.h"
#include "convert/linestore.h"
#include "convert/timedline.h"

// The converter's in-memory lyric or subtitle file. One per conversion window (or command-line
// run), reused for every conversion: the driver resets it before each read.
class SubtitleDocument {
  public:
    static constexpr int kMaxLines = LineStore::kMaxLines;

    // Header (only the LRC and KRC readers fill these).
    QString title;
    QString artist;
    QString album;
    QString editor;
    QString tim;
    double offsetMs = 0;

    LineStore lines;
    int lineCount() const { return lines.count(); }
    TimedLine& line(int number) { return lines.line(number); }
    const TimedLine& line(int number) const { return lines.line(number); }
    // The reader's way to add a line: nullptr once kMaxLines are held, the read then failed with
    // LineStore::tooManyLinesMessage() (the reader just returns).
    TimedLine* appendLine();

    // Copied in by the driver before each conversion; readers and writers only read them.
    ConversionOptions options;
    // What the last conversion came to.
    ConversionReport report;

    // Empties header, lines and the report's failure state; options and messages are left alone.
    void reset();

    // The reader contract: readFailed, then the message. Returns false for "return fail(...)".
    bool failRead(const QString& message);
    // The same, with where the reader gave up: the source line (from 1; 0 for the file as a
    // whole) and what was wrong there, told after the message: "…/\第 12 行：时间标签
    // “[00:6x.00]”无法识别".
    bool failReadAt(int sourceLine, const QString& reason, const QString& message);
    // The writer contract: writeFailed, then the message.
    void failWrite(const QString& message);
    QStringList takeMessages() { return report.takeMessages(); }

    // Derived end times: each line ends where the first later start after it begins (that start
    // minus the 9 ms that mark a start read from hundredths); a line with no later start after it
    // lasts options.lastLineMs, normalised. No end lies before its start or before 0:00.
    void deriveEndTimes();
    // Orders lines 1..lineCount as three exchange passes on (minutes, seconds, milliseconds) do.
    // Whole lines move (syllables and translation with their text); each place keeps its end
    // time, which readers derive after sorting anyway.
    void sortByStart();
    // Lines before 0:00 (negative times in the source): one that still shows after 0:00 starts
    // at 0:00, one that ends by then is dropped. Counted in report.movedToZero and
    // report.droppedBeforeZero.
    void settleNegativeTimes();
};

// The number (from 1) a user's editor shows for lines[index]: a lone LF inside an earlier line,
// which does not end a line for the readers, does for the editor.
int sourceLineNumber(const QStringList& lines, qsizetype index);

// A piece of a source line in a failure reason, in quotes and cut short: "“[00:6x.00]”".
QString quotedSource(QStringView text);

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
