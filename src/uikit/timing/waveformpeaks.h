#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

#include "uikit/services/peaks.h"

// The peaks a strip shows, pulled from a source as they arrive, with the questions the strip
// and the windows ask of them: how loud between two times, where the nearest silence edge is.
// Lives on the GUI thread; the source's notices reach it as queued calls.
class WaveformPeaks : public QObject {
    Q_OBJECT
  public:
    explicit WaveformPeaks(QObject* parent = nullptr);
    ~WaveformPeaks() override;

    // Shows path's peaks, dropping what was shown before.
    void open(PeaksFactory& factory, const QString& path);
    // Shows the peaks of source (tests hand over their own).
    void setSource(std::unique_ptr<PeaksSource> source);
    void clear();
    bool isOpen() const { return m_source != nullptr; }

    // Takes what the source has ready and says so through changed(). Runs on each notice of the
    // source; tests call it directly.
    void refresh();

    const PeaksProgress& progress() const { return m_progress; }
    qint64 count() const { return qint64(m_peaks.size()); }
    const Peak* data() const { return m_peaks.data(); }
    // The media's length as far as it is known: the container's word, or how far the peaks reach.
    double length() const;

    // The lowest and highest level over the peaks of [from, to) seconds (at least one peak);
    // false when none of them is ready.
    bool extent(double from, double to, int* low, int* high) const;

    // A silence edge is where the sound clearly rises out of quiet or falls back into it. Returns
    // the edge nearest to seconds within `within` seconds of it, or seconds itself when there is none.
    double snapToEdge(double seconds, double within = 0.1) const;

  Q_SIGNALS:
    void changed();

  private:
    int level(qint64 i) const;
    bool isEdge(qint64 i, int quiet) const;

    std::unique_ptr<PeaksSource> m_source;
    std::vector<Peak> m_peaks;
    PeaksProgress m_progress;
    int m_loudest = 0;
    std::atomic<bool> m_noticePending{false};
};
