/*
 * Draws a line's syllables as boxes over the waveform and turns clicks and drags on them into
 * signals. A drag runs from press through move to release: m_dragging and m_dragTime hold a
 * boundary drag, m_movingLine and m_moveOrigin a drag of the whole line. m_boxes stays as it was
 * throughout; painting shows the dragged time, the release reports it, and the new position lasts
 * only if the owner hands it back through setBoxes(). Mouse events with no use here go to
 * WaveformStrip.
 */
#include "uikit/timing/syllablestrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor kBoxShade[2] = {QColor(255, 196, 64, 70), QColor(255, 140, 40, 70)};
const QColor kBoundary(255, 210, 120);
const QColor kBoxText(250, 250, 250);
// A boundary is grabbed within this many pixels of it.
constexpr int kGrab = 5;
// How wide a syllable being sung is drawn when nothing after it tells where it ends.
constexpr double kOpenSeconds = 0.3;

}  // namespace

SyllableStrip::SyllableStrip(QWidget* parent) : WaveformStrip(parent) {
    setObjectName(QStringLiteral("SyllableStrip"));
}

void SyllableStrip::setBoxes(const QList<Box>& boxes, const QList<int>& index) {
    // Setting equal boxes again leaves a drag in progress alone; different ones end it, as the
    // held number may now mean another boundary.
    if (boxes == m_boxes && index == m_index) return;
    m_boxes = boxes;
    m_index = index;
    m_dragging = -1;
    update();
}

int SyllableStrip::syllableOf(int box) const {
    // With index {2, 3, 5}, box 1 is syllable 3, and the line's end, k = 3, is numbered 5 + 1 = 6.
    if (box < m_index.size()) return m_index[box];
    return m_index.isEmpty() ? box : m_index.back() + 1;
}

double SyllableStrip::boundaryTime(int k) const {
    const int n = int(m_boxes.size());
    if (k < 0 || k > n || n == 0) return -1;
    return k < n ? m_boxes[k].start : m_boxes[n - 1].end;
}

int SyllableStrip::boundaryAt(double x) const {
    int best = -1;
    // The half pixel lets a distance of exactly 5 pass the strict comparison below; of two equally
    // near boundaries the earlier wins.
    double nearest = kGrab + 0.5;
    for (int k = 0; k <= m_boxes.size(); ++k) {
        const double t = boundaryTime(k);
        if (t < 0) continue;
        const double d = std::abs(xForTime(t) - x);
        if (d < nearest) {
            nearest = d;
            best = k;
        }
    }
    return best;
}

int SyllableStrip::boxAt(double x) const {
    const double t = timeForX(x);
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box& b = m_boxes[i];
        double end = b.end;
        // An open box ends at the next box's start; as the last one, started at 12.0, it takes
        // clicks up to 12.3.
        if (end < 0) end = i + 1 < m_boxes.size() ? m_boxes[i + 1].start : b.start + kOpenSeconds;
        if (t >= b.start && t < end) return i;
    }
    return -1;
}

// A boundary is held between the far edges of the two boxes that share it.
double SyllableStrip::dragLimit(int k, bool lower) const {
    const int n = int(m_boxes.size());
    // For boxes 1.0 to 1.5 and 1.5 to 2.2, boundary 1 may move between 1.0 and 2.2.
    if (lower) return k > 0 ? m_boxes[k - 1].start : 0.0;
    if (k >= n) return std::numeric_limits<double>::max();
    if (m_boxes[k].end >= 0) return m_boxes[k].end;
    return k + 1 < n ? m_boxes[k + 1].start : std::numeric_limits<double>::max();
}

void SyllableStrip::paintEvent(QPaintEvent* event) {
    WaveformStrip::paintEvent(event);
    if (m_boxes.isEmpty()) return;
    QPainter p(this);
    const int ruler = fontMetrics().height() + 4;
    const int top = ruler + (height() - ruler) / 2;
    const QRect band(0, top, width(), height() - top);
    const QFontMetrics fm = fontMetrics();
    const int n = int(m_boxes.size());
    for (int i = 0; i < n; ++i) {
        Box b = m_boxes[i];
        if (m_dragging == i) b.start = m_dragTime;
        // The earlier box follows the drag only where the two touch; across a gap its end stays
        // put. Testing i + 1 == n first keeps the last box from reading past the list.
        if (m_dragging == i + 1 && (i + 1 == n || m_boxes[i].end == m_boxes[i + 1].start)) b.end = m_dragTime;
        double end = b.end;
        if (end < 0) end = i + 1 < n ? m_boxes[i + 1].start : b.start + kOpenSeconds;
        const int x0 = int(std::floor(xForTime(b.start)));
        const int x1 = std::max(x0 + 1, int(std::ceil(xForTime(end))));
        if (x1 < 0 || x0 > width()) continue;
        const QRect r(QPoint(x0, band.top()), QPoint(x1, band.bottom()));
        // Shaded by syllable number, not box number, so a syllable keeps its colour when an
        // earlier one gains or loses its box.
        p.fillRect(r, kBoxShade[syllableOf(i) % 2]);
        p.setPen(kBoundary);
        p.drawLine(x0, band.top(), x0, band.bottom());
        if (b.end >= 0) p.drawLine(x1, band.top(), x1, band.bottom());
        p.setPen(kBoxText);
        p.drawText(r.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(b.text.trimmed(), Qt::ElideRight, std::max(0, r.width() - 3)));
    }
}

bool SyllableStrip::startsLineMove(const QMouseEvent& event) const {
    const Segment& c = current();
    if (!m_lineMovable || !m_boxes.isEmpty() || !event.modifiers().testFlag(Qt::ShiftModifier) ||
        !c.isSet() || c.end < c.start)
        return false;
    // The edges keep their own drag.
    const double x = event.position().x();
    // A line drawn 10 pixels wide or less has no spot that passes.
    return x > xForTime(c.start) + kGrab && x < xForTime(c.end) - kGrab;
}

void SyllableStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && startsLineMove(*event)) {
        m_movingLine = true;
        m_moveOrigin = current();
        m_moveFrom = timeForX(event->position().x());
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton || m_boxes.isEmpty()) return WaveformStrip::mousePressEvent(event);
    const double x = event->position().x();
    const int k = boundaryAt(x);
    // Tested before the boxes, because a point this near a boundary usually lies inside a box too.
    if (k >= 0) {
        m_dragging = k;
        m_dragTime = boundaryTime(k);
        return;
    }
    const int box = boxAt(x);
    if (box >= 0) {
        Q_EMIT boxClicked(syllableOf(box));
        return;
    }
    WaveformStrip::mousePressEvent(event);
}

void SyllableStrip::mouseMoveEvent(QMouseEvent* event) {
    if (m_movingLine) {
        // Shown where it would go; never before 0:00.
        const double by = std::max(timeForX(event->position().x()) - m_moveFrom, -m_moveOrigin.start);
        // Worked out from the line as grabbed, so successive moves do not add up. A line at 2.0 to
        // 5.0 grabbed at 3.0 and pulled to 0.5 would shift by -2.5; the limit makes it -2.0,
        // giving 0.0 to 3.0.
        setCurrent({m_moveOrigin.start + by, m_moveOrigin.end + by, m_moveOrigin.text});
        return;
    }
    if (m_dragging < 0) {
        if (!m_boxes.isEmpty() && boundaryAt(event->position().x()) >= 0) {
            setCursor(Qt::SizeHorCursor);
            return;
        }
        return WaveformStrip::mouseMoveEvent(event);
    }
    m_dragTime = std::clamp(timeForX(event->position().x()), dragLimit(m_dragging, true),
                            dragLimit(m_dragging, false));
    if (snapping()) m_dragTime = peaks().snapToEdge(m_dragTime);
    update();
}

void SyllableStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (m_movingLine && event->button() == Qt::LeftButton) {
        m_movingLine = false;
        unsetCursor();
        const double by = std::max(timeForX(event->position().x()) - m_moveFrom, -m_moveOrigin.start);
        // The window shows the line where the session put it.
        setCurrent(m_moveOrigin);
        // Sent after the line is put back, so a position the receiver sets in answer is not
        // overwritten. A Shift click without movement sends nothing.
        if (by != 0) Q_EMIT lineDragged(by);
        return;
    }
    if (m_dragging < 0 || event->button() != Qt::LeftButton) return WaveformStrip::mouseReleaseEvent(event);
    // Takes the release point through the same limits and snapping as a move; this needs
    // m_dragging still set.
    mouseMoveEvent(event);
    const int k = m_dragging;
    // Cleared before the signal, so a receiver that sets boxes or repaints finds no drag in
    // progress.
    m_dragging = -1;
    Q_EMIT boundaryDragged(syllableOf(k), m_dragTime);
    update();
}
