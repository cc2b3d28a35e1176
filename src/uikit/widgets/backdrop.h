#pragma once

class QPainter;
class QRect;

// The painted backgrounds of the windows. Every window paints one of these instead of a picture.
enum class Backdrop {
    Sky,    // dark blue to light blue, top to bottom: the main window and most tools
    Pale,   // light blue, corner to corner: small settings windows
    Paper,  // white to a hint of blue: behind lyrics
};

void paintBackdrop(QPainter& painter, const QRect& area, Backdrop backdrop);
