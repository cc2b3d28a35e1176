#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "common/userpreferences.h"

// Key-latency calibration: the click track the user taps along to, and the reading of the taps.
// The compensation is how late (positive) or early a user's keys land against what they hear;
// every mark has it taken off. It covers the whole chain from the media clock to the key: the
// sound card's delay, the ear and the hand, the keyboard and the event queue.
namespace TapCalibration {

// The compensation is kept within ±kLimitMs; at 100 beats a minute that is half a beat, the
// farthest a tap can be from the beat it belongs to.
inline constexpr int kLimitMs = kKeyLatencyLimitMs;
// Taps that scatter more than this (standard deviation of the taps kept) are no measurement.
inline constexpr double kMaxScatterMs = 60;
// Taps on fewer beats than this give no reading.
inline constexpr int kMinTaps = 8;

// Beats evenly spaced in media time.
struct ClickTrack {
    double firstBeat = 1.0;  // seconds from the start of the media: time to get ready
    double interval = 0.6;   // seconds between beats: 100 a minute
    int beats = 16;
    double tail = 1.0;  // silence after the last beat, so a late last tap still lands in the track

    // Beat i (0-based) in seconds of media time.
    double beatTime(int i) const { return firstBeat + i * interval; }
    double length() const { return beatTime(beats - 1) + tail; }
};

// Mono 16-bit PCM WAV bytes of the track: a short tone starts exactly at each beat's sample (the
// first beat of every four higher), silence in between.
QByteArray clickTrackWav(const ClickTrack& track, int sampleRate = 44100);

struct Reading {
    enum class Status { Ok, TooFewTaps, Scattered, OutOfRange };
    Status status = Status::TooFewTaps;
    int offsetMs = 0;      // median of tap − beat over the taps kept, rounded; positive: late
    double scatterMs = 0;  // standard deviation of the taps kept (Scattered: of every tap matched)
    int matched = 0;       // taps within the track
    int kept = 0;          // of those, the ones left after outliers were dropped
    bool ok() const { return status == Status::Ok; }
};

// Reads taps, given in media seconds as the media clock placed them. Each tap belongs to the
// beat that puts it nearest the taps' common phase (so a user a steady 290 ms late is not split
// between two beats); taps outside the track are left out, then outliers far from the median.
// The result is refused when fewer than kMinTaps beats were tapped or remain, the taps scatter
// more than kMaxScatterMs, or the median lies beyond ±kLimitMs.
Reading readTaps(const ClickTrack& track, QList<double> taps);

// What the options window says of a reading: how it was made (the value is shown apart), or
// why it was refused. tapKeys: the keys that tap, in words ("F9、空格或回车").
QString describe(const Reading& reading, const QString& tapKeys);

}  // namespace TapCalibration
