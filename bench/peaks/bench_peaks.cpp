// Speed and memory of the waveform peaks and strip, on media made with ffmpeg in a temporary folder:
//   decoding: peaks of a 4-minute MP3 and of a 2-hour video's sound, each against
//     `ffmpeg -v quiet -i FILE -f null -` on the same file in the same run (median of 3);
//   first paint: from opening a song in a strip (plug-in loaded on the way) to a painted frame
//     with peaks in it; the same for a song already in the cache;
//   memory: bytes of peaks held per 10 minutes of media (the source's and the strip's copies);
//   painting: one frame of a 1280-pixel strip, zoomed in and showing the whole 2 hours.
// Run by hand: build the bench_peaks target, then `QT_QPA_PLATFORM=offscreen bench_peaks [--no-long]`
// (--no-long skips the 2-hour video, whose making takes a few minutes; --prepared measures only
// the first paint after the plug-in was loaded ahead, as a timing window has it). `xvfb-run -a bench_peaks
// --screenshot FILE.png` shows the song's strip in a window instead and saves the screen;
// `--window FILE.png` does so with the adjustment window on the song (real player and decoder),
// `--listen FILE.png` with LRC listen-and-make.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <clocale>

#include "adjust/ui/frmsrtsync.h"
#include "app/services/mpvfactory.h"
#include "app/services/peaksloader.h"
#include "figures.h"
#include "generatedmedia.h"
#include "make/makejournal.h"
#include "make/ui/frmlrcmake_2.h"
#include "support/ui/fakeclock.h"
#include "support/ui/fakemediaplayer.h"
#include "support/ui/windowfixture.h"
#include "uikit/services/mediaclock.h"
#include "uikit/timing/waveformstrip.h"

namespace {

QTextStream out(stdout);

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double ffmpegNullMs(const QString& file) {
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "quiet", "-i", file, "-f", "null", "-"});
    return t.nsecsElapsed() / 1e6;
}

// Opens file in strip and waits until all is read; returns the milliseconds it took.
double readAllMs(WaveformStrip& strip, PeaksFactory& factory, const QString& file) {
    QElapsedTimer t;
    t.start();
    strip.open(factory, file);
    while (!strip.peaks().progress().finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.nsecsElapsed() / 1e6;
}

// Opens file and paints frames until one shows peaks; the milliseconds until that frame was done.
// openMs: how long the opening itself took (the plug-in's loading, the cache's reading).
double firstPaintMs(WaveformStrip& strip, PeaksFactory& factory, const QString& file,
                    double* openMs = nullptr) {
    QImage frame(strip.size(), QImage::Format_RGB32);
    QElapsedTimer t;
    t.start();
    strip.open(factory, file);
    if (openMs) *openMs = t.nsecsElapsed() / 1e6;
    while (strip.peaks().count() == 0 && !strip.peaks().progress().finished() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    strip.render(&frame);
    const double ms = t.nsecsElapsed() / 1e6;
    while (!strip.peaks().progress().finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ms;
}

void compare(const QString& what, const QString& file, WaveformStrip& strip, const QString& cacheFolder) {
    QList<double> ours, theirs;
    for (int i = 0; i < 3; ++i) {
        QDir(cacheFolder).removeRecursively();
        PluginPeaksFactory factory(cacheFolder);
        ours << readAllMs(strip, factory, file);
        theirs << ffmpegNullMs(file);
    }
    const double a = median(ours), b = median(theirs);
    out << what << ": peaks " << qRound(a) << " ms, ffmpeg -f null " << qRound(b) << " ms, ratio "
        << QString::number(a / b, 'f', 2) << " (goal <= 1.20)" << Qt::endl;
    // Both copies of every peak, scaled to ten minutes of this media's length.
    const double tenMinutes = strip.peaks().length() / 600;
    const double perTenMinutes = tenMinutes > 0 ? 2.0 * strip.peaks().count() * sizeof(Peak) / tenMinutes : 0;
    out << what << ": peaks memory " << QString::number(perTenMinutes / 1024, 'f', 0)
        << " KB per 10 min of media (source + strip; goal <= 1024)" << Qt::endl;
}

void paintFrames(const QString& what, WaveformStrip& strip, double start, double span) {
    strip.setView(start, span);
    QImage frame(strip.size(), QImage::Format_RGB32);
    Figures figures;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        strip.render(&frame);
        figures.add(t.nsecsElapsed() / 1e6);
    }
    out << "paint 1280 px, " << what << ": " << figures.summary(2, 4) << Qt::endl;
}

// A timing window as the user has it, on the song with the real player and decoder: the
// adjustment window on three lines (line 2 shown) or LRC listen-and-make with a span being
// marked; the screen is saved after two seconds of playing.
int windowShot(const QString& song, const QString& png, bool listen) {
    std::setlocale(LC_NUMERIC, "C");
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    WindowFixtureOf<MpvMediaPlayerFactory> f(options);
    f.clock.followRealTime();
    PluginPeaksFactory peaks(f.path(QStringLiteral("cache")));
    f.services.peaks = &peaks;
    QWidget* w = nullptr;
    if (listen) {
        w = new FrmLrcMake_2(f.services, MakeJournal::open(MakeWizard::LrcListen, f.folder), song);
        QTimer::singleShot(200, w, [w] { w->findChild<QPushButton*>(QStringLiteral("CmdStart"))->click(); });
    } else {
        const QString subtitle = f.write(QStringLiteral("lines.srt"),
                                         "1\n00:00:01,000 --> 00:00:04,500\n第一句\n\n"
                                         "2\n00:00:05,000 --> 00:00:08,200\n第二句的歌词\n\n"
                                         "3\n00:00:09,000 --> 00:00:12,000\n第三句\n\n");
        Adjust::AdjustSession session;
        if (!session.open(subtitle, nullptr)) return 1;
        w = new FrmSrtSync(f.services, song, f.path(QStringLiteral("out.srt")), std::move(session));
        QTimer::singleShot(300, w, [w] { w->findChild<QPushButton*>(QStringLiteral("CmdDown"))->click(); });
    }
    w->show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(png);
    f.dialogs.answerMessage(DialogService::Yes);
    w->close();
    delete w;
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool longVideo = !app.arguments().contains(QStringLiteral("--no-long"));
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("song.mp3"));
    const QString video = dir.filePath(QStringLiteral("film.mp4"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QString error;
    // Four minutes of a chord that comes and goes over noise, stereo, as a song is made.
    const QString music = QStringLiteral(
        "aevalsrc=exprs='(0.3*sin(2*PI*220*t)+0.2*sin(2*PI*277*t)+0.1*sin(2*PI*330*t))*(0.5+0.5*sin(t))"
        "+0.05*(random(0)-0.5)|0.3*sin(2*PI*221*t)*(0.5+0.5*cos(t))+0.05*(random(1)-0.5)':s=44100:d=240");
    if (!runFfmpeg({"-f", "lavfi", "-i", music, "-c:a", "libmp3lame", "-b:a", "192k", song}, &error)) {
        out << error << Qt::endl;
        return 1;
    }

    for (const QString& option : {QStringLiteral("--window"), QStringLiteral("--listen")}) {
        const int at = app.arguments().indexOf(option);
        if (at > 0 && at + 1 < app.arguments().size())
            return windowShot(song, app.arguments()[at + 1], option == QLatin1String("--listen"));
    }

    const int shot = app.arguments().indexOf(QStringLiteral("--screenshot"));
    if (shot > 0 && shot + 1 < app.arguments().size()) {
        WaveformStrip strip;
        strip.resize(1000, WaveformStrip::kHeight);
        PluginPeaksFactory factory(cache);
        FakeMediaPlayer player;
        FakeClock clock;
        MediaClock mediaClock(player, clock);
        player.setPosition(63.2);
        strip.setMedia(&player, &mediaClock);
        strip.open(factory, song);
        strip.setView(58, 12);
        strip.setNeighbours({57.5, 60.1, QStringLiteral("上一句")}, {64.0, 66.8, QStringLiteral("下一句")});
        strip.setCurrent({60.1, 64.0, QStringLiteral("当前这一句的歌词")});
        strip.show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(app.arguments()[shot + 1]);
        return saved ? 0 : 1;
    }

    WaveformStrip strip;
    strip.resize(1280, WaveformStrip::kHeight);
    strip.setTimeFormat([](double s) { return QString::number(s, 'f', 1); });
    {
        // The window is up and painted before a song is opened: its fonts are loaded.
        QImage shown(strip.size(), QImage::Format_RGB32);
        strip.render(&shown);
    }
    if (app.arguments().contains(QStringLiteral("--prepared"))) {
        // As a timing window does: the plug-in starts loading when the window is built, the song
        // is opened a moment later (here 1 s, a quick user's choice of a file).
        PluginPeaksFactory factory(cache);
        factory.prepare();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        out << "first strip painted, plug-in prepared when the window was built: "
            << QString::number(firstPaintMs(strip, factory, song), 'f', 1) << " ms (goal <= 150)" << Qt::endl;
        return 0;
    }
    {
        PluginPeaksFactory factory(cache);
        double openMs = 0;
        const double first = firstPaintMs(strip, factory, song, &openMs);
        out << "first strip painted (plug-in loaded, decoding): " << QString::number(first, 'f', 1)
            << " ms (goal <= 150), of which opening (loading the plug-in and FFmpeg) "
            << QString::number(openMs, 'f', 1) << " ms" << Qt::endl;
        // The same once the plug-in is in memory: a song not in the cache yet.
        Figures again;
        for (int i = 0; i < 5; ++i) {
            const QString copy = dir.filePath(QStringLiteral("song%1.mp3").arg(i));
            QFile::copy(song, copy);
            again.add(firstPaintMs(strip, factory, copy));
        }
        out << "first strip painted, plug-in already loaded, decoding: " << again.summary(2, 150) << Qt::endl;
        Figures cached;
        for (int i = 0; i < 20; ++i)
            cached.add(firstPaintMs(strip, factory, song));
        out << "cached song painted: " << cached.summary(2, 20) << Qt::endl;
    }
    compare(QStringLiteral("4-minute MP3"), song, strip, cache);
    paintFrames(QStringLiteral("10 s of the song"), strip, 60, 10);
    paintFrames(QStringLiteral("the whole song"), strip, 0, 240);

    if (longVideo) {
        QElapsedTimer making;
        making.start();
        // Longer than the minute the tests' helper waits: run here without a limit.
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                                "error",
                                                "-y",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "color=size=64x36:rate=1:duration=7200",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "sine=f=330:r=44100:d=7200",
                                                "-ac",
                                                "2",
                                                "-c:v",
                                                "libx264",
                                                "-preset",
                                                "ultrafast",
                                                "-c:a",
                                                "aac",
                                                "-b:a",
                                                "96k",
                                                "-shortest",
                                                video});
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
            out << "ffmpeg failed: " << ffmpeg.readAllStandardError() << Qt::endl;
            return 1;
        }
        out << "(2-hour video made in " << making.elapsed() / 1000 << " s)" << Qt::endl;
        compare(QStringLiteral("2-hour video"), video, strip, cache);
        paintFrames(QStringLiteral("the whole 2 hours"), strip, 0, 7200);
    }
    return 0;
}
