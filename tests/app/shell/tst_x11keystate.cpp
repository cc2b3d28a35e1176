// F9 / F10 seen on the whole X11 desktop. Needs an X server with XInput 2 and XTest (the test
// command runs under Xvfb); skipped without one.
#include <QTest>
#include <QThread>

// Ours before Xlib's: its macros (None, KeyPress, ...) would rewrite our names.
#include "app/services/x11keystate.h"
#include "uikit/services/clock.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

class TstX11KeyState : public QObject {
    Q_OBJECT

    Display* m_sender = nullptr;  // the connection that types, like another program would
    SystemClock m_clock;
    std::unique_ptr<X11KeyState> m_keys;
    double m_from = 0;

    void send(KeySym sym, bool press) {
        XTestFakeKeyEvent(m_sender, XKeysymToKeycode(m_sender, sym), press, CurrentTime);
        XSync(m_sender, False);
    }
    // Gives the server time to pass events on to the key state's connection.
    static void settle() { QThread::msleep(30); }
    QList<double> presses(KeyState::Key key) { return m_keys->pressesFrom(key, m_from); }

  private Q_SLOTS:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("no X display");
        m_sender = XOpenDisplay(nullptr);
        if (!m_sender) QSKIP("the X display cannot be opened");
        int a, b, c, d;
        if (!XTestQueryExtension(m_sender, &a, &b, &c, &d)) QSKIP("no XTest on this X server");
        m_keys = X11KeyState::open(QByteArray(), m_clock);
        QVERIFY2(m_keys, "XInput 2 key state on an X server that has XTest");
    }
    void cleanupTestCase() {
        m_keys.reset();
        if (m_sender) XCloseDisplay(m_sender);
    }
    void init() {
        // Whatever an earlier case pressed is behind us.
        settle();
        m_keys->pressesFrom(KeyState::Key::F9, 0);
        m_from = m_clock.monotonicSeconds();
        // The server's event time may run on the coarse monotonic clock, a few milliseconds
        // behind ours: a press sent at once could carry an instant just before m_from.
        settle();
    }

    // Taps sent a while apart, read every 50 ms as the timing windows do: each is seen once,
    // at the instant it was made (the server's own event time, not the moment it was read), and
    // no window of ours exists to have the focus.
    void tapsKeepTheirInstants() {
        QList<double> sent;
        for (int tap = 0; tap < 10; ++tap) {
            sent << m_clock.monotonicSeconds();
            send(XK_F9, true);
            send(XK_F9, false);
            QThread::msleep(120);
        }
        const QList<double> seen = presses(KeyState::Key::F9);
        QCOMPARE(seen.size(), sent.size());
        for (qsizetype i = 0; i < seen.size(); ++i) {
            const double error = seen[i] - sent[i];
            QVERIFY2(error > -0.002 && error < 0.010,
                     qPrintable(QStringLiteral("tap %1: %2 ms").arg(i).arg(error * 1000)));
        }
        QVERIFY(presses(KeyState::Key::F10).isEmpty());
    }

    // A held key is one press, however long it is held (the server repeats it).
    void heldKeyIsOnePress() {
        send(XK_F10, true);
        for (int i = 0; i < 4; ++i)
            QThread::msleep(200);
        send(XK_F10, false);
        settle();
        QCOMPARE(presses(KeyState::Key::F10).size(), 1);
        QVERIFY(presses(KeyState::Key::F9).isEmpty());
    }

    // Another key counts for neither; both keys together are both seen.
    void keysAreToldApart() {
        send(XK_a, true);
        send(XK_a, false);
        settle();
        QVERIFY(presses(KeyState::Key::F9).isEmpty());
        QVERIFY(presses(KeyState::Key::F10).isEmpty());
        send(XK_F9, true);
        send(XK_F10, true);
        send(XK_F9, false);
        send(XK_F10, false);
        settle();
        QCOMPARE(presses(KeyState::Key::F9).size(), 1);
        QCOMPARE(presses(KeyState::Key::F10).size(), 1);
    }

    // Keys the user chose in 选项设置: the old ones stop counting at once, a key with a modifier
    // counts only with that modifier held, and a quick tap of the new key is not missed.
    void chosenKeys() {
        Timing::HotKeys chosen = Timing::HotKeys::defaults();
        QVERIFY(chosen.setKeys(Timing::StampAction::Start, {QStringLiteral("J"), QStringLiteral("Ctrl+F7")}));
        QVERIFY(chosen.setKeys(Timing::StampAction::End, {QStringLiteral("F9")}));
        m_keys->setHotKeys(chosen);
        send(XK_j, true);
        send(XK_j, false);
        send(XK_F7, true);  // without Ctrl: nothing
        send(XK_F7, false);
        send(XK_Control_L, true);
        send(XK_F7, true);
        send(XK_F7, false);
        send(XK_j, true);  // with Ctrl: not the plain key
        send(XK_j, false);
        send(XK_Control_L, false);
        send(XK_F10, true);
        send(XK_F10, false);
        send(XK_F9, true);
        send(XK_F9, false);
        settle();
        const QList<double> starts = presses(KeyState::Key::F9);
        const QList<double> ends = presses(KeyState::Key::F10);
        m_keys->setHotKeys(Timing::HotKeys::defaults());
        QCOMPARE(starts.size(), 2);
        QCOMPARE(ends.size(), 1);
    }

    // Every stamp action's keys are seen, each for its own action only, and counted.
    void everyActionsKeys_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("sym");
        QTest::addColumn<bool>("ctrl");
        using A = Timing::StampAction;
        QTest::newRow("下一句 Space") << int(A::Next) << int(XK_space) << false;
        QTest::newRow("下一句 Return") << int(A::Next) << int(XK_Return) << false;
        QTest::newRow("撤销 Backspace") << int(A::Undo) << int(XK_BackSpace) << false;
        QTest::newRow("重做 Ctrl+Y") << int(A::Redo) << int(XK_y) << true;
        QTest::newRow("快退 Ctrl+Left") << int(A::SeekBack) << int(XK_Left) << true;
        QTest::newRow("快进 Ctrl+Right") << int(A::SeekForward) << int(XK_Right) << true;
        QTest::newRow("减速 Ctrl+Down") << int(A::SpeedDown) << int(XK_Down) << true;
        QTest::newRow("加速 Ctrl+Up") << int(A::SpeedUp) << int(XK_Up) << true;
    }
    void everyActionsKeys() {
        QFETCH(int, action);
        QFETCH(int, sym);
        QFETCH(bool, ctrl);
        int before[Timing::kStampActionCount];
        for (int a = 0; a < Timing::kStampActionCount; ++a)
            before[a] = m_keys->pressCount(Timing::StampAction(a));
        if (ctrl) send(XK_Control_L, true);
        send(KeySym(sym), true);
        send(KeySym(sym), false);
        if (ctrl) send(XK_Control_L, false);
        send(KeySym(sym), true);  // without Ctrl a Ctrl key is not the action's
        send(KeySym(sym), false);
        settle();
        for (int a = 0; a < Timing::kStampActionCount; ++a) {
            const auto other = Timing::StampAction(a);
            const int seen = m_keys->pressesOf(other, m_from).size();
            const int expected = a == action ? (ctrl ? 1 : 2) : 0;
            QVERIFY2(seen == expected, qPrintable(Timing::stampActionCaption(other)));
            QCOMPARE(m_keys->pressCount(other) - before[a], expected);
        }
    }
};

QTEST_GUILESS_MAIN(TstX11KeyState)
#include "tst_x11keystate.moc"
