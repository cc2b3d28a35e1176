#include <QTemporaryDir>
#include <QTest>

#include "adjust/adjustmessages.h"
#include "adjust/adjustsession.h"
#include "adjusttest.h"

using namespace Adjust;
using AdjustTest::entry;
using AdjustTest::scratch;
using TestSupport::readBytes;
using Timing::Action;
using Timing::Focus;
using Timing::Step;
// Needed so that a TimeCode can be a column of the data tables below: addColumn and QFETCH pass
// values through Qt's meta-type system.
Q_DECLARE_METATYPE(TimeCode)

class TstAdjustSession : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void refusesUnusableSubtitles_data();
    void refusesUnusableSubtitles();
    void startShowsFirstLine();
    void leavingUnchangedStoresSameTimes();
    void endBeforeStartWorksWithOneSecond();
    void recordsAndMovesFocus();
    void recordsFollowAutoRepeatAndTheMedia();
    void nudgesSeekOnlyWithAutoRepeat();
    void boxesShowWhatIsStored_data();
    void boxesShowWhatIsStored();
    void restoreTouchesShownLineOnly();
    void dragsMoveLikeNudges_data();
    void dragsMoveLikeNudges();
    void undoTakesBackTheLastChange();
    void undoAndRedoCrossLines();
    void autoRepeatLoopsTheLine();
    void autoRepeatOffSeeksTwoSecondsEarly();
    void jumpAnswers_data();
    void jumpAnswers();
    void adjustTwoLinesAndSave();
    void overlapAnswerHoldsForTheRun();
    void failedSaveKeepsAdjustments();

  private:
    // Opens a three-line subtitle: 5.230-8.000 (with a two-line text), 9.000-12.000, 13.000-14.500.
    void openSample(AdjustSession& s);
    // One folder for the whole run, so files written by earlier tests are still there. Use a fresh
    // name for a new file, and do not create a "nowhere" subfolder, because
    // failedSaveKeepsAdjustments needs it to be absent.
    QTemporaryDir m_dir;
    QString m_sample;
};

// Qt Test calls this before every test function and again for every data row, so the sample is
// written anew each time.
void TstAdjustSession::init() {
    QVERIFY(m_dir.isValid());
    m_sample = scratch(m_dir, QStringLiteral("示例字幕.srt"),
                       entry("1", "00:00:05,230 --> 00:00:08,000", {"\xe4\xbd\xa0\xe5\xa5\xbd", "World"}) +
                           entry("2", "00:00:09,000 --> 00:00:12,000", {"Two"}) +
                           entry("3", "00:00:13,000 --> 00:00:14,500", {"Three"}));
}

// A failed QVERIFY2 returns from this helper alone; the calling test is marked as failed but runs
// on with a session that was never started.
void TstAdjustSession::openSample(AdjustSession& s) {
    QString error;
    QVERIFY2(s.open(m_sample, &error), qPrintable(error));
    s.start();
}

// The message depends on what went wrong: a file with nothing but blank lines counts as empty,
// while one with content that cannot be read gets the read error of its format, SRT or SSA.
void TstAdjustSession::refusesUnusableSubtitles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty srt") << "e.srt" << QByteArray() << Text::kEmptySubtitle;
    QTest::newRow("blank srt") << "b.srt" << QByteArray("\r\n\r\n") << Text::kEmptySubtitle;
    QTest::newRow("broken srt") << "x.srt" << QByteArray("1\r\nno times\r\n") << Text::kSrtReadError;
    QTest::newRow("broken ssa") << "x.ssa" << QByteArray("[Script Info]\r\n") << Text::kSsaReadError;
}

void TstAdjustSession::refusesUnusableSubtitles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    AdjustSession s;
    QString error;
    QVERIFY(!s.open(scratch(m_dir, name, bytes), &error));
    QCOMPARE(error, message);
    // After a refused open the session must stay usable but empty: start() gives no seek, a mark
    // is refused rather than applied, and the current line is 0, which is no line since numbering
    // begins at 1.
    QCOMPARE(s.lineCount(), 0);
    QVERIFY(!s.start().seek);
    QVERIFY(s.handle({Action::MarkStart, 3}).refused);
    QCOMPARE(s.phase(), Timing::Phase::Empty);
    QCOMPARE(s.currentLine(), 0);
}

void TstAdjustSession::startShowsFirstLine() {
    AdjustSession s;
    QString error;
    QVERIFY(s.open(m_sample, &error));
    const Step step = s.start();
    // The seek is the single-precision working start widened to double, about 5.2300000191.
    // Comparing with a plain 5.23 would fail, as QCOMPARE allows doubles a far smaller difference
    // than that.
    QCOMPARE(step.seek.value(), double(5.23f));
    QCOMPARE(s.currentLine(), 1);
    QCOMPARE(s.counterText(), QStringLiteral("第 1 条 / 共 3 条"));
    QVERIFY(!s.canGoUp());
    QVERIFY(s.canGoDown());
    QCOMPARE(s.startBox(), QStringLiteral("00:00:05.230"));
    QCOMPARE(s.endBox(), QStringLiteral("00:00:08.000"));
    QCOMPARE(s.lyricText(), QStringLiteral("你好\r\nWorld"));
    QVERIFY(s.autoRepeat());
    QVERIFY(s.recordEnabled());
}

// Walks through the whole subtitle without changing it, to prove that going from milliseconds to
// single-precision seconds and back loses nothing.
void TstAdjustSession::leavingUnchangedStoresSameTimes() {
    AdjustSession s;
    openSample(s);
    s.goDown();
    s.goDown();
    QVERIFY(!s.canGoDown());
    QVERIFY(!s.goDown().seek);
    QCOMPARE(s.currentLine(), 3);
    s.goTo(1);
    QCOMPARE(s.document().line(1).start, (TimeCode{0, 5, 230}));
    QCOMPARE(s.document().line(1).end, (TimeCode{0, 8, 0}));
    QCOMPARE(s.document().line(3).end, (TimeCode{0, 14, 500}));
    const QString out = m_dir.filePath("same.srt");
    QString error;
    QVERIFY(s.save(
        out, TextFile::OutputEncoding::Utf8, [] { return OverlapChoice::Keep; }, &error));
    QCOMPARE(readBytes(out), readBytes(m_sample));
}

// The end read (4 s) lies before the start (10 s), so the session works with start plus one
// second, 11 s. The box still shows the 4.000 that was read, and leaving the line stores 11.000.
// This is a case where box and working time differ on purpose.
void TstAdjustSession::endBeforeStartWorksWithOneSecond() {
    AdjustSession s;
    QString error;
    QVERIFY(s.open(scratch(m_dir, "back.srt",
                           entry("1", "00:00:10,000 --> 00:00:04,000", {"a"}) +
                               entry("2", "00:00:20,000 --> 00:00:21,000", {"b"})),
                   &error));
    s.start();
    QCOMPARE(s.endBox(), QStringLiteral("00:00:04.000"));
    QCOMPARE(s.workEnd(), 11.0f);
    s.goDown();
    QCOMPARE(s.document().line(1).end, (TimeCode{0, 11, 0}));
}

void TstAdjustSession::recordsAndMovesFocus() {
    AdjustSession s;
    openSample(s);
    Step step = s.recordStart(6.1234);
    QCOMPARE(step.focus, Focus::End);
    QVERIFY(!step.seek);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:06.123"));
    // A position before the media's beginning is held at 0. The resulting end of 0.000 lies before
    // the start of 6.123 and is still stored as recorded: the one-second replacement is not
    // applied to an end the user has just set.
    step = s.recordEnd(-0.2);
    QCOMPARE(step.focus, Focus::NextLine);
    QCOMPARE(s.endBox(), QStringLiteral("00:00:00.000"));
    QCOMPARE(s.workEnd(), 0.0f);
    s.goTo(3);
    QCOMPARE(s.document().line(1).start, (TimeCode{0, 6, 123}));
    QCOMPARE(s.document().line(1).end, (TimeCode{0, 0, 0}));
    // On the last line there is no next line to move to.
    QCOMPARE(s.recordEnd(15).focus, Focus::None);
}

void TstAdjustSession::recordsFollowAutoRepeatAndTheMedia() {
    AdjustSession s;
    openSample(s);
    // Accepted at start-up although auto-repeat is on.
    QVERIFY(s.handle({Action::MarkStart, 6.5}).changed);
    QCOMPARE(s.workStart(), 6.5f);
    // Having auto-repeat on from the start leaves recording enabled, but switching it on takes
    // both marks away while nudges remain. The refused presses must leave the working times at 6.5
    // and 8.0.
    s.setAutoRepeat(false);
    const Step on = s.setAutoRepeat(true);
    QVERIFY(!on.enabled.testFlag(Action::MarkStart));
    QVERIFY(on.enabled.testFlag(Action::NudgeStart));
    QVERIFY(s.handle({Action::MarkStart, 7.5}).refused);
    QVERIFY(s.handle({Action::MarkEnd, 7.5}).refused);
    QCOMPARE(s.workStart(), 6.5f);
    QCOMPARE(s.workEnd(), 8.0f);
    s.setAutoRepeat(false);
    // While the video loads a press has no media time: refused, and nothing else is.
    const Step loading = s.mediaLoading();
    QCOMPARE(s.phase(), Timing::Phase::Loading);
    QCOMPARE(s.notice(), Timing::kLoadingMedia);
    QVERIFY(!loading.enabled.testFlag(Action::MarkEnd));
    QVERIFY(s.handle({Action::MarkEnd, 7.5}).refused);
    // The second value of the event is the media position and the third the nudge. A nudge needs
    // no position, so it works while the media loads: 8.000 + 0.010 gives 8.010.
    QVERIFY(s.handle({Action::NudgeEnd, 0, 0.01}).changed);
    QCOMPARE(s.endBox(), QStringLiteral("00:00:08.010"));
    s.mediaReady(60);
    QCOMPARE(s.phase(), Timing::Phase::Ready);
    // Start and end recorded at the same position give a line of zero length, which is accepted as
    // it is.
    s.handle({Action::MarkStart, 7.5});
    const Step step = s.handle({Action::MarkEnd, 7.5});
    QCOMPARE(s.workStart(), 7.5f);
    QCOMPARE(s.workEnd(), 7.5f);
    QCOMPARE(step.focus, Focus::NextLine);
    // A media that could not be loaded holds nothing up: the records go as the player reports.
    s.mediaLoading();
    s.mediaFailed({});
    QVERIFY(s.handle({Action::MarkStart, 2}).changed);
}

// With auto-repeat on, a moved start seeks to the new start. A moved end seeks to two seconds
// before the new end, but only if the line is longer than two seconds; otherwise there is no seek.
void TstAdjustSession::nudgesSeekOnlyWithAutoRepeat() {
    AdjustSession s;
    openSample(s);
    Step step = s.nudgeStart(-0.5);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:04.730"));
    // Positions are single precision: 4.73 is 4.7300000191 there.
    QVERIFY2(qAbs(step.seek.value() - 4.73) < 1e-6, qPrintable(QString::number(step.seek.value(), 'g', 12)));
    // The end is 3.28 s after the start: seek two seconds before it.
    step = s.nudgeEnd(0.01);
    QCOMPARE(s.endBox(), QStringLiteral("00:00:08.010"));
    QVERIFY2(qAbs(step.seek.value() - 6.01) < 1e-6, qPrintable(QString::number(step.seek.value(), 'g', 12)));
    // Four steps of -0.5 take the end from 8.010 to 6.010. With the start at 4.730 the line is
    // then 1.28 s long, so the next nudge of the end must not seek.
    for (int i = 0; i < 4; ++i)
        s.nudgeEnd(-0.5);
    QVERIFY(!(s.workEnd() - s.workStart() > 2));
    QVERIFY(!s.nudgeEnd(-0.01).seek);
    s.setAutoRepeat(false);
    QVERIFY(!s.nudgeStart(0.1).seek);
    // Twenty steps would take the start from 4.830 ten seconds back; it stops at 0 and stays
    // there.
    for (int i = 0; i < 20; ++i)
        s.nudgeStart(-0.5);
    QCOMPARE(s.workStart(), 0.0f);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:00.000"));
}

// Whatever moved a working time, its box shows the milliseconds that leaving the line stores.
// Line 1 runs 5.230-8.000; in single precision 5.23 - 0.01 is 5.2199998, which a box that cut
// the milliseconds off showed as 05.219 while 05.220 was stored.
void TstAdjustSession::boxesShowWhatIsStored_data() {
    QTest::addColumn<bool>("start");
    QTest::addColumn<double>("nudge");  // 0: record at `position` instead
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("box");
    // TimeCode holds minutes, seconds and milliseconds, so 61.0009 s, rounded to 61.001, is {1, 1,
    // 1}.
    QTest::addColumn<TimeCode>("stored");
    QTest::newRow("start -0.01") << true << -0.01 << 0.0 << "00:00:05.220" << TimeCode{0, 5, 220};
    QTest::newRow("start +0.1") << true << 0.1 << 0.0 << "00:00:05.330" << TimeCode{0, 5, 330};
    QTest::newRow("start +0.05") << true << 0.05 << 0.0 << "00:00:05.280" << TimeCode{0, 5, 280};
    QTest::newRow("start -0.5") << true << -0.5 << 0.0 << "00:00:04.730" << TimeCode{0, 4, 730};
    QTest::newRow("end -0.01") << false << -0.01 << 0.0 << "00:00:07.990" << TimeCode{0, 7, 990};
    QTest::newRow("end +0.01") << false << 0.01 << 0.0 << "00:00:08.010" << TimeCode{0, 8, 10};
    // A recorded position is rounded to the millisecond, as storing rounds, and shown so (the
    // clock label cuts off: it may show 09.499 where the box shows 09.500).
    QTest::newRow("start recorded at 9.4996")
        << true << 0.0 << 9.4996 << "00:00:09.500" << TimeCode{0, 9, 500};
    QTest::newRow("end recorded at 61.0009")
        << false << 0.0 << 61.0009 << "00:01:01.001" << TimeCode{1, 1, 1};
    // Rounding has to carry into the seconds: 7.9997 becomes 8.000, not 7.1000 or 7.999.
    QTest::newRow("start recorded at 7.9997") << true << 0.0 << 7.9997 << "00:00:08.000" << TimeCode{0, 8, 0};
    QTest::newRow("end recorded at 8.2") << false << 0.0 << 8.2 << "00:00:08.200" << TimeCode{0, 8, 200};
}

void TstAdjustSession::boxesShowWhatIsStored() {
    QFETCH(bool, start);
    QFETCH(double, nudge);
    QFETCH(double, position);
    QFETCH(QString, box);
    QFETCH(TimeCode, stored);
    AdjustSession s;
    openSample(s);
    // A nudge of 0 selects the recording rows. A row checks just the edge it moves, so a start
    // recorded at 9.500, past the line's end at 8.000, does not disturb it.
    if (nudge != 0)
        start ? s.nudgeStart(nudge) : s.nudgeEnd(nudge);
    else
        start ? s.recordStart(position) : s.recordEnd(position);
    QCOMPARE(start ? s.startBox() : s.endBox(), box);
    s.goDown();
    const TimedLine& line = s.document().line(1);
    QCOMPARE(start ? line.start : line.end, stored);
    // Back on the line, the box shows the stored time: the same text.
    s.goUp();
    QCOMPARE(start ? s.startBox() : s.endBox(), box);
}

void TstAdjustSession::restoreTouchesShownLineOnly() {
    AdjustSession s;
    openSample(s);
    s.nudgeStart(0.5);
    s.goDown();  // line 1 now stored at 5.730
    s.recordStart(9.5);
    s.nudgeEnd(-0.1);
    const Step step = s.restore();
    QCOMPARE(step.seek.value(), 9.0);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:09.000"));
    QCOMPARE(s.endBox(), QStringLiteral("00:00:12.000"));
    QCOMPARE(s.workStart(), 9.0f);
    QCOMPARE(s.workEnd(), 12.0f);
    QCOMPARE(s.document().line(1).start, (TimeCode{0, 5, 730}));
}

// An edge dragged on the waveform. Line 1 runs 5.230-8.000.
void TstAdjustSession::dragsMoveLikeNudges_data() {
    QTest::addColumn<bool>("start");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("box");
    QTest::addColumn<TimeCode>("stored");
    // -1 stands for no seek because 0 is a real target: a start dragged to -0.3 is held at 0 and
    // seeks there.
    QTest::addColumn<double>("seek");  // -1: none
    QTest::newRow("start later, rounded")
        << true << 6.1236 << true << "00:00:06.124" << TimeCode{0, 6, 124} << 6.124;
    QTest::newRow("start before 0") << true << -0.3 << true << "00:00:00.000" << TimeCode{0, 0, 0} << 0.0;
    QTest::newRow("end later: 2 s before it")
        << false << 9.5 << true << "00:00:09.500" << TimeCode{0, 9, 500} << 7.5;
    // From 5.230 to 6.000 is 0.77 s, under the two seconds an end needs before it causes a seek.
    // The row above has 4.27 s and seeks to 9.5 - 2 = 7.5.
    QTest::newRow("end close to the start")
        << false << 6.0 << true << "00:00:06.000" << TimeCode{0, 6, 0} << -1.0;
    QTest::newRow("without auto-repeat")
        << true << 5.0 << false << "00:00:05.000" << TimeCode{0, 5, 0} << -1.0;
}

void TstAdjustSession::dragsMoveLikeNudges() {
    QFETCH(bool, start);
    QFETCH(double, to);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, box);
    QFETCH(TimeCode, stored);
    QFETCH(double, seek);
    AdjustSession s;
    openSample(s);
    s.setAutoRepeat(autoRepeat);
    const Step step = start ? s.moveStart(to) : s.moveEnd(to);
    QCOMPARE(start ? s.startBox() : s.endBox(), box);
    // Checks that a seek is present or absent as expected before the next line reads its value; a
    // mismatch ends the test here.
    QCOMPARE(step.seek.has_value(), seek >= 0);
    if (seek >= 0) QVERIFY2(qAbs(*step.seek - seek) < 1e-6, qPrintable(QString::number(*step.seek, 'g', 12)));
    s.goDown();
    const TimedLine& line = s.document().line(1);
    QCOMPARE(start ? line.start : line.end, stored);
}

// Four changes are made, ending with a restore that is itself a step. The boxes go 6.500/8.000,
// 6.500/8.500, 7.250/8.500 and back to 5.230/8.000, and undo must walk through them in reverse.
// Opening the file and switching auto-repeat are not steps: undo is refused before the first
// change and again after the fourth one is taken back.
void TstAdjustSession::undoTakesBackTheLastChange() {
    AdjustSession s;
    openSample(s);
    QVERIFY(!s.canUndo());
    QVERIFY(s.undo().refused);
    s.setAutoRepeat(false);
    s.recordStart(6.5);
    s.nudgeEnd(0.5);
    s.moveStart(7.25);
    s.restore();
    const QList<std::pair<QString, QString>> back = {
        {"00:00:07.250", "00:00:08.500"},  // before 还原本句
        {"00:00:06.500", "00:00:08.500"},  // before the drag
        {"00:00:06.500", "00:00:08.000"},  // before the nudge
        {"00:00:05.230", "00:00:08.000"},  // before the record: as shown
    };
    for (const auto& [startBox, endBox] : back) {
        const Step step = s.undo();
        QVERIFY(step.changed);
        QVERIFY(!step.seek);  // the media stays where it is
        QCOMPARE(s.startBox(), startBox);
        QCOMPARE(s.endBox(), endBox);
    }
    QCOMPARE(s.workStart(), 5.23f);
    QCOMPARE(s.workEnd(), 8.0f);
    QVERIFY(s.undo().refused);
    // Redo goes forward through the same steps, and all four are listed.
    for (int i = 0; i < 4; ++i)
        QVERIFY(s.redo().changed);
    QVERIFY(s.redo().refused);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:05.230"));
    QCOMPARE(s.endBox(), QStringLiteral("00:00:08.000"));
    // The captions run from the oldest change to the newest, and historyDone() counts those
    // currently in effect.
    QCOMPARE(s.historyCaptions(),
             (QStringList{"记录第 1 条起始", "微调第 1 条终止", "拖动第 1 条起始", "还原第 1 条"}));
    QCOMPARE(s.historyDone(), 4);
    // A new change drops what could have been redone.
    s.undo();
    // One of four steps was undone, leaving three; this record becomes the fourth and takes the
    // place of the undone restore.
    s.recordEnd(7.0);
    QCOMPARE(s.historyDone(), 4);
    QVERIFY(!s.canRedo());
}

// Undo reaches back across line changes: a change of another line shows that line, seeking as a
// line change does, and its stored times go back with it.
void TstAdjustSession::undoAndRedoCrossLines() {
    AdjustSession s;
    openSample(s);
    s.setAutoRepeat(false);
    s.recordEnd(7.0);
    s.goDown();
    s.nudgeStart(0.5);
    s.goDown();
    QCOMPARE(s.currentLine(), 3);
    Step step = s.undo();  // line 2's nudge
    QCOMPARE(s.currentLine(), 2);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:09.000"));
    QCOMPARE(step.focus, Focus::Start);
    QVERIFY(qAbs(step.seek.value() - 7.0) < 1e-6);
    step = s.undo();  // line 1's end
    QCOMPARE(s.currentLine(), 1);
    QCOMPARE(s.endBox(), QStringLiteral("00:00:08.000"));
    QCOMPARE(s.document().line(2).start, (TimeCode{0, 9, 0}));
    QVERIFY(s.undo().refused);
    s.redo();
    s.redo();
    QCOMPARE(s.currentLine(), 2);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:09.500"));
    QCOMPARE(s.document().line(1).end, (TimeCode{0, 7, 0}));
    // A record that repeats what is there is no step; a run of typing is one.
    QVERIFY(!s.recordStart(9.5).changed);
    s.setText(QStringLiteral("T"));
    s.setText(QStringLiteral("Tw"));
    s.setText(QStringLiteral("Two!"));
    QCOMPARE(s.historyCaptions().constLast(), QStringLiteral("修改第 2 条文字"));
    QCOMPARE(s.historyDone(), 3);
    s.undo();
    QCOMPARE(s.lyricText(), QStringLiteral("Two"));
}

// tick() is given the media position. Once it has passed the end of the shown line (8.0),
// auto-repeat sends it back to the line's start.
void TstAdjustSession::autoRepeatLoopsTheLine() {
    AdjustSession s;
    openSample(s);
    QVERIFY(!s.tick(7.9).seek);
    QCOMPARE(s.tick(8.05).seek.value(), double(5.23f));
    s.setAutoRepeat(false);
    QVERIFY(!s.tick(8.05).seek);
}

void TstAdjustSession::autoRepeatOffSeeksTwoSecondsEarly() {
    AdjustSession s;
    openSample(s);
    s.setAutoRepeat(false);
    Step step = s.goDown();
    QCOMPARE(step.seek.value(), 7.0);
    QCOMPARE(step.focus, Focus::Start);
    // Never before the start of the media.
    QVERIFY(s.open(scratch(m_dir, "early.srt",
                           entry("1", "00:00:01,000 --> 00:00:02,000", {"a"}) +
                               entry("2", "00:00:01,500 --> 00:00:03,000", {"b"})),
                   nullptr));
    s.start();
    step = s.goDown();
    QCOMPARE(step.seek.value(), 0.0);
}

void TstAdjustSession::jumpAnswers_data() {
    QTest::addColumn<QString>("answer");
    // The kind is carried as an int, which needs no meta-type of its own. The line is filled in
    // for Go and is 0 for the other answers.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("line");
    QTest::newRow("empty or cancel") << "" << int(JumpRequest::Stay) << 0;
    QTest::newRow("the line shown") << "1" << int(JumpRequest::Stay) << 0;
    // The fraction is dropped, not rounded: rounding 3.7 would give 4, which is past the last
    // line.
    QTest::newRow("whole part") << "3.7" << int(JumpRequest::Go) << 3;
    QTest::newRow("blanks around") << " 2 " << int(JumpRequest::Go) << 2;
    QTest::newRow("zero") << "0" << int(JumpRequest::AskAgain) << 0;
    QTest::newRow("past the end") << "4" << int(JumpRequest::AskAgain) << 0;
    QTest::newRow("negative") << "-2" << int(JumpRequest::AskAgain) << 0;
    QTest::newRow("words") << "第二条" << int(JumpRequest::AskAgain) << 0;
    QTest::newRow("trailing letters") << "2x" << int(JumpRequest::AskAgain) << 0;
}

void TstAdjustSession::jumpAnswers() {
    QFETCH(QString, answer);
    QFETCH(int, kind);
    QFETCH(int, line);
    AdjustSession s;
    openSample(s);
    const JumpRequest r = s.parseJump(answer);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.line, line);
    QCOMPARE(Text::jumpPrompt(s.lineCount()), QStringLiteral("请输入要跳转到的字幕编号 (1-3)"));
}

void TstAdjustSession::adjustTwoLinesAndSave() {
    AdjustSession s;
    openSample(s);
    // Line 1 starts later by half a second and ends at a recorded 9.4996 s (shown and stored as
    // 9.500); line 2 starts at a recorded 9.2 s, which overlaps line 1: answer Yes.
    s.nudgeStart(0.5);
    s.recordEnd(9.4996);
    s.goDown();
    s.recordStart(9.2);
    int asked = 0;
    const QString out = m_dir.filePath(QStringLiteral("调校后.srt"));
    QString error;
    QVERIFY(s.save(
        out, TextFile::OutputEncoding::GB18030,
        [&] {
            ++asked;
            return OverlapChoice::DelayLater;
        },
        &error));
    QCOMPARE(asked, 1);
    QVERIFY(s.finished());
    QCOMPARE(readBytes(out),
             QByteArray("1\r\n00:00:05,730 --> 00:00:09,500\r\n\xc4\xe3\xba\xc3\r\nWorld\r\n\r\n"
                        "2\r\n00:00:09,510 --> 00:00:12,000\r\nTwo\r\n\r\n"
                        "3\r\n00:00:13,000 --> 00:00:14,500\r\nThree\r\n\r\n"));
}

// Two overlaps, one question: the answer to the first holds for the second. Cutting the earlier
// line puts its end 10 ms before the next start, so 9.000 gives 8.990 and 13.000 gives 12.990. The
// file name's extension selects SSA, whose times have hundredths of a second; 10 ms is exactly one
// of them.
void TstAdjustSession::overlapAnswerHoldsForTheRun() {
    AdjustSession s;
    openSample(s);
    s.recordEnd(10);  // overlaps line 2
    s.goTo(2);
    s.recordEnd(13.5);  // overlaps line 3
    int asked = 0;
    const QString out = m_dir.filePath("no.ssa");
    QString error;
    QVERIFY(s.save(
        out, TextFile::OutputEncoding::Utf8,
        [&] {
            ++asked;
            return OverlapChoice::EndEarlier;
        },
        &error));
    QCOMPARE(asked, 1);
    const QByteArray bytes = readBytes(out);
    QVERIFY(
        bytes.contains("Dialogue: 0,0:00:05.23,0:00:08.99,*Default,NTP,0000,0000,0000,,你好\\NWorld\r\n"));
    QVERIFY(bytes.contains("Dialogue: 0,0:00:09.00,0:00:12.99,*Default,NTP,0000,0000,0000,,Two\r\n"));
}

void TstAdjustSession::failedSaveKeepsAdjustments() {
    AdjustSession s;
    openSample(s);
    s.recordEnd(10);
    s.goDown();
    s.recordStart(9.5);  // overlaps line 1: answered Yes, line 2 then starts at 10.010
    QString error;
    int asked = 0;
    const auto delay = [&] {
        ++asked;
        return OverlapChoice::DelayLater;
    };
    QVERIFY(!s.save(m_dir.filePath("nowhere/out.srt"), TextFile::OutputEncoding::Utf8, delay, &error));
    QCOMPARE(error, Text::kSrtWriteError);
    QVERIFY(!s.finished());
    QCOMPARE(s.currentLine(), 2);
    QCOMPARE(s.startBox(), QStringLiteral("00:00:10.010"));
    QCOMPARE(s.workStart(), 10.01f);
    // Saved elsewhere: the adjustments are all there, and the settled overlap is not asked again.
    const QString out = m_dir.filePath("elsewhere.srt");
    QVERIFY(s.save(out, TextFile::OutputEncoding::Utf8, delay, &error));
    QCOMPARE(asked, 1);
    QVERIFY(readBytes(out).startsWith("1\r\n00:00:05,230 --> 00:00:10,000\r\n"));
    QVERIFY(readBytes(out).contains("2\r\n00:00:10,010 --> 00:00:12,000\r\n"));
}

// Runs the tests on a core application without a display. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstAdjustSession)
#include "tst_adjustsession.moc"
