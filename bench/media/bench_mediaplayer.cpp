// Latency and CPU figures of the real media player, hidden, on generated media:
//   first position: from assigning the file to the first position > 0;
//   seek: from a seek while playing until the position runs on past the target, i.e. mpv has
//     decoded there and plays again. (Reading the target back proves nothing: the player
//     answers with the target it was given while mpv is still seeking.)
//   CPU: process CPU time over wall time while an MP3 plays.
// Run by hand: build the bench_mediaplayer target, then `bench_mediaplayer [audio output]`
// (default "null"; "auto" leaves mpv's own choice).
#include <sys/resource.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "figures.h"
#include "generatedmedia.h"
#include "media/mpvmediaplayer.h"

namespace {

QTextStream out(stdout);

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Loads the file and waits until it has played half a second.
bool playing(MpvMediaPlayer& player, const QString& file) {
    player.setUrl(file);
    QElapsedTimer started;
    started.start();
    if (msUntil(
            started, [&] { return player.currentPosition() > 0.5; }, 5000))
        return true;
    out << file.section(QLatin1Char('/'), -1) << ": never played" << Qt::endl;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MpvOptions options;
    options.audioOutput = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("null");
    if (options.audioOutput == QLatin1String("auto")) options.audioOutput.clear();
    GeneratedMedia media;
    QString error;
    if (!media.make(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    out << "audio output: "
        << (options.audioOutput.isEmpty() ? QStringLiteral("mpv's choice") : options.audioOutput) << Qt::endl;

    for (const QString& file : {media.wav(), media.mp3(), media.mp4()}) {
        Figures setup, first;
        for (int run = 0; run < 10; ++run) {
            MpvMediaPlayer player(MediaPlayer::Mode::Hidden, nullptr, options);
            QElapsedTimer timer;
            timer.start();
            if (!player.setUrl(file)) {
                out << player.errorString() << Qt::endl;
                return 1;
            }
            setup.add(timer.nsecsElapsed() / 1e6);
            first.add(msUntil(
                timer, [&] { return player.currentPosition() > 0; }, 5000));
        }
        out << file.section(QLatin1Char('/'), -1) << ": setUrl returns " << setup.summary() << Qt::endl;
        out << file.section(QLatin1Char('/'), -1) << ": first position > 0 " << first.summary() << Qt::endl;
    }

    for (const QString& file : {media.mp3(), media.mp4()}) {
        MpvMediaPlayer player(MediaPlayer::Mode::Hidden, nullptr, options);
        if (!playing(player, file)) return 1;
        Figures moving;
        // Forward and backward jumps, several seconds each.
        const double targets[] = {12.3, 3.21, 17.0, 0.5, 9.99, 14.2, 6.66, 1.23, 18.4, 4.44};
        for (double target : targets) {
            QElapsedTimer timer;
            timer.start();
            player.setCurrentPosition(target);
            moving.add(msUntil(
                timer, [&] { return player.currentPosition() > target + 0.001; }, 5000));
            keepRunning(200);
        }
        out << file.section(QLatin1Char('/'), -1)
            << ": seek while playing, until the position runs on past the target " << moving.summary()
            << Qt::endl;
    }

    {
        MpvMediaPlayer player(MediaPlayer::Mode::Hidden, nullptr, options);
        if (!playing(player, media.mp3())) return 1;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // A window reads the position every 50 ms while it plays.
        while (wall.elapsed() < 10000) {
            player.currentPosition();
            QThread::msleep(50);
            QCoreApplication::processEvents();
        }
        const double cpu = cpuSeconds() - cpuBefore;
        out << "CPU while playing hidden mp3, polled every 50 ms: "
            << QString::number(100.0 * cpu / (wall.elapsed() / 1000.0), 'f', 1) << " % of one core"
            << Qt::endl;
    }
    return 0;
}
