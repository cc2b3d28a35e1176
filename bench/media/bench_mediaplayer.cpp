// Latency and CPU figures of the real media player, hidden, on generated media:
//   first position: from assigning the file to the first position > 0;
//   seek read-back: from a seek while playing until the position reads the target (the wrapper
//     answers with the target at once) and until mpv's own position moves on from it;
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

// Polls like a window's timer would, but every millisecond, letting queued mpv events through.
template <typename Condition>
double msUntil(Condition condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return timer.nsecsElapsed() / 1e6;
}

void wait(int ms) {
    msUntil([] { return false; }, ms);
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
            msUntil([&] { return player.currentPosition() > 0; });
            first.add(timer.nsecsElapsed() / 1e6);
        }
        out << file.section(QLatin1Char('/'), -1) << ": setUrl returns " << setup.summary() << Qt::endl;
        out << file.section(QLatin1Char('/'), -1) << ": first position > 0 " << first.summary() << Qt::endl;
    }

    for (const QString& file : {media.mp3(), media.mp4()}) {
        MpvMediaPlayer player(MediaPlayer::Mode::Hidden, nullptr, options);
        player.setUrl(file);
        msUntil([&] { return player.currentPosition() > 0.5; });
        Figures readBack, moving;
        const double targets[] = {12.3, 3.21, 17.0, 0.5, 9.99, 14.2, 6.66, 1.23, 18.4, 4.44};
        for (double target : targets) {
            QElapsedTimer timer;
            timer.start();
            player.setCurrentPosition(target);
            msUntil([&] { return std::abs(player.currentPosition() - target) <= 0.05; });
            readBack.add(timer.nsecsElapsed() / 1e6);
            msUntil([&] { return player.currentPosition() > target + 0.001; });
            moving.add(timer.nsecsElapsed() / 1e6);
            wait(200);
        }
        out << file.section(QLatin1Char('/'), -1) << ": seek read-back within 50 ms " << readBack.summary()
            << Qt::endl;
        out << file.section(QLatin1Char('/'), -1) << ": seek until mpv plays on from the target "
            << moving.summary() << Qt::endl;
    }

    {
        MpvMediaPlayer player(MediaPlayer::Mode::Hidden, nullptr, options);
        player.setUrl(media.mp3());
        msUntil([&] { return player.currentPosition() > 0.5; });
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
