/*
 * Paints a lyric line on a dark ground, covers its sung part with the same text in another colour
 * and underlines the syllable at the cursor. setLine() and setTime() store the state and request
 * repaints; paintEvent() works out the sung extent again from the stored time.
 */
#include "uikit/widgets/sunglineview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

SungLineView::SungLineView(QWidget* parent) : QWidget(parent) {
    QFont f = font();
    f.setFamily(QStringLiteral("黑体"));
    f.setPointSizeF(24);
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(false);
}

void SungLineView::setLine(const QString& text, const QList<Editor::Syllable>& syllables, int cursor) {
    m_text = text;
    m_syllables = syllables;
    m_cursor = cursor;
    // An extent of 0 is a whole pixel away from -1, so the next setTime() repaints even if nothing
    // is sung yet.
    m_extent = -1;
    update();
}

void SungLineView::setColours(QColor unsung, QColor sung) {
    m_unsung = unsung;
    m_sung = sung;
    update();
}

QList<double> SungLineView::pieceWidths() const {
    const QFontMetricsF fm(font());
    QList<double> widths;
    for (const Editor::Syllable& s : m_syllables)
        widths << fm.horizontalAdvance(s.text);
    return widths;
}

void SungLineView::setTime(qint64 ms) {
    m_ms = ms;
    const double extent = Editor::sungExtent(m_syllables, pieceWidths(), ms);
    // Less than a pixel of movement is not worth a repaint.
    if (std::abs(extent - m_extent) < 0.5) return;
    m_extent = extent;
    update();
}

void SungLineView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(20, 24, 40));
    p.setFont(font());
    const QFontMetricsF fm(font());
    const double width = fm.horizontalAdvance(m_text);
    // Centred, but never closer than 8 pixels to the left edge: in a width of 600, a text of 400
    // starts at 100 and one of 700 at 8 instead of -50.
    const double left = std::max(8.0, (this->width() - width) / 2);
    // Centres ascent plus descent: height 90, ascent 30 and descent 10 give 55, so the text spans
    // 25 to 65.
    const double baseline = (height() + fm.ascent() - fm.descent()) / 2;
    p.setPen(m_unsung);
    p.drawText(QPointF(left, baseline), m_text);
    if (m_syllables.isEmpty()) return;
    // m_extent cannot be used here, since it is still -1 when a paint follows setLine() directly.
    const double extent = Editor::sungExtent(m_syllables, pieceWidths(), m_ms);
    if (extent > 0) {
        p.save();
        p.setClipRect(QRectF(left, 0, extent, height()));
        p.setPen(m_sung);
        p.drawText(QPointF(left, baseline), m_text);
        // Lifts the clip, which would otherwise cut off the underline beyond the sung part.
        p.restore();
    }
    // The syllable the next tap starts is underlined.
    if (m_cursor >= 0 && m_cursor < m_syllables.size()) {
        double x = left;
        for (int i = 0; i < m_cursor; ++i)
            x += fm.horizontalAdvance(m_syllables[i].text);
        const double w = fm.horizontalAdvance(m_syllables[m_cursor].text);
        p.fillRect(QRectF(x, baseline + 4, w, 3), QColor(255, 200, 60));
    }
}
