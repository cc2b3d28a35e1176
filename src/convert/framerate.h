#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// A video frame rate as an exact fraction. The NTSC family is never what its decimal name says:
// "23.976" is 24000/1001 (23.97602…), and over a 90-minute film the difference between the two
// is 5 ms, so every text close to one of those rates means that rate.
struct FrameRate {
    qint64 num = 25;
    qint64 den = 1;

    // A whole rate converts on its own: options and tests say 25 and mean 25/1.
    constexpr FrameRate(qint64 numerator = 25, qint64 denominator = 1) : num(numerator), den(denominator) {}

    double value() const { return double(num) / double(den); }
    bool operator==(const FrameRate& other) const { return num * other.den == other.num * den; }

    // A rate from a typed number: within 0.01 of k × 1000/1001 (k = 24, 30, 48, 60, 120) it is that
    // rate; any other positive number is kept to the millionth. Nothing for 0, negatives, NaN or
    // rates beyond 1000 frames a second.
    static std::optional<FrameRate> fromNumber(double fps);
    // "25", "23.976", "29.97", or a fraction "24000/1001".
    static std::optional<FrameRate> fromText(QStringView text);

    // The frame within the second that a millisecond of that second falls in: floor(ms × rate / 1000).
    qint64 frameAt(qint64 ms) const;
    // The millisecond a frame of the second starts at, as the frame-counted SRT reads it:
    // floor(1000 / rate × frame), in the floating point the whole-number rates were always read with.
    qint64 msOfFrame(qint64 frame) const;

    // "25", "23.976" (three decimals at most), for messages and boxes.
    QString toString() const;
};
