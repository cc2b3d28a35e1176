#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "uikit/services/mediaplayer.h"
#include "uikit/timing/waveformpeaks.h"

class FrameTicker;
class MediaClock;

// The sound of the song under a timing window: its peaks, a time ruler in the window's own time
// format, the playhead, the current line as a shaded region with its text and the lines around
// it in a lighter shade. It follows the playhead, a click seeks there, the wheel zooms from 2 s to
// the whole song. In an editable strip the current line's start and end can be dragged.
class WaveformStrip : public QWidget {
    Q_OBJECT
  public:
    // A line's span on the strip. An end below 0 is open: the region reaches to the playhead.
    struct Segment {
        double start = -1;
        double end = -1;
        QString text;
        bool isSet() const { return start >= 0; }
        bool operator==(const Segment&) const = default;
    };
    enum class Edge { Start, End };

    static constexpr double kMinSpan = 2;
    static constexpr int kHeight = 96;  // logical pixels the windows grow by

    explicit WaveformStrip(QWidget* parent = nullptr);
    ~WaveformStrip() override;

    // The peaks shown: the strip's own, or those of the strip it shows the peaks of.
    WaveformPeaks& peaks() { return m_shown ? *m_shown : m_peaks; }
    const WaveformPeaks& peaks() const { return m_shown ? *m_shown : m_peaks; }
    // Opens path's peaks through factory (the plug-in is loaded on the first one).
    void open(PeaksFactory& factory, const QString& path);
    // Shows other's peaks instead of its own: one decoding for two strips of the same song.
    void showPeaksOf(WaveformStrip& other);

    // How the ruler writes a time (the window's own format); mm:ss when none is given.
    void setTimeFormat(std::function<QString(double)> format);
    // The player a click seeks (it also gives the length before the peaks do) and the window's
    // clock over it, which places the playhead: the same media time every mark is taken from.
    // The playhead moves on the frames of the window's FrameTicker (made here if the window has
    // none yet), so the strip is drawn in step with everything else the window animates.
    void setMedia(MediaPlayer* player, const MediaClock* clock);

    void setCurrent(const Segment& current);
    void setNeighbours(const Segment& before, const Segment& after);
    void clearLines();
    const Segment& current() const { return m_current; }
    const Segment& before() const { return m_before; }
    const Segment& after() const { return m_after; }

    // Lets the current line's start and end be dragged (edgeDragged tells where they were left).
    void setEditable(bool editable) { m_editable = editable; }
    // A dragged edge within 100 ms of a silence edge moves onto it.
    void setSnapping(bool snapping) { m_snapping = snapping; }
    bool snapping() const { return m_snapping; }
    // The whole song always, without following: the picture area of a player of an audio file.
    void setOverview(bool overview);

    // The visible stretch of media.
    double viewStart() const { return m_viewStart; }
    double viewSpan() const { return m_span; }
    void setView(double start, double span);
    double mediaLength() const;
    double xForTime(double seconds) const;
    double timeForX(double x) const;

    // Shows the media at seconds: keeps the playhead in view and repaints what changed (the
    // columns the playhead crossed; the whole strip at a page turn). Run on each of the window's
    // frames while the strip is shown; tick() reads the clock itself (tests call it directly).
    void showFrame(double seconds);
    void tick();

    // What the strip says over the peaks: "无音频", how far reading got, or nothing.
    QString statusText() const;

  Q_SIGNALS:
    // The user let go of a dragged edge at seconds (already snapped when snapping is on).
    void edgeDragged(WaveformStrip::Edge edge, double seconds);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The media time the strip shows: that of the last frame, or the clock's before the first.
    double position() const;
    double clampStart(double start) const;
    bool nearEdge(double x, Edge* edge) const;
    QString formatTime(double seconds) const;
    void paintRuler(class QPainter& p, int height, const QRect& dirty) const;
    void paintWave(QPainter& p, const QRect& area, int left, int right) const;
    void paintSegment(QPainter& p, const Segment& s, const QRect& area, bool current,
                      const QRect& dirty) const;

    WaveformPeaks m_peaks;
    QPointer<WaveformPeaks> m_shown;
    QPointer<FrameTicker> m_ticker;
    double m_time = 0;
    bool m_framed = false;
    std::function<QString(double)> m_format;
    QPointer<MediaPlayer> m_player;
    QPointer<const MediaClock> m_clock;
    Segment m_current, m_before, m_after;
    bool m_editable = false;
    bool m_snapping = false;
    bool m_overview = false;
    double m_viewStart = 0;
    double m_span = 10;
    long m_shownX = -1;
    bool m_dragging = false;
    Edge m_dragEdge = Edge::Start;
    double m_dragTime = 0;
};
