#include "common/tapcalibration.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace TapCalibration {

namespace {

void putLe32(QByteArray& bytes, quint32 value) {
    char b[4];
    qToLittleEndian(value, b);
    bytes.append(b, 4);
}

void putLe16(QByteArray& bytes, quint16 value) {
    char b[2];
    qToLittleEndian(value, b);
    bytes.append(b, 2);
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double standardDeviation(const QList<double>& values) {
    if (values.size() < 2) return 0;
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= values.size();
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / (values.size() - 1));
}

}  // namespace

QByteArray clickTrackWav(const ClickTrack& track, int sampleRate) {
    const qint64 frames = qint64(std::ceil(track.length() * sampleRate));
    std::vector<qint16> samples(size_t(frames), 0);
    // 25 ms of tone with a quick decay: short enough to hear where it starts, long enough to hear
    // at all on small speakers.
    const int clickFrames = sampleRate * 25 / 1000;
    for (int beat = 0; beat < track.beats; ++beat) {
        const qint64 start = std::llround(track.beatTime(beat) * sampleRate);
        const double frequency = beat % 4 == 0 ? 1760 : 1320;
        for (int n = 0; n < clickFrames && start + n < frames; ++n) {
            const double t = double(n) / sampleRate;
            const double value = 0.7 * std::exp(-t / 0.008) * std::sin(2 * std::numbers::pi * frequency * t);
            samples[size_t(start + n)] = qint16(std::lround(value * 32767));
        }
    }
    const quint32 dataBytes = quint32(frames * 2);
    QByteArray wav;
    wav.reserve(44 + int(dataBytes));
    wav.append("RIFF");
    putLe32(wav, 36 + dataBytes);
    wav.append("WAVEfmt ");
    putLe32(wav, 16);  // PCM format chunk
    putLe16(wav, 1);   // PCM
    putLe16(wav, 1);   // mono
    putLe32(wav, quint32(sampleRate));
    putLe32(wav, quint32(sampleRate * 2));  // bytes a second
    putLe16(wav, 2);                        // bytes a frame
    putLe16(wav, 16);                       // bits a sample
    wav.append("data");
    putLe32(wav, dataBytes);
    for (qint16 s : samples)
        putLe16(wav, quint16(s));
    return wav;
}

Reading readTaps(const ClickTrack& track, QList<double> taps) {
    Reading r;
    std::sort(taps.begin(), taps.end());
    const double period = track.interval;
    if (taps.isEmpty() || !(period > 0)) return r;

    // The taps' common phase against the beat grid, as a mean angle: a plain mean of offsets
    // breaks where a tap half a beat late reads as half a beat early on the next beat.
    double c = 0, s = 0;
    for (double t : taps) {
        const double angle = 2 * std::numbers::pi * (t - track.firstBeat) / period;
        c += std::cos(angle);
        s += std::sin(angle);
    }
    const double centre = std::atan2(s, c) / (2 * std::numbers::pi) * period;

    QList<double> offsets;
    QList<int> beatsHit;
    for (double t : taps) {
        const double d = t - track.firstBeat;
        const double offset = centre + std::remainder(d - centre, period);
        const int beat = int(std::lround((d - offset) / period));
        if (beat < 0 || beat >= track.beats) continue;  // before the first beat or after the last
        // A second tap on one beat (a bounce, a correction) stays in: the outlier rule below
        // judges it like any other, and taps at twice the tempo come out as scattered.
        offsets << offset;
        if (!beatsHit.contains(beat)) beatsHit << beat;
    }
    r.matched = int(offsets.size());
    if (beatsHit.size() < kMinTaps) return r;

    // Outliers: beyond three robust standard deviations (from the median absolute deviation) of
    // the median, never closer than 20 ms, so that a very steady hand keeps its slightly late taps.
    const double mid = median(offsets);
    QList<double> deviations;
    for (double o : offsets)
        deviations << std::abs(o - mid);
    const double limit = std::max(3 * 1.4826 * median(deviations), 0.020);
    QList<double> kept;
    for (double o : offsets)
        if (std::abs(o - mid) <= limit) kept << o;
    r.kept = int(kept.size());
    if (r.kept < kMinTaps) {
        r.status = Reading::Status::Scattered;
        r.scatterMs = standardDeviation(offsets) * 1000;
        return r;
    }
    r.scatterMs = standardDeviation(kept) * 1000;
    r.offsetMs = int(std::lround(median(kept) * 1000));
    if (r.scatterMs > kMaxScatterMs)
        r.status = Reading::Status::Scattered;
    else if (std::abs(r.offsetMs) > kLimitMs)
        r.status = Reading::Status::OutOfRange;
    else
        r.status = Reading::Status::Ok;
    return r;
}

QString describe(const Reading& r, const QString& tapKeys) {
    switch (r.status) {
        case Reading::Status::Ok:
            return QStringLiteral("校准完成：%1 次敲击，离散 %2 毫秒").arg(r.kept).arg(qRound(r.scatterMs));
        case Reading::Status::TooFewTaps:
            return QStringLiteral("敲击次数太少（%1 次）。请跟着节拍按 %2键，至少敲击 %3 次。")
                .arg(r.matched)
                .arg(tapKeys)
                .arg(kMinTaps);
        case Reading::Status::Scattered:
            return QStringLiteral(
                       "敲击太不均匀（离散 %1 毫秒，应在 %2 毫秒以内），结果未采用。请跟着节拍重新校准。")
                .arg(qRound(r.scatterMs))
                .arg(int(kMaxScatterMs));
        case Reading::Status::OutOfRange:
            return QStringLiteral("测得的延迟 %1 毫秒超出 -%2…+%2 毫秒的范围，结果未采用。请重新校准。")
                .arg(r.offsetMs)
                .arg(kLimitMs);
    }
    return {};
}

}  // namespace TapCalibration
