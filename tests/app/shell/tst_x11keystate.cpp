// F9 / F10 seen on the whole X11 desktop. Needs an X server with XInput 2 and XTest (the test
// command runs under Xvfb); skipped without one.
#include <QTest>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "app/services/x11keystate.h"

class TstX11KeyState : public QObject {
    Q_OBJECT

    Display* m_sender = nullptr;  // the connection that types, like another program would
    std::unique_ptr<X11KeyState> m_keys;

    void send(KeySym sym, bool press) {
        XTestFakeKeyEvent(m_sender, XKeysymToKeycode(m_sender, sym), press, CurrentTime);
        XSync(m_sender, False);
    }
    // Gives the server time to pass events on to the key state's connection.
    static void settle() { QThread::msleep(30); }

  private Q_SLOTS:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("no X display");
        m_sender = XOpenDisplay(nullptr);
        if (!m_sender) QSKIP("the X display cannot be opened");
        int a, b, c, d;
        if (!XTestQueryExtension(m_sender, &a, &b, &c, &d)) QSKIP("no XTest on this X server");
        m_keys = X11KeyState::open(QByteArray());
        QVERIFY2(m_keys, "XInput 2 key state on an X server that has XTest");
    }
    void cleanupTestCase() {
        m_keys.reset();
        if (m_sender) XCloseDisplay(m_sender);
    }
    void init() {
        // Forget whatever an earlier case left latched.
        settle();
        m_keys->poll(KeyState::Key::F9);
        m_keys->poll(KeyState::Key::F10);
    }

    // Press and release in one go, a few hundred ms apart, polled every 50 ms as the timing
    // windows do: every tap is seen by exactly one poll, and no window of ours exists to have
    // the focus.
    void instantTapsAreEachSeenOnce() {
        int sawF9 = 0;
        int sawF10 = 0;
        for (int tap = 0; tap < 20; ++tap) {
            send(XK_F9, true);
            send(XK_F9, false);
            for (int i = 0; i < 6; ++i) {
                QThread::msleep(50);
                if (m_keys->poll(KeyState::Key::F9)) ++sawF9;
                if (m_keys->poll(KeyState::Key::F10)) ++sawF10;
            }
        }
        QCOMPARE(sawF9, 20);
        QCOMPARE(sawF10, 0);
    }

    // A held key is down at every poll, and up at the first poll after its release.
    void heldKeyCountsAtEveryPoll() {
        send(XK_F10, true);
        for (int i = 0; i < 4; ++i) {
            settle();
            QVERIFY2(m_keys->poll(KeyState::Key::F10), qPrintable(QString::number(i)));
        }
        QVERIFY(!m_keys->poll(KeyState::Key::F9));
        send(XK_F10, false);
        settle();
        QVERIFY(!m_keys->poll(KeyState::Key::F10));
    }

    // Both keys held together are both down; another key counts for neither.
    void keysAreToldApart() {
        send(XK_a, true);
        send(XK_a, false);
        settle();
        QVERIFY(!m_keys->poll(KeyState::Key::F9));
        QVERIFY(!m_keys->poll(KeyState::Key::F10));
        send(XK_F9, true);
        send(XK_F10, true);
        settle();
        QVERIFY(m_keys->poll(KeyState::Key::F9));
        QVERIFY(m_keys->poll(KeyState::Key::F10));
        send(XK_F9, false);
        send(XK_F10, false);
        settle();
        QVERIFY(!m_keys->poll(KeyState::Key::F9));
        QVERIFY(!m_keys->poll(KeyState::Key::F10));
    }
};

QTEST_GUILESS_MAIN(TstX11KeyState)
#include "tst_x11keystate.moc"
