#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QtTest>

#include "support/ui/fakeclock.h"
#include "support/ui/fakekeys.h"
#include "uikit/timing/stampkeys.h"

using Key = KeyState::Key;

namespace {

// A key press stamped at `ms` milliseconds of the fake clock, sent as the window system would.
void pressKey(QWidget* target, int key, quint64 ms, bool release = true) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    press.setTimestamp(ms);
    QApplication::sendEvent(target, &press);
    if (!release) return;
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier,
                 key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    up.setTimestamp(ms + 90);
    QApplication::sendEvent(target, &up);
}

// A timing window in small: a seek button, a mark button, a text box.
struct Window {
    FakeClock clock;
    FakeKeys keys{clock};
    QWidget window;
    QPushButton* seek = new QPushButton(QStringLiteral("快进5s"), &window);
    QPushButton* mark = new QPushButton(QStringLiteral("本句结束"), &window);
    QLineEdit* box = new QLineEdit(&window);
    Timing::StampKeys stampKeys{&window, keys, clock};
    QList<double> stamps;
    QList<double> marks;
    int seeks = 0;
    int undos = 0;

    Window() {
        QObject::connect(seek, &QPushButton::clicked, [this] { ++seeks; });
        stampKeys.setStampKeys([this](double at) { stamps << at; });
        stampKeys.setUndoKey([this] { ++undos; });
        stampKeys.addMarkButton(mark, [this](double at) { marks << at; });
        window.show();
    }
};

}  // namespace

class TstStampKeys : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pollerTakesOnlyPressesMadeWhilePolling();
    void pollerGivesBothKeysInTheirOrder();
    void pollerWatchesTheActionsItIsGiven();
    void stampKeysDoNotFollowTheFocus_data();
    void stampKeysDoNotFollowTheFocus();
    void textBoxKeepsItsKeys();
    void markButtonMarksAtItsPress();
    void undoKey();
    void chosenKeys();
};

void TstStampKeys::pollerTakesOnlyPressesMadeWhilePolling() {
    FakeClock clock;
    FakeKeys keys(clock);
    keys.tap(Key::F9, 1.0);  // in the window the user came from
    clock.advance(2);
    Timing::HotKeyPoller poller(keys, clock);
    poller.start();
    QVERIFY(poller.poll().isEmpty());
    keys.tap(Key::F9, 2.5);
    const QList<Timing::HotKeyPress> first = poller.poll();
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].at, 2.5);
    // Taken once.
    QVERIFY(poller.poll().isEmpty());
    // A press that reaches the key state late, but was made after the last one taken, counts.
    keys.tap(Key::F9, 2.51);
    QCOMPARE(poller.poll().size(), 1);
}

void TstStampKeys::pollerGivesBothKeysInTheirOrder() {
    FakeClock clock;
    FakeKeys keys(clock);
    Timing::HotKeyPoller poller(keys, clock);
    poller.start();
    keys.tap(Key::F10, 0.030);
    keys.tap(Key::F9, 0.010);
    keys.tap(Key::F9, 0.040);
    const QList<Timing::HotKeyPress> presses = poller.poll();
    QCOMPARE(presses.size(), 3);
    QCOMPARE(presses[0].key, Key::F9);
    QCOMPARE(presses[0].at, 0.010);
    QCOMPARE(presses[1].key, Key::F10);
    QCOMPARE(presses[2].key, Key::F9);
    QCOMPARE(presses[2].at, 0.040);
}

// A window that takes more actions from anywhere names them; the others' presses stay out.
void TstStampKeys::pollerWatchesTheActionsItIsGiven() {
    using A = Timing::StampAction;
    FakeClock clock;
    FakeKeys keys(clock);
    Timing::HotKeyPoller usual(keys, clock);
    Timing::HotKeyPoller more(keys, clock, {A::Start, A::Redo, A::SeekBack});
    usual.start();
    more.start();
    keys.tap(A::Redo, 0.030);
    keys.tap(A::SeekBack, 0.010);
    keys.tap(A::End, 0.020);
    keys.tap(A::Undo, 0.025);
    const QList<Timing::HotKeyPress> presses = more.poll();
    QCOMPARE(presses.size(), 2);
    QCOMPARE(presses[0].action, A::SeekBack);
    QCOMPARE(presses[1].action, A::Redo);
    QCOMPARE(presses[1].at, 0.030);
    QVERIFY(more.poll().isEmpty());
    QCOMPARE(more.taken(), 2);
    const QList<Timing::HotKeyPress> ends = usual.poll();
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends[0].action, A::End);
    QCOMPARE(ends[0].key, Key::F10);
}

void TstStampKeys::stampKeysDoNotFollowTheFocus_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TstStampKeys::stampKeysDoNotFollowTheFocus() {
    QFETCH(int, key);
    Window w;
    // The seek button has the focus (the user just clicked it): the key stamps, at its press.
    pressKey(w.seek, key, 12345);
    QCOMPARE(w.stamps, QList<double>{12.345});
    QCOMPARE(w.seeks, 0);
    // On the window itself, too.
    pressKey(&w.window, key, 13000);
    QCOMPARE(w.stamps.size(), 2);
    QCOMPARE(w.stamps[1], 13.0);
}

void TstStampKeys::textBoxKeepsItsKeys() {
    Window w;
    w.box->setFocus();
    QTest::keyClick(w.box, Qt::Key_Space);
    QTest::keyClick(w.box, Qt::Key_Backspace);
    QTest::keyClick(w.box, Qt::Key_A);
    QTest::keyClick(w.box, Qt::Key_Space);
    QCOMPARE(w.box->text(), QStringLiteral("a "));
    QVERIFY(w.stamps.isEmpty());
    QCOMPARE(w.undos, 0);
}

void TstStampKeys::markButtonMarksAtItsPress() {
    Window w;
    // Space on the focused mark button marks at the key's press, not at its release.
    pressKey(w.mark, Qt::Key_Space, 5000);
    QCOMPARE(w.marks, QList<double>{5.0});
    QVERIFY(w.stamps.isEmpty());
    // A mouse press marks at once, stamped with the mouse event's time; the release adds nothing.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    down.setTimestamp(6200);
    QApplication::sendEvent(w.mark, &down);
    QCOMPARE(w.marks.size(), 2);
    QCOMPARE(w.marks[1], 6.2);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    up.setTimestamp(6350);
    QApplication::sendEvent(w.mark, &up);
    QCOMPARE(w.marks.size(), 2);
    // A disabled mark button takes nothing.
    w.mark->setEnabled(false);
    pressKey(w.mark, Qt::Key_Space, 7000);
    QCOMPARE(w.marks.size(), 2);
    QVERIFY(w.stamps.isEmpty());
}

void TstStampKeys::undoKey() {
    Window w;
    QTest::keyClick(w.seek, Qt::Key_Backspace);
    QTest::keyClick(&w.window, Qt::Key_Backspace);
    QCOMPARE(w.undos, 2);
}

// Keys chosen in 选项设置 replace the old ones: Space is a button's key again, Backspace is
// nothing, and Ctrl+Z undoes while a plain Z does not.
void TstStampKeys::chosenKeys() {
    Window w;
    Timing::HotKeys chosen = Timing::HotKeys::defaults();
    QVERIFY(chosen.setKeys(Timing::StampAction::Next, {QStringLiteral("N")}));
    QVERIFY(chosen.setKeys(Timing::StampAction::Undo, {QStringLiteral("Ctrl+Z")}));
    w.keys.setHotKeys(chosen);
    pressKey(w.seek, Qt::Key_N, 2000);
    QCOMPARE(w.stamps, QList<double>{2.0});
    pressKey(w.seek, Qt::Key_Space, 3000);
    QCOMPARE(w.seeks, 1);
    QCOMPARE(w.stamps.size(), 1);
    QTest::keyClick(w.seek, Qt::Key_Backspace);
    QTest::keyClick(w.seek, Qt::Key_Z);
    QCOMPARE(w.undos, 0);
    QTest::keyClick(w.seek, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.undos, 1);
}

QTEST_MAIN(TstStampKeys)
#include "tst_stampkeys.moc"
