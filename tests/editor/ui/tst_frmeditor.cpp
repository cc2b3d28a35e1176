#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "editor/editorfiles.h"
#include "editor/ui/editoropening.h"
#include "editor/ui/frmeditor.h"
#include "support/ui/windowfixture.h"
#include "uikit/timing/frameticker.h"
#include "uikit/timing/syllablestrip.h"

using Editor::EditorJournal;

namespace {

const QByteArray kSrt =
    "1\r\n00:00:01,000 --> 00:00:03,000\r\n夜风吹过\r\n\r\n"
    "2\r\n00:00:05,000 --> 00:00:05,200\r\n短句\r\n\r\n"
    "3\r\n00:00:08,000 --> 00:00:10,000\r\nlast line\r\n";

}  // namespace

class TstFrmEditor : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensEveryLineAndMarksProblems();
    void selectingPlaysFromBefore();
    void hotKeysMarkAtThePress();
    void karaokeKeysTimeEachCharacter();
    void savesToTheChosenFormatNeverOverTheSourceUnasked();
    void unsavedWorkComesBackAfterClose();
    void cellEditsAreUndoable();
    void mediaLoadsWithoutWaiting();
    void pictureShowsTheLinesAsTheyStand();
    void stripDragsEdgesAndBoundaries();

  private:
    struct Fx {
        WindowFixture f;
        Window<FrmEditor> w;
        QString srt;
        Fx() : w(open(f)) { srt = f.write(QStringLiteral("歌 词.srt"), kSrt); }
        static FrmEditor* open(WindowFixture& f) {
            return new FrmEditor(f.services, EditorJournal::open(f.folder));
        }
        FakeMediaPlayer* player() const { return f.media.last(); }
        QTableView* table() const { return child<QTableView>(*w, "TableLines"); }
        void withMedia() {
            player()->setDuration(120);
            QVERIFY(w->openMedia(f.write(QStringLiteral("song.mp3"), "fake")));
        }
    };
};

void TstFrmEditor::opensEveryLineAndMarksProblems() {
    Fx x;
    QVERIFY(x.w->openLyric(x.srt));
    QAbstractItemModel* m = x.table()->model();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("00:01.000"));
    QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("0.200"));
    QCOMPARE(m->index(1, 6).data().toString(), QStringLiteral("短于0.5秒"));
    QVERIFY(m->index(0, 6).data().toString().isEmpty());
    // Without a song nothing can be marked yet; the text can be worked on.
    QVERIFY(!child<QPushButton>(*x.w, "CmdMarkStart")->isEnabled());
    QVERIFY(child<QPushButton>(*x.w, "CmdSplit")->isEnabled());
    // A file no reader takes is refused with the reader's message.
    x.f.dialogs.answerMessage();
    QVERIFY(!x.w->openLyric(x.f.write(QStringLiteral("bad.lrc"), "no time tags here\n")));
    QCOMPARE(x.f.dialogs.messages().size(), 1);
    QCOMPARE(m->rowCount(), 3);
}

void TstFrmEditor::selectingPlaysFromBefore() {
    Fx x;
    x.withMedia();
    QVERIFY(x.w->openLyric(x.srt));
    x.player()->clearCalls();
    x.table()->setCurrentIndex(x.table()->model()->index(2, 4));
    QCOMPARE(x.player()->calls(), (QStringList{QStringLiteral("seek 7"), QStringLiteral("play")}));
    QCOMPARE(x.w->session().currentLine(), 3);
}

void TstFrmEditor::hotKeysMarkAtThePress() {
    Fx x;
    x.withMedia();
    QVERIFY(x.w->openLyric(x.srt));
    x.player()->setState(MediaPlayer::State::Playing);
    x.player()->report(2.0, x.f.clock.now());
    // Pressed 0.1 s after a report and taken by the poll 0.1 s later, after the next report:
    // the mark is the media time at the press.
    x.f.clock.advance(0.1);
    x.f.keys.tap(KeyState::Key::F9);
    x.f.clock.advance(0.1);
    x.player()->report(2.2, x.f.clock.now());
    x.w->timerHotkeyTick();
    QCOMPARE(Editor::startMs(x.w->session().lines()[0]), 2100);
    x.f.clock.advance(0.05);
    x.f.keys.tap(KeyState::Key::F10);
    x.w->timerHotkeyTick();
    QCOMPARE(Editor::endMs(x.w->session().lines()[0]), 2250);
    QCOMPARE(x.table()->currentIndex().row(), 1);
    QCOMPARE(x.table()->model()->index(0, 3).data().toString(), QStringLiteral("0.150"));
}

void TstFrmEditor::karaokeKeysTimeEachCharacter() {
    Fx x;
    x.withMedia();
    QVERIFY(x.w->openLyric(x.srt));
    // The line plays from a little before it; the song then runs from 1.0 s.
    child<QPushButton>(*x.w, "ChkKaraoke")->click();
    QCOMPARE(x.player()->calls().last(), QStringLiteral("play"));
    x.player()->setState(MediaPlayer::State::Playing);
    x.player()->report(1.0, x.f.clock.now());
    QWidget* table = x.table();
    table->setFocus();
    // The player reports its position as it moves (every 40-50 ms in real life; here at each
    // press, the media running from 1.0 s at clock 0). The start and end keys come through the
    // hot-key poll, taken a little after the press; the keys of “下一句” as key events.
    const auto report = [&](double after) {
        x.f.clock.advance(after);
        x.player()->report(1.0 + x.f.clock.now(), x.f.clock.now());
    };
    const auto hotKey = [&](KeyState::Key key, double after) {
        report(after);
        x.f.keys.tap(key);
        report(0.03);
        x.w->timerHotkeyTick();
    };
    const auto press = [&](int key, double after) {
        report(after);
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
        e.setTimestamp(quint64(std::llround(x.f.clock.now() * 1000)));
        QApplication::sendEvent(table, &e);
    };
    hotKey(KeyState::Key::F9, 0.1);    // 夜 at 1.1
    hotKey(KeyState::Key::F9, 0.22);   // 风 at 1.35
    hotKey(KeyState::Key::F10, 0.17);  // 风 ends at 1.55: a breath
    hotKey(KeyState::Key::F9, 0.17);   // 吹 at 1.75
    // The end key ended a syllable, never the line.
    QCOMPARE(Editor::endMs(x.w->session().lines()[0]), 3000);
    // A start key pressed just before Return is not polled yet when Return arrives; it is still
    // taken first.
    report(0.22);
    x.f.keys.tap(KeyState::Key::F9);  // 过 at 2.0
    press(Qt::Key_Return, 0.5);       // the line ends at 2.5
    const Editor::Line& l = x.w->session().lines()[0];
    QCOMPARE(l.syllables.size(), 4);
    QCOMPARE(l.syllables[0].startMs, 1100);
    QCOMPARE(Editor::endOf(l.syllables[1]), 1550);
    QCOMPARE(l.syllables[2].startMs, 1750);
    QCOMPARE(Editor::endOf(l.syllables[3]), 2500);
    QCOMPARE(Editor::endMs(l), 2500);
    QCOMPARE(x.w->session().currentLine(), 2);
    QCOMPARE(x.table()->model()->index(0, 4).data().toString(), QStringLiteral("夜|风|吹|过"));
    QVERIFY(
        child<QLabel>(*x.w, "LblStatus")->text().startsWith(QStringLiteral("F9：本字开始 · F10：本字结束")));
    // Backspace takes the line's end back, then the last tap.
    press(Qt::Key_Backspace, 0.1);
    QCOMPARE(Editor::endMs(x.w->session().lines()[0]), 3000);
    QCOMPARE(x.w->session().historyDone(), 5);
    // Saved under .lrc, word-timed lines go to enhanced LRC: their syllables are kept.
    const QString lrc = x.f.path(QStringLiteral("逐字.lrc"));
    x.f.dialogs.answerSaveFile(lrc);
    child<QPushButton>(*x.w, "CmdSave")->click();
    QFile saved(lrc);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("<00:01.10>"));
    QCOMPARE(x.f.settings.readIni(QStringLiteral("Editor"), QStringLiteral("SaveType")),
             QStringLiteral("elrc"));
}

void TstFrmEditor::savesToTheChosenFormatNeverOverTheSourceUnasked() {
    Fx x;
    QVERIFY(x.w->openLyric(x.srt));
    const QByteArray before = kSrt;
    child<QPushButton>(*x.w, "CmdSplit")->click();
    // The source chosen: asked first, and No leaves it as it was.
    x.f.dialogs.answerSaveFile(x.srt);
    x.f.dialogs.answerMessage(DialogService::No);
    child<QPushButton>(*x.w, "CmdSave")->click();
    QFile src(x.srt);
    QVERIFY(src.open(QIODevice::ReadOnly));
    QCOMPARE(src.readAll(), before);
    src.close();
    QVERIFY(x.f.dialogs.messages().last().contains(QStringLiteral("替换原文件")));
    // Another name: saved as the format its extension names; the choice is kept for next time.
    const QString lrc = x.f.path(QStringLiteral("新 歌词.lrc"));
    x.f.dialogs.answerSaveFile(lrc);
    child<QPushButton>(*x.w, "CmdSave")->click();
    const Editor::Opened back = Editor::openFile(lrc);
    QVERIFY(back.ok);
    QCOMPARE(back.lines.size(), 4);
    QCOMPARE(back.lines[0].text, QStringLiteral("夜风"));
    QCOMPARE(x.f.settings.readIni(QStringLiteral("Editor"), QStringLiteral("SaveType")),
             QStringLiteral("lrc"));
    QVERIFY(x.f.dialogs.allAnswered());
    // The save dialog offers the last choice first.
    x.f.dialogs.answerSaveFile(QString());
    child<QPushButton>(*x.w, "CmdSave")->click();
    QVERIFY(x.f.dialogs.prompts().last().filter.startsWith(QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc|")));
    // Saved: closing asks nothing and leaves nothing to offer.
    x.w->close();
    QVERIFY(x.w.closed());
    QVERIFY(!QFile::exists(x.f.folder.filePath(EditorJournal::kFileName)));
}

void TstFrmEditor::unsavedWorkComesBackAfterClose() {
    WindowFixture f;
    const QString srt = f.write(QStringLiteral("a.srt"), kSrt);
    {
        Window<FrmEditor> w(new FrmEditor(f.services, EditorJournal::open(f.folder)));
        QVERIFY(w->openLyric(srt));
        child<QPushButton>(*w, "CmdJoin")->click();
        f.dialogs.answerMessage(DialogService::Yes);  // leave without saving
        w->close();
        QVERIFY(w.closed());
    }
    // While a window holds the journal no second one opens.
    f.dialogs.answerMessage(DialogService::Yes);  // take the work back
    QWidget* opened = openEditor(f.services, nullptr);
    QVERIFY(opened);
    Window<FrmEditor> again(qobject_cast<FrmEditor*>(opened));
    QVERIFY(f.dialogs.messages().last().startsWith(kResumeQuestion));
    QCOMPARE(again->session().lineCount(), 2);
    QCOMPARE(again->session().lines()[0].text, QStringLiteral("夜风吹过短句"));
    f.dialogs.answerMessage();
    QVERIFY(!openEditor(f.services, nullptr));
    QCOMPARE(f.dialogs.messages().last(), kJournalInUse);
}

void TstFrmEditor::cellEditsAreUndoable() {
    Fx x;
    QVERIFY(x.w->openLyric(x.srt));
    QAbstractItemModel* m = x.table()->model();
    QVERIFY(m->setData(m->index(2, 1), QStringLiteral("0:07.5")));
    QVERIFY(!m->setData(m->index(2, 2), QStringLiteral("later")));
    QVERIFY(m->setData(m->index(2, 4), QStringLiteral("the last line")));
    QCoreApplication::processEvents();
    QCOMPARE(Editor::startMs(x.w->session().lines()[2]), 7500);
    QCOMPARE(m->index(2, 4).data().toString(), QStringLiteral("the last line"));
    QVERIFY(child<QLabel>(*x.w, "LblStatus")->text().contains(QStringLiteral("不是时间")));
    child<QPushButton>(*x.w, "CmdUndo")->click();
    child<QPushButton>(*x.w, "CmdUndo")->click();
    QCOMPARE(Editor::startMs(x.w->session().lines()[2]), 8000);
    QCOMPARE(x.w->session().lines()[2].text, QStringLiteral("last line"));
    QCOMPARE(child<QListWidget>(*x.w, "ListHistory")->count(), 2);
}

QTEST_MAIN(TstFrmEditor)
#include "tst_frmeditor.moc"

void TstFrmEditor::mediaLoadsWithoutWaiting() {
    Fx x;
    QVERIFY(x.w->openLyric(x.srt));
    x.player()->setHoldLoads(true);
    x.player()->setDuration(120);
    QVERIFY(x.w->openMedia(x.f.write(QStringLiteral("song.mp3"), "fake")));
    // The window answers at once; marks wait for the song.
    QVERIFY(x.player()->isLoading());
    QVERIFY(child<QLabel>(*x.w, "LblStatus")->text().contains(Timing::kLoadingMedia));
    QVERIFY(!child<QPushButton>(*x.w, "CmdMarkStart")->isEnabled());
    x.f.keys.tap(KeyState::Key::F9);
    x.w->timerHotkeyTick();
    QCOMPARE(x.w->session().historyDone(), 0);
    x.player()->deliverLoad();
    QVERIFY(child<QPushButton>(*x.w, "CmdMarkStart")->isEnabled());
    QVERIFY(!child<QLabel>(*x.w, "LblStatus")->text().contains(Timing::kLoadingMedia));
    x.f.clock.advance(0.5);
    x.player()->report(4.0, x.f.clock.now());
    x.f.keys.tap(KeyState::Key::F9);
    x.w->timerHotkeyTick();
    QCOMPARE(Editor::startMs(x.w->session().lines()[0]), 4000);

    // A file the player cannot load: told, and the lines can still be worked on.
    Fx bad;
    QVERIFY(bad.w->openLyric(bad.srt));
    bad.player()->setLoadFailure(QStringLiteral("no such codec"));
    bad.f.dialogs.answerMessage();
    QVERIFY(!bad.w->openMedia(bad.f.write(QStringLiteral("broken.mp3"), "fake")));
    QCOMPARE(bad.f.dialogs.messages().size(), 1);
    QVERIFY(bad.f.dialogs.messages()[0].contains(QStringLiteral("非法视频/音频文件!")));
    QVERIFY(!child<QPushButton>(*bad.w, "CmdMarkStart")->isEnabled());
    QVERIFY(child<QPushButton>(*bad.w, "CmdSplit")->isEnabled());
}

void TstFrmEditor::pictureShowsTheLinesAsTheyStand() {
    Fx x;
    x.withMedia();
    QVERIFY(x.w->openLyric(x.f.write(QStringLiteral("two.srt"),
                                     "1\r\n00:00:01,000 --> 00:00:03,000\r\n第一行\r\n第二行\r\n\r\n"
                                     "2\r\n00:00:05,000 --> 00:00:06,000\r\nlast\r\n")));
    QCOMPARE(x.player()->subtitleAt(2.0), QStringLiteral("第一行\n第二行"));
    QCOMPARE(x.player()->subtitleAt(4.0), QString());
    // A mark moves what the picture shows with it, and undo moves it back.
    x.f.clock.advance(0.5);
    x.player()->report(2.5, x.f.clock.now());
    x.f.keys.tap(KeyState::Key::F9);
    x.w->timerHotkeyTick();
    QCOMPARE(x.player()->subtitleAt(2.0), QString());
    QCOMPARE(x.player()->subtitleAt(2.6), QStringLiteral("第一行\n第二行"));
    x.table()->setFocus();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(x.table(), &back);
    QCOMPARE(x.player()->subtitleAt(2.0), QStringLiteral("第一行\n第二行"));
    // An edited text shows as typed.
    QVERIFY(x.table()->model()->setData(x.table()->model()->index(1, 4), QStringLiteral("最后一句")));
    QTRY_COMPARE(x.player()->subtitleAt(5.5), QStringLiteral("最后一句"));
}

void TstFrmEditor::stripDragsEdgesAndBoundaries() {
    Fx x;
    x.withMedia();
    QVERIFY(x.w->openLyric(x.srt));
    auto* strip = child<SyllableStrip>(*x.w, "SyllableStrip");
    QVERIFY(strip->isVisible() && strip->width() > 300);
    strip->setView(0, 10);
    const auto at = [&](double seconds) { return QPoint(int(std::lround(strip->xForTime(seconds))), 70); };
    // One pixel is a few milliseconds here.
    const double pixel = strip->timeForX(1) - strip->timeForX(0);
    const auto near = [&](qint64 ms, qint64 want) {
        return std::abs(ms - want) <= std::lround(pixel * 1000) + 1;
    };
    const auto drag = [&](double from, double to) {
        QTest::mousePress(strip, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(strip, at(to));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, at(to));
    };

    // The table's mode: the selected line's edges.
    drag(1.0, 0.8);
    QVERIFY2(near(Editor::startMs(x.w->session().lines()[0]), 800),
             qPrintable(QString::number(Editor::startMs(x.w->session().lines()[0]))));
    drag(3.0, 3.4);
    QVERIFY(near(Editor::endMs(x.w->session().lines()[0]), 3400));
    QCOMPARE(x.w->session().historyDone(), 2);
    // With Shift the whole line goes, its length kept; without it a click inside only seeks.
    const qint64 length = Editor::durationMs(x.w->session().lines()[0]);
    const qint64 startBefore = Editor::startMs(x.w->session().lines()[0]);
    QTest::mousePress(strip, Qt::LeftButton, Qt::ShiftModifier, at(2.0));
    QTest::mouseMove(strip, at(2.5));
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::ShiftModifier, at(2.5));
    const Editor::Line& moved = x.w->session().lines()[0];
    QVERIFY2(near(Editor::startMs(moved), startBefore + 500),
             qPrintable(QString::number(Editor::startMs(moved))));
    QCOMPARE(Editor::durationMs(moved), length);
    QCOMPARE(x.w->session().historyDone(), 3);
    QCOMPARE(x.w->session().historyCaptions().back(), QStringLiteral("移动第 1 句"));
    QTest::mouseClick(strip, Qt::LeftButton, {}, at(2.0));
    QCOMPARE(x.w->session().historyDone(), 3);

    // 逐字打轴: the syllables as boxes; a boundary moves both syllables that share it.
    child<QPushButton>(*x.w, "ChkKaraoke")->click();
    x.player()->setState(MediaPlayer::State::Playing);
    for (const double t : {1.0, 1.5, 2.0, 2.5}) {
        x.f.clock.advance(0.5);
        x.player()->report(t, x.f.clock.now());
        x.f.keys.tap(KeyState::Key::F9);
        x.w->timerHotkeyTick();
    }
    x.f.clock.advance(0.5);
    x.player()->report(3.0, x.f.clock.now());
    x.f.keys.tap(KeyState::Key::F10);
    x.w->timerHotkeyTick();
    QCOMPARE(strip->boxes().size(), 4);
    QCOMPARE(strip->boxes()[1].text, QStringLiteral("风"));
    drag(1.5, 1.7);
    const QList<Editor::Syllable>& syl = x.w->session().lines()[0].syllables;
    QVERIFY(near(Editor::endOf(syl[0]), 1700));
    QCOMPARE(syl[1].startMs, Editor::endOf(syl[0]));
    // Held between the far edges of the two: 夜 cannot be dragged past 风's end.
    drag(1.7, 2.6);
    QCOMPARE(Editor::endOf(syl[0]), 2000);
    QCOMPARE(syl[1].startMs, 2000);
    QCOMPARE(Editor::endOf(syl[1]), 2000);
    // The line's edges are not dragged here: the first boundary is 夜's start (and the line's).
    drag(1.0, 0.9);
    QVERIFY(near(x.w->session().lines()[0].syllables[0].startMs, 900));
    QCOMPARE(Editor::startMs(x.w->session().lines()[0]), x.w->session().lines()[0].syllables[0].startMs);

    // A click on a box plays that syllable and stops at its end.
    x.player()->clearCalls();
    QTest::mouseClick(strip, Qt::LeftButton, {}, at(2.25));
    QCOMPARE(x.player()->calls(), (QStringList{QStringLiteral("seek 2"), QStringLiteral("play")}));
    x.f.clock.advance(0.4);
    x.player()->report(2.4, x.f.clock.now());
    Q_EMIT FrameTicker::find(x.w.w)->frame(2.4);
    QCOMPARE(x.player()->calls().size(), 2);
    x.f.clock.advance(0.11);
    x.player()->report(2.51, x.f.clock.now());
    Q_EMIT FrameTicker::find(x.w.w)->frame(2.51);
    QCOMPARE(x.player()->calls().last(), QStringLiteral("pause"));
}
