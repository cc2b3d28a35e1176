#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "display/displaylyrics.h"
#include "support/edgefiles.h"

namespace {

// Gives n lines one second apart, each with one tag: i = 75 becomes "[01:15.00]x".
QStringList manyTags(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines
            << QStringLiteral("[%1:%2.00]x").arg(i / 60, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0'));
    return lines;
}

}  // namespace

// A function whose name ends in _data fills the table for the test of the same name. Qt Test pairs
// them by name, so both have to be renamed together.
class TstDisplayLyrics : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void loads_data();
    void loads();
    void refuses_data();
    void refuses();
    void readsEveryLineEnd_data();
    void readsEveryLineEnd();
    void refusesHostileFiles_data();
    void refusesHostileFiles();
    void ticksOneLinePerTick();
    void resyncsAfterSeeks();
    void formatsTimeAndCountdown();
    void clockMode();
    void startDelay_data();
    void startDelay();
    void companionFiles();
    void wordTimedLines();
    void opensWhatTheConverterReads_data();
    void opensWhatTheConverterReads();
};

// Each row: file lines, then the expected entries as "seconds=text" in time order.
void TstDisplayLyrics::loads_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    // One text under two tags becomes two entries: 01:30.50 is 60 + 30.5 = 90.5 s.
    QTest::newRow("two tags on one line")
        << QStringList{"[00:12.00][01:30.50]Chorus"} << QStringList{"12=Chorus", "90.5=Chorus"};
    QTest::newRow("tags only give a space") << QStringList{"[00:20.00]"} << QStringList{"20= "};
    QTest::newRow("headers and plain lines ignored")
        << QStringList{"[ti:Song]", "[ar:Singer]", "plain", "[00:01.00]a"} << QStringList{"1=a"};
    // The offset is in milliseconds and is subtracted: 1000 - 500 = 500 ms. The negative one below
    // therefore adds: 3000 + 1500 = 4500 ms.
    QTest::newRow("positive offset earlier")
        << QStringList{"[offset:500]", "[00:01.00]a"} << QStringList{"0.5=a"};
    QTest::newRow("negative offset later")
        << QStringList{"[offset:-1500]", "[00:03.00]a"} << QStringList{"4.5=a"};
    // 1000 - 2000 would be negative, so the entry is held at 0.
    QTest::newRow("offset before zero") << QStringList{"[offset:2000]", "[00:01.00]a"} << QStringList{"0=a"};
    // The first tag without hundredths switches the rest of the file: 01.50 before it stays 1.5,
    // while 07.50 after it loses its fraction and gives 7.
    QTest::newRow("short layout from its first line on")
        << QStringList{"[00:01.50]x", "[00:05]Hi", "[00:07.50]Yo"} << QStringList{"1.5=x", "5=Hi", "7=Yo"};
    QTest::newRow("out of order") << QStringList{"[00:09.00]c", "[00:01.00]a", "[00:05.00]b"}
                                  << QStringList{"1=a", "5=b", "9=c"};
    QTest::newRow("lf removed") << QStringList{"[00:01.00]a\nb"} << QStringList{"1=ab"};
    // The largest count that loads; 4999 is in refuses_data. The empty list tells loads() to check
    // just the count.
    QTest::newRow("4998 tags load") << manyTags(4998) << QStringList{};
}

void TstDisplayLyrics::loads() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    DisplayLyrics lyrics;
    QVERIFY(lyrics.load(lines));
    if (entries.isEmpty()) {
        QCOMPARE(lyrics.entryCount(), 4998);
        return;
    }
    QStringList got;
    for (int i = 1; i <= lyrics.entryCount(); ++i)
        got << QString::number(lyrics.entry(i).timeSec) + u'=' + lyrics.text(i);
    QCOMPARE(got, entries);
    // Reading one or two places past the last entry gives an empty text, not a failure.
    QCOMPARE(lyrics.text(lyrics.entryCount() + 1), QString());
    QCOMPARE(lyrics.text(lyrics.entryCount() + 2), QString());
}

void TstDisplayLyrics::refuses_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("4999 tags") << manyTags(4999);
    // A one-digit minute makes the whole load fail; it is not skipped the way a plain line is.
    QTest::newRow("field not a number") << QStringList{"[0:01.00]a"};
    QTest::newRow("hundredths not a number") << QStringList{"[00:01.x0]a"};
}

void TstDisplayLyrics::refuses() {
    QFETCH(QStringList, lines);
    DisplayLyrics lyrics;
    QVERIFY(!lyrics.load(lines));
    QVERIFY(!lyrics.openLRC(QStringLiteral("/nonexistent/x.lrc")));
}

void TstDisplayLyrics::readsEveryLineEnd_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("lf") << QByteArray("\n");
    QTest::newRow("cr") << QByteArray("\r");
    QTest::newRow("cr lf") << QByteArray("\r\n");
}

void TstDisplayLyrics::readsEveryLineEnd() {
    QFETCH(QByteArray, lineEnd);
    QTemporaryDir dir;
    const QString path = dir.filePath("song.lrc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The list includes a header, an offset, an empty line and times out of order, so a line end
    // that is split wrongly shows up in the entries.
    for (const char* line :
         {"[ti:\xE6\xAD\x8C]", "[offset:500]", "[00:09.00]c", "", "[00:01.00]a", "[00:05.00]b"})
        file.write(QByteArray(line) + lineEnd);
    // Closing flushes the buffered bytes to disk before openLRC reads the file.
    file.close();
    DisplayLyrics lyrics;
    QVERIFY(lyrics.openLRC(path));
    QStringList got;
    for (int i = 1; i <= lyrics.entryCount(); ++i)
        got << QString::number(lyrics.entry(i).timeSec) + u'=' + lyrics.text(i);
    // Sorted by time, and each half a second early because of the 500 ms offset.
    QCOMPARE(got, (QStringList{"0.5=a", "4.5=b", "8.5=c"}));
}

void TstDisplayLyrics::refusesHostileFiles_data() {
    // Has to come first: it sets up the kind and message columns that the row below fills.
    EdgeFiles::refusedSourceRows();
    QTest::newRow("missing: no reason of its own") << "missing" << QString();
}

void TstDisplayLyrics::refusesHostileFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("song.lrc");
    QVERIFY(EdgeFiles::make(path, kind));
    DisplayLyrics lyrics;
    QVERIFY(!lyrics.openLRC(path));
    QCOMPARE(lyrics.refusal(), message);
    // A refused file leaves no entries behind.
    QCOMPARE(lyrics.entryCount(), 0);
}

// tick() moves at most one line per call and returns whether it moved, so a caller that has fallen
// behind needs several calls.
void TstDisplayLyrics::ticksOneLinePerTick() {
    DisplayLyrics lyrics;
    QVERIFY(lyrics.load({"[00:01.00]a", "[00:02.00]b", "[00:03.00]c"}));
    LyricSync sync(lyrics);
    sync.rewind();
    QCOMPARE(sync.nextText(), QStringLiteral("a"));
    QVERIFY(!sync.tick(0.99));
    QVERIFY(sync.currentText().isEmpty());
    QVERIFY(sync.tick(1.0));  // arrives exactly at its time
    QCOMPARE(sync.currentText(), QStringLiteral("a"));
    // A jump ahead catches up one line per tick.
    QVERIFY(sync.tick(10));
    QCOMPARE(sync.currentText(), QStringLiteral("b"));
    QVERIFY(sync.tick(10));
    // The three texts joined: b before, c now and nothing after it.
    QCOMPARE(sync.previousText() + sync.currentText() + sync.nextText(), QStringLiteral("bc"));
    QVERIFY(!sync.tick(11));
    QCOMPARE(sync.currentLine(), 3);
}

void TstDisplayLyrics::resyncsAfterSeeks() {
    DisplayLyrics lyrics;
    QVERIFY(lyrics.load({"[00:01.00]a", "[00:06.00]b", "[00:11.00]c"}));
    LyricSync sync(lyrics);
    sync.resync(7);
    // 7 lies between the entries at 6 and 11, so the second one is current.
    QCOMPARE(sync.currentLine(), 2);
    QCOMPARE(sync.previousText() + sync.currentText() + sync.nextText(), QStringLiteral("abc"));
    // Exactly at an entry's time the entry before it is current; the next tick brings it.
    sync.resync(6);
    QCOMPARE(sync.currentText(), QStringLiteral("a"));
    QVERIFY(sync.tick(6));
    QCOMPARE(sync.currentText(), QStringLiteral("b"));
    sync.resync(0.5);
    QCOMPARE(sync.currentLine(), 0);
    QCOMPARE(sync.nextText(), QStringLiteral("a"));
    // Unlike tick(), resync() reaches the last line in one call, however far the jump.
    sync.resync(100);
    QCOMPARE(sync.currentLine(), 3);
    QCOMPARE(sync.previousText() + sync.currentText() + sync.nextText(), QStringLiteral("bc"));
}

void TstDisplayLyrics::formatsTimeAndCountdown() {
    QCOMPARE(formatDisplayTime(0), QStringLiteral("00:00.00"));
    QCOMPARE(formatDisplayTime(-1), QStringLiteral("00:00.00"));
    // 83.456 s is 1 min 23.456 s. The hundredths are cut, not rounded, so .456 shows as .45.
    QCOMPARE(formatDisplayTime(83.456), QStringLiteral("01:23.45"));
    // Minutes are not folded into hours and may take three digits.
    QCOMPARE(formatDisplayTime(6000.5), QStringLiteral("100:00.50"));
    // The wait lasts one second more than the number given, and what is left is rounded down: 5 +
    // 1 - 2.95 = 3.05 shows as 3.
    QCOMPARE(countdownSeconds(5, 0), 6);
    QCOMPARE(countdownSeconds(5, 2.95), 3);
    QCOMPARE(countdownSeconds(5, 6), 0);
}

void TstDisplayLyrics::clockMode() {
    DisplayClock clock;
    clock.start(100, false);
    QCOMPARE(clock.tick(104), 4.0);
    // A step back longer than the elapsed time is refused whole and not shortened to reach 0.
    QVERIFY(!clock.backward(5, 104));  // -5 s at 4 s does nothing
    QCOMPARE(clock.tick(104), 4.0);
    clock.forward(5);
    QCOMPARE(clock.tick(104), 9.0);
    QVERIFY(clock.backward(5, 104));
    QCOMPARE(clock.tick(104), 4.0);
    clock.start(200, true);  // resume after a pause keeps the elapsed time
    // 4 s were kept from before the restart and one more has passed since 200.
    QCOMPARE(clock.tick(201), 5.0);
    clock.jumpTo(30, 300);
    QCOMPARE(clock.tick(300), 30.0);
    clock.stop();
    QCOMPARE(clock.elapsed(), 0.0);
}

void TstDisplayLyrics::startDelay_data() {
    QTest::addColumn<double>("delay");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<bool>("over");
    QTest::newRow("typed number plus one first") << 5.0 << 0.0 << 6 << false;
    QTest::newRow("red from three") << 5.0 << 3.0 << 3 << false;
    // 5 + 1 - 5.5 leaves half a second, which counts as 0 while the wait still goes on.
    QTest::newRow("silent last second") << 5.0 << 5.5 << 0 << false;
    QTest::newRow("over one second after the number") << 5.0 << 6.0 << 0 << true;
    QTest::newRow("fraction") << 0.5 << 1.4 << 0 << false;
    QTest::newRow("fraction over") << 0.5 << 1.5 << 0 << true;
}

void TstDisplayLyrics::startDelay() {
    QFETCH(double, delay);
    QFETCH(double, elapsed);
    StartDelay wait;
    QVERIFY(!wait.waiting());
    // The wait begins at 1000, not at 0, so the results must come from the difference between two
    // times.
    wait.begin(delay, 1000.0);
    QVERIFY(wait.waiting());
    QTEST(wait.remaining(1000.0 + elapsed), "remaining");
    QTEST(wait.over(1000.0 + elapsed), "over");
    wait.end();
    QVERIFY(!wait.waiting());
}

void TstDisplayLyrics::companionFiles() {
    QTemporaryDir dir;
    const auto touch = [&](const char* name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    touch("song.wma");
    touch("song.wav");
    // The order of this list decides: song.wma wins over song.wav, and song.mp3 wins over both
    // once it exists.
    const QStringList songs{QStringLiteral("mp3"), QStringLiteral("wma"), QStringLiteral("wav")};
    QCOMPARE(companionFile(dir.filePath(QStringLiteral("song.lrc")), songs),
             dir.filePath(QStringLiteral("song.wma")));
    touch("song.mp3");
    QCOMPARE(companionFile(dir.filePath(QStringLiteral("song.lrc")), songs),
             dir.filePath(QStringLiteral("song.mp3")));
    QCOMPARE(companionFile(dir.filePath(QStringLiteral("other.lrc")), songs), QString());
    // A path without an extension finds nothing, although song.mp3 lies beside it.
    QCOMPARE(companionFile(dir.filePath(QStringLiteral("song")), songs), QString());
}

// Enhanced LRC: each line's words with their own times, shown without their tags; the offset
// moves the words with the lines. A plain lyric with "<" in its text is left as it is.
void TstDisplayLyrics::wordTimedLines() {
    DisplayLyrics lyrics;
    // The last tag has no word after it; it supplies the end of the word before.
    QVERIFY(lyrics.load(
        {"[offset:200]", "[00:01.00]<00:01.00>夜<00:01.50>风 <00:02.00>", "[00:03.00]plain <b>"}));
    QCOMPARE(lyrics.entryCount(), 2);
    QCOMPARE(lyrics.text(1), QStringLiteral("夜风 "));
    const QList<Syllable>& p = lyrics.entry(1).pieces;
    QCOMPARE(p.size(), 2);
    QCOMPARE(p[0].text, QStringLiteral("夜"));
    // 1000 - 200 = 800. The end of the second word moves as well: 2000 - 200 = 1800.
    QCOMPARE(p[0].startMs, 800);
    QCOMPARE(p[1].startMs, 1300);
    QCOMPARE(p[1].endMs(), 1800);
    QCOMPARE(lyrics.text(2), QStringLiteral("plain <b>"));
    QVERIFY(lyrics.entry(2).pieces.isEmpty());
    DisplayLyrics plain;
    QVERIFY(plain.load({"[00:01.00]a <b> c"}));
    QCOMPARE(plain.text(1), QStringLiteral("a <b> c"));
    QVERIFY(plain.entry(1).pieces.isEmpty());
}

// Every format the converter reads opens in the display; word-timed ones keep their word times,
// which is what the sung colour follows. Each row: file name and bytes, then the entries as
// "seconds=text" and the first entry's pieces as "text@start-end" (ms).
void TstDisplayLyrics::opensWhatTheConverterReads_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("pieces");
    // A line gives its start and length in ms, and its words count from that start: 1000 + 500 =
    // 1500 for the second. The later line stands first in the file, so sorting is tested too.
    QTest::newRow("krc text") << "歌 词.krc"
                              << QByteArray(
                                     "[3000,1001]<0,500,0>Hi <500,501,0>you\r\n"
                                     "[1000,1000]<0,500,0>\xe4\xbd\xa0<500,500,0>\xe5\xa5\xbd\r\n")
                              << QStringList{"1=你好", "3=Hi you"} << "你@1000-1500 好@1500-2000";
    // Each tag ends the word before it, and the last one has no text and just closes the line.
    QTest::newRow("verbatim lrc") << "v.lrc"
                                  << QByteArray("[00:01.00]\xe5\xa4\x9c[00:01.50]\xe9\xa3\x8e[00:02.00]\r\n")
                                  << QStringList{"1=夜风"} << "夜@1000-1500 风@1500-2000";
    // The \k values are hundredths of a second: 14 is 140 ms and 31 is 310 ms, so b ends at 1450
    // and not at the line's end of 3000.
    QTest::newRow("ass karaoke")
        << "k.ass"
        << QByteArray(
               "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
               "Text\r\nDialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\k14}a{\\kf31}b\r\n")
        << QStringList{"1=ab"} << "a@1000-1140 b@1140-1450";
    QTest::newRow("ksc")
        << "k.ksc"
        << QByteArray("karaoke.add('00:01.000', '00:02.000', '[\xe5\xa4\x9c][\xe9\xa3\x8e]', '500,500');\r\n")
        << QStringList{"1=夜风"} << "夜@1000-1500 风@1500-2000";
    // No word times here, so the pieces stay empty and the two rows are joined by a space.
    QTest::newRow("srt, two text lines shown as one")
        << "s.srt" << QByteArray("1\r\n00:00:02,500 --> 00:00:04,000\r\nOne\r\nTwo\r\n\r\n")
        << QStringList{"2.5=One Two"} << "";
}

void TstDisplayLyrics::opensWhatTheConverterReads() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QString, pieces);
    QTemporaryDir dir;
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    DisplayLyrics lyrics;
    QVERIFY2(lyrics.open(f.fileName()), qPrintable(lyrics.message()));
    QStringList got;
    for (int i = 1; i <= lyrics.entryCount(); ++i)
        got << QString::number(lyrics.entry(i).timeSec) + u'=' + lyrics.text(i);
    QCOMPARE(got, entries);
    QStringList words;
    // entry(1) is the first by time, which need not be the first in the file.
    for (const Syllable& p : lyrics.entry(1).pieces)
        words << QStringLiteral("%1@%2-%3").arg(p.text).arg(p.startMs).arg(p.endMs());
    QCOMPARE(words.join(u' '), pieces);
}

// Runs without an application object, so tests added here cannot use widgets or an event loop.
QTEST_APPLESS_MAIN(TstDisplayLyrics)
#include "tst_displaylyrics.moc"
