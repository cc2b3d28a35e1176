/*
 * Tests moving subtitle lines in time: by a shift, a scale, sync points or the file's own offset.
 * Most tests fill a document from a flat list of start and end times, run one operation and read
 * the times back as the same kind of list, so a moved, cut or dropped line shows in one
 * comparison. Retime::apply() does the moving from a TimeMap. mapFromLineStarts() builds such a
 * map from line numbers, and run() starts from the texts a user typed and answers with a message.
 * The last test builds word-timed lines instead and checks the pieces inside them.
 */
#include <QTest>

#include "convert/driver.h"
#include "convert/retime.h"
#include "convert/subtitledocument.h"

namespace {

using Times = QList<qint64>;  // start, end of each line in ms

// Line i takes the list entries 2(i-1) and 2(i-1)+1, as document lines count from 1. Its text is
// its original number, which shows which line is left after another has been dropped. An odd last
// entry would be ignored by the halving.
void fill(SubtitleDocument& doc, const Times& times) {
    doc.reset();
    doc.lines.resize(int(times.size() / 2));
    for (int i = 1; i <= doc.lineCount(); ++i) {
        TimedLine& l = doc.line(i);
        // Adding the milliseconds to a zero time code gives a normalised one, so 61000 becomes one
        // minute and one second.
        l.start = endAfter({}, int(times[2 * (i - 1)]));
        l.end = endAfter({}, int(times[2 * (i - 1) + 1]));
        l.text = QString::number(i);
    }
}

// The reverse of fill() for the times. A dropped line makes the list shorter, so comparing lists
// also checks the number of lines.
Times timesOf(const SubtitleDocument& doc) {
    Times times;
    for (int i = 1; i <= doc.lineCount(); ++i)
        times << doc.line(i).start.totalMs() << doc.line(i).end.totalMs();
    return times;
}

}  // namespace

class TstRetime : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void movesLines_data();
    void movesLines();
    void storesNormalisedTimes();
    void syncsByLineNumbers_data();
    void syncsByLineNumbers();
    void runsWhatTheWindowAsks_data();
    void runsWhatTheWindowAsks();
    void appliesTheOffsetAsAConversionDoes();
    void keepsSyllablesInsideTheirLines_data();
    void keepsSyllablesInsideTheirLines();
};

void TstRetime::movesLines_data() {
    QTest::addColumn<double>("shiftMs");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("first");
    // A last line of -1 stands for the end of the document.
    QTest::addColumn<int>("last");
    QTest::addColumn<Times>("expected");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("dropped");
    const Times before = {1000, 3000, 5000, 7000, 10000, 12000};
    QTest::newRow("shift all later") << 1500.0 << 1.0 << 1 << -1
                                     << Times{2500, 4500, 6500, 8500, 11500, 13500} << 0 << 0;
    QTest::newRow("lines 2 to 3 only")
        << -500.0 << 1.0 << 2 << 3 << Times{1000, 3000, 4500, 6500, 9500, 11500} << 0 << 0;
    QTest::newRow("range past the end")
        << 100.0 << 1.0 << 3 << 99 << Times{1000, 3000, 5000, 7000, 10100, 12100} << 0 << 0;
    // The first line lies after the last, which selects nothing and is no error.
    QTest::newRow("empty range") << 100.0 << 1.0 << 3 << 2 << before << 0 << 0;
    QTest::newRow("earlier than 0: settled and counted")
        << -6000.0 << 1.0 << 1 << -1 << Times{0, 1000, 4000, 6000} << 1 << 1;
    // Halves go to the even millisecond: 1002.5 → 1002, 1003.5 → 1004.
    QTest::newRow("halves to even") << 2.5 << 1.0 << 1 << 1 << Times{1002, 3002, 5000, 7000, 10000, 12000}
                                    << 0 << 0;
    // Cutting off the fraction would pass the row above, and rounding halves up would pass this
    // one. Only the two rows together pin down rounding to even.
    QTest::newRow("halves to even, up")
        << 3.5 << 1.0 << 1 << 1 << Times{1004, 3004, 5000, 7000, 10000, 12000} << 0 << 0;
    // 25 → 24 fps: each time from its own original, 1041.67 → 1042, 7291.67 → 7292.
    QTest::newRow("scaled") << 0.0 << 25.0 / 24 << 1 << -1 << Times{1042, 3125, 5208, 7292, 10417, 12500} << 0
                            << 0;
}

void TstRetime::movesLines() {
    QFETCH(double, shiftMs);
    QFETCH(double, scale);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(Times, expected);
    QFETCH(int, moved);
    QFETCH(int, dropped);
    SubtitleDocument doc;
    fill(doc, {1000, 3000, 5000, 7000, 10000, 12000});
    // The scale is applied first and the shift is added to the result, so the shift itself is not
    // scaled.
    Retime::apply(doc, TimeMap().then(scale, shiftMs), first, last);
    QCOMPARE(timesOf(doc), expected);
    QCOMPARE(doc.report.movedToZero, moved);
    QCOMPARE(doc.report.droppedBeforeZero, dropped);
    // Texts go with their times.
    if (dropped == 1) QCOMPARE(doc.line(1).text, QStringLiteral("2"));
}

void TstRetime::storesNormalisedTimes() {
    SubtitleDocument doc;
    fill(doc, {59999, 61000});
    // 59999 + 3600001 is 3660000 ms, or 61:00.000, and 61000 + 3600001 is 3661001 ms, or
    // 61:01.001. The minutes run on past 59, as a time code has no hours, while seconds and
    // milliseconds must be carried.
    Retime::apply(doc, TimeMap::shift(3600001));
    QCOMPARE(doc.line(1).start, (TimeCode{61, 0, 0}));
    QCOMPARE(doc.line(1).end, (TimeCode{61, 1, 1}));
}

void TstRetime::syncsByLineNumbers_data() {
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QList<double>>("targets");
    QTest::addColumn<Times>("expected");  // empty: refused
    QTest::newRow("one line: a shift")
        << QList<int>{2} << QList<double>{6000} << Times{2000, 4000, 6000, 8000, 11000, 13000};
    // The starts 1000 and 10000 go to 2000 and 20000. That is 18000 over 9000, a scale of 2 with
    // no shift, so the end at 3000 lands on 6000.
    QTest::newRow("two lines: a line through both")
        << QList<int>{1, 3} << QList<double>{2000, 20000} << Times{2000, 6000, 10000, 14000, 20000, 24000};
    QTest::newRow("line 0") << QList<int>{0} << QList<double>{1000} << Times{};
    QTest::newRow("beyond the last line") << QList<int>{4} << QList<double>{1000} << Times{};
    QTest::newRow("order reversed") << QList<int>{1, 2} << QList<double>{9000, 8000} << Times{};
    // Both points have the same original start, 5000, so no scale can be worked out from them.
    QTest::newRow("one line twice") << QList<int>{2, 2} << QList<double>{6000, 7000} << Times{};
}

void TstRetime::syncsByLineNumbers() {
    QFETCH(QList<int>, lines);
    QFETCH(QList<double>, targets);
    QFETCH(Times, expected);
    SubtitleDocument doc;
    fill(doc, {1000, 3000, 5000, 7000, 10000, 12000});
    QList<Retime::LineTarget> asked;
    for (qsizetype i = 0; i < lines.size(); ++i)
        asked.append({lines[i], targets[i]});
    QString error;
    const std::optional<TimeMap> map = Retime::mapFromLineStarts(doc, asked, &error);
    // A map and an error message exclude each other: a refusal has to explain itself, and a
    // success leaves the message empty.
    QCOMPARE(map.has_value(), !expected.isEmpty());
    QCOMPARE(error.isEmpty(), !expected.isEmpty());
    if (!map) return;
    Retime::apply(doc, *map);
    QCOMPARE(timesOf(doc), expected);
}

void TstRetime::runsWhatTheWindowAsks_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("texts");  // shift, first, last, from rate, to rate
    QTest::addColumn<Times>("expected");
    QTest::addColumn<QString>("problem");  // the start of the message, empty when done
    const Times before = {1000, 3000, 5000, 7000, 10000, 12000};
    // The column holds plain integers, so the operation is cast here and cast back when the
    // request is built.
    const int shift = int(Retime::Operation::Shift), rate = int(Retime::Operation::FrameRate);
    // A bare number is read as seconds, with sign and fraction: -0.5 takes 500 ms off every time.
    // Empty line fields mean the whole document.
    QTest::newRow("shift all") << shift << QStringList{"-0.5", "", "", "", ""}
                               << Times{500, 2500, 4500, 6500, 9500, 11500} << "";
    // The shift may also be typed as a clock time. An empty last line lets the range run to the
    // end.
    QTest::newRow("shift from line 2 on") << shift << QStringList{"00:00:01", "2", "", "", ""}
                                          << Times{1000, 3000, 6000, 8000, 11000, 13000} << "";
    QTest::newRow("shift not a time")
        << shift << QStringList{"abc", "", "", "", ""} << before << "请输入正确的平移时间";
    QTest::newRow("lines reversed") << shift << QStringList{"1", "3", "2", "", ""} << before
                                    << "请输入正确的行号";
    QTest::newRow("line beyond the end")
        << shift << QStringList{"1", "", "4", "", ""} << before << "请输入正确的行号";
    QTest::newRow("line not a number")
        << shift << QStringList{"1", "x", "", "", ""} << before << "请输入正确的行号";
    // Here a message does not mean that nothing changed. The latest end, 12000, goes to -8000, so
    // every line is dropped and the document is left empty, whereas the other failing rows keep
    // their times.
    QTest::newRow("everything before 0:00")
        << shift << QStringList{"-20", "", "", "", ""} << Times{} << "调整后的字幕全部在 0 秒之前";
    // The same frames shown twice as fast take half the time, so times are multiplied by 25/50 and
    // 7000 becomes 3500.
    QTest::newRow("25 to 50 fps") << rate << QStringList{"", "", "", "25", "50"}
                                  << Times{500, 1500, 2500, 3500, 5000, 6000} << "";
    QTest::newRow("rate missing") << rate << QStringList{"", "", "", "25", ""} << before
                                  << "请输入正确的帧率";
    QTest::newRow("no sync points") << int(Retime::Operation::Sync) << QStringList{"", "", "", "", ""}
                                    << before << "请先添加同步点";
}

void TstRetime::runsWhatTheWindowAsks() {
    QFETCH(int, operation);
    QFETCH(QStringList, texts);
    QFETCH(Times, expected);
    QFETCH(QString, problem);
    SubtitleDocument doc;
    fill(doc, {1000, 3000, 5000, 7000, 10000, 12000});
    Retime::Request request;
    request.operation = Retime::Operation(operation);
    request.shift = texts[0];
    request.firstLine = texts[1];
    request.lastLine = texts[2];
    request.fromRate = texts[3];
    request.toRate = texts[4];
    const QString said = Retime::run(doc, request);
    // Only the start of the message is compared, so its wording may go on after that. On a
    // mismatch the full text is printed.
    QVERIFY2(problem.isEmpty() ? said.isEmpty() : said.startsWith(problem), qPrintable(said));
    QCOMPARE(timesOf(doc), expected);
}

void TstRetime::appliesTheOffsetAsAConversionDoes() {
    // Whichever way an offset moves lines, re-timing bakes it in exactly as a conversion does, and
    // the file no longer carries it.
    SubtitleDocument baked, converted;
    fill(baked, {1000, 3000, 5000, 7000});
    fill(converted, {1000, 3000, 5000, 7000});
    baked.offsetMs = converted.offsetMs = 500;
    Retime::Request request;
    request.operation = Retime::Operation::Offset;
    QCOMPARE(Retime::run(baked, request), QString());
    doOffset(converted, 500);
    QCOMPARE(timesOf(baked), timesOf(converted));
    // Without this check the test would also pass if neither path moved anything.
    QVERIFY(timesOf(baked) != (Times{1000, 3000, 5000, 7000}));
    // An offset left in the document would be applied a second time by a later conversion.
    QCOMPARE(baked.offsetMs, 0.0);
}

void TstRetime::keepsSyllablesInsideTheirLines_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shiftMs");
    QTest::newRow("stretched and shifted later") << 25.0 / 23.976 << 700.0;
    QTest::newRow("squeezed and shifted earlier") << 23.976 / 25.0 << -1300.0;
    // The first line then starts before 0:00: it starts at 0:00 and its first pieces are cut.
    QTest::newRow("first line partly before 0:00") << 1.0 << -1500.0;
}

void TstRetime::keepsSyllablesInsideTheirLines() {
    QFETCH(double, scale);
    QFETCH(double, shiftMs);
    // A word-timed lyric: every character its own piece, back to back, with a gap before the last.
    SubtitleDocument doc;
    const QStringList texts = {QStringLiteral("春眠不觉晓"), QStringLiteral("处处闻啼鸟"),
                               QStringLiteral("夜来风雨声")};
    qint64 t = 1000;
    for (const QString& text : texts) {
        TimedLine* l = doc.appendLine();
        l->start = TimeCode::fromTotalMs(t);
        l->text = text;
        for (qsizetype k = 0; k < text.size(); ++k) {
            // The lengths grow from 310 to 458 ms, so the pieces don't share one rounding error.
            // With the gap of 120, the first line runs from 1000 to 3040.
            const qint64 length = 310 + 37 * k;
            if (k == text.size() - 1) t += 120;
            // A piece's start is counted from the beginning of the file, not of its line.
            l->syllables.append({text.mid(k, 1), t, length});
            t += length;
        }
        l->end = TimeCode::fromTotalMs(t);
        t += 800;
    }
    // apply() changes the document in place, so the original pieces have to be copied first.
    QList<QList<Syllable>> before;
    for (const TimedLine& l : doc.lines)
        before << l.syllables;
    Retime::apply(doc, TimeMap().then(scale, shiftMs));
    QCOMPARE(doc.lineCount(), 3);
    for (int i = 1; i <= doc.lineCount(); ++i) {
        const TimedLine& l = doc.line(i);
        // Pieces that fall before 0:00 stay in the list. With a shift of -1500 the first piece
        // maps to -500 to -190 and must still be there, with its text.
        QCOMPARE(l.syllables.size(), before[i - 1].size());
        // Beginning with the line's start makes the check below hold the first piece inside its
        // line. After that it keeps a piece from overlapping the one before it.
        qint64 previousEnd = l.start.totalMs();
        for (qsizetype k = 0; k < l.syllables.size(); ++k) {
            const Syllable& s = l.syllables[k];
            QCOMPARE(s.text, before[i - 1][k].text);
            QVERIFY2(s.startMs >= previousEnd, qPrintable(QStringLiteral("line %1 piece %2").arg(i).arg(k)));
            QVERIFY(s.durationMs >= 0);
            QVERIFY(s.endMs() <= l.end.totalMs());
            // Where nothing was cut, each piece ends where the map puts its original end.
            const double end = before[i - 1][k].endMs() * scale + shiftMs;
            // Ends are compared, not lengths, because lengths rounded one by one would let the
            // error add up along the line. Half a millisecond is the most that rounding a single
            // time can cost.
            if (end > 0) QVERIFY(qAbs(double(s.endMs()) - end) <= 0.5);
            previousEnd = s.endMs();
        }
    }
}

QTEST_APPLESS_MAIN(TstRetime)
#include "tst_retime.moc"
