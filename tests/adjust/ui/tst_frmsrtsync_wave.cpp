// The adjustment window's waveform (dragging the shown line's start and end, snapping), its
// status line and the undo of the line's last change.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QtTest>

#include "adjustuifixture.h"
#include "support/ui/fakepeaks.h"
#include "uikit/timing/waveformpanel.h"
#include "uikit/timing/waveformstrip.h"
#include "uikit/twips.h"

using Key = KeyState::Key;

namespace {

// Works the adjustment window through its buttons, keys and waveform, and checks that the time
// boxes, the strip, the session and the player calls agree. A test prepares its fixture first and
// then opens the window from it, because peaks, media length and preferences are set before the
// window exists. A mark is moved by a drag, by a nudge button, or by F9/F10, which take effect
// when timerHotkeyTick() runs. The expected times come from the first line's 5.230 to 8.000 s and
// from the loud part between 6.0 and 7.5 s.
QString box(QWidget& w, const char* name) {
    return edit(w, name)->text();
}

// The sample subtitle over a 60 s song that is silent but for 6.0 … 7.5 s.
struct WaveFixture : AdjustUiFixture {
    // The services hold a bare pointer to this member, so the fixture has to outlive the window.
    // The tests declare the window after the fixture, and locals are destroyed in reverse order.
    FakePeaksFactory peaks;
    WaveFixture() {
        auto song = std::make_unique<FakePeaksSource>(60);
        // Set before the move below, which empties the pointer. The two edges are what the
        // snapping rows aim at: the rise at 6.0 s and the fall at 7.5 s.
        song->loud(6.0, 7.5);
        peaks.willOpen(std::move(song));
        media.setDuration(60);
        services.peaks = &peaks;
    }
    // The window's strip, showing 50 pixels a second from 0 (20 ms a pixel).
    static WaveformStrip* strip(QWidget& w) {
        auto* s = child<WaveformStrip>(w, "WaveformStrip");
        // Fixes the scale whatever the strip's width: a strip 500 pixels wide would show 10 s. The
        // pixel positions in the drag rows depend on this call.
        s->setView(0, s->width() / 50.0);
        return s;
    }
    // Takes x positions in the strip's own pixels; at 20 ms a pixel, x 300 is 6.000 s. The move
    // between press and release is what makes it a drag.
    static void drag(WaveformStrip* s, int from, int to) {
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(from, 60));
        QTest::mouseMove(s, QPoint(to, 60));
        QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(to, 60));
    }
};

}  // namespace

class TestFrmSrtSyncWave : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void waveformUnderTheControls() {
        WaveFixture f;
        Window w(f.adjustWindow());
        QCOMPARE(f.peaks.opened(), QStringList{f.video});
        auto* strip = child<WaveformStrip>(*w, "WaveformStrip");
        QVERIFY(strip->isVisible());
        // The window grew by the band; every control of its own stays above it.
        QCOMPARE(w->height(), twips(7515) + WaveformPanel::kSwitchRow + WaveformStrip::kHeight + 8);
        // bottom() is the last pixel row inside a control, so a control that touches the switch
        // without overlapping it still passes.
        for (const char* name : {"CmdFinish", "LblStatus", "CmdUndo", "ChkAuto", "TxtLyric"})
            QVERIFY2(child<QWidget>(*w, name)->geometry().bottom() < child<QCheckBox>(*w, "ChkWave")->y(),
                     name);
        // The marks are floats, and 5.23 has no exact float value. Widening 5.23f gives the same
        // inexact double; a plain 5.23 would differ by more than QCOMPARE tolerates. 8.0 and 9.0
        // are exact and need no cast.
        QCOMPARE(strip->current().start, double(5.23f));
        QCOMPARE(strip->current().end, 8.0);
        QCOMPARE(strip->current().text, QStringLiteral("你好\nWorld"));
        click(*w, "CmdDown");
        QCOMPARE(strip->current().start, 9.0);
        QCOMPARE(strip->current().text, QStringLiteral("Two"));
        QVERIFY(!child<QCheckBox>(*w, "ChkSnap")->isChecked());
    }

    void withoutPeaksNoWaveform() {
        // The plain fixture, without the peaks source that WaveFixture adds: no strip is made and
        // the height stays at the base that the test above adds the band to.
        AdjustUiFixture f;
        Window w(f.adjustWindow());
        QCOMPARE(w->findChild<WaveformStrip*>(), nullptr);
        QCOMPARE(w->height(), twips(7515));
    }

    // Line 1 runs 5.230-8.000: its start is at x 261.5, its end at x 400.
    void dragMovesTheMark_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QString>("startBox");
        QTest::addColumn<QString>("endBox");
        QTest::addColumn<TimeCode>("storedStart");
        QTest::addColumn<TimeCode>("storedEnd");
        // The mark lands under the pointer instead of moving by the dragged distance: x 300 is
        // 6.000 s, whereas 5.230 s plus 39 pixels would be 6.010 s. The press at 261 is just left
        // of the mark.
        QTest::newRow("start later") << 261 << 300 << false << "00:00:06.000"
                                     << "00:00:08.000" << TimeCode{0, 6, 0} << TimeCode{0, 8, 0};
        // Here the press is just right of the mark at 261.5, and x 200 is 4.000 s.
        QTest::newRow("start earlier") << 262 << 200 << false << "00:00:04.000"
                                       << "00:00:08.000" << TimeCode{0, 4, 0} << TimeCode{0, 8, 0};
        // 452 × 20 ms is 9.040 s, past the next line's start at 9.0 s: an end may overlap the
        // following line.
        QTest::newRow("end later") << 400 << 452 << false << "00:00:05.230"
                                   << "00:00:09.040" << TimeCode{0, 5, 230} << TimeCode{0, 9, 40};
        // 297 × 20 ms is 5.940 s, 60 ms short of the rise. The next row makes the same drag with
        // snapping on and gets 6.000 s.
        QTest::newRow("start near the rise, not snapping")
            << 261 << 297 << false << "00:00:05.940"
            << "00:00:08.000" << TimeCode{0, 5, 940} << TimeCode{0, 8, 0};
        QTest::newRow("start snaps onto the rise")
            << 261 << 297 << true << "00:00:06.000"
            << "00:00:08.000" << TimeCode{0, 6, 0} << TimeCode{0, 8, 0};
        // 379 × 20 ms is 7.580 s, 80 ms after the fall, so the end is pulled back to 7.500 s.
        QTest::newRow("end snaps onto the fall")
            << 400 << 379 << true << "00:00:05.230"
            << "00:00:07.500" << TimeCode{0, 5, 230} << TimeCode{0, 7, 500};
    }

    void dragMovesTheMark() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, snap);
        QFETCH(QString, startBox);
        QFETCH(QString, endBox);
        QFETCH(TimeCode, storedStart);
        QFETCH(TimeCode, storedEnd);
        WaveFixture f;
        Window w(f.adjustWindow());
        child<QCheckBox>(*w, "ChkSnap")->setChecked(snap);
        WaveformStrip* strip = f.strip(*w);
        f.player()->clearCalls();
        f.drag(strip, from, to);
        QCOMPARE(box(*w, "TxtStart"), startBox);
        QCOMPARE(box(*w, "TxtEnd"), endBox);
        // The strip shows the mark where it was left.
        QCOMPARE(float(strip->current().start), w->session().workStart());
        QCOMPARE(float(strip->current().end), w->session().workEnd());
        // With auto-repeat on, the player goes to hear it as after a nudge.
        QCOMPARE(f.player()->calls().size(), 1);
        QVERIFY(f.player()->calls().first().startsWith(QStringLiteral("seek ")));
        click(*w, "CmdDown");
        QCOMPARE(w->session().document().line(1).start, storedStart);
        QCOMPARE(w->session().document().line(1).end, storedEnd);
    }

    // The nudges and F9/F10 move the marks the strip shows, at once.
    void nudgesAndKeysMoveTheSameMarks() {
        WaveFixture f;
        Window w(f.adjustWindow());
        auto* strip = child<WaveformStrip>(*w, "WaveformStrip");
        // This button adds 10 ms to the start; CmdBack24 below takes 500 ms off the end, 8.0 to
        // 7.5 s.
        click(*w, "CmdForward11");
        QCOMPARE(strip->current().start, double(5.24f));
        click(*w, "CmdBack24");
        QCOMPARE(strip->current().end, 7.5);
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        // Set after the tap and before the tick: the mark gets the position the player has when
        // the tick handles the key. For F10 below the player is still at 6.25 s at the tap, yet
        // 9.5 s is recorded.
        f.player()->setPosition(6.25);
        w->timerHotkeyTick();
        QCOMPARE(strip->current().start, 6.25);
        f.clock.advance(1);
        f.keys.tap(Key::F10);
        f.player()->setPosition(9.5);
        w->timerHotkeyTick();
        QCOMPARE(strip->current().end, 9.5);
    }

    // A mark within 100 ms of a silence edge lands on it while snapping is on.
    void marksSnapWhenAsked_data() {
        QTest::addColumn<double>("at");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QString>("startBox");
        QTest::newRow("near the rise") << 5.97 << true << "00:00:06.000";
        QTest::newRow("near the rise, not snapping") << 5.97 << false << "00:00:05.970";
        // Snapping works from both sides: 6.08 s is 80 ms late and goes back to the rise.
        QTest::newRow("just past the rise") << 6.08 << true << "00:00:06.000";
        // 150 ms from the rise is beyond the reach, so the mark stays although snapping is on.
        QTest::newRow("too far from it") << 5.85 << true << "00:00:05.850";
    }

    void marksSnapWhenAsked() {
        QFETCH(double, at);
        QFETCH(bool, snap);
        QFETCH(QString, startBox);
        WaveFixture f;
        Window w(f.adjustWindow());
        child<QCheckBox>(*w, "ChkSnap")->setChecked(snap);
        f.clock.advance(1);
        f.keys.tap(Key::F9);
        f.player()->setPosition(at);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), startBox);
    }

    void switchesAreKept() {
        WaveFixture f;
        {
            // The inner scope destroys the first window, so the second can know the switches only
            // from the settings they share.
            Window w(f.adjustWindow());
            child<QCheckBox>(*w, "ChkSnap")->setChecked(true);
            child<QCheckBox>(*w, "ChkWave")->setChecked(false);
        }
        QCOMPARE(f.settings.readIni(QStringLiteral("Waveform"), QStringLiteral("FrmSrtSyncSnap")),
                 QStringLiteral("1"));
        Window again(f.adjustWindow());
        QVERIFY(child<QCheckBox>(*again, "ChkSnap")->isChecked());
        QVERIFY(!child<QCheckBox>(*again, "ChkWave")->isChecked());
        // The strip still exists when switched off. isHidden() tells that it was itself hidden,
        // while isVisible() would also be false under a window not shown.
        QVERIFY(child<WaveformStrip>(*again, "WaveformStrip")->isHidden());
    }

    void statusLine() {
        WaveFixture f;
        f.prefs.keyLatency = 35;
        f.media.setDuration(59.9996);  // the length is rounded to the millisecond, not cut
        Window w(f.adjustWindow());
        auto* status = child<QLabel>(*w, "LblStatus");
        QCOMPARE(status->text(), QStringLiteral("F9：记录起始 · F10：记录终止 · 退格：撤销 · 第 1 / 3 句 · "
                                                "00:00:05.230 / 00:01:00.000 · 按键延迟补偿：35毫秒"));
        click(*w, "CmdDown");
        f.player()->setPosition(61.25);
        frame(*w);
        QVERIFY2(status->text().contains(QStringLiteral("第 2 / 3 句 · 00:01:00.000 / 00:01:00.000")),
                 qPrintable(status->text()));
        // With auto-repeat on and off again, the record keys are off: the line says so.
        click(*w, "ChkAuto");
        click(*w, "ChkAuto");
        QVERIFY2(status->text().startsWith(QStringLiteral("退格：撤销 · 第 2 / 3 句")),
                 qPrintable(status->text()));
    }

    void undoTakesBackTheLastChange() {
        WaveFixture f;
        Window w(f.adjustWindow());
        auto* undo = child<QPushButton>(*w, "CmdUndo");
        QVERIFY(!undo->isEnabled());
        click(*w, "CmdBack14");
        f.clock.advance(1);
        f.keys.tap(Key::F10);
        f.player()->setPosition(9.25);
        w->timerHotkeyTick();
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:04.730"));
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:09.250"));
        QVERIFY(undo->isEnabled());
        f.player()->clearCalls();
        // Backspace wherever the focus is, but in the text box: the F10 mark goes.
        QTest::keyClick(child<QPushButton>(*w, "CmdDown"), Qt::Key_Backspace);
        QCOMPARE(box(*w, "TxtEnd"), QStringLiteral("00:00:08.000"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:04.730"));
        QCOMPARE(child<WaveformStrip>(*w, "WaveformStrip")->current().end, 8.0);
        auto* lyric = child<QPlainTextEdit>(*w, "TxtLyric");
        lyric->setFocus();
        lyric->moveCursor(QTextCursor::End);
        QTest::keyClick(lyric, Qt::Key_Backspace);
        QCOMPARE(lyric->toPlainText(), QStringLiteral("你好\nWorl"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:04.730"));
        // The button takes back the typing, then the nudge; then there is nothing left.
        click(*w, "CmdUndo");
        QCOMPARE(lyric->toPlainText(), QStringLiteral("你好\nWorld"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:04.730"));
        click(*w, "CmdUndo");
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.230"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(f.player()->calls(), QStringList{});  // the player stays where it is
    }

    // Undo reaches a change made on a line left since (the line comes back to be seen); redo,
    // from its button or its key, does it again. The buttons' tips list the history.
    void undoAndRedoAcrossLines() {
        WaveFixture f;
        Window w(f.adjustWindow());
        auto* redo = child<QPushButton>(*w, "CmdRedo");
        QVERIFY(!redo->isEnabled());
        click(*w, "CmdBack14");
        click(*w, "CmdDown");
        QCOMPARE(child<QLabel>(*w, "LblNumber")->text(), QStringLiteral("第 2 条 / 共 3 条"));
        click(*w, "CmdUndo");
        QCOMPARE(child<QLabel>(*w, "LblNumber")->text(), QStringLiteral("第 1 条 / 共 3 条"));
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:05.230"));
        QVERIFY(redo->isEnabled());
        QVERIFY2(redo->toolTip().startsWith(QStringLiteral("重做：微调第 1 条起始")),
                 qPrintable(redo->toolTip()));
        QTest::keyClick(child<QPushButton>(*w, "CmdDown"), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box(*w, "TxtStart"), QStringLiteral("00:00:04.730"));
        QVERIFY(!redo->isEnabled());
        QVERIFY2(redo->toolTip().endsWith(QStringLiteral("Ctrl+Y：重做")), qPrintable(redo->toolTip()));
        QVERIFY2(child<QPushButton>(*w, "CmdUndo")->toolTip().contains(QStringLiteral("▶ 微调第 1 条起始")),
                 qPrintable(child<QPushButton>(*w, "CmdUndo")->toolTip()));
    }
};

QTEST_MAIN(TestFrmSrtSyncWave)
#include "tst_frmsrtsync_wave.moc"
