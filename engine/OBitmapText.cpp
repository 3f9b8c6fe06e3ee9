// Text and lines on pictures, in the shared text, pen and brush styles.

#include "engine/OBitmap.h"
#include "engine/TextWatch.h"
#include "platform/FontRenderer.h"

#include <cstdlib>

namespace pelloria {

namespace {

// Points become a pixel height through PointsToPixels and each flag bit becomes its own flag;
// colours and charSet are not part of the request.
FontRequest RequestFromStyle(const TextStyle& style) {
    FontRequest font;
    font.face = style.faceName;
    font.pixelHeight = PointsToPixels(style.points);
    font.bold = (style.flags & TextStyle::kBold) != 0;
    font.italic = (style.flags & TextStyle::kItalic) != 0;
    font.underline = (style.flags & TextStyle::kUnderline) != 0;
    return font;
}

int Channel(int colour, int shift) { return (colour >> shift) & 0xFF; }

// Whether the pen draws the n-th pixel of a line, by its dash pattern.
bool PenDraws(int style, int n) {
    // Patterns are counted in pixels along the line: dash 18 on and 6 off in 24; dot 3 on, 3 off;
    // dash-dot 18 on, then a 3-pixel dot, in 33; dash-dot-dot a second dot, in 36. An unknown
    // style draws every pixel.
    switch (style) {
    case PenStyle::kDash: return n % 24 < 18;
    case PenStyle::kDot: return n % 6 < 3;
    case PenStyle::kDashDot: return n % 33 < 18 || (n % 33 >= 24 && n % 33 < 27);
    case PenStyle::kDashDotDot:
        return n % 36 < 18 || (n % 36 >= 24 && n % 36 < 27) || (n % 36 >= 30 && n % 36 < 33);
    case PenStyle::kNull: return false;
    default: return true;
    }
}

} // namespace

bool OBitmap::DrawText(std::string_view text, int x, int y) {
    if (!HasPixels()) {
        return false;
    }
    const TextStyle& style = SharedTextStyle();
    TextCoverage coverage;
    const FontRequest font = RequestFromStyle(style);
    if (!RenderText(font, text, coverage)) {
        return false;
    }
    TellDrawnText(text, font.pixelHeight, "system font");
    // The text cell is painted in the background colour, the glyphs blended
    // over it in the text colour.
    for (int row = 0; row < coverage.height; ++row) {
        const int py = y + row;
        if (py < 0 || py >= height_) {
            continue;
        }
        for (int column = 0; column < coverage.width; ++column) {
            const int px = x + column;
            if (px < 0 || px >= width_) {
                continue;
            }
            const int a = coverage.alpha[static_cast<std::size_t>(row) * coverage.width + column];
            std::uint8_t* pixel = RowAt(py) + px * 3;
            for (int c = 0; c < 3; ++c) {
                // Shift 8 x c takes blue, green, then red, the sheet's byte order.
                const int background = Channel(style.backgroundColour, 8 * c);
                const int foreground = Channel(style.textColour, 8 * c);
                pixel[c] = static_cast<std::uint8_t>(background +
                                                     ((foreground - background) * a + 127) / 255);
            }
        }
    }
    return true;
}

bool OBitmap::TextExtent(std::string_view text, int& width, int& height) const {
    // Needs no pixels; true only when the measured height is positive.
    const TextSize size = MeasureText(RequestFromStyle(SharedTextStyle()), text);
    width = size.width;
    height = size.height;
    return size.height > 0;
}

bool OBitmap::DrawLine(int x1, int y1, int x2, int y2) {
    if (!HasPixels()) {
        return false;
    }
    const PenStyle& pen = SharedPenStyle();
    // Centres the square: width 5 starts 2 before the point, width 4 starts 1 before and ends 2
    // after.
    const int widthBefore = (pen.width - 1) / 2;
    // Styled pens are one pixel wide; a solid pen draws a square of its width.
    const int penWidth = pen.style == PenStyle::kSolid ? std::max(1, pen.width) : 1;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    // Bresenham with dy negative. Example: (0,0) to (3,1) starts at error 2 and draws (0,0),
    // (1,0), (2,1), then stops on the end point.
    int error = dx + dy;
    // The end point itself is not drawn.
    for (int n = 0; x1 != x2 || y1 != y2; ++n) {
        if (PenDraws(pen.style, n)) {
            for (int oy = 0; oy < penWidth; ++oy) {
                for (int ox = 0; ox < penWidth; ++ox) {
                    SetPixel(x1 + ox - (penWidth > 1 ? widthBefore : 0),
                             y1 + oy - (penWidth > 1 ? widthBefore : 0), pen.colour);
                }
            }
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
    return true;
}

} // namespace pelloria
