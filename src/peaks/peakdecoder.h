#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "uikit/services/peaks.h"

// Turns the first audio stream of a media file into peaks, mixed to mono, 200 per second of
// media. Runs on the calling thread; the source runs it in its worker.
struct DecodeResult {
    PeaksProgress::Status status = PeaksProgress::Status::Done;
    QString error;
};

struct DecodeCallbacks {
    // Called once the container is open, with its stated length (0 when unknown).
    std::function<void(double duration)> started;
    // Called with every batch of new peaks, in order.
    std::function<void(const Peak* peaks, qint64 count)> peaks;
};

DecodeResult decodePeaks(const QString& path, const DecodeCallbacks& callbacks,
                         const std::atomic<bool>& abort);
