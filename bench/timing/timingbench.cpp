/*
 * Assembles the services the timing windows run on, and holds the waiting and judging helpers of a
 * press run. open() must succeed before fixture(), services() or keys() is used, since they
 * dereference what it creates. Windows get their players through a recording factory, so a run can
 * reach the player behind the window it opened. judge() then turns the collected presses into
 * errors against mpv's clock.
 */
#include "timingbench.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QtNumeric>
#include <cmath>

#include "app/services/x11keystate.h"
#include "mediatruth.h"

std::unique_ptr<MediaPlayer> TimingBench::RecordingFactory::create(MediaPlayer::Mode mode, QWidget* parent) {
    auto player = real.create(mode, parent);
    // The caller owns the player; last is a bare pointer, valid only while that player lives.
    last = player.get();
    return player;
}

bool TimingBench::open(QString* error) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) {
        *error = QStringLiteral("needs an X display (run under xvfb-run, not offscreen)");
        return false;
    }
    m_keys = X11KeyState::forDisplay(x11->display(), m_clock);
    m_taps = std::make_unique<StampBench::XKeys>();
    if (!m_keys || !m_taps->ok()) {
        *error = QStringLiteral("needs XInput2 and XTest on the display");
        return false;
    }
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    m_fixture = std::make_unique<WindowFixtureOf<MpvMediaPlayerFactory>>(options);
    m_media = std::make_unique<RecordingFactory>(m_fixture->media);
    auto& f = *m_fixture;
    // Holds references into the members set above, so those must exist first and outlive it.
    m_services = std::make_unique<Services>(
        Services{f.dialogs, *m_media, f.prefs, f.settings, f.folder, m_clock, f.desktop, *m_keys});
    // Peaks kept in the fixture's folder: each run decodes its media afresh, as a first opening does.
    m_peaks = std::make_unique<PluginPeaksFactory>(f.folder.filePath(QStringLiteral("peaks")));
    m_services->peaks = m_peaks.get();
    return true;
}

bool pumpUntil(const std::function<bool()>& done, int ms) {
    const double end = steadySeconds() + ms / 1000.0;
    // The condition is tested before the deadline, so it is checked at least once even with ms at
    // 0.
    while (!done()) {
        if (steadySeconds() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return true;
}

void pumpUntilInstant(double at) {
    // Events stop 2 ms early, since a handler or a sleep could overrun the instant; the rest is
    // spun. For 10.000 s, pumping ends at about 9.998 s.
    while (steadySeconds() < at - 0.002) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    while (steadySeconds() < at) {
    }
}

PressErrors judge(const MediaTruth& truth, const QList<JudgedPress>& presses) {
    PressErrors e;
    for (const JudgedPress& p : presses) {
        const double media = truth.mediaAt(p.meantAt);
        // A NaN mark counts as unplaced too, not only a press the truth cannot place.
        if (std::isnan(media) || std::isnan(p.mark)) {
            ++e.unplaced;
            continue;
        }
        // Positive means the mark is late: 12.030 s against 12.000 s gives +30.
        const double ms = (p.mark - media) * 1000;
        e.signedMs << ms;
        e.absolute << std::abs(ms);
    }
    return e;
}
