#pragma once

#include <QRect>

// Window geometry is designed in twips; 15 twips make one logical pixel.
inline constexpr int twips(int value) {
    return value / 15;
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
