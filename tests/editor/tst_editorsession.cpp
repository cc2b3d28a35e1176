/*
 * Tests the editing rules of lyric lines, first as plain functions and then through an
 * EditorSession. The functions report problems, split and join lines, and turn a line into a
 * journal record and back. The session tests load lines, usually call mediaReady because marks are
 * refused before it, and then follow marks, taps, cursor moves, undo and playback jumps. Session
 * calls take times in seconds while lines hold whole milliseconds, and a syllable time of -1 means
 * not set.
 */
#include <QTest>

#include "editor/editorsession.h"

using namespace Editor;

namespace {

// The default text serves the tests in which only the times matter.
Line line(qint64 start, qint64 end, const QString& text = QStringLiteral("歌词")) {
    return makeLine(start, end, text);
}

// "text start-end" for each syllable, to compare at a glance.
QString syllablesText(const Line& l) {
    // A syllable still being sung reads "好 1500--1" and an untapped one "三 -1--1", since the
    // missing time prints as -1.
    QStringList out;
    for (const Syllable& s : l.syllables)
        out << QStringLiteral("%1 %2-%3").arg(s.text).arg(s.startMs).arg(Editor::endOf(s));
    return out.join(QStringLiteral(", "));
}

}  // namespace

// Both types are used as test table columns, which requires them to be known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(Editor::Line)
Q_DECLARE_METATYPE(QList<Editor::Line>)

class TstEditorSession : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void problems_data();
    void problems();
    void splitLine_data();
    void splitLine();
    void joinLines_data();
    void joinLines();
    void journalLineRoundTrip();
    void journalLineRefusesDamage_data();
    void journalLineRefusesDamage();
    void everyEditIsOneUndoStep();
    void newChangeDropsRedo();
    void selectPlaysFromBefore();
    void marksMoveOn();
    void textEditKeepsTappedTimesWhenPiecesMatch_data();
    void textEditKeepsTappedTimesWhenPiecesMatch();
    void tapsTimeEachCharacter();
    void stampKeysFollowTheMode_data();
    void stampKeysFollowTheMode();
    void gapAndEarlyLineEnd();
    void tapsAfterTheLastLineKeepIt();
    void tappingAgainStartsAfresh();
    void mergeAndSplitAtCursor();
    void boundaryIsShared();
    void repeatGoesBackButNotWhileTapping();
    void changesToldReplayToSameLines();
    void protocolInputs();
};

// The limits themselves are allowed: 500 and 10000 pass while 499 and 10001 do not. The results
// are flags, so one line can have several problems at once.
void TstEditorSession::problems_data() {
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("expected");

    QTest::newRow("fine") << QList<Line>{line(0, 2000)} << 0 << uint(NoProblem);
    QTest::newRow("half a second exactly is fine") << QList<Line>{line(0, 500)} << 0 << uint(NoProblem);
    QTest::newRow("under half a second") << QList<Line>{line(0, 499)} << 0 << uint(TooShort);
    QTest::newRow("ten seconds exactly is fine") << QList<Line>{line(0, 10000)} << 0 << uint(NoProblem);
    QTest::newRow("over ten seconds") << QList<Line>{line(0, 10001)} << 0 << uint(TooLong);
    // The length is 1000 - 3000 = -2000, which is also below 500, yet only the more telling
    // problem is reported.
    QTest::newRow("end before start is not also short")
        << QList<Line>{line(3000, 1000)} << 0 << uint(EndBeforeStart);
    // The first line ends at 2100, after the second begins at 2000. This row and the next ask
    // about each line in turn, because both get the flag.
    QTest::newRow("overlap marks the earlier line")
        << QList<Line>{line(0, 2100), line(2000, 4000)} << 0 << uint(Overlap);
    QTest::newRow("overlap marks the later line")
        << QList<Line>{line(0, 2100), line(2000, 4000)} << 1 << uint(Overlap);
    QTest::newRow("touching is no overlap")
        << QList<Line>{line(0, 2000), line(2000, 4000)} << 1 << uint(NoProblem);
    // The second line begins 100 ms too early and lasts only 300 ms, so both flags are expected
    // together.
    QTest::newRow("two at once") << QList<Line>{line(0, 2100), line(2000, 2300)} << 1
                                 << uint(Overlap | TooShort);
}

void TstEditorSession::problems() {
    QFETCH(QList<Line>, lines);
    QFETCH(int, row);
    QFETCH(uint, expected);
    // The whole list is passed with the row because an overlap can only be seen against the
    // neighbouring lines.
    QCOMPARE(problemsOf(lines, row), expected);
}

void TstEditorSession::splitLine_data() {
    QTest::addColumn<Line>("whole");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<qint64>("cutMs");

    // One of four characters takes a quarter of the 4000 ms, so the cut is at 1000 + 1000 = 2000.
    QTest::newRow("time in proportion to the text")
        << line(1000, 5000, QStringLiteral("一二三四")) << 1 << QStringLiteral("一")
        << QStringLiteral("二三四") << qint64(2000);
    // Position 2 is between the two code units of the middle character, so the cut moves back to
    // 1. The share is counted in UTF-16 units, of which there are four: 3000 * 1 / 4 = 750, where
    // three characters would have given 1000.
    QTest::newRow("never between the halves of a surrogate pair")
        << line(0, 3000, QStringLiteral("a\U00020BB7b")) << 2 << QStringLiteral("a")
        << QStringLiteral("\U00020BB7b") << qint64(750);
    Line timed = line(1000, 4000, QStringLiteral("你好吗"));
    timed.syllables = {{QStringLiteral("你"), 1000, 200},
                       {QStringLiteral("好"), 1200, 2300},
                       {QStringLiteral("吗"), 3500, 500}};
    // By proportion the cut would be 1000 + 3000 * 2 / 3 = 3000. The tapped start of 吗, 3500,
    // takes precedence.
    QTest::newRow("at the tapped start of the syllable")
        << timed << 2 << QStringLiteral("你好") << QStringLiteral("吗") << qint64(3500);
}

void TstEditorSession::splitLine() {
    QFETCH(Line, whole);
    QFETCH(int, pos);
    // The Editor:: prefix is needed, since the test method of the same name hides the function
    // inside this class.
    const QList<Line> halves = Editor::splitLine(whole, pos);
    QCOMPARE(halves.size(), 2);
    QTEST(halves[0].text, "first");
    QTEST(halves[1].text, "second");
    // Both halves are compared with the same value: the first must end exactly where the second
    // starts, leaving neither gap nor overlap.
    QTEST(Editor::endMs(halves[0]), "cutMs");
    QTEST(Editor::startMs(halves[1]), "cutMs");
    QCOMPARE(Editor::startMs(halves[0]), Editor::startMs(whole));
    QCOMPARE(Editor::endMs(halves[1]), Editor::endMs(whole));
    // A half may have no syllables, but if it has some they must spell its text exactly.
    for (const Line& h : halves) {
        if (h.syllables.isEmpty()) continue;
        QString joined;
        for (const Syllable& s : h.syllables)
            joined += s.text;
        QCOMPARE(joined, h.text);
    }
}

// Of these pairs only letter against letter gets a space. A Chinese character on either side, or
// punctuation at the seam, joins directly.
void TstEditorSession::joinLines_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("joined");
    QTest::newRow("chinese runs on") << QStringLiteral("我爱") << QStringLiteral("你")
                                     << QStringLiteral("我爱你");
    QTest::newRow("words get a space")
        << QStringLiteral("hold me") << QStringLiteral("tight") << QStringLiteral("hold me tight");
    QTest::newRow("latin then chinese")
        << QStringLiteral("baby") << QStringLiteral("别走") << QStringLiteral("baby别走");
    QTest::newRow("punctuation needs none")
        << QStringLiteral("wait,") << QStringLiteral("no") << QStringLiteral("wait,no");
}

void TstEditorSession::joinLines() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    Line first = line(1000, 2000, a);
    first.syllables = {{a, 1000, 2000}};
    // Only the first line has syllables here, the case in which the second must be given one
    // covering its whole text.
    const Line j = Editor::joinLines(first, line(2500, 4000, b));
    QTEST(j.text, "joined");
    QCOMPARE(Editor::startMs(j), 1000);
    QCOMPARE(Editor::endMs(j), 4000);
    // The line that had none gets one syllable of its own; together they still make the text.
    QCOMPARE(j.syllables.size(), 2);
    // When a space was put between the texts it has to belong to one of the syllables, or they
    // would no longer add up to the line's text.
    QCOMPARE(j.syllables[0].text + j.syllables[1].text, j.text);
    // The added syllable starts at the second line's own start, so the pause from 2000 to 2500
    // between the lines is not lost.
    QCOMPARE(j.syllables[1].startMs, 2500);
}

void TstEditorSession::journalLineRoundTrip() {
    // The text holds each character with a meaning in a record: the tab between fields, the bar
    // between syllable parts and the percent sign of an escape. A backslash followed by n is there
    // as two plain characters and must not come back as a line break.
    Line l = line(61234, 65000, QStringLiteral("tab\there %25 | bar\\n第二行"));
    l.translation = QStringLiteral("line\r\nbreak");
    l.syllables = {{QStringLiteral("tab\there "), 61234, 766},
                   {QStringLiteral("%25 | "), -1, -1},
                   {QStringLiteral("bar\\n第二行"), 63000, 2000}};
    Line back;
    QVERIFY(decodeLine(encodeLine(l), &back));
    QCOMPARE(back, l);
    // The journal is read line by line, so the line break in the translation has to be escaped.
    QVERIFY(!encodeLine(l).contains(u'\n'));
}

void TstEditorSession::journalLineRefusesDamage_data() {
    QTest::addColumn<QString>("record");
    // A record has five fields, and this one has four. The fifth, for syllables, may be empty but
    // its tab must be there, as in the next row.
    QTest::newRow("too few fields") << QStringLiteral("1\t2\ttext\t");
    QTest::newRow("not a number") << QStringLiteral("1x\t2\ttext\t\t");
    QTest::newRow("a cut escape") << QStringLiteral("1\t2\ttext%2\t\t");
    // Syllables are stored in threes of start, length and text. These spell "ac" while the line
    // says "ab"; in the next row the third part is missing.
    QTest::newRow("syllables that are not the text") << QStringLiteral("1\t2\tab\t\t1|2|a|2|3|c");
    QTest::newRow("a syllable without its text") << QStringLiteral("1\t2\tab\t\t1|2");
}

void TstEditorSession::journalLineRefusesDamage() {
    QFETCH(QString, record);
    Line l;
    QVERIFY(!decodeLine(record, &l));
}

// Makes 11 edits of different kinds, then walks the history to its beginning and back to its end.
// Selecting a row is not an edit and adds no step.
void TstEditorSession::everyEditIsOneUndoStep() {
    EditorSession s;
    s.mediaReady(600);
    const QList<Line> start{line(1000, 3000, QStringLiteral("第一句")),
                            line(3000, 5000, QStringLiteral("第二句")),
                            line(5000, 7000, QStringLiteral("third line"))};
    s.setLines(start);
    s.select(1);
    s.markStart(3.2);
    s.markEnd(5.1);  // moves on to row 2
    // Acts on the third row, because the end mark before it moved the selection on.
    s.nudgeStart(-100);
    s.setText(0, QStringLiteral("第一句改"));
    s.setTranslation(0, QStringLiteral("the first"));
    s.insertAfter(2);
    s.splitAt(0, 2);
    s.joinWithNext(1);
    s.removeRows(1, 1);
    s.select(0);
    s.tapSyllable(1.0);
    s.endLine(2.0);
    QCOMPARE(s.historyCaptions().size(), 11);
    QCOMPARE(s.historyDone(), 11);
    const QList<Line> end = s.lines();
    QVERIFY(end != start);
    QVERIFY(s.modified());
    // Undoing everything must give the loaded lines again and clear the modified flag. One undo
    // more is refused and changes nothing.
    while (s.canUndo())
        QVERIFY(!s.undo().refused);
    QCOMPARE(s.lines(), start);
    QVERIFY(!s.modified());
    QVERIFY(s.undo().refused);
    while (s.canRedo())
        s.redo();
    QCOMPARE(s.lines(), end);
    QCOMPARE(s.historyCaptions().first(), QStringLiteral("标记第 2 句开始"));
}

void TstEditorSession::newChangeDropsRedo() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 1000), line(1000, 2000)});
    s.markStart(0.3);
    // The saved state is the one after the first mark, so the undo that follows leads away from it
    // and the lines count as modified.
    s.markSaved();
    s.undo();
    QVERIFY(s.modified());
    // Takes the place of the undone mark: the history still holds one entry, and there is nothing
    // to redo.
    s.markStart(0.4);
    QVERIFY(!s.canRedo());
    QCOMPARE(s.historyCaptions().size(), 1);
    QCOMPARE(Editor::startMs(s.lines()[0]), 400);
    // The saved state was the one dropped: nothing brings it back, so the lines stay modified.
    s.undo();
    QVERIFY(s.modified());
}

void TstEditorSession::selectPlaysFromBefore() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(500, 1000), line(8000, 9000)});
    // Playback starts one second before the line, 8000 - 1000 = 7.0 s. For the line at 500 that
    // would be below zero, so it is held at 0.0.
    QCOMPARE(s.select(1).seek.value(), 7.0);
    QCOMPARE(s.select(0).seek.value(), 0.0);
    // A row that does not exist is refused, and the earlier selection stays.
    QVERIFY(s.select(2).refused);
    QCOMPARE(s.selected(), 0);
}

void TstEditorSession::marksMoveOn() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 1000), line(1000, 2000)});
    // Marks are rounded to the nearest millisecond: 123.4 gives 123, and 987.65 below gives 988.
    // Marking a start leaves the selection in place, while marking an end moves it to the next
    // line.
    s.markStart(0.1234);
    QCOMPARE(Editor::startMs(s.lines()[0]), 123);
    QCOMPARE(s.selected(), 0);
    s.markEnd(0.98765);
    QCOMPARE(Editor::endMs(s.lines()[0]), 988);
    QCOMPARE(s.selected(), 1);
    // The last line stays selected after its end.
    s.markEnd(2.5);
    QCOMPARE(s.selected(), 1);
    // A nudge below 0:00 holds at 0.
    s.select(0);
    s.nudgeStart(-500);
    QCOMPARE(Editor::startMs(s.lines()[0]), 0);
}

// With as many pieces as before, times are carried over by position, so a corrected character
// keeps its time. Otherwise a piece keeps its time if its text is found among the old ones, and
// the new pieces are left untimed.
void TstEditorSession::textEditKeepsTappedTimesWhenPiecesMatch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Tapped: 夜 1000-1500, 风 1500-2000, 吹 2000-2500.
    QTest::newRow("a typo, as many pieces") << "夜凤吹"
                                            << "夜 1000-1500, 凤 1500-2000, 吹 2000-2500";
    QTest::newRow("a character added at the end") << "夜风吹啊"
                                                  << "夜 1000-1500, 风 1500-2000, 吹 2000-2500, 啊 -1--1";
    QTest::newRow("a character added inside") << "夜晚风吹"
                                              << "夜 1000-1500, 晚 -1--1, 风 1500-2000, 吹 2000-2500";
    // 夜 still ends at 1500 and 吹 still starts at 2000: the time of the removed 风 becomes a gap and
    // is not shared out.
    QTest::newRow("one taken out") << "夜吹"
                                   << "夜 1000-1500, 吹 2000-2500";
    // Two pieces against three, and none in common: the syllables are dropped altogether, not kept
    // as a row of untimed ones.
    QTest::newRow("nothing of the old pieces left") << "晚安"
                                                    << "";
    // An old piece lends its time only once, so the first 吹 takes it and the second stays untimed.
    QTest::newRow("the same word twice, one added") << "夜风吹吹"
                                                    << "夜 1000-1500, 风 1500-2000, 吹 2000-2500, 吹 -1--1";
}

void TstEditorSession::textEditKeepsTappedTimesWhenPiecesMatch() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(1000, 3000, QStringLiteral("夜风吹"))});
    s.tapSyllable(1.0);
    s.tapSyllable(1.5);
    s.tapSyllable(2.0);
    s.endLine(2.5);
    s.setText(0, text);
    const Line& l = s.lines()[0];
    QCOMPARE(syllablesText(l), expected);
    // The rule every text edit must keep: the syllables, if there are any, spell the line's text.
    QVERIFY(syllablesMatchText(l));
    // The whole edit is one step back.
    s.undo();
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("夜 1000-1500, 风 1500-2000, 吹 2000-2500"));
}

void TstEditorSession::tapsTimeEachCharacter() {
    EditorSession s;
    s.mediaReady(600);
    // Five code units but three syllables: the surrogate pair is one character, and the comma goes
    // with 野, as it is not sung by itself.
    s.setLines({line(0, 9000, QStringLiteral("夜\U00020BB7野，")), line(9000, 12000)});
    s.beginLine();
    QCOMPARE(s.syllablesOf(0).size(), 3);
    // Each tap starts a syllable and ends the one before it, so the three starts also give the
    // first two ends.
    s.tapSyllable(1.0);
    s.tapSyllable(1.25);
    s.tapSyllable(1.5);
    QCOMPARE(s.cursor(), 3);
    // A tap past the last syllable ends the line.
    s.tapSyllable(2.0);
    const Line& l = s.lines()[0];
    QCOMPARE(syllablesText(l), QStringLiteral("夜 1000-1250, \U00020BB7 1250-1500, 野， 1500-2000"));
    QCOMPARE(Editor::startMs(l), 1000);
    QCOMPARE(Editor::endMs(l), 2000);
    QCOMPARE(s.selected(), 1);
    QCOMPARE(s.cursor(), 0);
    // Every tap is an undo step of its own, the closing one included.
    QCOMPARE(s.historyCaptions().size(), 4);
}

// Gives the same keys to both modes. In the table they set the edges of the whole line; in karaoke
// mode they time syllables, and the next key ends the line.
void TstEditorSession::stampKeysFollowTheMode_data() {
    QTest::addColumn<bool>("karaoke");
    QTest::addColumn<bool>("repeat");
    // Presses in order: S / E / N = the start, end, next key at the seconds after it; < and >
    // move the syllable cursor.
    QTest::addColumn<QString>("presses");
    // The first line's syllables, its start-end, and the line selected after.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<double>("lastSeek");  // -1: none

    QTest::newRow("table: start key re-marks the line") << false << false << "S1.2"
                                                        << " | 1200-3000 @0" << -1.0;
    QTest::newRow("table: end key ends it, next line") << false << false << "E2.5"
                                                       << " | 0-2500 @1" << -1.0;
    // The key is refused in table mode, so neither the times nor the selection change.
    QTest::newRow("table: next key is not used") << false << false << "N2.5"
                                                 << " | 0-3000 @0" << -1.0;
    QTest::newRow("karaoke: start key per syllable") << true << false << "S1.0 S1.5"
                                                     << "你 1000-1500, 好 1500--1 | 1000-3000 @0" << -1.0;
    // The end key closes 你 at 1300 without starting 好, so 200 ms remain free before the tap at
    // 1.5.
    QTest::newRow("karaoke: end key leaves a gap") << true << false << "S1.0 E1.3 S1.5"
                                                   << "你 1000-1300, 好 1500--1 | 1000-3000 @0" << -1.0;
    QTest::newRow("karaoke: next key ends the line, the song plays on")
        << true << false << "S1.0 S1.5 N2.0"
        << "你 1000-1500, 好 1500-2000 | 1000-2000 @1" << -1.0;
    // Same presses as the row before, but with repeat on the player is sent to one second before
    // the next line: 5000 - 1000 = 4.0 s.
    QTest::newRow("karaoke repeating: the next line from before it")
        << true << true << "S1.0 S1.5 N2.0"
        << "你 1000-1500, 好 1500-2000 | 1000-2000 @1" << 4.0;
    // After two taps the cursor is past 好, so one step back returns to it. The two syllables
    // touched at 1500, so the new start also moves the end of 你 to 1600.
    QTest::newRow("karaoke: a syllable tapped again moves the shared boundary")
        << true << false << "S1.0 S1.5 < S1.6"
        << "你 1000-1600, 好 1600--1 | 1000-3000 @0" << -1.0;
    // Here 你 was ended by hand at 1200 and did not touch 好, so the new start of 好 leaves it alone.
    QTest::newRow("karaoke: a gap stays when tapped again")
        << true << false << "S1.0 E1.2 S1.5 < S1.6"
        << "你 1000-1200, 好 1600--1 | 1000-3000 @0" << -1.0;
}

void TstEditorSession::stampKeysFollowTheMode() {
    QFETCH(bool, karaoke);
    QFETCH(bool, repeat);
    QFETCH(QString, presses);
    QFETCH(QString, expected);
    QFETCH(double, lastSeek);
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 3000, QStringLiteral("你好")), line(5000, 7000)});
    s.setKaraoke(karaoke);
    s.setRepeat(repeat);
    Step last;
    for (const QString& p : presses.split(u' ')) {
        if (p == u"<" || p == u">") {
            last = s.moveCursor(p == u"<" ? -1 : 1);
            continue;
        }
        // The first letter chooses the action and the rest is the time in seconds; any letter but
        // S and E counts as the next key.
        const Timing::Action a = p[0] == u'S'   ? Timing::Action::MarkStart
                                 : p[0] == u'E' ? Timing::Action::MarkEnd
                                                : Timing::Action::Next;
        last = s.stamp(a, p.mid(1).toDouble());
        // The protocol's input answers the same way.
        QCOMPARE(s.enabled().testFlag(a), !last.refused);
    }
    const Line& l = s.lines()[0];
    QCOMPARE(QStringLiteral("%1 | %2-%3 @%4")
                 .arg(syllablesText(l))
                 .arg(Editor::startMs(l))
                 .arg(Editor::endMs(l))
                 .arg(s.selected()),
             expected);
    // Only the last press is looked at, and a step without a jump becomes the -1 of the table.
    QCOMPARE(last.seek.value_or(-1), lastSeek);
}

void TstEditorSession::tapsAfterTheLastLineKeepIt() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 9000, QStringLiteral("一二"))});
    s.tapSyllable(1.0);
    s.tapSyllable(2.0);
    s.endLine(3.0);
    QCOMPARE(s.selected(), 0);
    // With all syllables done the tap can only move the end of the line, from 3000 to 3500; the
    // syllable times must not be overwritten.
    s.tapSyllable(3.5);  // one tap too many after the song
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("一 1000-2000, 二 2000-3000"));
    QCOMPARE(Editor::endMs(s.lines()[0]), 3500);
    // Chosen again, the line can be tapped afresh.
    s.select(0);
    s.tapSyllable(1.2);
    QCOMPARE(s.lines()[0].syllables[0].startMs, 1200);
    QCOMPARE(s.lines()[0].syllables[1].startMs, -1);
}

void TstEditorSession::gapAndEarlyLineEnd() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 9000, QStringLiteral("一二三四"))});
    s.tapSyllable(1.0);
    s.endSyllable(1.2);  // a breath
    s.tapSyllable(2.0);
    // Closes the syllable being sung and the line at the same time. The two syllables not reached
    // stay untimed and are not squeezed in before the end.
    s.endLine(2.4);  // the last two never sung
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("一 1000-1200, 二 2000-2400, 三 -1--1, 四 -1--1"));
    QCOMPARE(Editor::endMs(s.lines()[0]), 2400);
    // No syllable sung yet: nothing to end.
    s.select(0);
    QVERIFY(s.endSyllable(3.0).refused);
}

void TstEditorSession::tappingAgainStartsAfresh() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 9000, QStringLiteral("一二三"))});
    s.tapSyllable(1.0);
    s.tapSyllable(2.0);
    s.tapSyllable(3.0);
    s.endLine(4.0);
    s.select(0);
    // The first tap of a new pass clears the whole line. Keeping the old times would leave 二 and 三
    // with times that do not belong to this pass.
    s.tapSyllable(1.1);
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("一 1100--1, 二 -1--1, 三 -1--1"));
}

void TstEditorSession::mergeAndSplitAtCursor() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 9000, QStringLiteral("我们 love"))});
    // The cursor is on 我, and merging joins it with the next syllable. This works before any
    // tapping, and the space stays with 们.
    s.mergeAtCursor();
    QCOMPARE(s.syllablesOf(0).size(), 2);
    QCOMPARE(s.syllablesOf(0)[0].text, QStringLiteral("我们 "));
    s.splitAtCursor();
    QCOMPARE(s.syllablesOf(0)[0].text, QStringLiteral("我"));
    QCOMPARE(s.syllablesOf(0)[1].text, QStringLiteral("们 "));
    // A tapped syllable split shares its time in proportion.
    s.tapSyllable(1.0);
    s.tapSyllable(2.0);
    s.tapSyllable(3.0);
    s.endLine(4.0);
    s.select(0);
    s.mergeAtCursor();
    // The two blanks are one from the syllable "我们 " itself and one from the format. The merged
    // time runs from the start of 我 to the end of 们.
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("我们  1000-3000, love 3000-4000"));
    // The merged text has three characters, the space included, so 我 gets a third of the 2000 ms:
    // 1000 + 667 = 1667.
    s.splitAtCursor();
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("我 1000-1667, 们  1667-3000, love 3000-4000"));
    QCOMPARE(s.lines()[0].text, QStringLiteral("我们 love"));
}

void TstEditorSession::boundaryIsShared() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(0, 9000, QStringLiteral("一二三"))});
    s.tapSyllable(1.0);
    s.tapSyllable(2.0);
    s.tapSyllable(3.0);
    s.endLine(4.0);
    // The second argument numbers the edges, with 1 lying between the first two syllables. One
    // call moves the end of 一 and the start of 二 together.
    s.moveBoundary(0, 1, 1500);
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("一 1000-1500, 二 1500-3000, 三 3000-4000"));
    // Held inside its neighbours: never past the start of the one before or the end of its own.
    s.moveBoundary(0, 2, 500);
    QCOMPARE(syllablesText(s.lines()[0]), QStringLiteral("一 1000-1500, 二 1500-1500, 三 1500-4000"));
    // Edge 3 is the end of the last syllable, and the line's end goes along with it. Three
    // syllables have no edge 4, so the next call is refused.
    s.moveBoundary(0, 3, 4200);
    QCOMPARE(Editor::endMs(s.lines()[0]), 4200);
    QVERIFY(s.moveBoundary(0, 4, 1000).refused);
}

void TstEditorSession::repeatGoesBackButNotWhileTapping() {
    EditorSession s;
    s.mediaReady(600);
    s.setLines({line(5000, 8000, QStringLiteral("一二"))});
    QVERIFY(!s.tick(9.0).seek);
    s.setRepeat(true);
    // The jump back waits a little after the line's end at 8.0: 0.4 s is too early, 0.6 s is
    // enough. It goes to one second before the start, 5.0 - 1.0 = 4.0.
    QVERIFY(!s.tick(8.4).seek);
    QCOMPARE(s.tick(8.6).seek.value(), 4.0);
    // The line is now being tapped, and jumping back in the middle would take the song away from
    // the user's taps, so the same time gives no jump.
    s.tapSyllable(6.0);
    QVERIFY(!s.tick(8.6).seek);
}

void TstEditorSession::changesToldReplayToSameLines() {
    EditorSession s;
    s.mediaReady(600);
    const QList<Line> start{line(0, 1000, QStringLiteral("一")), line(1000, 2000, QStringLiteral("二"))};
    s.setLines(start);
    QList<Change> told;
    // Collects every change as the session reports it, undo among them. Replaying the list in
    // order on the same starting lines must therefore end in the same state.
    s.setChangeTold([&told](const Change& c) { told.append(c); });
    s.splitAt(1, 0);  // refused: nothing told
    s.markStart(0.2);
    s.joinWithNext(0);
    s.undo();
    s.insertAfter(1);
    s.tapSyllable(1.1);
    EditorSession again;
    again.mediaReady(600);
    again.setLines(start);
    for (const Change& c : told)
        QVERIFY(again.replay(c));
    QCOMPARE(again.lines(), s.lines());
    // A change that does not fit is refused whole.
    QVERIFY(!again.replay(told.first()));
}

void TstEditorSession::protocolInputs() {
    using Timing::Action;
    EditorSession s;
    s.setLines({line(1000, 3000, QStringLiteral("一")), line(3000, 5000, QStringLiteral("二"))});
    // The song is still loading: text can be fixed, nothing can be marked yet.
    QCOMPARE(s.phase(), Timing::Phase::Loading);
    QVERIFY(!s.enabled().testFlag(Action::MarkStart));
    QVERIFY(s.handle({Action::MarkStart, 1.5}).refused);
    QVERIFY(s.tapSyllable(1.5).refused);
    QCOMPARE(s.notice(), Timing::kLoadingMedia);
    // Leaves the time unset: correcting text needs no playback position, so it is allowed while
    // the media loads.
    Timing::Input edit{Action::EditText};
    edit.text = QStringLiteral("壹");
    QVERIFY(s.handle(edit).changed);
    s.mediaReady(60);
    // 1.2345 s is 1234.5 ms, which lies halfway and goes up to 1235.
    Timing::Step st = s.handle({Action::MarkStart, 1.2345});
    QVERIFY(st.changed);
    QCOMPARE(Editor::startMs(s.lines()[0]), 1235);  // rounded to the millisecond, never cut
    QVERIFY(st.enabled.testFlag(Action::Undo));
    Timing::Input nudge{Action::NudgeEnd};
    // The amount is in seconds here, unlike the milliseconds of nudgeEnd: 3000 - 100 = 2900.
    nudge.amount = -0.1;
    s.handle(nudge);
    QCOMPARE(Editor::endMs(s.lines()[0]), 2900);
    Timing::Input go{Action::GoTo};
    // Lines count from 1 in the protocol, so 2 means the row starting at 3000, and playback goes
    // to 2.0, one second before it.
    go.line = 2;
    st = s.handle(go);
    QCOMPARE(s.currentLine(), 2);
    QCOMPARE(st.seek.value(), 2.0);
    // The text edit, the mark and the nudge count; going to a line does not.
    QCOMPARE(s.historyDone(), 3);
    // Takes back the nudge of the first line although the second is now current: undo follows the
    // history, not the selection.
    s.handle({Action::Undo});
    QCOMPARE(Editor::endMs(s.lines()[0]), 3000);
    QVERIFY(s.handle({Action::Redo}).changed);
    QCOMPARE(s.historyCaptions().size(), 3);
}

QTEST_GUILESS_MAIN(TstEditorSession)
#include "tst_editorsession.moc"
