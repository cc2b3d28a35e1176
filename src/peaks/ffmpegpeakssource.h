#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "peaks/peakscache.h"
#include "uikit/services/peaks.h"

// Peaks of one media file: read from the cache when the file has not changed since, else decoded
// in a worker thread of its own and then written to the cache. Peaks are readable as they arrive.
class FfmpegPeaksSource : public PeaksSource {
  public:
    // A source complete at once (from the cache) never calls changed.
    FfmpegPeaksSource(const QString& path, const QString& cacheFolder, std::function<void()> changed);
    ~FfmpegPeaksSource() override;

    PeaksProgress progress() const override;
    qint64 read(qint64 from, qint64 count, Peak* out) const override;

  private:
    void work();
    void append(const Peak* peaks, qint64 count);

    const PeaksCache m_cache;
    const PeaksCache::Key m_key;
    const std::function<void()> m_changed;
    mutable std::mutex m_mutex;
    std::vector<Peak> m_peaks;
    PeaksProgress m_progress;
    std::chrono::steady_clock::time_point m_lastNotice{};
    std::atomic<bool> m_abort{false};
    std::thread m_worker;
};
