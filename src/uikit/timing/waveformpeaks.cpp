#include "uikit/timing/waveformpeaks.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// An edge needs this many peaks (15 ms) of quiet on one side and of sound on the other, so that a
// single click in a pause or a short dip inside a note is not taken for one.
constexpr int kEdgeRun = 3;
}  // namespace

WaveformPeaks::WaveformPeaks(QObject* parent) : QObject(parent) {}

WaveformPeaks::~WaveformPeaks() = default;

void WaveformPeaks::open(PeaksFactory& factory, const QString& path) {
    clear();
    // The worker's notices are folded into one queued refresh at a time.
    setSource(factory.open(path, [this] {
        if (!m_noticePending.exchange(true))
            QMetaObject::invokeMethod(this, &WaveformPeaks::refresh, Qt::QueuedConnection);
    }));
}

void WaveformPeaks::setSource(std::unique_ptr<PeaksSource> source) {
    clear();
    m_source = std::move(source);
    refresh();
}

void WaveformPeaks::clear() {
    m_source.reset();  // stops its worker first, so no notice comes after this
    m_peaks.clear();
    m_peaks.shrink_to_fit();
    m_progress = {};
    m_loudest = 0;
    m_noticePending = false;
}

void WaveformPeaks::refresh() {
    m_noticePending = false;
    if (!m_source) return;
    const PeaksProgress now = m_source->progress();
    const qint64 have = count();
    if (now.count > have) {
        // One allocation for the whole media when its length is known.
        const auto expected = size_t(std::max(now.duration * Peaks::kPerSecond, double(now.count)));
        if (m_peaks.capacity() < expected) m_peaks.reserve(expected + Peaks::kPerSecond);
        m_peaks.resize(size_t(now.count));
        const qint64 got = m_source->read(have, now.count - have, m_peaks.data() + have);
        m_peaks.resize(size_t(have + got));
        for (qint64 i = have; i < count(); ++i)
            m_loudest = std::max(m_loudest, level(i));
    }
    if (now.finished()) m_peaks.shrink_to_fit();
    m_progress = now;
    m_progress.count = count();
    Q_EMIT changed();
}

double WaveformPeaks::length() const {
    return std::max(m_progress.duration, m_progress.seconds());
}

bool WaveformPeaks::extent(double from, double to, int* low, int* high) const {
    const qint64 first = std::max<qint64>(0, qint64(std::floor(from * Peaks::kPerSecond)));
    const qint64 end = std::min(count(), std::max(first + 1, qint64(std::floor(to * Peaks::kPerSecond))));
    if (first >= end) return false;
    int lo = 127, hi = -127;
    for (qint64 i = first; i < end; ++i) {
        lo = std::min<int>(lo, m_peaks[size_t(i)].low);
        hi = std::max<int>(hi, m_peaks[size_t(i)].high);
    }
    *low = lo;
    *high = hi;
    return true;
}

int WaveformPeaks::level(qint64 i) const {
    const Peak& p = m_peaks[size_t(i)];
    return std::max(std::abs(int(p.low)), std::abs(int(p.high)));
}

// An edge sits between peaks i-1 and i: kEdgeRun peaks below quiet on one side, at or above it on
// the other.
bool WaveformPeaks::isEdge(qint64 i, int quiet) const {
    if (i < kEdgeRun || i + kEdgeRun > count()) return false;
    bool quietBefore = true, loudBefore = true, quietAfter = true, loudAfter = true;
    for (int k = 1; k <= kEdgeRun; ++k) {
        const bool q = level(i - k) < quiet;
        quietBefore = quietBefore && q;
        loudBefore = loudBefore && !q;
    }
    for (int k = 0; k < kEdgeRun; ++k) {
        const bool q = level(i + k) < quiet;
        quietAfter = quietAfter && q;
        loudAfter = loudAfter && !q;
    }
    return (quietBefore && loudAfter) || (loudBefore && quietAfter);
}

double WaveformPeaks::snapToEdge(double seconds, double within) const {
    if (m_loudest == 0) return seconds;
    // Quiet is judged against the loudest part heard so far: an eighth of it (-18 dB), and never
    // below the last few steps of the scale, where coding noise lives.
    const int quiet = std::max(4, m_loudest / 8);
    const double centre = seconds * Peaks::kPerSecond;
    const qint64 reach = qint64(std::floor(within * Peaks::kPerSecond));
    const qint64 middle = std::llround(centre);
    for (qint64 d = 0; d <= reach + 1; ++d) {
        for (const qint64 i : {middle - d, middle + d}) {
            if (std::abs(i - centre) > within * Peaks::kPerSecond + 1e-9) continue;
            if (isEdge(i, quiet)) return double(i) / Peaks::kPerSecond;
        }
    }
    return seconds;
}
