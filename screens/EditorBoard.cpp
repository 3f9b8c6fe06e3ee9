/*
 * Draws the level editor's board and palette into new bitmaps, and maps points in those pictures
 * back to cells and palette places. CellCorner and CellAt are inverses over a staggered grid in
 * which odd rows sit half a pitch to the right. DrawBoard and DrawPalette first fill the
 * background, then paint every cell through PaintCell, and last put a ring round the cursor or the
 * chosen colour. PaintCell draws a shaded ball for colours below kBlackBall and a hole ring for
 * any other value. PaintBall blends its edge into the pixels already there, so the order of
 * painting matters.
 */
#include "screens/EditorBoard.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelloria::editorboard {

namespace {

// The balls' own colours: body, light and shade.
struct BallColour {
    // Indexed by colour: body is the base, light is blended in towards the highlight, and shade is
    // blended in towards the rim.
    int body, light, shade;
};
// Only colours 0 to kBlackBall-1 have an entry; PaintCell checks the range before indexing.
constexpr std::array<BallColour, kBlackBall> kColours = {{
    {0xE8322E, 0xFFA090, 0x6E0A10},
    {0xF7C21B, 0xFFF4A8, 0x7E4E00},
    {0x35B548, 0xBDF7A8, 0x0B5220},
    {0x2F7DE1, 0xAAD6FF, 0x0A2A70},
    {0x9B4BD6, 0xE6C8FF, 0x3A0E62},
    {0x1CC2C9, 0xB8FBFF, 0x045A62},
}};
constexpr int kBack = 0x15304F;
constexpr int kHole = 0x2C4E78;
constexpr int kCursor = 0xFFE14D;
constexpr int kLastRowMark = 0x3F6A9E;

// Blends each of the three low bytes separately; t is clamped, so out-of-range weights give a or
// b. Example: Mix(0x000000, 0x0000FF, 0.5) gives lround(127.5) = 128 in the low byte, so 0x000080.
// Bits above the third byte come out zero.
int Mix(int a, int b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    int mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        mixed |= static_cast<int>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return mixed;
}

// A shaded ball, its edge smoothed into what lies under it.
void PaintBall(OBitmap& target, int left, int top, int colour) {
    const BallColour& c = kColours[static_cast<std::size_t>(colour)];
    // With kPitch 26 the radius is 12 and the centre lies 13 from the corner; distances are
    // measured to pixel centres.
    const double r = kPitch / 2.0 - 1;
    const double cx = left + kPitch / 2.0, cy = top + kPitch / 2.0;
    for (int y = top; y < top + kPitch; ++y) {
        for (int x = left; x < left + kPitch; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Pixels more than half a pixel beyond the radius keep what lies under them.
            if (d > r + 0.5) {
                continue;
            }
            // The highlight sits 0.35 r up and to the left of the centre and fades to nothing at
            // 1.1 r from it.
            const double hx = dx + r * 0.35, hy = dy + r * 0.35;
            const double lit = 1.0 - std::sqrt(hx * hx + hy * hy) / (r * 1.1);
            int pixel = lit > 0 ? Mix(c.body, c.light, lit * lit * 1.4) : c.body;
            // The shade weight is zero inside 0.7 r and grows outwards; at the rim (d = 12, r =
            // 12) it is (1 - 0.7) * 1.8 = 0.54.
            pixel = Mix(pixel, c.shade, (d / r - 0.7) * 1.8);
            // The edge weight is zero up to r - 0.5 and reaches 1 at r + 0.5, giving a one-pixel
            // smooth edge: at d = 12 the ball and the pixel below mix half and half.
            target.SetPixel(x, y, Mix(pixel, target.PixelAt(x, y), d - (r - 0.5)));
        }
    }
}

// A ring round a cell: an empty hole, or the cursor.
void PaintRing(OBitmap& target, int left, int top, int colour, double inner, double outer) {
    // A hard-edged ring that overwrites every pixel whose centre lies between inner and outer,
    // without blending.
    const double cx = left + kPitch / 2.0, cy = top + kPitch / 2.0;
    for (int y = top; y < top + kPitch; ++y) {
        for (int x = left; x < left + kPitch; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d >= inner && d <= outer) {
                target.SetPixel(x, y, colour);
            }
        }
    }
}

void PaintCell(OBitmap& target, int left, int top, int colour) {
    if (colour >= 0 && colour < kBlackBall) {
        PaintBall(target, left, top, colour);
    } else {
        // For pitch 26 the hole ring covers distances 10 to 11.5 from the centre.
        PaintRing(target, left, top, kHole, kPitch / 2.0 - 3, kPitch / 2.0 - 1.5);
    }
}

} // namespace

// Example: cell kColumns + 2 is row 1, column 2, so its corner is (2 * 26 + 13, 26) = (65, 26).
CellPoint CellCorner(int cell) {
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    return {column * kPitch + (row % 2 == 1 ? kPitch / 2 : 0), row * kPitch};
}

int CellAt(int x, int y) {
    // y < 0 is checked before dividing because integer division truncates towards zero, so y = -5
    // would otherwise give row 0.
    if (x < 0 || y < 0 || y >= kHeight) {
        return -1;
    }
    const int row = y / kPitch;
    const int column = (x - (row % 2 == 1 ? kPitch / 2 : 0)) / kPitch;
    const int shifted = x - (row % 2 == 1 ? kPitch / 2 : 0);
    // On an odd row, x = 5 gives shifted = -8, yet column truncates to 0; only the shifted test
    // rejects it. On an even row, x past the last whole ball gives column = kColumns and is
    // rejected too.
    if (shifted < 0 || column >= kColumns) {
        return -1;
    }
    return row * kColumns + column;
}

// Places 0 to kPaletteSize - 2 are the colour of the same number; the last place is the empty
// cell.
int PaletteColour(int place) { return place == kPaletteSize - 1 ? kEmpty : place; }

// Only x is checked: the caller must already know the point lies within the palette's height.
int PaletteAt(int x) { return x < 0 || x >= kPaletteWidth ? -2 : PaletteColour(x / kPitch); }

std::unique_ptr<OBitmap> DrawBoard(const Level& level, int cursor) {
    auto picture = std::make_unique<OBitmap>(kWidth, kHeight, nullptr, kBack);
    picture->Label("the level editor's board");
    // The background must be filled before any ball is painted, because PaintBall reads the pixels
    // under its edge.
    picture->Fill();
    // The deepest row a level may fill, marked along its foot.
    for (int x = 0; x < kWidth; ++x) {
        picture->SetPixel(x, kHeight - 1, kLastRowMark);
    }
    for (int cell = 0; cell < kEditableCells; ++cell) {
        const CellPoint corner = CellCorner(cell);
        PaintCell(*picture, corner.x, corner.y, level.cells[static_cast<std::size_t>(cell)]);
    }
    // A cursor outside the editable cells, such as -1, draws no ring. Its ring spans 10.5 to 13.5,
    // outside a ball's edge at 12.5, so it surrounds the ball instead of covering it.
    if (cursor >= 0 && cursor < kEditableCells) {
        const CellPoint corner = CellCorner(cursor);
        PaintRing(*picture, corner.x, corner.y, kCursor, kPitch / 2.0 - 2.5, kPitch / 2.0 + 0.5);
    }
    return picture;
}

std::unique_ptr<OBitmap> DrawPalette(int chosen) {
    auto picture = std::make_unique<OBitmap>(kPaletteWidth, kPitch, nullptr, kBack);
    picture->Label("the level editor's palette");
    picture->Fill();
    for (int place = 0; place < kPaletteSize; ++place) {
        const int colour = PaletteColour(place);
        PaintCell(*picture, place * kPitch, 0, colour);
        // chosen is compared with the colour, not the place, so passing kEmpty rings the last
        // place.
        if (colour == chosen) {
            PaintRing(*picture, place * kPitch, 0, kCursor, kPitch / 2.0 - 2.5, kPitch / 2.0 + 0.5);
        }
    }
    return picture;
}

} // namespace pelloria::editorboard
