// How exactly a press lands, with the real player (libmpv, null audio output) on media made by
// ffmpeg, and F9 pressed through XTest at chosen instants as a user's keyboard would:
//   marks: in LRC Step 2 (FrmLrc_2), LRC listen-and-make (FrmLrcMake_2), SRT Step 2 (FrmSrt_2),
//     SRT listen-and-make (FrmSrtMake_2) and the adjustment window (FrmSrtSync), at 1×, 0.5× and
//     2×: |mark − media time at the press|, in media milliseconds;
//   calibration: 按键延迟校准 in the options window with every press a steady 180 ms after its
//     beat, then presses 180 ms late in every timing window with the measured compensation:
//     |mark − media time the press was meant for|;
//   display: the LRC display window's line changes against their tags.
// The media time at an instant is mpv's own: a line through its position reports around that
// instant (MediaTruth), never a position read that may be 50 ms old.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_timing [presses=20 [window]]
//
// With "cpu [seconds=30] [window]" instead: the CPU each timing window (or the one named) costs
// (this process, libmpv's threads included) while its media plays and while it is paused, with
// its waveform shown as a user has it, against the mpv program playing the same file for as
// long (when mpv is installed).
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_timing cpu 30
//
// With "presses [n=1000] [window]": no press lost, at 2×: n F9/F10 presses in SRT Step 2 and n/2
// F9 presses in each other window (or n in the one named), each of which must take its mark; a
// lost one is listed with whether the key state saw it and what the window was doing.
// With "waits": how long the GUI thread spends inside the player's calls while a video plays.
#include <sys/resource.h>
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <clocale>

#include "app/fonts.h"
#include "figures.h"
#include "ownwindows.h"
#include "timingwindows.h"

namespace {

QTextStream out(stdout);

bool ffmpeg(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A song (a 440 Hz tone with a beep every second) and a 25 fps video over the same sound, of
// seconds each: 150 s is long enough for every speed of one window without reaching the end.
bool makeMedia(const QTemporaryDir& dir, QString* song, QString* video, int seconds = 150) {
    *song = dir.filePath(QStringLiteral("beeps-%1.mp3").arg(seconds));
    *video = dir.filePath(QStringLiteral("clip-%1.mp4").arg(seconds));
    const QString sound =
        QStringLiteral("sine=frequency=440:duration=%1,volume='if(lt(mod(t,1),0.05),1,0.3)':eval=frame")
            .arg(seconds);
    // The long media of the lost-press run is encoded quickly; the 150 s video as it always was.
    QStringList fast;
    if (seconds != 150) fast = {QStringLiteral("-preset"), QStringLiteral("ultrafast")};
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), sound,
                   QStringLiteral("-ac"), QStringLiteral("1"), *song}) &&
           ffmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds),
                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), sound,
                              QStringLiteral("-shortest"), QStringLiteral("-pix_fmt"),
                              QStringLiteral("yuv420p")} +
                  fast + QStringList{*video});
}

QString line(const QString& what, PressErrors e) {
    return QStringLiteral("| %1 | %2 | %3 |")
               .arg(what, Figures{e.absolute}.summary(1), Figures{e.signedMs}.summary(1)) +
           (e.unplaced ? QStringLiteral(" (%1 presses the truth could not place)").arg(e.unplaced)
                       : QString());
}

}  // namespace

// CPU seconds (user + system) of this process or of its waited-for children.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// Share of one core this process used over seconds of letting the program run.
double busyShare(double seconds) {
    // A real event loop, as the program runs: the press benchmarks' polling pump would cost more
    // than the windows themselves.
    const double cpu = cpuSeconds(RUSAGE_SELF);
    const double from = steadySeconds();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds(RUSAGE_SELF) - cpu) / (steadySeconds() - from);
}

// The mpv program alone on the same file for as long; negative when mpv is not there.
double mpvAlone(const QString& media, bool video, double seconds) {
    if (QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty()) return -1;
    QStringList args{QStringLiteral("--no-config"), QStringLiteral("--ao=null"),
                     QStringLiteral("--length=%1").arg(seconds)};
    if (!video) args << QStringLiteral("--vo=null");
    args << media;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    QProcess p;
    p.start(QStringLiteral("mpv"), args);
    p.waitForFinished(int(seconds * 1000) + 30000);
    return (cpuSeconds(RUSAGE_CHILDREN) - cpu) / seconds;
}

int cpuRun(TimingBench& bench, const QString& song, const QString& video, double seconds,
           const QString& only) {
    out << "## CPU, share of one core over " << seconds << " s" << Qt::endl;
    out << "| window | playing | paused | mpv alone, playing |" << Qt::endl
        << "|---|---|---|---|" << Qt::endl;
    std::vector<std::unique_ptr<TimingWindowDriver>> windows = timingWindows();
    for (auto& extra : cpuOnlyWindows())
        windows.push_back(std::move(extra));
    for (const auto& window : windows) {
        if (!only.isEmpty() && only != QLatin1String(window->name())) continue;
        const QString& media = window->wantsVideo() ? video : song;
        QString note;
        if (!window->open(bench, media, &note)) {
            out << "| " << window->name() << " | " << note << " | | |" << Qt::endl;
            continue;
        }
        busyShare(1);  // past the start gap
        const double playing = busyShare(seconds);
        if (MediaPlayer* player = bench.lastPlayer()) player->pause();
        busyShare(0.5);
        const double paused = busyShare(seconds);
        window->close();
        const double mpv = mpvAlone(media, window->wantsVideo(), seconds);
        out << "| " << window->name() << " | " << QString::number(playing * 100, 'f', 1) << " % | "
            << QString::number(paused * 100, 'f', 1) << " % | "
            << (mpv < 0 ? QStringLiteral("no mpv")
                        : QString::number(mpv * 100, 'f', 1) + QStringLiteral(" %"))
            << " |" << Qt::endl;
    }
    return 0;
}

// How long the GUI thread waits inside the player's calls while SRT Step 2 plays its video at 2×:
// the length and the position as each frame reads them, and a seek every half second.
int waitRun(TimingBench& bench, const QString& video, double seconds) {
    out << "## GUI thread inside the player's calls, ms (SRT Step 2, video at 2×, " << seconds << " s)"
        << Qt::endl;
    const auto windows = timingWindows();
    const auto& window = windows[2];
    QString note;
    if (!window->open(bench, video, &note)) {
        out << note << Qt::endl;
        return 1;
    }
    MediaPlayer* player = bench.lastPlayer();
    player->setRate(2.0);
    pump(1000);
    Figures length, position, seek, subtitle;
    const auto timed = [](Figures& f, const auto& call) {
        const double from = steadySeconds();
        call();
        f.add((steadySeconds() - from) * 1000);
    };
    const double end = steadySeconds() + seconds;
    double nextSeek = steadySeconds() + 0.5;
    while (steadySeconds() < end) {
        timed(length, [&] { player->duration(); });
        timed(position, [&] { player->currentPosition(); });
        if (steadySeconds() >= nextSeek) {
            const double to = 20 + QRandomGenerator::global()->bounded(60.0);
            timed(seek, [&] { player->setCurrentPosition(to); });
            // As SRT Step 2 does after an end mark: the seek back, then the new subtitle.
            timed(subtitle, [&] { player->showSubtitle({{0, to + 1, QString::number(to)}}); });
            nextSeek += 0.5;
        }
        pump(5);
    }
    window->close();
    out << "| call | time |" << Qt::endl << "|---|---|" << Qt::endl;
    out << "| duration() | " << length.summary(3) << " |" << Qt::endl;
    out << "| currentPosition() | " << position.summary(3) << " |" << Qt::endl;
    out << "| setCurrentPosition() | " << seek.summary(3) << " |" << Qt::endl;
    out << "| showSubtitle() right after it | " << subtitle.summary(3) << " |" << Qt::endl;
    return 0;
}

int pressRun(TimingBench& bench, const QString& song, const QString& video, int presses,
             const QString& only) {
    out << "## Lost presses at 2×" << Qt::endl;
    out << "| window | sent | marked | lost | of which the key state never saw |" << Qt::endl
        << "|---|---|---|---|---|" << Qt::endl;
    QStringList details;
    for (const auto& window : timingWindows()) {
        const QString name = QString::fromLatin1(window->name());
        if (!only.isEmpty() && only != name) continue;
        const int n = only.isEmpty() && name != QLatin1String("FrmSrt_2") ? presses / 2 : presses;
        window->setLines(n + 10);
        const LossRun run = lossRun(bench, *window, window->wantsVideo() ? video : song, 2.0, n);
        out << "| " << name << " | " << run.sent << " | " << run.marked << " | " << run.sent - run.marked
            << " | " << run.unseen << " |"
            << (run.note.isEmpty() ? QString() : QStringLiteral(" ") + run.note) << Qt::endl;
        for (const QString& l : run.lost)
            details << name + QStringLiteral(": ") + l;
    }
    for (const QString& l : details)
        out << "- " << l << Qt::endl;
    return 0;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses other numeric locales
    installFontSubstitutions();
    const bool cpu = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("cpu");
    const bool lost = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("presses");
    const bool waits = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("waits");
    const double cpuSpan = cpu && argc > 2 ? qMax(2.0, QString::fromLocal8Bit(argv[2]).toDouble()) : 30;
    const int presses =
        !cpu && !lost && !waits && argc > 1 ? qMax(5, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    const QString only = (cpu || lost) && argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const int lossPresses = lost && argc > 2 ? qMax(2, QString::fromLocal8Bit(argv[2]).toInt()) : 1000;

    TimingBench bench;
    QString error;
    if (!bench.open(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        out << "needs ffmpeg" << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    QString song, video;
    if (!makeMedia(dir, &song, &video, lost ? 900 : 150)) {
        out << "ffmpeg could not make the media" << Qt::endl;
        return 1;
    }

    if (cpu) return cpuRun(bench, song, video, cpuSpan, only);
    if (lost) return pressRun(bench, song, video, lossPresses, only);
    if (waits) return waitRun(bench, video, 15);

    // "bench_timing 20 FrmSrt_2": the marks of that window only.
    const QString onlyMarks = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    out << "## Marks: |mark − media time at the press| and signed, media ms" << Qt::endl;
    out << "| window, speed | abs | signed |" << Qt::endl << "|---|---|---|" << Qt::endl;
    for (const auto& window : timingWindows()) {
        if (!onlyMarks.isEmpty() && onlyMarks != QLatin1String(window->name())) continue;
        for (const double speed : {1.0, 0.5, 2.0}) {
            const WindowRun run =
                runWindow(bench, *window, window->wantsVideo() ? video : song, speed, presses, 0.0);
            out << line(QStringLiteral("%1 %2×").arg(window->name()).arg(speed), run.errors)
                << (run.note.isEmpty() ? QString() : QStringLiteral(" ") + run.note) << Qt::endl;
        }
    }

    if (!onlyMarks.isEmpty()) return 0;
    out << Qt::endl << "## Calibration: F9 a steady 180 ms after each beat" << Qt::endl;
    const CalibrationRun calibration = calibrateLate(bench, 0.180);
    out << "presses went out " << Figures{calibration.trueLateMs}.summary(1) << " after their beats"
        << Qt::endl;
    out << "measured compensation: " << calibration.latencyMs
        << " ms; label: " << QString(calibration.label).replace(u'\n', QStringLiteral(" / "))
        << (calibration.warnings.isEmpty() ? QString()
                                           : QStringLiteral("; refused: ") + calibration.warnings.join(u' '))
        << Qt::endl;
    bench.fixture().prefs.keyLatency = calibration.latencyMs;
    out << "| window, 1×, presses 180 ms late, compensated | abs | signed |" << Qt::endl
        << "|---|---|---|" << Qt::endl;
    for (const auto& window : timingWindows()) {
        const WindowRun run =
            runWindow(bench, *window, window->wantsVideo() ? video : song, 1.0, presses / 2, 0.180);
        out << line(QString::fromLatin1(window->name()), run.errors) << Qt::endl;
    }
    bench.fixture().prefs.keyLatency = 0;

    out << Qt::endl << "## Display window: media time at each line change − its tag, ms" << Qt::endl;
    const DisplayRun display = displayLineChanges(bench, song, 40);
    out << "abs: " << Figures{display.absoluteMs}.summary(1)
        << "; signed: " << Figures{display.signedMs}.summary(1)
        << (display.unplaced ? QStringLiteral(" (%1 unplaced)").arg(display.unplaced) : QString())
        << Qt::endl;
    return 0;
}
