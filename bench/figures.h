#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <optional>

// Latencies collected over runs of a hand-run benchmark, summed up in one line.
//
// Percentiles are nearest-rank, and one is printed only when at least one sample lies above it:
// p90 from 10 samples on, p99 from 100. Below that the "percentile" would be the maximum under
// another name. A wait that ran out of time is counted apart and never averaged in: a 5000 ms
// limit in the middle of 2 ms latencies would be a figure of the limit, not of the program.
struct Figures {
    QList<double> samples;
    int timeouts = 0;

    void add(double ms) { samples << ms; }
    // A wait's result: nothing when it timed out.
    void add(std::optional<double> ms) {
        if (ms)
            samples << *ms;
        else
            ++timeouts;
    }

    // min, median, p90 / p99 when there are enough samples, max; with overMs > 0 also how many
    // samples exceeded it; and the timeouts, when there were any.
    QString summary(int decimals = 1, double overMs = 0) {
        QString s;
        if (samples.isEmpty()) {
            s = QStringLiteral("no samples");
        } else {
            std::sort(samples.begin(), samples.end());
            const auto n = samples.size();
            const double median =
                n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;  // NOLINT
            s = QStringLiteral("min %1  median %2")
                    .arg(number(samples.first(), decimals), number(median, decimals));
            for (int p : {90, 99})
                if (n * (100 - p) >= 100)
                    s += QStringLiteral("  p%1 %2").arg(p).arg(number(percentile(p), decimals));
            s += QStringLiteral("  max %1 ms (n=%2").arg(number(samples.last(), decimals)).arg(n);
            if (overMs > 0) {
                const auto over =
                    std::count_if(samples.begin(), samples.end(), [&](double ms) { return ms > overMs; });
                s += QStringLiteral(", %1 over %2 ms").arg(over).arg(overMs);
            }
            s += u')';
        }
        if (timeouts > 0) s += QStringLiteral("; %1 TIMED OUT, left out of the figures").arg(timeouts);
        return s;
    }

  private:
    static QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }
    // Nearest rank: the smallest sample with at least p % of the samples at or below it.
    double percentile(int p) const {
        const auto rank = qsizetype(std::ceil(p / 100.0 * double(samples.size())));
        return samples[std::clamp<qsizetype>(rank, 1, samples.size()) - 1];
    }
};

// Polls `condition` about every half millisecond, letting queued events through (a window's
// timers, mpv's events), until it holds or `timer` reaches limitMs. The reading of `timer` when
// it held; nothing when the time ran out.
template <typename Condition>
std::optional<double> msUntil(const QElapsedTimer& timer, Condition condition, qint64 limitMs) {
    for (;;) {
        if (condition()) return timer.nsecsElapsed() / 1e6;
        if (timer.elapsed() >= limitMs) return std::nullopt;
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
}

// Lets events through for ms milliseconds.
inline void keepRunning(int ms) {
    QElapsedTimer timer;
    timer.start();
    msUntil(
        timer, [] { return false; }, ms);
}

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
