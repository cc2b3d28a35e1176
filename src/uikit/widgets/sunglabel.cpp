/*
 * Draws a label's text a second time in the sung colour, clipped at a front that follows the media
 * time. setTime() and setSyllables() move the front through frontAt(), and paintEvent() only reads
 * it.
 */
#include "uikit/widgets/sunglabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <cmath>

void SungLabel::setSyllables(const QList<Editor::Syllable>& syllables) {
    if (syllables == m_syllables) return;
    m_syllables = syllables;
    m_front = frontAt(m_ms);
    update();
}

double SungLabel::frontAt(qint64 ms) const {
    const QFontMetricsF fm(font());
    QList<double> widths;
    for (const Editor::Syllable& s : m_syllables)
        widths << fm.horizontalAdvance(s.text);
    return Editor::sungExtent(m_syllables, widths, ms);
}

void SungLabel::setTime(qint64 ms) {
    // Stored even without syllables, so that setSyllables() can place the front at the current
    // time.
    m_ms = ms;
    if (m_syllables.isEmpty()) return;
    const double front = frontAt(ms);
    // Compared with the last front accepted, so small steps add up: from 0, a front at 0.3 is
    // skipped and one at 0.6 repaints.
    if (std::abs(front - m_front) < 0.5) return;
    m_front = front;
    update();
}

void SungLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (m_syllables.isEmpty() || m_front <= 0) return;
    // The same text over itself in the sung colour, clipped at the front.
    const QFontMetricsF fm(font());
    const QRect area = contentsRect();
    const double width = fm.horizontalAdvance(text());
    // The clip has to start where QLabel put the text, so its alignment is worked out again here.
    double left = area.left();
    if (alignment() & Qt::AlignHCenter)
        left += (area.width() - width) / 2;
    else if (alignment() & Qt::AlignRight)
        left += area.width() - width;
    QPainter p(this);
    p.setClipRect(QRectF(left, area.top(), m_front, area.height()));
    QPalette sung = palette();
    sung.setColor(foregroundRole(), m_sung);
    style()->drawItemText(&p, area, int(alignment()), sung, isEnabled(), text(), foregroundRole());
}
