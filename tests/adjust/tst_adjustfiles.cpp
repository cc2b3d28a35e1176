/*
 * Checks how SRT and SSA files are read into an AdjustDocument and written back, comparing lines,
 * times, messages and, for the writers, bytes. Most tests build their input in memory, put it into
 * one scratch folder through file() and read it by path; the encoding test reads stored samples.
 * Each _data slot supplies the rows for the slot of the same name. Document lines count from 1, a
 * time is held as minutes, seconds and milliseconds, and a line break in a text is held as a
 * backslash followed by n.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "adjust/adjustfiles.h"
#include "adjust/adjustmessages.h"
#include "adjusttest.h"

using namespace Adjust;
using AdjustTest::entry;
using AdjustTest::scratch;
using TestSupport::dataPath;
using TestSupport::readBytes;
// QTest needs the metatype to carry a TimeCode in a data column.
Q_DECLARE_METATYPE(TimeCode)

class TstAdjustFiles : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // QTest runs this before every test function and every data row, so a missing scratch folder
    // is reported here and not as a failed read.
    void init() { QVERIFY(m_dir.isValid()); }
    void srtTimes_data();
    void srtTimes();
    void settlesLinesBeforeZero_data();
    void settlesLinesBeforeZero();
    void srtLineEnds_data();
    void srtLineEnds();
    void srtSlotsFollowNumbers();
    void srtTextRunsToBlankLine();
    void srtSkipsExtraBlankLines();
    void emptySrtHasNoLines();
    void refusesBrokenSrt_data();
    void refusesBrokenSrt();
    void refusesEntriesPastTheLimit_data();
    void refusesEntriesPastTheLimit();
    void readsEveryEncoding_data();
    void readsEveryEncoding();
    void writesSrtBytes();
    void writesChosenEncoding();
    void srtRoundTripKeepsBytes();
    void ssaReadByColumnsAndLoneLf();
    void ssaMessages();
    void writesSsaBytes();
    void choosesByLastThreeLetters_data();
    void choosesByLastThreeLetters();
    void failedWriteKeepsWhatWasThere();

  private:
    QString file(const QString& name, const QByteArray& bytes) { return scratch(m_dir, name, bytes); }
    // One folder serves the whole run. Rows that use the same file name overwrite each other's
    // file, so each row writes its input before reading it.
    QTemporaryDir m_dir;
};

void TstAdjustFiles::srtTimes_data() {
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<TimeCode>("expected");
    // Three digits after the comma are milliseconds, so the leading zero counts: 040 is 40.
    QTest::newRow("milliseconds") << QByteArray("00:00:05,040") << true << TimeCode{0, 5, 40};
    // Two digits after the comma are a frame number: frame 04 at 40 ms a frame is 160 ms.
    QTest::newRow("frame at 25 fps") << QByteArray("00:00:05,04") << true << TimeCode{0, 5, 160};
    // TimeCode has no hours: 1 hour and 2 minutes become 62 minutes.
    QTest::newRow("hours fold into minutes") << QByteArray("01:02:03,005") << true << TimeCode{62, 3, 5};
    // 99 * 60 + 59 = 5999 minutes, the most that two-digit hours can give.
    QTest::newRow("largest") << QByteArray("99:59:59,999") << true << TimeCode{5999, 59, 999};
    QTest::newRow("four digits") << QByteArray("00:00:05,0400") << false << TimeCode{};
    QTest::newRow("one-digit hour and ms") << QByteArray("0:00:05,040") << false << TimeCode{};
    QTest::newRow("trailing space") << QByteArray("00:00:05,04 ") << false << TimeCode{};
    QTest::newRow("point, no comma") << QByteArray("00:00:05.040") << false << TimeCode{};
    QTest::newRow("two fields") << QByteArray("0000:05,040") << false << TimeCode{};
    QTest::newRow("negative hour") << QByteArray("-1:00:05,040") << false << TimeCode{};
    QTest::newRow("letters for ms") << QByteArray("00:00:05,0x0") << false << TimeCode{};
    // Whole seconds, as several tools write them, and times before 0:00 of a file shifted back.
    QTest::newRow("whole seconds") << QByteArray("00:01:39") << true << TimeCode{1, 39, 0};
    QTest::newRow("whole seconds, one digit") << QByteArray("00:01:9") << false << TimeCode{};
    QTest::newRow("whole seconds, a point") << QByteArray("00:01:39.") << false << TimeCode{};
    // The one minus sign in front applies to each field, so both the seconds and the milliseconds
    // come out negative.
    QTest::newRow("negative") << QByteArray("-00:00:06,843") << true << TimeCode{0, -6, -843};
    // The hour folds with its sign: -1 hour is -60 minutes, and the 5 seconds turn negative too.
    QTest::newRow("negative whole seconds") << QByteArray("-01:00:05") << true << TimeCode{-60, -5, 0};
    QTest::newRow("minus alone") << QByteArray("-") << false << TimeCode{};
    QTest::newRow("two minus signs") << QByteArray("--00:00:06,843") << false << TimeCode{};
}

void TstAdjustFiles::srtTimes() {
    QFETCH(QByteArray, time);
    QFETCH(bool, ok);
    QFETCH(TimeCode, expected);
    // The time is tried as a start and as an end.
    const QString asStart = file("s.srt", entry("1", time + " --> 00:00:09,000", {"x"}));
    const QString asEnd = file("e.srt", entry("1", "00:00:01,000 --> " + time, {"x"}));
    AdjustDocument a, b;
    QString errorA, errorB;
    QCOMPARE(readSRT(a, asStart, &errorA), ok);
    QCOMPARE(readSRT(b, asEnd, &errorB), ok);
    if (!ok) {
        QCOMPARE(errorA, Text::kSrtReadError);
        QCOMPARE(errorB, Text::kSrtReadError);
        return;
    }
    // readSRT hands over times before zero unchanged, which is why the negative rows can be
    // compared here. Settling them is tested through readSubtitle below.
    QCOMPARE(a.line(1).start, expected);
    QCOMPARE(b.line(1).end, expected);
}

void TstAdjustFiles::settlesLinesBeforeZero_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray ssaHead =
        "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
        "Effect, Text\r\n";
    // The three entries cover the three cases: wholly before zero, across zero, and wholly after
    // it. The last also mixes a whole-second start with an end in milliseconds.
    QTest::newRow("srt") << "shifted.srt"
                         << QByteArray(entry("1", "-00:00:06,843 --> -00:00:02,850", {"Gone"}) +
                                       entry("2", "-00:00:01,000 --> 00:00:02,000", {"From zero"}) +
                                       entry("3", "00:00:03 --> 00:00:04,500", {"As it was"}));
    // The same three lines in SSA form, with hundredths of a second, so one set of expectations
    // serves both formats. The name ends in "ass", which readSubtitle has to treat as SSA.
    QTest::newRow("ssa") << "shifted.ass"
                         << QByteArray(ssaHead +
                                       "Dialogue: 0,-0:00:06.84,-0:00:02.85,Default,,0,0,0,,Gone\r\n"
                                       "Dialogue: 0,-0:00:01.00,0:00:02.00,Default,,0,0,0,,From zero\r\n"
                                       "Dialogue: 0,0:00:03.00,0:00:04.50,Default,,0,0,0,,As it was\r\n");
}

// A line wholly before 0:00 is dropped and the later ones move up; one that still shows after
// 0:00 starts there; both are counted for the load window's notice.
void TstAdjustFiles::settlesLinesBeforeZero() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    AdjustDocument doc;
    QString error;
    QVERIFY(readSubtitle(doc, file(name, bytes), &error));
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(1).text, QStringLiteral("From zero"));
    QCOMPARE(doc.line(1).start, (TimeCode{0, 0, 0}));
    QCOMPARE(doc.line(1).end, (TimeCode{0, 2, 0}));
    QCOMPARE(doc.line(2).text, QStringLiteral("As it was"));
    QCOMPARE(doc.line(2).start, (TimeCode{0, 3, 0}));
    QCOMPARE(doc.line(2).end, (TimeCode{0, 4, 500}));
    // A line added after the kept ones holds nothing of the dropped one.
    doc.lines.resize(3);
    QCOMPARE(doc.line(3).text, QString());
    // Each line is counted once: the first as dropped, the second as moved, the third not at all.
    QCOMPARE(doc.movedToZero, 1);
    QCOMPARE(doc.droppedBeforeZero, 1);
}

void TstAdjustFiles::srtLineEnds_data() {
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("lone LF") << QByteArray("\n");
    QTest::newRow("lone CR") << QByteArray("\r");
}

void TstAdjustFiles::srtLineEnds() {
    QFETCH(QByteArray, eol);
    QByteArray bytes = entry("1", "00:00:01,000 --> 00:00:02,000", {"Hello", "World"}) +
                       entry("2", "00:00:03,000 --> 00:00:04,000", {"Two"});
    // entry() writes CR LF, so this swaps every line end of the file at once, those of the blank
    // lines between entries included.
    bytes.replace("\r\n", eol);
    AdjustDocument doc;
    QString error;
    QVERIFY(readSRT(doc, file("eol.srt", bytes), &error));
    QCOMPARE(doc.lineCount(), 2);
    // The two text lines are joined by the two characters backslash and n, not by a real line
    // feed.
    QCOMPARE(doc.line(1).text, QStringLiteral("Hello\\nWorld"));
    QCOMPARE(doc.line(2).text, QStringLiteral("Two"));
    QCOMPARE(doc.line(2).start, (TimeCode{0, 3, 0}));
}

void TstAdjustFiles::srtSlotsFollowNumbers() {
    AdjustDocument doc;
    QString error;
    const QString path = file("gap.srt", entry("1", "00:00:01,000 --> 00:00:02,000", {"one"}) +
                                             entry("2", "00:00:03,000 --> 00:00:04,000", {"two"}) +
                                             entry("4", "00:00:07,000 --> 00:00:08,000", {"four"}));
    QVERIFY(readSRT(doc, path, &error));
    // An entry's number is its slot. Numbers 1, 2 and 4 therefore make four lines, with slot 3
    // left at its default values.
    QCOMPARE(doc.lineCount(), 4);
    QCOMPARE(doc.line(3).text, QString());
    QCOMPARE(doc.line(3).start, (TimeCode{}));
    QCOMPARE(doc.line(4).text, QStringLiteral("four"));
    // The empty slot goes out as an empty entry at the zero time.
    const QString out = m_dir.filePath("gap-out.srt");
    QVERIFY(writeSRT(doc, out, TextFile::OutputEncoding::Utf8, &error));
    // The pattern begins with the end of entry 2 and runs into the number of entry 4. After the
    // zero times come an empty text line and the blank line that closes the entry.
    QVERIFY(readBytes(out).contains("\r\n\r\n3\r\n00:00:00,000 --> 00:00:00,000\r\n\r\n\r\n4\r\n"));

    // Numbered out of order: the entry of the highest slot is not dropped.
    QVERIFY(readSRT(doc,
                    file("order.srt", entry("5", "00:00:09,000 --> 00:00:10,000", {"five"}) +
                                          entry("1", "00:00:01,000 --> 00:00:02,000", {"one"})),
                    &error));
    // The highest number sets the line count, not the last one read: 5 followed by 1 still gives
    // five lines.
    QCOMPARE(doc.lineCount(), 5);
    QCOMPARE(doc.line(5).text, QStringLiteral("five"));
}

void TstAdjustFiles::srtTextRunsToBlankLine() {
    AdjustDocument doc;
    QString error;
    // The first text line is taken even when empty; a line of spaces ends the text.
    const QByteArray bytes =
        "1\r\n00:00:01,000 --> 00:00:02,000\r\n\r\nlate\r\ntext\r\n   \r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\n  indented\r\n";
    QVERIFY(readSRT(doc, file("text.srt", bytes), &error));
    QCOMPARE(doc.lineCount(), 2);
    // The empty first line is kept as a leading break. Without that rule, "late" would stand where
    // the next entry's number belongs.
    QCOMPARE(doc.line(1).text, QStringLiteral("\\nlate\\ntext"));
    // Leading spaces belong to the text, and the end of the file closes an entry as a blank line
    // does.
    QCOMPARE(doc.line(2).text, QStringLiteral("  indented"));
}

void TstAdjustFiles::srtSkipsExtraBlankLines() {
    AdjustDocument doc;
    QString error;
    // Blank lines are put before the first entry, between the two and after the last, where one
    // holds only spaces.
    const QByteArray bytes = "\r\n" + entry("1", "00:00:01,000 --> 00:00:02,000", {"one"}) + "\r\n\r\n" +
                             entry("2", "00:00:03,000 --> 00:00:04,000", {"two"}) + "\r\n  \r\n";
    QVERIFY2(readSRT(doc, file("blank.srt", bytes), &error), qPrintable(error));
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(2).text, QStringLiteral("two"));
}

void TstAdjustFiles::emptySrtHasNoLines() {
    AdjustDocument doc;
    QString error;
    // A file of no bytes is a valid SRT with no lines, and success leaves the error text empty. An
    // empty SSA file is refused, as ssaMessages() checks.
    QVERIFY(readSRT(doc, file("empty.srt", QByteArray()), &error));
    QCOMPARE(doc.lineCount(), 0);
    QVERIFY(error.isEmpty());
}

void TstAdjustFiles::refusesBrokenSrt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no arrow") << entry("1", "00:00:01,000 -> 00:00:02,000", {"x"});
    // Anything after the end time makes the time line invalid, even a position as other programs
    // write it.
    QTest::newRow("position after end") << entry("1", "00:00:01,000 --> 00:00:02,000 X1:40", {"x"});
    // Numbers name slots counted from 1, so 0 has no slot.
    QTest::newRow("number 0") << entry("0", "00:00:01,000 --> 00:00:02,000", {"x"});
    QTest::newRow("ends after number") << QByteArray("1\r\n");
    QTest::newRow("text where number belongs") << QByteArray("Hello\r\nWorld\r\n");
    static const char png[] = "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe\xfd\x80\x81";
    // The length is passed because the bytes contain zeros, at which QByteArray would otherwise
    // stop. The 1 taken off is the terminating zero of the literal.
    QTest::newRow("binary") << QByteArray(png, sizeof png - 1);
    // The text holds one whole character, c4 e3, and then ba, the first half of the pair ba c3.
    // The file ends inside a character and has to be refused.
    QTest::newRow("gbk cut in a character")
        << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc4\xe3\xba");
}

void TstAdjustFiles::refusesBrokenSrt() {
    QFETCH(QByteArray, bytes);
    AdjustDocument doc;
    QString error;
    QVERIFY(!readSRT(doc, file("broken.srt", bytes), &error));
    QCOMPARE(error, Text::kSrtReadError);
}

// An entry numbered past the limit would need more lines than the store holds: the user is
// told the limit, not that the file is damaged.
void TstAdjustFiles::refusesEntriesPastTheLimit_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray one = entry("1", "00:00:01,000 --> 00:00:02,000", {"x"});
    // Two entries are enough to reach the limit, because number 5000 alone makes the document 5000
    // lines long.
    QTest::newRow("number 5000") << QByteArray(one + entry("5000", "00:00:03,000 --> 00:00:04,000", {"y"}))
                                 << QString();
    QTest::newRow("number 5001") << entry("5001", "00:00:01,000 --> 00:00:02,000", {"x"})
                                 << LineStore::tooManyLinesMessage();
    // The number does not fit an int, yet it has to be reported as too many lines and not as a
    // read error.
    QTest::newRow("number past int") << entry("99999999999", "00:00:01,000 --> 00:00:02,000", {"x"})
                                     << LineStore::tooManyLinesMessage();
}

void TstAdjustFiles::refusesEntriesPastTheLimit() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    AdjustDocument doc;
    QString reported;
    // An empty expected message stands for success, so this one column gives both the result and
    // the text to compare.
    QCOMPARE(readSRT(doc, file("many.srt", bytes), &reported), error.isEmpty());
    QCOMPARE(reported, error);
    if (error.isEmpty()) QCOMPARE(doc.lineCount(), 5000);
}

void TstAdjustFiles::readsEveryEncoding_data() {
    QTest::addColumn<QString>("name");
    // Each name is a sample file of the same subtitle in that encoding, and the test builds the
    // path from it.
    for (const char* name : {"utf8", "utf8bom", "gbk", "big5", "utf16le", "utf16be"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstAdjustFiles::readsEveryEncoding() {
    QFETCH(QString, name);
    AdjustDocument doc;
    QString error;
    // The call names no encoding, so readSRT has to find it from the bytes. One set of expected
    // texts then holds for all the samples.
    QVERIFY(readSRT(doc, dataPath("adjust/" + name + ".srt"), &error));
    QCOMPARE(doc.lineCount(), 2);
    QCOMPARE(doc.line(1).text, QStringLiteral("繁體中文字幕\\n第二行"));
    QCOMPARE(doc.line(1).end, (TimeCode{0, 2, 500}));
    QCOMPARE(doc.line(2).text, QStringLiteral("請調整時間軸"));
}

void TstAdjustFiles::writesSrtBytes() {
    AdjustDocument doc;
    doc.lines.resize(2);
    doc.line(1).start = {62, 3, 5};
    doc.line(1).end = {62, 4, 0};
    doc.line(1).text = QStringLiteral("Hello\\nWorld");
    // This line ends before it starts and has no text. The writer must put out the times as they
    // are and still write an empty text line.
    doc.line(2).start = {1, 5, 30};
    doc.line(2).end = {0, 9, 30};
    const QString out = m_dir.filePath("out.srt");
    QString error;
    QVERIFY(writeSRT(doc, out, TextFile::OutputEncoding::Utf8, &error));
    // 62 minutes go out as 01:02, and the backslash and n in the text become a CR LF.
    QCOMPARE(readBytes(out), QByteArray("1\r\n01:02:03,005 --> 01:02:04,000\r\nHello\r\nWorld\r\n\r\n"
                                        "2\r\n00:01:05,030 --> 00:00:09,030\r\n\r\n\r\n"));
}

void TstAdjustFiles::writesChosenEncoding() {
    AdjustDocument doc;
    doc.lines.resize(1);
    doc.line(1).text = QStringLiteral("你好");
    const QByteArray times = "1\r\n00:00:00,000 --> 00:00:00,000\r\n";
    const QString out = m_dir.filePath("enc.srt");
    QString error;
    // The same file is written twice. The second comparison also shows that nothing of the first,
    // shorter text is left over.
    QVERIFY(writeSRT(doc, out, TextFile::OutputEncoding::GB18030, &error));
    QCOMPARE(readBytes(out), times + "\xc4\xe3\xba\xc3\r\n\r\n");
    QVERIFY(writeSRT(doc, out, TextFile::OutputEncoding::Utf8, &error));
    QCOMPARE(readBytes(out), times + "\xe4\xbd\xa0\xe5\xa5\xbd\r\n\r\n");
}

void TstAdjustFiles::srtRoundTripKeepsBytes() {
    // The characters are in GBK bytes, and writing as GB18030 gives the same bytes back, so the
    // files can be compared whole.
    const QByteArray bytes = entry("1", "00:00:01,000 --> 00:00:02,500", {"\xc4\xe3\xba\xc3", "two"}) +
                             entry("2", "01:59:59,999 --> 02:00:00,000", {"   "}) +
                             entry("3", "00:00:03,000 --> 00:00:04,000", {"C:\\path"});
    AdjustDocument doc;
    QString error;
    QVERIFY(readSRT(doc, file("trip.srt", bytes), &error));
    const QString out = m_dir.filePath("trip-out.srt");
    QVERIFY(writeSRT(doc, out, TextFile::OutputEncoding::GB18030, &error));
    QCOMPARE(readBytes(out), bytes);
}

void TstAdjustFiles::ssaReadByColumnsAndLoneLf() {
    // The first text holds a comma, style tags and \N. The comma must not split it, since Text is
    // the last column; the tags are dropped and \N becomes the document's own break.
    const QByteArray bytes =
        "[Script Info]\n\n[Events]\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, "
        "Effect, Text\nDialogue: 0,1:23:45.67,1:23:47.00,Default,,0,0,0,,{\\i1}Hi{\\i0}, there\\NTwo\n\n"
        "Dialogue: 0,0:00:01.50,0:00:03.20,Default,,0,0,0,,\xe4\xbd\xa0\xe5\xa5\xbd\n";
    AdjustDocument doc;
    QString error;
    QVERIFY2(readSSA(doc, file("a.ssa", bytes), &error), qPrintable(error));
    QCOMPARE(doc.lineCount(), 2);
    // 1 hour and 23 minutes are 83 minutes, and the hundredths .67 are 670 ms.
    QCOMPARE(doc.line(1).start, (TimeCode{83, 45, 670}));
    QCOMPARE(doc.line(1).text, QStringLiteral("Hi, there\\nTwo"));
    QCOMPARE(doc.line(2).end, (TimeCode{0, 3, 200}));
    QCOMPARE(doc.line(2).text, QStringLiteral("你好"));
}

void TstAdjustFiles::ssaMessages() {
    AdjustDocument doc;
    QString error;
    QVERIFY(!readSSA(doc, file("empty.ssa", QByteArray()), &error));
    QCOMPARE(error, Text::kSsaReadError);
    // Cleared so that the message of the last step cannot satisfy the next comparison.
    error.clear();
    // The times have only two fields where hours, minutes and seconds are needed, and the section
    // has no Format line.
    QVERIFY(
        !readSSA(doc, file("short.ssa", "[Events]\r\nDialogue: 0,0:00,0:01,Default,,0,0,0,,x\r\n"), &error));
    QCOMPARE(error, Text::kSsaReadError);
    error.clear();
    doc.lines.resize(1);
    // The folder "missing" is never made, so the file cannot be created there.
    QVERIFY(!writeSSA(doc, m_dir.filePath("missing/out.ssa"), TextFile::OutputEncoding::Utf8, &error));
    QCOMPARE(error, Text::kSsaWriteError);
}

void TstAdjustFiles::writesSsaBytes() {
    AdjustDocument doc;
    doc.lines.resize(1);
    doc.line(1).start = {83, 5, 40};
    // SSA holds hundredths, and the rest is cut off, not rounded: 678 ms goes out as .67.
    doc.line(1).end = {83, 7, 678};
    doc.line(1).text = QStringLiteral("A\\nB");
    const QString out = m_dir.filePath("out.ssa");
    QString error;
    QVERIFY(writeSSA(doc, out, TextFile::OutputEncoding::GB18030, &error));
    const QByteArray bytes = readBytes(out);
    // Only the start and the end of the file are compared; the header lines between them are not
    // pinned down here.
    QVERIFY(bytes.startsWith("[Script Info]\r\n!Tonvelle created file"));
    QVERIFY(
        bytes.endsWith("\r\n[Events]\r\nFormat: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, "
                       "Effect, Text\r\nDialogue: 0,1:23:05.04,1:23:07.67,*Default,NTP,0000,0000,0000,,"
                       "A\\NB\r\n"));
}

void TstAdjustFiles::choosesByLastThreeLetters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ssa");
    QTest::newRow("srt") << "a.srt" << false;
    // An ending that is neither SRT nor SSA is taken as SRT.
    QTest::newRow("utf") << "a.utf" << false;
    QTest::newRow("upper SSA") << "a.SSA" << true;
    // The last three letters count even without a dot, and the row above shows that case does not
    // matter.
    QTest::newRow("no dot") << "subtitlessa" << true;
}

void TstAdjustFiles::choosesByLastThreeLetters() {
    QFETCH(QString, name);
    QFETCH(bool, ssa);
    const QByteArray srt = entry("1", "00:00:01,000 --> 00:00:02,000", {"x"});
    AdjustDocument doc;
    QString error;
    // SRT text read as SSA fails with the SSA message, and the other way round.
    QCOMPARE(readSubtitle(doc, file(name, srt), &error), !ssa);
    QCOMPARE(error, ssa ? Text::kSsaReadError : QString());

    // The read failed in the SSA rows, so the document is set to one line before writing.
    doc.lines.resize(1);
    // The prefix changes the name but not its last three letters, so the writer faces the same
    // choice as the reader.
    const QString out = m_dir.filePath("w" + name);
    QVERIFY(writeSubtitle(doc, out, TextFile::OutputEncoding::Utf8, &error));
    QCOMPARE(readBytes(out).startsWith("[Script Info]"), ssa);
}

void TstAdjustFiles::failedWriteKeepsWhatWasThere() {
    AdjustDocument doc;
    doc.lines.resize(1);
    QString error;
    // A folder named like the target, and a target in a folder that does not exist.
    QVERIFY(QDir(m_dir.path()).mkdir("taken.srt"));
    QVERIFY(!writeSRT(doc, m_dir.filePath("taken.srt"), TextFile::OutputEncoding::Utf8, &error));
    QCOMPARE(error, Text::kSrtWriteError);
    // The failed write must leave the folder in place instead of replacing it with a file.
    QVERIFY(QFileInfo(m_dir.filePath("taken.srt")).isDir());
    QVERIFY(!writeSRT(doc, m_dir.filePath("nowhere/out.srt"), TextFile::OutputEncoding::Utf8, &error));
    // Nor may a write create the missing folder on its way to failing.
    QVERIFY(!QFileInfo::exists(m_dir.filePath("nowhere")));
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstAdjustFiles)
#include "tst_adjustfiles.moc"
