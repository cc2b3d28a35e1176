#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "uikit/services/peaks.h"

// Peaks made up by the test: silence with loud stretches where the test puts them, of which the
// test decides how much is ready and how reading ended.
class FakePeaksSource : public PeaksSource {
  public:
    using Status = PeaksProgress::Status;

    explicit FakePeaksSource(double seconds, Status status = Status::Done)
        : m_peaks(size_t(seconds * Peaks::kPerSecond)) {
        m_progress.status = status;
        m_progress.duration = seconds;
        m_progress.count = qint64(m_peaks.size());
    }

    // Full scale (±level) over [from, to) seconds.
    FakePeaksSource& loud(double from, double to, int level = 120) {
        for (qint64 i = std::llround(from * Peaks::kPerSecond); i < std::llround(to * Peaks::kPerSecond); ++i)
            m_peaks.at(size_t(i)) = Peak{qint8(-level), qint8(level)};
        return *this;
    }
    // Only the first seconds are ready, and reading is at status.
    FakePeaksSource& readyUpTo(double seconds, Status status = Status::Decoding) {
        m_progress.count = std::min(qint64(m_peaks.size()), qint64(seconds * Peaks::kPerSecond));
        m_progress.status = status;
        return *this;
    }

    PeaksProgress progress() const override { return m_progress; }
    qint64 read(qint64 from, qint64 count, Peak* out) const override {
        const qint64 n = std::clamp<qint64>(m_progress.count - from, 0, count);
        std::copy_n(m_peaks.begin() + from, n, out);
        return n;
    }

  private:
    std::vector<Peak> m_peaks;
    PeaksProgress m_progress;
};

// Hands out the source the test prepared (a 60 s silence when none) and notes what was opened.
class FakePeaksFactory : public PeaksFactory {
  public:
    std::unique_ptr<PeaksSource> open(const QString& path, std::function<void()>) override {
        m_opened << path;
        if (m_next) return std::move(m_next);
        return std::make_unique<FakePeaksSource>(60);
    }
    void prepare() override { ++m_prepared; }
    // How often a window asked for the decoder to be loaded ahead.
    int prepared() const { return m_prepared; }
    void willOpen(std::unique_ptr<FakePeaksSource> next) { m_next = std::move(next); }
    const QStringList& opened() const { return m_opened; }

  private:
    std::unique_ptr<FakePeaksSource> m_next;
    QStringList m_opened;
    int m_prepared = 0;
};
