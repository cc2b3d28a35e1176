/*
 * Drives the re-timing window through its named widgets, with files, dialogs, media player, keys
 * and clock supplied by a test fixture. A typical test writes a small subtitle file, opens it,
 * fills in boxes, then previews or saves, and compares the table cells or the exact bytes written.
 * Dialog answers are queued before the click that asks for them, and cleanup checks that none is
 * left over. Each test gets its own fixture and window, so files, queued answers and widget states
 * don't carry over.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "convert/ui/frmretime.h"
#include "convertwindowfixture.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"

namespace {

// n SRT blocks, line k from k × 10 s to k × 10 s + 2 s.
QByteArray srtLines(int n) {
    QByteArray bytes;
    for (int k = 1; k <= n; ++k) {
        const QByteArray s = QByteArray::number(k * 10 / 60).rightJustified(2, '0') + ':' +
                             QByteArray::number(k * 10 % 60).rightJustified(2, '0');
        const QByteArray e = QByteArray::number(k * 10 / 60).rightJustified(2, '0') + ':' +
                             QByteArray::number(k * 10 % 60 + 2).rightJustified(2, '0');
        bytes += QByteArray::number(k) + "\r\n00:" + s + ",000 --> 00:" + e + ",000\r\nline " +
                 QByteArray::number(k) + "\r\n\r\n";
    }
    return bytes;
}

// A cell that was never filled has no item and reads as an empty string, the same as an item with
// empty text. Comparing with QString() therefore means "nothing shown here".
QString cell(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

// Qt Test runs the private slots as tests, calling init before and cleanup after each one, and
// again for each data row. A slot ending in _data supplies the rows of the test with the same
// name.
class TstFrmRetime : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void showsBothEndsOfASource();
    void shiftsARunOfLines();
    void previewsLinesMovedBeforeZeroInTheirPlace();
    void syncsByTwoLines();
    void changesFrameRateIntoAnotherFormat();
    void neverSavesOverTheSourceUnasked();
    void bakesInTheOffset();
    void keepsTheWordsOfAWordTimedSource();
    void saysWhatIsWrong_data();
    void saysWhatIsWrong();
    void enablesTheChosenOperationsBoxes();
    void marksALinesRealStartWithF9();

  private:
    // Declared before the window, so that the window, which is built on the fixture's services, is
    // destroyed first.
    std::unique_ptr<ConvertWindowFixture> f;
    std::unique_ptr<Window<FrmRetime>> w;
    FrmRetime& window() { return **w; }
    // The click asks for a file, so the path has to be queued beforehand.
    void open(const QString& path) {
        f->dialogs.answerOpenFile(path);
        click(window(), "CmdFile1");
    }
    void choose(const char* option) { child<QRadioButton>(window(), option)->click(); }
    // Answers are used in the order given, one for each message box the save brings up. Listing
    // more than the save asks for makes cleanup fail, which is how the tests also pin down the
    // number of questions.
    void saveAnswering(std::initializer_list<int> answers) {
        for (int a : answers)
            f->dialogs.answerMessage(a);
        click(window(), "CmdSave");
    }
};

void TstFrmRetime::init() {
    // The fixture comes first because the window's constructor takes its services.
    f = std::make_unique<ConvertWindowFixture>();
    w = std::make_unique<Window<FrmRetime>>(new FrmRetime(f->services));
}

void TstFrmRetime::cleanup() {
    // An answer still queued means that a dialog the test expected did not appear.
    QVERIFY(f->dialogs.allAnswered());
    // The window goes before the fixture whose services it uses.
    w.reset();
    f.reset();
}

void TstFrmRetime::showsBothEndsOfASource() {
    const QString source = f->write("film.srt", srtLines(12));
    open(source);
    // The same format as the source gets "-new" in the suggested name, which keeps the default
    // target apart from the source.
    QCOMPARE(edit(window(), "TxtOut")->text(), f->path("film-new.srt"));
    QCOMPARE(child<QComboBox>(window(), "CboType")->currentText(), QStringLiteral("SRT字幕文件"));
    QCOMPARE(child<QLabel>(window(), "LblSource")->text(), QStringLiteral("共 12 行"));
    auto* table = child<QTableWidget>(window(), "ListPreview");
    // Lines 1-5, a gap, lines 8-12.
    QCOMPARE(table->rowCount(), 11);
    QCOMPARE(cell(table, 0, 0), QStringLiteral("1"));
    QCOMPARE(cell(table, 4, 0), QStringLiteral("5"));
    QCOMPARE(cell(table, 5, 0), QStringLiteral("…"));
    QCOMPARE(cell(table, 6, 0), QStringLiteral("8"));
    QCOMPARE(cell(table, 10, 1), QStringLiteral("00:02:00.000"));
    QCOMPARE(cell(table, 10, 5), QStringLiteral("line 12"));
    QCOMPARE(cell(table, 10, 3), QString());  // nothing re-timed yet
}

void TstFrmRetime::shiftsARunOfLines() {
    open(f->write("a.srt", srtLines(3)));
    edit(window(), "TxtShift")->setText(QStringLiteral("-1.5"));
    edit(window(), "TxtFirst")->setText(QStringLiteral("2"));
    click(window(), "CmdPreview");
    auto* table = child<QTableWidget>(window(), "ListPreview");
    QCOMPARE(cell(table, 0, 3), QStringLiteral("00:00:10.000"));
    QCOMPARE(cell(table, 1, 3), QStringLiteral("00:00:18.500"));
    QCOMPARE(cell(table, 2, 4), QStringLiteral("00:00:30.500"));
    // Previewing writes nothing.
    QVERIFY(!QFile::exists(f->path("a-new.srt")));
    saveAnswering({DialogService::Ok});
    QCOMPARE(f->dialogs.messages().last(), QStringLiteral("保存成功！"));
    QCOMPARE(ConvertWindowFixture::read(f->path("a-new.srt")),
             QByteArray("1\r\n00:00:10,000 --> 00:00:12,000\r\nline 1\r\n\r\n"
                        "2\r\n00:00:18,500 --> 00:00:20,500\r\nline 2\r\n\r\n"
                        "3\r\n00:00:28,500 --> 00:00:30,500\r\nline 3\r\n\r\n"));
}

void TstFrmRetime::previewsLinesMovedBeforeZeroInTheirPlace() {
    open(f->write("a.srt", srtLines(4)));
    // Lines 2 and 3 only, 23 s earlier: line 2 (20-22 s) ends before 0:00, line 3 (30-32 s) moves
    // to 7-9 s; lines 1 and 4 stay.
    edit(window(), "TxtShift")->setText(QStringLiteral("-23"));
    edit(window(), "TxtFirst")->setText(QStringLiteral("2"));
    edit(window(), "TxtLast")->setText(QStringLiteral("3"));
    click(window(), "CmdPreview");
    auto* table = child<QTableWidget>(window(), "ListPreview");
    QCOMPARE(cell(table, 0, 3), QStringLiteral("00:00:10.000"));
    // The removed line keeps its row with a mark in place of a time, so the rows below still match
    // their source lines.
    QCOMPARE(cell(table, 1, 3), QStringLiteral("（删去）"));
    QCOMPARE(cell(table, 2, 3), QStringLiteral("00:00:07.000"));
    QCOMPARE(cell(table, 3, 3), QStringLiteral("00:00:40.000"));
    QVERIFY(
        child<QLabel>(window(), "LblSource")->text().contains(QStringLiteral("有 1 行字幕整行在 0 秒之前")));
    // Line 2 by itself 20.5 s earlier still shows after 0:00: it starts there.
    edit(window(), "TxtShift")->setText(QStringLiteral("-20.5"));
    edit(window(), "TxtLast")->setText(QStringLiteral("2"));
    click(window(), "CmdPreview");
    QCOMPARE(cell(table, 1, 3), QStringLiteral("00:00:00.000"));
    QCOMPARE(cell(table, 1, 4), QStringLiteral("00:00:01.500"));
    QCOMPARE(cell(table, 2, 3), QStringLiteral("00:00:30.000"));
}

void TstFrmRetime::syncsByTwoLines() {
    open(f->write("a.srt", srtLines(4)));
    choose("OptSync");
    // Line 1 (10 s) really starts at 11 s, line 4 (40 s) at 41.3 s: 1 s + 1 %.
    edit(window(), "TxtSyncLine")->setText(QStringLiteral("1"));
    edit(window(), "TxtSyncTime")->setText(QStringLiteral("11"));
    click(window(), "CmdAddPoint");
    edit(window(), "TxtSyncLine")->setText(QStringLiteral("4"));
    edit(window(), "TxtSyncTime")->setText(QStringLiteral("00:00:41.300"));
    click(window(), "CmdAddPoint");
    auto* points = child<QListWidget>(window(), "ListSync");
    QCOMPARE(points->count(), 2);
    QCOMPARE(points->item(1)->text(), QStringLiteral("第 4 行 → 00:00:41.300"));
    saveAnswering({DialogService::Ok});
    QCOMPARE(ConvertWindowFixture::read(f->path("a-new.srt")),
             QByteArray("1\r\n00:00:11,000 --> 00:00:13,020\r\nline 1\r\n\r\n"
                        "2\r\n00:00:21,100 --> 00:00:23,120\r\nline 2\r\n\r\n"
                        "3\r\n00:00:31,200 --> 00:00:33,220\r\nline 3\r\n\r\n"
                        "4\r\n00:00:41,300 --> 00:00:43,320\r\nline 4\r\n\r\n"));
    // A line picked in the list goes into the line box.
    auto* table = child<QTableWidget>(window(), "ListPreview");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(2, 5)).center());
    QCOMPARE(edit(window(), "TxtSyncLine")->text(), QStringLiteral("3"));
    // The same line again replaces its point; removing one takes it off the list.
    edit(window(), "TxtSyncLine")->setText(QStringLiteral("4"));
    edit(window(), "TxtSyncTime")->setText(QStringLiteral("42"));
    click(window(), "CmdAddPoint");
    QCOMPARE(points->count(), 2);
    points->setCurrentRow(0);
    click(window(), "CmdRemovePoint");
    QCOMPARE(points->count(), 1);
    QCOMPARE(points->item(0)->text(), QStringLiteral("第 4 行 → 00:00:42.000"));
}

void TstFrmRetime::changesFrameRateIntoAnotherFormat() {
    open(f->write("a.srt", srtLines(1)));
    choose("OptFrame");
    child<QComboBox>(window(), "CboFrameFrom")->setCurrentText(QStringLiteral("25"));
    child<QComboBox>(window(), "CboFrameTo")->setCurrentText(QStringLiteral("24"));
    child<QComboBox>(window(), "CboType")->setCurrentIndex(1);  // LRC
    // Picking another type renames the target. With a different extension it can't clash with the
    // source, and no "-new" is added.
    QCOMPARE(edit(window(), "TxtOut")->text(), f->path("a.lrc"));
    saveAnswering({DialogService::Ok});
    // 10 s × 25/24 = 10.41667 s.
    QCOMPARE(ConvertWindowFixture::read(f->path("a.lrc")), QByteArray("[00:10.41]line 1\r\n"));
}

void TstFrmRetime::neverSavesOverTheSourceUnasked() {
    const QString source = f->write("a.srt", srtLines(1));
    const QByteArray before = ConvertWindowFixture::read(source);
    open(source);
    edit(window(), "TxtOut")->setText(source);
    edit(window(), "TxtShift")->setText(QStringLiteral("1"));
    saveAnswering({DialogService::No});
    QVERIFY(f->dialogs.messages().last().contains(QStringLiteral("确定要覆盖源文件吗？")));
    QCOMPARE(ConvertWindowFixture::read(source), before);
    // Two answers, as agreeing to overwrite is followed by the success message.
    saveAnswering({DialogService::Yes, DialogService::Ok});
    QCOMPARE(ConvertWindowFixture::read(source),
             QByteArray("1\r\n00:00:11,000 --> 00:00:13,000\r\nline 1\r\n\r\n"));
    // Another existing file gets the conversion window's question.
    const QString other = f->write("b.srt", "keep");
    edit(window(), "TxtOut")->setText(other);
    saveAnswering({DialogService::No});
    QCOMPARE(f->dialogs.messages().last(), QStringLiteral("目标文件已存在，是否覆盖？"));
    // Refusing must leave the other file's content as it was.
    QCOMPARE(ConvertWindowFixture::read(other), QByteArray("keep"));
}

void TstFrmRetime::bakesInTheOffset() {
    open(f->write("a.lrc", "[offset:500]\r\n[00:10.00]a\r\n[00:20.00]b\r\n"));
    QVERIFY(child<QLabel>(window(), "LblOffset")->text().contains(QStringLiteral("500 毫秒")));
    choose("OptOffset");
    saveAnswering({DialogService::Ok});
    const QByteArray written = ConvertWindowFixture::read(f->path("a-new.lrc"));
    // The offset is in the times, whichever way it moves them, and no longer in the file.
    QVERIFY(!written.contains("offset"));
    // Either sign is accepted: 10 s becomes 9.5 s or 10.5 s.
    QVERIFY2(written.contains("[00:09.50]a") || written.contains("[00:10.50]a"), written.constData());
}

void TstFrmRetime::keepsTheWordsOfAWordTimedSource() {
    // An enhanced LRC: read by the .lrc row, saved by the target that keeps its word times.
    open(f->write("song.lrc",
                  "[00:01.23]<00:01.23>北<00:01.60>国<00:01.95>\r\n"
                  "[00:03.10]<00:03.10>千<00:03.40>里<00:03.70>\r\n"));
    QCOMPARE(child<QComboBox>(window(), "CboType")->currentText(), QStringLiteral("增强LRC（逐字）"));
    QCOMPARE(edit(window(), "TxtOut")->text(), f->path("song-new.lrc"));
    edit(window(), "TxtShift")->setText(QStringLiteral("1"));
    saveAnswering({DialogService::Ok});
    const QByteArray written = ConvertWindowFixture::read(f->path("song-new.lrc"));
    // Checks a word at the start of a line, one inside it and the closing time of the last line,
    // each moved by 1 s: 1.23 to 2.23, 1.60 to 2.60 and 3.70 to 4.70.
    QVERIFY2(
        written.contains("<00:02.23>") && written.contains("<00:02.60>") && written.contains("<00:04.70>"),
        written.constData());
}

void TstFrmRetime::saysWhatIsWrong_data() {
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("message");
    // The shift is valid here, so the missing source is the one thing to complain about.
    QTest::newRow("no source") << false << "1"
                               << "请先选择源文件！";
    QTest::newRow("not a time") << true << "soon"
                                << "请输入正确的平移时间！\n秒数（如 -1.5）或 时:分:秒.毫秒";
    // The two lines end at 12 s and 22 s, so moving them 100 s earlier leaves nothing after 0:00.
    QTest::newRow("all before 0:00") << true << "-100"
                                     << "调整后的字幕全部在 0 秒之前，没有可保存的内容！";
}

void TstFrmRetime::saysWhatIsWrong() {
    QFETCH(bool, withSource);
    QFETCH(QString, shift);
    QFETCH(QString, message);
    if (withSource) open(f->write("a.srt", srtLines(2)));
    edit(window(), "TxtShift")->setText(shift);
    saveAnswering({DialogService::Ok});
    // Compares the whole list, so a second message, such as one reporting success, would fail the
    // test too.
    QCOMPARE(f->dialogs.messages(), QStringList{message});
    QVERIFY(!QFile::exists(f->path("a-new.srt")));
}

void TstFrmRetime::enablesTheChosenOperationsBoxes() {
    // Shifting is the operation selected when the window opens, before anything is chosen.
    QVERIFY(edit(window(), "TxtShift")->isEnabled());
    QVERIFY(!edit(window(), "TxtSyncTime")->isEnabled());
    choose("OptSync");
    QVERIFY(!edit(window(), "TxtShift")->isEnabled());
    QVERIFY(edit(window(), "TxtSyncTime")->isEnabled());
    QVERIFY(!child<QComboBox>(window(), "CboFrameTo")->isEnabled());
    choose("OptFrame");
    QVERIFY(child<QComboBox>(window(), "CboFrameTo")->isEnabled());
    QVERIFY(!child<QPushButton>(window(), "CmdAddPoint")->isEnabled());
}

void TstFrmRetime::marksALinesRealStartWithF9() {
    open(f->write("a.srt", srtLines(3)));
    // The content is a mere placeholder, since a fake player stands in for playback.
    const QString song = f->write("a.mp3", "ID3");
    choose("OptSync");
    f->dialogs.answerOpenFile(song);
    click(window(), "CmdMedia");
    FakeMediaPlayer* player = f->media.last();
    QVERIFY(player);
    QCOMPARE(player->url(), song);
    QCOMPARE(player->mode(), MediaPlayer::Mode::Hidden);
    QVERIFY(child<QPushButton>(window(), "CmdPlay")->isEnabled());

    // Line 2 is heard at 21.25 s.
    edit(window(), "TxtSyncLine")->setText(QStringLiteral("2"));
    f->clock.advance(1);
    player->setPosition(21.25);
    f->keys.tap(KeyState::Key::F9);
    // The tick is called by hand, so the test need not wait for a timer. Position and key press
    // have to be set before it, because it picks up both.
    window().timerHotkeyTick();
    auto* points = child<QListWidget>(window(), "ListSync");
    QCOMPARE(points->count(), 1);
    QCOMPARE(points->item(0)->text(), QStringLiteral("第 2 行 → 00:00:21.250"));

    // Without a line named, the mark waits in the time box.
    f->clock.advance(1);
    // The test doesn't touch the line box between the two marks, so this step depends on the
    // window having left it empty after adding the point.
    player->setPosition(35.5);
    f->keys.tap(KeyState::Key::F9);
    window().timerHotkeyTick();
    QCOMPARE(points->count(), 1);
    QCOMPARE(edit(window(), "TxtSyncTime")->text(), QStringLiteral("00:00:35.500"));

    // F9 is for sync points only.
    choose("OptShift");
    edit(window(), "TxtSyncLine")->setText(QStringLiteral("3"));
    f->clock.advance(1);
    f->keys.tap(KeyState::Key::F9);
    window().timerHotkeyTick();
    QCOMPARE(points->count(), 1);

    // The window stops what it plays when it closes.
    window().close();
    // The player is read after the window has closed, so the object must outlive the closing.
    QCOMPARE(player->state(), MediaPlayer::State::Stopped);
}

// A Q_OBJECT class declared in a .cpp file needs its generated moc code included in that same
// file, after the class.
QTEST_MAIN(TstFrmRetime)
#include "tst_frmretime.moc"
