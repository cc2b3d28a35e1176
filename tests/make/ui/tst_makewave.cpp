// The waveform band of the four make windows: under their controls, the song opened on it, and
// the current line (or the marked span) shaded where the session has it.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QtTest>

#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "makeuifixture.h"
#include "support/ui/fakepeaks.h"
#include "uikit/timing/waveformpanel.h"
#include "uikit/timing/waveformstrip.h"

using Key = KeyState::Key;
using MakeUi::journal;
using Segment = WaveformStrip::Segment;

namespace {

enum class Kind { LrcTap, LrcListen, SrtTiming, SrtListen };

// The fake services with a peaks service (or none), and one of the windows over three lines.
struct Make {
    WindowFixture f;
    FakePeaksFactory peaks;
    QString song = f.write(QStringLiteral("歌.mp3"), "ID3");
    std::unique_ptr<QWidget> unshown;
    std::unique_ptr<Window<QWidget>> window;
    Kind kind;

    // shown: false leaves the window as its constructor made it, never shown: the proportional
    // layout keeps its records per window name for the whole run, so a second window of the same
    // name and another height would be laid out from the first one's.
    Make(Kind k, bool withPeaks, bool shown = true) : kind(k) {
        if (withPeaks) f.services.peaks = &peaks;
        f.media.setDuration(60);
        const QStringList lines{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
        QWidget* w = nullptr;
        switch (k) {
            case Kind::LrcTap:
                w = new FrmLrc_2(f.services, journal(f.folder, MakeWizard::LrcTyping), lines);
                break;
            case Kind::SrtTiming:
                w = new FrmSrt_2(f.services, journal(f.folder, MakeWizard::SrtTyping), lines);
                break;
            case Kind::LrcListen:
                w = new FrmLrcMake_2(f.services, journal(f.folder, MakeWizard::LrcListen), song);
                break;
            case Kind::SrtListen:
                w = new FrmSrtMake_2(f.services, journal(f.folder, MakeWizard::SrtListen), song);
                break;
        }
        if (!shown) {
            unshown.reset(w);
            return;
        }
        window = std::make_unique<Window<QWidget>>(w);
        if (k == Kind::LrcTap || k == Kind::SrtTiming) {
            // Step 2 of typed lines opens its song here.
            f.dialogs.answerOpenFile(song);
            click(**window, "CmdOpenMedia");
            click(**window, "CmdStart");
        }
    }
    QWidget& w() { return unshown ? *unshown : **window; }
    FakeMediaPlayer* player() { return f.media.last(); }
    WaveformStrip* strip() { return child<WaveformStrip>(w(), "WaveformStrip"); }
    // The position timer sees seconds, then key is pressed a millisecond on.
    void press(Key key, double seconds) {
        player()->setPosition(seconds);
        QMetaObject::invokeMethod(&w(), "timer1Tick");
        f.clock.advance(0.001);
        f.keys.tap(key);
        QMetaObject::invokeMethod(&w(), "timerHotkeyTick");
        QMetaObject::invokeMethod(&w(), "timer1Tick");
    }
};

bool same(const Segment& a, const Segment& b) {
    return std::abs(a.start - b.start) < 1e-9 && std::abs(a.end - b.end) < 1e-9 && a.text == b.text;
}

QString shown(const Segment& s) {
    return QStringLiteral("%1 … %2 \"%3\"").arg(s.start).arg(s.end).arg(s.text);
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TstMakeWave : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void bandUnderTheControls_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("LRC Step 2") << Kind::LrcTap;
        QTest::newRow("LRC listen-and-make") << Kind::LrcListen;
        QTest::newRow("SRT Step 2") << Kind::SrtTiming;
        QTest::newRow("SRT listen-and-make") << Kind::SrtListen;
    }

    void bandUnderTheControls() {
        QFETCH(Kind, kind);
        Make without(kind, false, false);
        QCOMPARE(without.w().findChild<WaveformStrip*>(), nullptr);
        Make with(kind, true);
        const int grown = without.w().height() + WaveformPanel::kSwitchRow + WaveformStrip::kHeight + 8;
        // A resizable window taller than the screen is brought down to it, and its controls
        // scaled with it (the test screen is 600 pixels high).
        const bool fits = grown <= with.w().screen()->availableGeometry().height();
        if (fits) QCOMPARE(with.w().height(), grown);
        QCOMPARE(with.peaks.opened(), QStringList{with.song});
        const int band = child<QCheckBox>(with.w(), "ChkWave")->y();
        for (QWidget* c : without.w().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (c->objectName().isEmpty() || c->isHidden()) continue;
            auto* same = child<QWidget>(with.w(), c->objectName().toUtf8().constData());
            if (fits) QCOMPARE(same->geometry(), c->geometry());  // every control keeps its place
            QVERIFY2(same->geometry().bottom() < band, qPrintable(c->objectName()));
        }
        QVERIFY(with.strip()->isVisible());
    }

    // LRC Step 2: the line being sung runs from its stamp to the playhead; the one before ends
    // where it begins.
    void lrcStepShowsTheLineBeingSung() {
        Make m(Kind::LrcTap, true);
        QVERIFY(!m.strip()->current().isSet());
        m.press(Key::F9, 1.5);
        QVERIFY2(same(m.strip()->current(), {1.5, -1, QStringLiteral("一")}),
                 qPrintable(shown(m.strip()->current())));
        QVERIFY(!m.strip()->before().isSet());
        m.press(Key::F9, 3.25);
        QVERIFY2(same(m.strip()->current(), {3.25, -1, QStringLiteral("二")}),
                 qPrintable(shown(m.strip()->current())));
        QVERIFY2(same(m.strip()->before(), {1.5, 3.25, {}}), qPrintable(shown(m.strip()->before())));
        // Backspace takes the stamp back, and the strip with it.
        QTest::keyClick(child<QPushButton>(m.w(), "CmdStop"), Qt::Key_Backspace);
        QVERIFY2(same(m.strip()->current(), {1.5, -1, QStringLiteral("一")}),
                 qPrintable(shown(m.strip()->current())));
    }

    // SRT Step 2: a started line is open to the playhead until its end mark, then it is the
    // finished line before the next.
    void srtStepShowsTheOpenLine() {
        Make m(Kind::SrtTiming, true);
        m.press(Key::F9, 2.5);
        QVERIFY2(same(m.strip()->current(), {2.5, -1, QStringLiteral("一")}),
                 qPrintable(shown(m.strip()->current())));
        m.press(Key::F10, 4.75);
        QVERIFY(!m.strip()->current().isSet());
        QVERIFY2(same(m.strip()->before(), {2.5, 4.75, {}}), qPrintable(shown(m.strip()->before())));
    }

    // Listen-and-make: the span from its start to the playhead, then the marked span shaded.
    void listenWindowsShadeTheMarkedSpan_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("LRC") << Kind::LrcListen;
        QTest::newRow("SRT") << Kind::SrtListen;
    }

    void listenWindowsShadeTheMarkedSpan() {
        QFETCH(Kind, kind);
        Make m(kind, true);
        m.press(Key::F9, 2.0);
        QVERIFY2(same(m.strip()->current(), {2.0, -1, {}}), qPrintable(shown(m.strip()->current())));
        m.press(Key::F10, 4.5);
        QVERIFY2(same(m.strip()->current(), {2.0, 4.5, {}}), qPrintable(shown(m.strip()->current())));
    }
};

QTEST_MAIN(TstMakeWave)
#include "tst_makewave.moc"
