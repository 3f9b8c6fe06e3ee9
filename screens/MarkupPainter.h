#pragma once

#include "engine/OBitmap.h"

#include <string_view>

namespace pelloria {

// Paints text and pictures onto a picture whose mask keeps what is see-through,
// so that laid-out text keeps its antialiased edges over any background. A
// colour equal to `keyColour` paints nothing: a text background in the key
// colour leaves what lies under the text visible, and glyphs in the key colour
// cut see-through letters.
class MarkupPainter {
public:
    MarkupPainter(OBitmap& target, int keyColour);

    // Clears the whole picture to see-through key colour.
    void Clear();
    // Draws the text in `style` with its cell's top-left at (x, y).
    void Text(const TextStyle& style, std::string_view text, int x, int y);
    // Draws a picture through its own mask or colour key.
    void Picture(const OBitmap& picture, int x, int y);

private:
    // Lays colour over the pixel with coverage 0..255; with keyCuts the key
    // colour makes the pixel see-through instead.
    void Over(int x, int y, int colour, int coverage, bool keyCuts);

    OBitmap& target_;
    int keyColour_;
};

} // namespace pelloria
