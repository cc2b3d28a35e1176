#pragma once

class QPushButton;

namespace Kit {

// The width a button's caption needs at its font: the text, the bevel and a little air on each
// side. Less than the style's size hint, which never goes below about 80 pixels and would push a
// row of short buttons ("0.5x", "-0.1s") over each other.
int captionWidth(const QPushButton* b);

}  // namespace Kit
