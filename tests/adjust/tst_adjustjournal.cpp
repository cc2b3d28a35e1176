#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "adjust/adjustjournal.h"
#include "adjust/adjustmessages.h"
#include "adjust/adjustsession.h"
#include "adjusttest.h"
#include "support/faultpaths.h"

using namespace Adjust;
using AdjustTest::crlf;
using AdjustTest::entry;
using AdjustTest::scratch;
using TestSupport::readBytes;
using TestSupport::writeBytes;

namespace {

const QString kJournal = QStringLiteral("srtsync.tmp");

// "line start-ms end-ms" of every line of a session: the shown line with its working times.
QStringList timesOf(const AdjustSession& s) {
    QStringList out;
    for (int i = 1; i <= s.lineCount(); ++i) {
        TimeCode start = s.document().line(i).start, end = s.document().line(i).end;
        if (i == s.currentLine()) start = storeSeconds(s.workStart()), end = storeSeconds(s.workEnd());
        out << QStringLiteral("%1 %2 %3").arg(i).arg(start.totalMs()).arg(end.totalMs());
    }
    return out;
}

// The text of every line in the document's form (breaks as "\n"): the shown line as its box
// holds it.
QStringList textsOf(const AdjustSession& s) {
    QStringList out;
    for (int i = 1; i <= s.lineCount(); ++i) {
        QString text = i == s.currentLine() ? s.lyricText() : s.document().line(i).text;
        out << text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    }
    return out;
}

// Runs one step of a little script on a session: "start 6.1", "end 7.25", "nudgeStart 0.5",
// "nudgeEnd -0.1", "moveStart 4", "moveEnd 8.8", "down", "up", "goto 3", "restore", "undo", "redo",
// "type <the box's whole text, | for a break>",
// "saveFails Yes|No" (a save under a regular file, the overlap question answered).
void run(AdjustSession& s, const QString& step, const QString& badTarget) {
    const QStringList words = step.split(u' ');
    const QString& op = words[0];
    const double value = words.size() > 1 ? words[1].toDouble() : 0;
    if (op == u"start")
        s.recordStart(value);
    else if (op == u"end")
        s.recordEnd(value);
    else if (op == u"nudgeStart")
        s.nudgeStart(value);
    else if (op == u"nudgeEnd")
        s.nudgeEnd(value);
    else if (op == u"moveStart")
        s.moveStart(value);
    else if (op == u"moveEnd")
        s.moveEnd(value);
    else if (op == u"down")
        s.goDown();
    else if (op == u"up")
        s.goUp();
    else if (op == u"goto")
        s.goTo(int(value));
    else if (op == u"restore")
        s.restore();
    else if (op == u"undo")
        s.undo();
    else if (op == u"redo")
        s.redo();
    else if (op == u"type")
        s.setText(step.section(u' ', 1).replace(u'|', u'\n'));
    else if (op == u"saveFails") {
        const OverlapChoice choice =
            words[1] == u"Yes" ? OverlapChoice::DelayLater : OverlapChoice::EndEarlier;
        QString error;
        QVERIFY(!s.save(
            badTarget, TextFile::OutputEncoding::Utf8, [choice] { return choice; }, &error));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

}  // namespace

class TstAdjustJournal : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void replayGivesTheWindowsTimes_data();
    void replayGivesTheWindowsTimes();
    void replayGivesTheTypedTexts_data();
    void replayGivesTheTypedTexts();
    void tornLastRecordIsIgnored();
    void tornHeadLeavesNothing();
    void damagedJournalIsNamed_data();
    void damagedJournalIsNamed();
    void lockRefusesASecondHolder();
    void failedAppendIsMadeGoodByTheNextChange();
    void resumeRefusesWhatChanged_data();
    void resumeRefusesWhatChanged();
    void pathsWithLineBreaksComeBack();

  private:
    // A session over the sample, line 1 shown, each change told to journal.
    void openSample(AdjustSession& s, const std::shared_ptr<AdjustJournal>& journal);
    QTemporaryDir m_dir;
    ProgramFolder m_folder;
    QString m_sample, m_media, m_target;
};

void TstAdjustJournal::init() {
    QVERIFY(m_dir.isValid());
    m_folder = ProgramFolder(m_dir.path());
    QFile::remove(m_folder.filePath(kJournal));
    // Line 3 ends before it starts: the window works with a second-long line there.
    m_sample = scratch(m_dir, QStringLiteral("字幕.srt"),
                       entry("1", "00:00:05,230 --> 00:00:08,000", {"\xe4\xbd\xa0\xe5\xa5\xbd", "World"}) +
                           entry("2", "00:00:09,000 --> 00:00:12,000", {"Two"}) +
                           entry("3", "00:00:13,000 --> 00:00:12,500", {"Three"}));
    m_media = scratch(m_dir, QStringLiteral("电影.mp4"), "video");
    m_target = m_dir.filePath(QStringLiteral("调校后.srt"));
}

void TstAdjustJournal::openSample(AdjustSession& s, const std::shared_ptr<AdjustJournal>& journal) {
    QString error;
    QVERIFY2(s.open(m_sample, &error), qPrintable(error));
    QVERIFY(journal->begin(AdjustJournal::describe(m_media, m_sample, m_target)));
    s.setJournal(journal);
    s.start();
}

void TstAdjustJournal::replayGivesTheWindowsTimes_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("times");  // every line after the replay, in ms
    QTest::addColumn<int>("linesChanged");
    QTest::addColumn<int>("shown");  // the line the resumed window shows
    const QStringList lines2and3{"2 9000 12000", "3 13000 12500"};
    QTest::newRow("browsing changes nothing")
        << QStringList{"down", "up", "down", "up"} << QStringList{"1 5230 8000"} + lines2and3 << 0 << 0;
    QTest::newRow("F9 and F10 on line 1")
        << QStringList{"start 6.1", "end 7.25"} << QStringList{"1 6100 7250"} + lines2and3 << 1 << 1;
    QTest::newRow("nudges, then the next line")
        << QStringList{"nudgeStart 0.5", "nudgeEnd -0.1", "down", "nudgeStart -0.01"}
        << QStringList{"1 5730 7900", "2 8990 12000", "3 13000 12500"} << 2 << 2;
    QTest::newRow("waveform drags") << QStringList{"moveStart 4", "moveEnd 8.8"}
                                    << QStringList{"1 4000 8800"} + lines2and3 << 1 << 1;
    QTest::newRow("undo back to the times read")
        << QStringList{"start 6", "undo"} << QStringList{"1 5230 8000"} + lines2and3 << 1 << 1;
    QTest::newRow("undone across a line change, then redone")
        << QStringList{"start 6", "down", "nudgeStart 0.5", "undo", "undo", "redo"}
        << QStringList{"1 6000 8000"} + lines2and3 << 2 << 1;
    QTest::newRow("restore after nudges") << QStringList{"nudgeEnd 0.5", "nudgeEnd 0.5", "restore"}
                                          << QStringList{"1 5230 8000"} + lines2and3 << 1 << 1;
    QTest::newRow("a line left keeps its second-long end")
        << QStringList{"goto 3", "up"} << QStringList{"1 5230 8000", "2 9000 12000", "3 13000 14000"} << 1
        << 3;
    QTest::newRow("a change on a line left earlier, then another line")
        << QStringList{"goto 3", "end 15", "goto 1", "start 5"}
        << QStringList{"1 5000 8000", "2 9000 12000", "3 13000 15000"} << 2 << 1;
    QTest::newRow("overlap pass of a failed save: later line delayed")
        << QStringList{"end 9.5", "saveFails Yes"}
        << QStringList{"1 5230 9500", "2 9510 12000", "3 13000 12500"} << 2 << 2;
    QTest::newRow("overlap pass of a failed save: earlier line cut")
        << QStringList{"end 9.5", "saveFails No"}
        << QStringList{"1 5230 8990", "2 9000 12000", "3 13000 12500"} << 1 << 1;
}

// After every kind of change, the journal read back and replayed over the subtitle read afresh
// gives each line exactly the times the window had.
void TstAdjustJournal::replayGivesTheWindowsTimes() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, times);
    QFETCH(int, linesChanged);
    QFETCH(int, shown);
    const QString badTarget = QDir(FaultPaths::regularFileAsFolder(m_dir.path())).filePath("out.srt");
    QStringList windowHad;
    {
        std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
        QVERIFY(journal);
        AdjustSession s;
        openSample(s, journal);
        for (const QString& step : steps)
            run(s, step, badTarget);
        windowHad = timesOf(s);
    }
    QCOMPARE(windowHad, times);

    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    QVERIFY(journal);
    const AdjustJournal::Left left = journal->recover();
    QVERIFY(left.ok);
    QCOMPARE(left.any, linesChanged > 0);
    QCOMPARE(left.linesChanged(), linesChanged);
    if (!left.any) return;
    AdjustSession resumed;
    int line = 0;
    QString error;
    QVERIFY2(AdjustJournal::resume(left, &resumed, &line, &error), qPrintable(error));
    QCOMPARE(line, shown);
    resumed.start(line);
    QCOMPARE(resumed.currentLine(), shown);
    QCOMPARE(timesOf(resumed), times);
}

void TstAdjustJournal::replayGivesTheTypedTexts_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("texts");  // every line after the replay
    const QStringList read{"你好\\nWorld", "Two", "Three"};
    QTest::newRow("typed, then the next line")
        << QStringList{"type 你好 世界", "down"} << QStringList{"你好 世界", "Two", "Three"};
    QTest::newRow("typed on the line still shown")
        << QStringList{"down", "type 第二|两行"} << QStringList{"你好\\nWorld", "第二\\n两行", "Three"};
    QTest::newRow("escapes and spaces kept")
        << QStringList{"type 100% 好 %0A  "} << QStringList{"100% 好 %0A  ", "Two", "Three"};
    QTest::newRow("emptied") << QStringList{"type "} << QStringList{"", "Two", "Three"};
    QTest::newRow("typed, then undone") << QStringList{"type X", "undo"} << read;
    QTest::newRow("typed back to the text read") << QStringList{"type X", "type 你好|World"} << read;
    QTest::newRow("restore brings the text read back") << QStringList{"type X", "restore"} << read;
    QTest::newRow("typed on two lines")
        << QStringList{"type A", "nudgeEnd 0.5", "goto 3", "type C", "up"} << QStringList{"A", "Two", "C"};
}

// An edited text is journaled as the times are: the replay over the subtitle read afresh gives
// every line the text the window had, and an edit taken back gives the text read.
void TstAdjustJournal::replayGivesTheTypedTexts() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);
    QStringList windowHad;
    {
        std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
        QVERIFY(journal);
        AdjustSession s;
        openSample(s, journal);
        for (const QString& step : steps)
            run(s, step, QString());
        windowHad = textsOf(s);
    }
    QCOMPARE(windowHad, texts);

    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    QVERIFY(journal);
    const AdjustJournal::Left left = journal->recover();
    QVERIFY2(left.ok, qPrintable(left.error));
    QVERIFY(left.any);
    AdjustSession resumed;
    int line = 0;
    QString error;
    QVERIFY2(AdjustJournal::resume(left, &resumed, &line, &error), qPrintable(error));
    resumed.start(line);
    QCOMPARE(textsOf(resumed), texts);
}

// A change cut short by the crash (any number of its bytes written, CR LF missing) is left out;
// the ones before it come back, and the next change goes right behind them.
void TstAdjustJournal::tornLastRecordIsIgnored() {
    const QStringList head = {
        "Tonvelle adjustment 1", m_media, m_sample, m_target,
        QString::number(QFileInfo(m_sample).size()) + u' ' +
            QString::fromLatin1(AdjustJournal::describe(m_media, m_sample, m_target).sha256)};
    const QByteArray whole = crlf(head + QStringList{"1 6100 8000", "2 9000 11500"});
    const QByteArray last = "3 13250 14000\r\n";
    for (int cut = 0; cut < last.size(); ++cut) {
        writeBytes(m_folder.filePath(kJournal), whole + last.left(cut));
        std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
        QVERIFY(journal);
        const AdjustJournal::Left left = journal->recover();
        QVERIFY2(left.ok, qPrintable(left.error));
        QCOMPARE(left.changes.size(), 2);
        QCOMPARE(left.changes.last(), (LineTimes{2, {0, 9, 0}, {0, 11, 500}}));
        journal->adopt(left);
        Timing::JournalSink sink(journal->file());
        sink.adopt();
        QVERIFY(journal->record({3, {0, 13, 1}, {0, 14, 0}}, sink));
        QCOMPARE(readBytes(m_folder.filePath(kJournal)), whole + "3 13001 14000\r\n");
    }
}

// Killed while the head was being written: nothing was changed yet, nothing is offered.
void TstAdjustJournal::tornHeadLeavesNothing() {
    writeBytes(m_folder.filePath(kJournal), crlf({"Tonvelle adjustment 1", m_media, m_sample}) + "/tmp/x");
    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    const AdjustJournal::Left left = journal->recover();
    QVERIFY(left.ok);
    QVERIFY(!left.any);
}

void TstAdjustJournal::damagedJournalIsNamed_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray head =
        crlf({"Tonvelle adjustment 1", "/a.mp4", "/a.srt", "/b.srt", "10 " + QString(64, u'a')});
    // 字幕 in GB18030: a journal that is not clean UTF-8 is not ours, or was damaged.
    QTest::newRow("not UTF-8") << QByteArray(head).replace("/a.srt", "/\xd7\xd6\xc4\xbb.srt") + "1 1 2\r\n";
    QTest::newRow("a change that is not numbers") << head + "1 abc 2\r\n";
    QTest::newRow("a change of line 0") << head + "0 1000 2000\r\n";
    QTest::newRow("a change without its end") << head + "1 1000\r\n";
    QTest::newRow("another program's file") << crlf({"[Script Info]", "a", "b", "c", "d", "1 2 3"});
}

// A damaged journal is named, never read as text, and stays as it was.
void TstAdjustJournal::damagedJournalIsNamed() {
    QFETCH(QByteArray, bytes);
    writeBytes(m_folder.filePath(kJournal), bytes);
    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    const AdjustJournal::Left left = journal->recover();
    QVERIFY(!left.ok);
    QVERIFY(!left.any);
    QVERIFY2(left.error.contains(kJournal), qPrintable(left.error));
    QCOMPARE(readBytes(m_folder.filePath(kJournal)), bytes);
}

// One running program at a time: the second holder is refused and the journal is not touched;
// once the first has gone (however it went) the lock is free.
void TstAdjustJournal::lockRefusesASecondHolder() {
    std::shared_ptr<AdjustJournal> first = AdjustJournal::open(m_folder);
    QVERIFY(first);
    AdjustSession s;
    openSample(s, first);
    s.recordStart(6);
    const QByteArray bytes = readBytes(m_folder.filePath(kJournal));
    QString refusal;
    QVERIFY(!AdjustJournal::open(m_folder, &refusal));
    QCOMPARE(refusal, QStringLiteral("另一个Tonvelle正在使用此功能"));
    QCOMPARE(readBytes(m_folder.filePath(kJournal)), bytes);
    s.setJournal({});
    first.reset();
    std::shared_ptr<AdjustJournal> second = AdjustJournal::open(m_folder);
    QVERIFY(second);
    QCOMPARE(second->recover().changes, (QList<LineTimes>{{1, {0, 6, 0}, {0, 8, 0}}}));
}

// The disk refused a change: the next change writes the whole journal again, so the one refused
// is not missing after a crash.
void TstAdjustJournal::failedAppendIsMadeGoodByTheNextChange() {
    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    QVERIFY(journal->begin(AdjustJournal::describe(m_media, m_sample, m_target)));
    Timing::JournalSink sink(journal->file());
    sink.adopt();
    QVERIFY(journal->record({1, {0, 6, 0}, {0, 8, 0}}, sink));
    // A folder where the journal was: no append reaches it, not even as root.
    const QString path = m_folder.filePath(kJournal);
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    QString error;
    QVERIFY(!journal->record({2, {0, 9, 500}, {0, 12, 0}}, sink, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(sink.pendingText(), QStringLiteral("1 个标记尚未写入磁盘"));
    QVERIFY(QDir().rmdir(path));
    QVERIFY(journal->record({1, {0, 6, 250}, {0, 8, 0}}, sink));
    QCOMPARE(sink.pending(), 0);
    const AdjustJournal::Left left = journal->recover();
    QVERIFY(left.ok);
    QCOMPARE(left.head.subtitle, m_sample);
    QCOMPARE(left.changes, (QList<LineTimes>{{1, {0, 6, 250}, {0, 8, 0}}, {2, {0, 9, 500}, {0, 12, 0}}}));
}

void TstAdjustJournal::resumeRefusesWhatChanged_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");  // %1: the file named
    QTest::newRow("subtitle edited")
        << "edit"
        << "字幕文件 %1 在上次调校之后被修改过，无法继续上次的工作。\n上次未完成的工作仍然保留。";
    QTest::newRow("subtitle gone") << "remove"
                                   << "找不到字幕文件 %1，无法继续上次的工作。\n上次未完成的工作仍然保留。";
    QTest::newRow("media gone") << "media"
                                << "找不到视频/音频文件 %1，无法继续上次的工作。\n上次未完成的工作仍然保留。";
}

void TstAdjustJournal::resumeRefusesWhatChanged() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    {
        std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
        AdjustSession s;
        openSample(s, journal);
        s.recordEnd(7);
    }
    if (what == u"edit") {
        // Same size, one byte other: only the print of the bytes tells.
        QByteArray bytes = readBytes(m_sample);
        bytes.replace("Two", "Tw0");
        writeBytes(m_sample, bytes);
    } else {
        QVERIFY(QFile::remove(what == u"media" ? m_media : m_sample));
    }
    const QByteArray kept = readBytes(m_folder.filePath(kJournal));
    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    const AdjustJournal::Left left = journal->recover();
    QVERIFY(left.any);
    AdjustSession s;
    int line = 0;
    QString error;
    QVERIFY(!AdjustJournal::resume(left, &s, &line, &error));
    QCOMPARE(error, message.arg(what == u"media" ? m_media : m_sample));
    QCOMPARE(readBytes(m_folder.filePath(kJournal)), kept);
}

// A path may hold anything a file name can, line breaks and "%" included.
void TstAdjustJournal::pathsWithLineBreaksComeBack() {
    const QString media = m_dir.filePath(QStringLiteral("a\nb%0A\r.mp4"));
    std::shared_ptr<AdjustJournal> journal = AdjustJournal::open(m_folder);
    QVERIFY(journal->begin(AdjustJournal::describe(media, m_sample, m_target)));
    Timing::JournalSink sink(journal->file());
    sink.adopt();
    QVERIFY(journal->record({2, {1, 2, 3}, {61, 0, 999}}, sink));
    const AdjustJournal::Left left = journal->recover();
    QVERIFY2(left.ok, qPrintable(left.error));
    QCOMPARE(left.head.media, media);
    QCOMPARE(left.head.target, m_target);
    QCOMPARE(left.changes, (QList<LineTimes>{{2, {1, 2, 3}, {61, 0, 999}}}));
}

QTEST_GUILESS_MAIN(TstAdjustJournal)
#include "tst_adjustjournal.moc"
