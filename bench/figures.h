#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThread>
#include <algorithm>

// Latencies collected over runs of a hand-run benchmark, summed up in one line.
struct Figures {
    QList<double> samples;
    void add(double ms) { samples << ms; }
    // min, median, 99th percentile and max; with overMs > 0 also how many samples exceeded it.
    QString summary(int decimals = 1, double overMs = 0) {
        if (samples.isEmpty()) return QStringLiteral("no samples");
        std::sort(samples.begin(), samples.end());
        QString s = QStringLiteral("min %1  median %2  p99 %3  max %4 ms (n=%5")
                        .arg(samples.first(), 0, 'f', decimals)
                        .arg(samples[samples.size() / 2], 0, 'f', decimals)
                        .arg(samples[samples.size() * 99 / 100], 0, 'f', decimals)
                        .arg(samples.last(), 0, 'f', decimals)
                        .arg(samples.size());
        if (overMs > 0) {
            const auto over =
                std::count_if(samples.begin(), samples.end(), [&](double ms) { return ms > overMs; });
            s += QStringLiteral(", %1 over %2 ms").arg(over).arg(overMs);
        }
        return s + u')';
    }
};

// How often a player's position moves on, watched for a second while its events go through: a
// mark or stamp read from the position can be no finer than this.
template <typename Position>
QList<double> positionSteps(Position position) {
    QList<double> steps;
    QElapsedTimer clock;
    clock.start();
    double last = position();
    double lastChange = 0;
    while (clock.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double p = position();
        if (p != last) {
            const double now = clock.nsecsElapsed() / 1e6;
            steps << now - lastChange;
            lastChange = now;
            last = p;
        }
        QThread::usleep(200);
    }
    return steps;
}
