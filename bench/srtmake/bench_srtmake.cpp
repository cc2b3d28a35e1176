// The SRT making windows with the real (mpv) player, keys pressed as real X events (XTest) at
// random moments while the song plays, as a user would:
//   marks: |mark − mpv's own time at the press| (stamptruth.h) of F9 and F10 in FrmSrt_2 and of
//     F9 in FrmSrtMake_2, at 1x, 0.5x and 2x;
//   speeds: position advance per wall-clock second after 0.5x and 2x;
//   resume: 读取制作进度 of a progress file with 2000 blocks, up to the message.
// Run by hand under a display (xvfb-run -a build/bench/bench_srtmake [presses=30] [noresume]);
// needs ffmpeg.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <optional>

#include "app/services/x11keystate.h"
#include "figures.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "make/srtlisten.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "makewindows/stamptruth.h"
#include "media/mpvmediaplayer.h"
#include "support/ui/windowfixture.h"

namespace {

QTextStream out(stdout);

// Real players, hidden (the picture changes nothing about positions), on mpv's null audio.
struct HiddenMpv : MediaPlayerFactory {
    MediaPlayer* last = nullptr;
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget* parent) override {
        MpvOptions options;
        options.audioOutput = QStringLiteral("null");
        auto p = std::make_unique<MpvMediaPlayer>(MediaPlayer::Mode::Hidden, parent, options);
        last = p.get();
        return p;
    }
};

template <typename Condition>
bool waitFor(Condition condition, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return true;
}

void wait(int ms) {
    waitFor([] { return false; }, ms);
}

int randomGap() {
    return 250 + int(QRandomGenerator::global()->bounded(300));
}

// One line of figures: |mark − mpv's time at the press| in ms of media time.
void report(const QString& what, const QList<double>& errors, int untrue) {
    out << what << ": " << Figures{errors}.summary() << " (" << untrue << " presses without a truth)"
        << Qt::endl;
}

// FrmSrtMake_2: F9 marks the start again and again (the button stays enabled), as real X key
// events, each at a random moment; every mark against mpv's own clock at the press.
void marksInListenAndMake(const QString& song, double rate, int presses) {
    StampBench::XKeys x;
    WindowFixtureOf<HiddenMpv> f;
    f.clock.followRealTime();
    std::unique_ptr<X11KeyState> keys = X11KeyState::open(QByteArray(), f.clock);
    Services services{f.dialogs, f.media, f.prefs, f.settings, f.folder, f.clock, f.desktop, *keys};
    auto* w = new FrmSrtMake_2(services, MakeJournal::open(MakeWizard::SrtListen, f.folder), song);
    Window<FrmSrtMake_2> window(w);
    MediaPlayer* player = f.media.last;
    StampBench::MpvTruth truth(*player);
    player->setRate(rate);
    player->play();
    waitFor([&] { return player->currentPosition() > 0.5; }, 3000);
    QList<double> errors;
    int untrue = 0;
    for (int i = 0; i < presses; ++i) {
        wait(randomGap());
        const double before = w->session().span().start;
        const double at = x.tap(StampBench::XKeys::F9, 5 + int(QRandomGenerator::global()->bounded(115)));
        if (!waitFor([&] { return w->session().span().start != before; }, 500)) continue;
        wait(120);  // the report after the press, for the truth
        const std::optional<double> t = truth.at(at);
        if (!t) {
            ++untrue;
            continue;
        }
        errors << std::abs(w->session().span().start - *t) * 1000;
    }
    report(QStringLiteral("FrmSrtMake_2 F9 at %1x").arg(rate), errors, untrue);
}

void speeds(const QString& song) {
    WindowFixtureOf<HiddenMpv> f;
    f.clock.followRealTime();
    auto* w = new FrmSrtMake_2(f.services, MakeJournal::open(MakeWizard::SrtListen, f.folder), song);
    Window<FrmSrtMake_2> window(w);
    MediaPlayer* player = f.media.last;
    player->play();
    waitFor([&] { return player->currentPosition() > 0.5; }, 3000);
    for (const char* name : {"CmdSpeed05", "CmdSpeed2"}) {
        click(*w, name);
        wait(500);
        QElapsedTimer clock;
        const double p0 = player->currentPosition();
        clock.start();
        wait(4000);
        const double ratio = (player->currentPosition() - p0) / (clock.nsecsElapsed() / 1e9);
        out << name << ": position advances " << QString::number(ratio, 'f', 3) << " s per second"
            << Qt::endl;
        player->setCurrentPosition(1);
        wait(200);
    }
}

// FrmSrt_2: F9 and F10 in turn as real X key events at random moments; after each end mark the
// window goes 2 s back, and the next start waits until the media runs again.
void marksInTiming(const QString& song, double rate, int presses) {
    StampBench::XKeys x;
    WindowFixtureOf<HiddenMpv> f;
    f.clock.followRealTime();
    std::unique_ptr<X11KeyState> keys = X11KeyState::open(QByteArray(), f.clock);
    Services services{f.dialogs, f.media, f.prefs, f.settings, f.folder, f.clock, f.desktop, *keys};
    QStringList lines;
    for (int i = 1; i <= presses + 1; ++i)
        lines << QStringLiteral("line %1").arg(i);
    auto* w = new FrmSrt_2(services, MakeJournal::open(MakeWizard::SrtTyping, f.folder), lines);
    Window<FrmSrt_2> window(w);
    f.dialogs.answerOpenFile(song);
    click(*w, "CmdOpenMedia");
    click(*w, "CmdStart");
    MediaPlayer* player = f.media.last;
    StampBench::MpvTruth truth(*player);
    player->setRate(rate);
    waitFor([&] { return player->currentPosition() > 2.5; }, 5000);
    QList<double> errors[2];
    int untrue = 0;
    for (int i = 0; i < presses; ++i) {
        const int line = w->session().currentLine();
        wait(randomGap());
        const double startAt =
            x.tap(StampBench::XKeys::F9, 5 + int(QRandomGenerator::global()->bounded(115)));
        if (!waitFor([&] { return w->session().awaitingEnd(); }, 500)) continue;
        wait(randomGap());
        const double endAt = x.tap(StampBench::XKeys::F10, 5 + int(QRandomGenerator::global()->bounded(115)));
        waitFor([&] { return !w->session().awaitingEnd(); }, 500);
        wait(700);  // the seek 2 s back settles, and the reports for the truth come in
        const SrtMarks m = w->session().marks(line);
        const std::optional<double> start = truth.at(startAt);
        const std::optional<double> end = truth.at(endAt);
        if (start)
            errors[0] << std::abs(m.start.totalMs() - *start * 1000);
        else
            ++untrue;
        if (end)
            errors[1] << std::abs(m.end.totalMs() - *end * 1000);
        else
            ++untrue;
    }
    report(QStringLiteral("FrmSrt_2 F9 (start) at %1x").arg(rate), errors[0], untrue);
    report(QStringLiteral("FrmSrt_2 F10 (end) at %1x").arg(rate), errors[1], untrue);
}

void resume2000(const QString& song) {
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        WindowFixtureOf<HiddenMpv> f;
        QStringList work;
        for (int i = 1; i <= 2000; ++i)
            work << srtBlock(i, SrtStamp::fromSeconds(i * 3), SrtStamp::fromSeconds(i * 3 + 2),
                             QStringLiteral("第%1句字幕，内容略长一些以接近真实的字幕").arg(i));
        const QString path = f.path(QStringLiteral("进度.hb"));
        writeProgressFile(path, {2, song, 2000, 5999.5, work}, TextFile::OutputEncoding::GB18030);
        QElapsedTimer clock;
        clock.start();
        QString message;
        FrmSrtMake_2* w = FrmSrtMake_2::resume(f.services, path, &message);
        times << clock.nsecsElapsed() / 1e6;
        if (!w) {
            out << "resume failed" << Qt::endl;
            return;
        }
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
    out << "读取制作进度, 2000 blocks, to the message: " << Figures{times}.summary() << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses other numeric locales
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("tone.wav"));
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=90"), song}) != 0) {
        out << "ffmpeg failed" << Qt::endl;
        return 1;
    }
    const int presses = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    StampBench::XKeys x;
    if (!x.ok()) {
        out << "needs an X display with XTest (xvfb-run -a)" << Qt::endl;
        return 1;
    }
    for (double rate : {1.0, 0.5, 2.0}) {
        marksInTiming(song, rate, presses);
        marksInListenAndMake(song, rate, presses);
    }
    speeds(song);
    if (argc <= 2) resume2000(song);
    return 0;
}
