/*
 * Fills an area with a two-colour gradient picked by the backdrop, keeping no state between calls.
 */
#include "uikit/widgets/backdrop.h"

#include <QLinearGradient>
#include <QPainter>

void paintBackdrop(QPainter& painter, const QRect& area, Backdrop backdrop) {
    // The end points come from the area itself, so the full colour range fits any size; Pale runs
    // corner to corner, the others straight down.
    QLinearGradient gradient(area.topLeft(),
                             backdrop == Backdrop::Pale ? area.bottomRight() : area.bottomLeft());
    switch (backdrop) {
        case Backdrop::Sky:
            gradient.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
            gradient.setColorAt(1, QColor(0x4a, 0x7f, 0xb8));
            break;
        case Backdrop::Pale:
            gradient.setColorAt(0, QColor(0xdd, 0xe8, 0xf6));
            gradient.setColorAt(1, QColor(0x9c, 0xb8, 0xdf));
            break;
        case Backdrop::Paper:
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(1, QColor(0xee, 0xf3, 0xfa));
            break;
    }
    painter.fillRect(area, gradient);
}
