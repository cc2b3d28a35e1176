// The hot keys as our own windows see them, where no global key state exists.
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

#include "app/services/eventfilterkeystate.h"
#include "support/ui/fakeclock.h"

namespace {

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, quint64 ms, bool repeat = false) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, QString(), repeat);
    down.setTimestamp(ms);
    QApplication::sendEvent(target, &down);
}

}  // namespace

class TstEventFilterKeyState : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // With the user's keys the old F9 counts for nothing, a key with a modifier counts only with
    // it, keypad Enter is Return, and a held key's repeats are not presses.
    void chosenKeys() {
        FakeClock clock;
        clock.advance(100);
        EventFilterKeyState keys(clock);
        Timing::HotKeys chosen = Timing::HotKeys::defaults();
        QVERIFY(chosen.setKeys(Timing::StampAction::Next, {QStringLiteral("Space")}));
        QVERIFY(chosen.setKeys(Timing::StampAction::Start, {QStringLiteral("J"), QStringLiteral("Return")}));
        QVERIFY(chosen.setKeys(Timing::StampAction::End, {QStringLiteral("Ctrl+F9")}));
        keys.setHotKeys(chosen);
        QWidget window;
        auto* box = new QLineEdit(&window);
        window.show();
        box->setFocus();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        press(box, Qt::Key_F9, Qt::NoModifier, 0);
        press(box, Qt::Key_J, Qt::NoModifier, 0);
        press(box, Qt::Key_J, Qt::NoModifier, 0, true);
        press(box, Qt::Key_Enter, Qt::KeypadModifier, 0);
        press(box, Qt::Key_J, Qt::ShiftModifier, 0);
        press(box, Qt::Key_F9, Qt::ControlModifier, 0);
        QCOMPARE(keys.pressesFrom(KeyState::Key::F9, 0).size(), 2);
        QCOMPARE(keys.pressesFrom(KeyState::Key::F10, 0).size(), 1);
        // The other actions' keys are seen too, each for its own action.
        press(box, Qt::Key_Space, Qt::NoModifier, 0);
        press(box, Qt::Key_Y, Qt::ControlModifier, 0);
        press(box, Qt::Key_Y, Qt::NoModifier, 0);
        press(box, Qt::Key_Up, Qt::ControlModifier, 0);
        QCOMPARE(keys.pressesOf(Timing::StampAction::Next, 0).size(), 1);
        QCOMPARE(keys.pressesOf(Timing::StampAction::Redo, 0).size(), 1);
        QCOMPARE(keys.pressesOf(Timing::StampAction::SpeedUp, 0).size(), 1);
        QCOMPARE(keys.pressCount(Timing::StampAction::Start), 2);
        QCOMPARE(keys.pressCount(Timing::StampAction::Undo), 0);
    }
};

QTEST_MAIN(TstEventFilterKeyState)
#include "tst_eventfilterkeystate.moc"
