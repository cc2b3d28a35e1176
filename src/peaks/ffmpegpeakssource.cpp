/*
 * Gives out the peaks of one media file while they may still be growing. The constructor either
 * takes a finished entry from the cache or starts a worker thread, which decodes, appends batch
 * after batch and stores the result at the end. Readers copy out under the mutex the worker
 * appends under, so the count they see matches the peaks held.
 */
#include "peaks/ffmpegpeakssource.h"

#include <algorithm>
#include <cstring>

#include "peaks/peakdecoder.h"

namespace {
// Often enough for the strip to grow smoothly, rarely enough to cost the decoder nothing.
constexpr auto kNoticeEvery = std::chrono::milliseconds(40);
}  // namespace

FfmpegPeaksSource::FfmpegPeaksSource(const QString& path, const QString& cacheFolder,
                                     std::function<void()> changed)
    : m_cache(cacheFolder), m_key(PeaksCache::keyOf(path)), m_changed(std::move(changed)) {
    if (auto entry = m_cache.load(m_key)) {
        m_peaks = std::move(entry->peaks);
        m_progress.status = entry->status;
        m_progress.duration = entry->duration;
        m_progress.count = qint64(m_peaks.size());
        m_progress.fromCache = true;
        return;
    }
    m_worker = std::thread([this] { work(); });
}

FfmpegPeaksSource::~FfmpegPeaksSource() {
    // The decoder looks at the flag between packets, so the join may wait for the packet in hand,
    // or for a cache write already begun. The changed callback must not wait for the destroying
    // thread, or both would hang.
    m_abort = true;
    if (m_worker.joinable()) m_worker.join();
}

PeaksProgress FfmpegPeaksSource::progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}

qint64 FfmpegPeaksSource::read(qint64 from, qint64 count, Peak* out) const {
    std::lock_guard lock(m_mutex);
    // A request past the end gives fewer peaks or none: with 1000 held, asking for 200 from 900
    // copies 100.
    const qint64 n = std::clamp<qint64>(m_progress.count - from, 0, std::max<qint64>(count, 0));
    if (n > 0) std::memcpy(out, m_peaks.data() + from, size_t(n) * sizeof(Peak));
    return n;
}

void FfmpegPeaksSource::append(const Peak* peaks, qint64 count) {
    bool notice = false;
    {
        std::lock_guard lock(m_mutex);
        m_peaks.insert(m_peaks.end(), peaks, peaks + count);
        m_progress.count = qint64(m_peaks.size());
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastNotice >= kNoticeEvery) {
            m_lastNotice = now;
            notice = true;
        }
    }
    // Runs on the worker thread with the mutex released, so the callback may itself call progress
    // or read without a deadlock.
    if (notice && m_changed) m_changed();
}

void FfmpegPeaksSource::work() {
    DecodeCallbacks callbacks;
    callbacks.started = [this](double duration) {
        std::lock_guard lock(m_mutex);
        m_progress.duration = duration;
        // One allocation for the whole song when the container tells its length.
        const double expected = std::min(duration, 48.0 * 3600) * Peaks::kPerSecond;
        if (expected > 0) m_peaks.reserve(size_t(expected) + Peaks::kPerSecond);
    };
    callbacks.peaks = [this](const Peak* peaks, qint64 count) { append(peaks, count); };
    const DecodeResult result = decodePeaks(m_key.path, callbacks, m_abort);
    // An aborted decode returns the same result value as a complete one, so the flag is tested
    // before the result is used; partial peaks must not reach the cache.
    if (m_abort) return;
    {
        std::lock_guard lock(m_mutex);
        m_progress.status = result.status;
        m_progress.error = result.error;
    }
    if (m_changed) m_changed();
    // Finished peaks no longer change, so the cache is written without holding the lock. A
    // failed write costs only the next opening's decoding.
    if (result.status == PeaksProgress::Status::Done || result.status == PeaksProgress::Status::NoAudio)
        m_cache.store(m_key, result.status, m_progress.duration, m_peaks);
}
