/*
 * Draws a waveform with ruler, line regions and playhead, and turns mouse input into seeks, edge
 * drags and zooming. Peaks arrive through WaveformPeaks, whose changed() signal asks for a
 * repaint; playhead times arrive from a FrameTicker through showFrame, which turns pages and
 * repaints only the columns that changed. xForTime and timeForX are the one mapping between
 * seconds and pixels, used by painting and mouse handling alike. In overview mode they span the
 * whole media; otherwise they follow m_viewStart and m_span, which showFrame, setView and
 * wheelEvent keep inside the media.
 */
#include "uikit/timing/waveformstrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVarLengthArray>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "uikit/services/mediaclock.h"
#include "uikit/timing/frameticker.h"

namespace {

const QColor kBackground(22, 24, 28);
const QColor kRulerBackground(44, 47, 54);
const QColor kRulerText(200, 204, 212);
const QColor kWave(96, 200, 128);
const QColor kCurrentShade(70, 140, 255, 80);
const QColor kCurrentEdge(110, 170, 255);
const QColor kNeighbourShade(255, 255, 255, 26);
const QColor kPlayhead(255, 70, 60);
const QColor kStatusText(230, 230, 230);

// An edge is grabbed within this many pixels of it.
constexpr int kGrab = 5;

// Negative times count as 0 and fractions are cut, so 75.9 gives 01:15. Minutes are not folded
// into hours: 6000 seconds give 100:00.
QString minutesSeconds(double seconds) {
    const int total = int(std::floor(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2")
        .arg(total / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

WaveformStrip::WaveformStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WaveformStrip"));
    setMinimumHeight(40);
    // Qt no longer clears the background before a paint, so paintEvent must fill the whole dirty
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Needed for move events without a pressed button, which change the cursor over an edge that
    // can be dragged.
    setMouseTracking(true);
    connect(&m_peaks, &WaveformPeaks::changed, this, [this] { update(); });
}

WaveformStrip::~WaveformStrip() = default;

void WaveformStrip::open(PeaksFactory& factory, const QString& path) {
    m_viewStart = 0;
    m_peaks.open(factory, path);
    update();
}

void WaveformStrip::showPeaksOf(WaveformStrip& other) {
    // The peaks stay inside other and are not copied; both strips repaint on the same changed()
    // signal.
    m_peaks.clear();
    m_shown = &other.m_peaks;
    connect(m_shown, &WaveformPeaks::changed, this, [this] { update(); });
    update();
}

void WaveformStrip::setTimeFormat(std::function<QString(double)> format) {
    m_format = std::move(format);
    update();
}

void WaveformStrip::setMedia(MediaPlayer* player, const MediaClock* clock) {
    // Without this, a second call that gets the same ticker back would run showFrame twice for
    // each frame.
    if (m_ticker) disconnect(m_ticker, nullptr, this, nullptr);
    m_player = player;
    m_clock = clock;
    m_ticker = player && clock ? FrameTicker::of(this, *player, *clock) : nullptr;
    m_framed = false;
    if (m_ticker) {
        // A hidden strip draws nothing; it catches up when it is shown.
        connect(m_ticker, &FrameTicker::frame, this, [this](double seconds) {
            if (isVisible()) showFrame(seconds);
        });
    }
    tick();
}

void WaveformStrip::setCurrent(const Segment& current) {
    if (current == m_current) return;
    m_current = current;
    update();
}

void WaveformStrip::setNeighbours(const Segment& before, const Segment& after) {
    if (before == m_before && after == m_after) return;
    m_before = before;
    m_after = after;
    update();
}

void WaveformStrip::clearLines() {
    m_current = m_before = m_after = {};
    update();
}

void WaveformStrip::setOverview(bool overview) {
    m_overview = overview;
    update();
}

double WaveformStrip::mediaLength() const {
    return std::max(peaks().length(), m_player ? m_player->duration() : 0.0);
}

double WaveformStrip::clampStart(double start) const {
    // The last start still fills the view: 180 s of media with a 10 s span allow 0 to 170. Media
    // shorter than the span can only start at 0.
    return std::clamp(start, 0.0, std::max(0.0, mediaLength() - m_span));
}

void WaveformStrip::setView(double start, double span) {
    // Before the length is known (the first peaks are still on their way) only the lower bound holds.
    const double length = mediaLength();
    m_span = std::max(kMinSpan, length > 0 ? std::min(span, length) : span);
    // m_span must be set before this, since clampStart subtracts it from the length.
    m_viewStart = clampStart(start);
    update();
}

// With a view starting at 20 s, a span of 10 s and a width of 500 pixels, 23 s lies at x = 150.
// Times outside the view give results below 0 or beyond the width; callers clip them.
double WaveformStrip::xForTime(double seconds) const {
    const double span = m_overview ? std::max(kMinSpan, mediaLength()) : m_span;
    const double start = m_overview ? 0 : m_viewStart;
    return (seconds - start) / span * width();
}

double WaveformStrip::timeForX(double x) const {
    const double span = m_overview ? std::max(kMinSpan, mediaLength()) : m_span;
    const double start = m_overview ? 0 : m_viewStart;
    // The inverse of xForTime. A width of 0 is taken as 1 to avoid dividing by zero.
    return start + x / std::max(1, width()) * span;
}

double WaveformStrip::position() const {
    // Painting uses the time of the last frame, not a fresh clock reading, so the playhead lands
    // in the columns that showFrame marked for repainting.
    if (m_framed) return m_time;
    return m_clock ? m_clock->now() : -1;
}

void WaveformStrip::tick() {
    showFrame(m_clock ? m_clock->now() : -1);
}

void WaveformStrip::showFrame(double pos) {
    m_time = pos;
    m_framed = true;
    const double viewBefore = m_viewStart;
    // No page turns during a drag, because the time under the pointer would jump with the view.
    // With a span of 10 s starting at 0, a position of 9.1 s moves the start to 8.1 s, which puts
    // the playhead a tenth of the way in.
    if (!m_overview && !m_dragging && pos >= 0) {
        // Turn the page when the playhead nears the right edge or is left of the view, so that
        // what lies just ahead of it is always in sight.
        if (pos < m_viewStart || pos > m_viewStart + m_span * 0.9)
            m_viewStart = clampStart(pos - m_span * 0.1);
    }
    const long x = std::lround(xForTime(pos));
    if (m_viewStart != viewBefore) {
        update();  // a new page: everything moved
    } else if (x != m_shownX) {
        // The playhead left one column for another: only the columns between change, and an open
        // region grows over the same ones (its elided text may gain the characters an ellipsis
        // stood for, just left of where it ended).
        const bool growing = m_current.isSet() && m_current.end < 0;
        const int slack = growing ? fontMetrics().horizontalAdvance(QChar(0x2026)) + 4 : 2;
        // Both the old and the new column are covered, with a margin for the line's width. Moving
        // from 100 to 101 with a slack of 2 repaints columns 98 to 103.
        const long from = std::min(x, m_shownX) - slack;
        const long to = std::max(x, m_shownX) + 3;
        update(QRect(int(from), 0, int(to - from), height()));
    }
    m_shownX = x;
}

void WaveformStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Frames were skipped while the strip was hidden, so the page and playhead are brought up to
    // date at once.
    tick();
}

void WaveformStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

QString WaveformStrip::formatTime(double seconds) const {
    return m_format ? m_format(seconds) : minutesSeconds(seconds);
}

QString WaveformStrip::statusText() const {
    const PeaksProgress& p = peaks().progress();
    switch (p.status) {
        case PeaksProgress::Status::NoAudio:
            return QStringLiteral("无音频");
        case PeaksProgress::Status::Failed:
            // With no peaks at all the audio counts as unreadable; otherwise the text tells how
            // far the peaks reach.
            if (p.count == 0) return QStringLiteral("无法读取音频");
            return QStringLiteral("音频只读到 %1").arg(formatTime(p.seconds()));
        case PeaksProgress::Status::Decoding:
            if (!peaks().isOpen()) return {};
            // Held at 99 so that 100% is not shown while decoding still runs; the text goes away
            // with Done. Without a known duration the time read so far stands in for a percentage.
            if (p.duration > 0)
                return QStringLiteral("读取音频 %1%").arg(std::min(99, int(100 * p.seconds() / p.duration)));
            return QStringLiteral("读取音频 %1").arg(formatTime(p.seconds()));
        case PeaksProgress::Status::Done:
            return {};
    }
    return {};
}

void WaveformStrip::paintRuler(QPainter& p, int height, const QRect& dirty) const {
    p.fillRect(0, 0, width(), height, kRulerBackground);
    const QFontMetrics fm = fontMetrics();
    // Measured on the latest time, usually the widest label, plus a gap of 16 pixels, so that the
    // step does not change while the view scrolls.
    const int labelWidth = fm.horizontalAdvance(formatTime(std::max(mediaLength(), 60.0))) + 16;
    const double perSecond = width() / std::max(1e-9, timeForX(width()) - timeForX(0));
    static constexpr double kSteps[] = {0.1, 0.2, 0.5, 1,   2,   5,   10,   15,
                                        30,  60,  120, 300, 600, 900, 1800, 3600};
    double step = kSteps[std::size(kSteps) - 1];
    // Takes the smallest step whose labels do not collide. At 20 pixels per second and a label
    // width of 50, 2 s gives only 40 pixels, so 5 s with 100 is chosen. If none is wide enough,
    // the largest step stays.
    for (double s : kSteps) {
        if (s * perSecond >= labelWidth) {
            step = s;
            break;
        }
    }
    p.setPen(kRulerText);
    // The first multiple of the step inside the view, so ticks stay on round times while
    // scrolling: a view from 12.3 s with a 5 s step begins at 15 s.
    const double first = std::ceil(timeForX(0) / step) * step;
    QString last;
    for (double t = first; t <= timeForX(width()); t += step) {
        const int x = int(std::lround(xForTime(t)));
        p.drawLine(x, height - 4, x, height - 1);
        // A format coarser than the step (whole seconds at 0.2 s) writes each time once.
        const QString label = formatTime(t);
        // Shaping a label costs more than the rest of a frame: only those in the repainted part.
        if (label != last && x + 2 <= dirty.right() && x + labelWidth >= dirty.left())
            p.drawText(x + 2, fm.ascent() + 1, label);
        // Remembered even when the label was not drawn, so a partial repaint skips the same
        // repeated labels as a full one.
        last = label;
    }
}

void WaveformStrip::paintSegment(QPainter& p, const Segment& s, const QRect& area, bool current,
                                 const QRect& dirty) const {
    if (!s.isSet()) return;
    // A segment without an end is still open and reaches to the playhead, but never to before its
    // own start.
    const double end = s.end >= 0 ? s.end : std::max(s.start, position());
    const int x0 = int(std::floor(xForTime(s.start)));
    // Rounded outward and at least one pixel on from x0, so a very short segment stays visible
    // when zoomed out.
    const int x1 = std::max(x0 + 1, int(std::ceil(xForTime(end))));
    if (x1 < 0 || x0 > width()) return;
    const QRect r(QPoint(x0, area.top()), QPoint(x1, area.bottom()));
    p.fillRect(r, current ? kCurrentShade : kNeighbourShade);
    if (!current) return;
    p.setPen(kCurrentEdge);
    p.drawLine(x0, area.top(), x0, area.bottom());
    if (s.end >= 0) p.drawLine(x1, area.top(), x1, area.bottom());
    if (!s.text.isEmpty()) {
        // Text of a segment that begins left of the view starts at the visible border instead. For
        // x0 = -40 and x1 = 200, left is 3 and room is 194. Short segments still get 80 pixels, so
        // their text may run past their end.
        const int left = std::max(x0, 0) + 3;
        const int room = std::max(80, x1 - left - 3);
        if (left > dirty.right() || left + room < dirty.left()) return;
        p.setPen(kStatusText);
        p.drawText(left, area.top() + fontMetrics().ascent() + 2,
                   fontMetrics().elidedText(s.text, Qt::ElideRight, room));
    }
}

// One vertical stroke per pixel column, from the lowest to the highest peak under it, for as far
// as the peaks are ready; only the columns from left to right (those being repainted).
void WaveformStrip::paintWave(QPainter& p, const QRect& area, int left, int right) const {
    const double middle = area.top() + area.height() / 2.0;
    // A level of 127 ends one pixel short of the area's border: at a height of 102 it reaches 50
    // pixels from the middle.
    const double scale = (area.height() / 2.0 - 1) / 127.0;
    p.setPen(QColor(kWave.red(), kWave.green(), kWave.blue(), 90));
    p.drawLine(left, int(middle), right, int(middle));
    QVarLengthArray<QLine, 2048> strokes;
    const double reach = peaks().progress().seconds();
    for (int x = std::max(0, left); x <= std::min(width() - 1, right); ++x) {
        const double from = timeForX(x);
        // Times grow with x, so no later column can have peaks either.
        if (from >= reach) break;
        int low = 0, high = 0;
        if (!peaks().extent(from, timeForX(x + 1), &low, &high)) continue;
        strokes.append(
            QLine(x, int(std::lround(middle - high * scale)), x, int(std::lround(middle - low * scale))));
    }
    p.setPen(kWave);
    p.drawLines(strokes.constData(), int(strokes.size()));
}

void WaveformStrip::paintEvent(QPaintEvent* event) {
    // A moving playhead repaints a few columns: only they are worked out again.
    const QRect dirty = event->rect();
    QPainter p(this);
    p.setClipRect(dirty);
    p.fillRect(dirty, kBackground);
    const int ruler = m_overview ? 0 : fontMetrics().height() + 4;
    const QRect area(0, ruler, width(), height() - ruler);
    if (ruler) paintRuler(p, ruler, dirty);
    // The order decides what covers what: neighbours lie under the current line, the wave is drawn
    // over the shading, and the playhead and status text come on top.
    paintSegment(p, m_before, area, false, dirty);
    paintSegment(p, m_after, area, false, dirty);
    // The drag is previewed on a copy. m_current keeps the old times until setCurrent brings new
    // ones.
    Segment current = m_current;
    if (m_dragging) (m_dragEdge == Edge::Start ? current.start : current.end) = m_dragTime;
    paintSegment(p, current, area, true, dirty);
    paintWave(p, area, dirty.left(), dirty.right());
    const double pos = position();
    // A negative position means there is no clock to follow, hence no playhead.
    if (pos >= 0) {
        const int x = int(std::lround(xForTime(pos)));
        p.setPen(kPlayhead);
        p.drawLine(x, 0, x, height());
    }
    const QString status = statusText();
    if (!status.isEmpty()) {
        p.setPen(kStatusText);
        const bool alone = peaks().progress().count == 0;
        p.drawText(area.adjusted(4, 2, -4, -2), alone ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignBottom,
                   status);
    }
}

// Writes edge only when it returns true. An open end counts as 1e9 pixels away and so cannot be
// grabbed. At equal distance the start wins: with edges at 100 and 104, a pointer at 102 takes the
// start.
bool WaveformStrip::nearEdge(double x, Edge* edge) const {
    if (!m_editable || !m_current.isSet()) return false;
    const double toStart = std::abs(x - xForTime(m_current.start));
    const double toEnd = m_current.end >= 0 ? std::abs(x - xForTime(m_current.end)) : 1e9;
    if (std::min(toStart, toEnd) > kGrab) return false;
    *edge = toStart <= toEnd ? Edge::Start : Edge::End;
    return true;
}

void WaveformStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const double x = event->position().x();
    if (nearEdge(x, &m_dragEdge)) {
        m_dragging = true;
        // Starts from the edge's own time, so a repaint before the first move leaves it in place.
        m_dragTime = m_dragEdge == Edge::Start ? m_current.start : m_current.end;
        return;
    }
    if (m_player) m_player->setCurrentPosition(std::clamp(timeForX(x), 0.0, mediaLength()));
    update();
}

void WaveformStrip::mouseMoveEvent(QMouseEvent* event) {
    Edge edge;
    if (m_dragging) {
        m_dragTime = std::max(0.0, timeForX(event->position().x()));
        // The default reach of snapToEdge is 0.1 s; with no silence edge that close, the pointer's
        // time stays as it is.
        if (m_snapping) m_dragTime = peaks().snapToEdge(m_dragTime);
        update();
    } else {
        setCursor(nearEdge(event->position().x(), &edge) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }
}

void WaveformStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Works out the time once more at the release point, with snapping, so it must run while
    // m_dragging is still set. The flag is cleared before the signal, so slots that run at once
    // find the drag finished.
    mouseMoveEvent(event);
    m_dragging = false;
    Q_EMIT edgeDragged(m_dragEdge, m_dragTime);
    update();
}

void WaveformStrip::wheelEvent(QWheelEvent* event) {
    // An overview already shows the whole media, so the wheel is left to the base class.
    if (m_overview || event->angleDelta().y() == 0) return QWidget::wheelEvent(event);
    // Zoom about the time under the pointer: 1.25× per notch, from 2 s to the whole song.
    const double x = event->position().x();
    const double anchor = timeForX(x);
    // One notch is 120 units: +120 multiplies the span by 0.8, turning 10 s into 8 s, and -120 by
    // 1.25.
    const double factor = std::pow(1.25, -event->angleDelta().y() / 120.0);
    m_span = std::clamp(m_span * factor, kMinSpan, std::max(kMinSpan, mediaLength()));
    // Chosen so that the anchor stays at x. At x = 100 of 500 pixels, with the anchor at 22 s and
    // a new span of 8 s, the start becomes 20.4 s. Near either end of the media clampStart takes
    // precedence and the anchor may shift.
    m_viewStart = clampStart(anchor - x / std::max(1, width()) * m_span);
    update();
    event->accept();
}
