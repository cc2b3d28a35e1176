/*
 * Tests what a subtitle document does on its own, apart from reading or writing a format. It gives
 * ends to lines that have only starts, is emptied for the next file, records failures with their
 * messages, and settles lines that lie before 0:00. The time tests set the lines up by hand, make
 * one call on the document and compare the lines left in it. Time codes are written as minutes,
 * seconds and milliseconds, and the document's lines count from 1.
 */
#include <QTest>

#include "convert/subtitledocument.h"

class TstSubtitleDocument : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void derivesEndTimes_data();
    void derivesEndTimes();
    void resetEmptiesEverythingButOptions();
    void failureMessages();
    void settlesNegativeTimes_data();
    void settlesNegativeTimes();
};

Q_DECLARE_METATYPE(TimeCode)

void TstSubtitleDocument::derivesEndTimes_data() {
    QTest::addColumn<QList<TimeCode>>("starts");
    // The last line has no following start to end at, so it lasts this many milliseconds.
    QTest::addColumn<int>("lastLineMs");
    QTest::addColumn<QList<TimeCode>>("ends");
    // 1:59.999 plus 5000 ms is 2:04.999, with the carry going through the seconds into the
    // minutes.
    QTest::newRow("last at 1:59.99 lasting 5 s")
        << QList<TimeCode>{{1, 59, 999}} << 5000 << QList<TimeCode>{{2, 4, 999}};
    QTest::newRow("last lasting 0") << QList<TimeCode>{{1, 59, 999}} << 0 << QList<TimeCode>{{1, 59, 999}};
    // An hour is held as 60 minutes and doesn't wrap round to zero.
    QTest::newRow("an hour from zero")
        << QList<TimeCode>{{0, 0, 9}} << 3600000 << QList<TimeCode>{{60, 0, 9}};
    // The first line ends 9 ms before the next start: 12.509 becomes 12.500. The last line gets
    // the fixed length, 12.509 to 17.509.
    QTest::newRow("next start minus 9 ms")
        << QList<TimeCode>{{0, 10, 9}, {0, 12, 509}} << 5000 << QList<TimeCode>{{0, 12, 500}, {0, 17, 509}};
    // Unnormalised starts (0:75) are carried into the end.
    QTest::newRow("seconds beyond 59") << QList<TimeCode>{{0, 75, 9}} << 1000 << QList<TimeCode>{{1, 16, 9}};
    // Lines sharing a start share one end, so both show together.
    QTest::newRow("shared start") << QList<TimeCode>{{0, 6, 249}, {0, 6, 249}, {0, 8, 9}} << 5000
                                  << QList<TimeCode>{{0, 8, 0}, {0, 8, 0}, {0, 13, 9}};
    // Both lines of the last group get the fixed length. Otherwise the first of them would end at
    // its twin's start and never be seen.
    QTest::newRow("shared last start") << QList<TimeCode>{{0, 1, 9}, {0, 6, 249}, {0, 6, 249}} << 1000
                                       << QList<TimeCode>{{0, 6, 240}, {0, 7, 249}, {0, 7, 249}};
    // Starts read with milliseconds may lie fewer than 9 ms into their second.
    QTest::newRow("borrows from the seconds")
        << QList<TimeCode>{{0, 0, 500}, {0, 1, 5}} << 0 << QList<TimeCode>{{0, 0, 996}, {0, 1, 5}};
    // 1:00.003 less 9 ms has to borrow through the seconds from the minutes, giving 0:59.994.
    QTest::newRow("borrows from the minutes")
        << QList<TimeCode>{{0, 30, 9}, {1, 0, 3}} << 0 << QList<TimeCode>{{0, 59, 994}, {1, 0, 3}};
    // 4 ms less 9 ms would be -5 ms, so the end stops at zero.
    QTest::newRow("never before 0:00")
        << QList<TimeCode>{{0, 0, 0}, {0, 0, 4}} << 0 << QList<TimeCode>{{0, 0, 0}, {0, 0, 4}};
    // 1.505 less 9 ms is 1.496, which lies before the line's own start. The end is held at 1.500,
    // so the line has no length but not a negative one.
    QTest::newRow("never before the start")
        << QList<TimeCode>{{0, 1, 500}, {0, 1, 505}} << 0 << QList<TimeCode>{{0, 1, 500}, {0, 1, 505}};
    // In file order (KRC, QLY, SNC): an earlier start after a line does not end it.
    QTest::newRow("earlier start after") << QList<TimeCode>{{0, 10, 9}, {0, 5, 9}, {0, 12, 9}} << 1000
                                         << QList<TimeCode>{{0, 12, 0}, {0, 12, 0}, {0, 13, 9}};
    // Neither line has a later start after it, so both count as last and run 1000 ms from their
    // own start.
    QTest::newRow("descending") << QList<TimeCode>{{0, 10, 9}, {0, 5, 9}} << 1000
                                << QList<TimeCode>{{0, 11, 9}, {0, 6, 9}};
}

void TstSubtitleDocument::derivesEndTimes() {
    QFETCH(QList<TimeCode>, starts);
    QFETCH(int, lastLineMs);
    QFETCH(QList<TimeCode>, ends);
    SubtitleDocument doc;
    // The length has to be set before deriveEndTimes() is called, as the document takes it from
    // its options.
    doc.options.lastLineMs = lastLineMs;
    doc.lines.resize(int(starts.size()));
    for (int i = 0; i < starts.size(); ++i)
        doc.line(i + 1).start = starts[i];
    doc.deriveEndTimes();
    for (int i = 0; i < ends.size(); ++i)
        QCOMPARE(doc.line(i + 1).end, ends[i]);
}

void TstSubtitleDocument::resetEmptiesEverythingButOptions() {
    SubtitleDocument doc;
    doc.title = QStringLiteral("t");
    doc.artist = QStringLiteral("a");
    doc.tim = QStringLiteral("3:00");
    doc.offsetMs = -300;
    doc.lines.resize(10);
    for (int i = 1; i <= 10; ++i) {
        doc.line(i).text = QStringLiteral("x");
        doc.line(i).start = {1, 2, 3};
    }
    doc.report.readFailed = doc.report.writeFailed = true;
    // Options are the caller's settings and not part of a file, so they have to outlive the reset
    // between two files.
    doc.options.lastLineMs = 1234;
    doc.options.targetType = 2;
    doc.reset();
    QVERIFY(doc.title.isEmpty() && doc.artist.isEmpty() && doc.tim.isEmpty());
    QCOMPARE(doc.offsetMs, 0.0);
    QCOMPARE(doc.lineCount(), 0);
    QVERIFY(!doc.report.readFailed && !doc.report.writeFailed);
    // Lines a reader adds after the reset carry nothing of the earlier file.
    doc.lines.resize(10);
    // Emptying the list isn't enough if old values could show up again when it grows, so the new
    // lines are compared with fresh ones.
    for (int i = 1; i <= 10; ++i) {
        QVERIFY(doc.line(i).text.isEmpty());
        QCOMPARE(doc.line(i).start, TimeCode{});
    }
    QCOMPARE(doc.options.lastLineMs, 1234);
    QCOMPARE(doc.options.targetType, 2);
}

void TstSubtitleDocument::failureMessages() {
    SubtitleDocument doc;
    // failRead() both sets the flag and adds the message to the report.
    doc.failRead(readFailureMessage(QStringLiteral("LRC")));
    QVERIFY(doc.report.readFailed);
    // value() gives an empty string when the list has no entry, so a missing message fails the
    // check instead of reading past the end.
    QVERIFY(doc.report.messages.value(0).startsWith(QStringLiteral("LRC源文件格式错误！")));
    // The address only where the build names one; the format's own lines come before it.
    QCOMPARE(readFailureMessage(QStringLiteral("LRC"), {}, QStringLiteral("help@tonvelle.test")),
             QStringLiteral("LRC源文件格式错误！/\\如果您确信LRC源文件格式正确，/"
                            "\\请将该文件发送给help@tonvelle.test。谢谢！"));
    // The extra line follows the format error after a slash and a backslash, the mark that
    // separates the lines of a message. With no address, the sentence asking for the file is left
    // out.
    QCOMPARE(readFailureMessage(QStringLiteral("KSC"), {QStringLiteral("不支持MVBOX在线KTV的KSC文件。")},
                                QString()),
             QStringLiteral("KSC源文件格式错误！/\\不支持MVBOX在线KTV的KSC文件。"));
    doc.failWrite(writeFailureMessage(QStringLiteral("SRT")));
    QVERIFY(doc.report.writeFailed);
    // Read and write failures share one list in the order they happened, so this message comes
    // second.
    QCOMPARE(doc.report.messages.value(1), QStringLiteral("写入SRT文件时磁盘错误！"));
}

void TstSubtitleDocument::settlesNegativeTimes_data() {
    QTest::addColumn<QList<TimeCode>>("starts");
    QTest::addColumn<QList<TimeCode>>("ends");
    QTest::addColumn<QStringList>("keptTexts");  // the lines are named a, b, c... in order
    QTest::addColumn<QList<TimeCode>>("keptStarts");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("dropped");
    QTest::newRow("none negative") << QList<TimeCode>{{0, 1, 0}} << QList<TimeCode>{{0, 2, 0}}
                                   << QStringList{"a"} << QList<TimeCode>{{0, 1, 0}} << 0 << 0;
    // A negative time carries its sign in each part, so the first start is -6.843 s. The line
    // still ends at 2.850, so it is kept, starts at 0 and counts as moved.
    QTest::newRow("ends after 0 starts at 0")
        << QList<TimeCode>{{0, -6, -843}, {0, 3, 0}} << QList<TimeCode>{{0, 2, 850}, {0, 4, 0}}
        << QStringList{"a", "b"} << QList<TimeCode>{{0, 0, 0}, {0, 3, 0}} << 1 << 0;
    // Only the end decides whether a line is dropped: a ends at -2.850 and goes, b ends at 0.500
    // and stays.
    QTest::newRow("wholly before 0 dropped")
        << QList<TimeCode>{{0, -6, -843}, {0, -1, 0}, {0, 3, 0}}
        << QList<TimeCode>{{0, -2, -850}, {0, 0, 500}, {0, 4, 0}} << QStringList{"b", "c"}
        << QList<TimeCode>{{0, 0, 0}, {0, 3, 0}} << 1 << 1;
    // An end of exactly 0 leaves nothing to show. Line b already starts at 0, so it is kept but
    // not counted as moved.
    QTest::newRow("ending exactly at 0 dropped")
        << QList<TimeCode>{{-1, 0, 0}, {0, 0, 0}} << QList<TimeCode>{{0, 0, 0}, {0, 1, 0}} << QStringList{"b"}
        << QList<TimeCode>{{0, 0, 0}} << 0 << 1;
    QTest::newRow("all before 0") << QList<TimeCode>{{0, -5, 0}} << QList<TimeCode>{{0, -4, 0}}
                                  << QStringList{} << QList<TimeCode>{} << 0 << 1;
}

void TstSubtitleDocument::settlesNegativeTimes() {
    QFETCH(QList<TimeCode>, starts);
    QFETCH(QList<TimeCode>, ends);
    QFETCH(QStringList, keptTexts);
    QFETCH(QList<TimeCode>, keptStarts);
    SubtitleDocument doc;
    doc.lines.resize(int(starts.size()));
    for (int i = 0; i < starts.size(); ++i) {
        TimedLine& l = doc.line(i + 1);
        l.start = starts[i];
        l.end = ends[i];
        // The letters follow the original order, so the texts left over show which lines were kept
        // and that their order is unchanged.
        l.text = QString(QChar(u'a' + i));
    }
    doc.settleNegativeTimes();
    QStringList texts;
    QList<TimeCode> kept;
    for (int i = 1; i <= doc.lineCount(); ++i) {
        texts << doc.line(i).text;
        kept << doc.line(i).start;
    }
    QCOMPARE(texts, keptTexts);
    QCOMPARE(kept, keptStarts);
    // QTEST compares directly with the column of that name, so these two need no QFETCH.
    QTEST(doc.report.movedToZero, "moved");
    QTEST(doc.report.droppedBeforeZero, "dropped");
    // A line added after the kept ones holds nothing of the dropped ones.
    doc.lines.resize(doc.lineCount() + 1);
    QVERIFY(doc.line(doc.lineCount()).text.isEmpty());
}

QTEST_APPLESS_MAIN(TstSubtitleDocument)
#include "tst_subtitledocument.moc"
