/*
 * Converts rectangles of a 24-bit blue-green-red picture into 32-bit pixels of a target surface,
 * enlarging each picture pixel as it goes. ConvertWholeScale works row by row. It converts a row
 * through the fast byte-shifting path when the layout is the usual one, and the per-byte path
 * otherwise. It then widens the row in place and copies it into the further target rows of the
 * block. ConvertAnyScale instead samples the nearest picture pixel for each target pixel, using a
 * caller-built column map and the scale for rows.
 */
#include "platform/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelloria {

namespace {

// Only red at 16, green at 8 and blue at 0 take ConvertRowUsual; any other shifts go through
// ConvertRowAnyLayout.
bool IsUsualLayout(PixelLayout layout) {
    return layout.redShift == 16 && layout.greenShift == 8 && layout.blueShift == 0;
}

// Blue-green-red bytes are already the low three bytes of the usual layout:
// four pixels are three 4-byte words, taken apart with shifts. The last
// pixels of a row go byte by byte, as a word could reach past the picture.
std::uint32_t Word(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// With bytes B0 G0 R0 B1 G1 R1 and so on, word a holds B0 G0 R0 in its low three bytes and B1 on
// top. Pixel 1 joins a's top byte with b's low two, pixel 2 joins b's top two with c's low one,
// and pixel 3 is c's top three. Each result's top byte is left zero.
void ConvertRowUsual(const std::uint8_t* in, std::uint32_t* out, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4, in += 12) {
        const std::uint32_t a = Word(in), b = Word(in + 4), c = Word(in + 8);
        out[i] = a & 0xFFFFFFu;
        out[i + 1] = (a >> 24 | b << 8) & 0xFFFFFFu;
        out[i + 2] = (b >> 16 | c << 16) & 0xFFFFFFu;
        out[i + 3] = c >> 8;
    }
    for (; i < count; ++i, in += 3) {
        out[i] = static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[1]) << 8 |
                 in[0];
    }
}

void ConvertRowAnyLayout(const std::uint8_t* in, std::uint32_t* out, int count,
                         PixelLayout layout) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = in + 3 * i;
        out[i] = static_cast<std::uint32_t>(p[2]) << layout.redShift |
                 static_cast<std::uint32_t>(p[1]) << layout.greenShift |
                 static_cast<std::uint32_t>(p[0]) << layout.blueShift;
    }
}

// Widens a converted row in place, each pixel into `scale` copies, from the
// right so that nothing is overwritten before it is read.
void WidenRow(std::uint32_t* row, int count, int scale) {
    for (int i = count - 1; i >= 0; --i) {
        std::fill_n(row + static_cast<std::ptrdiff_t>(i) * scale, scale, row[i]);
    }
}

} // namespace

void ConvertWholeScale(const std::uint8_t* picture, int stride, const PixelRect& area,
                       std::uint32_t* target, int targetPitch, int scale, PixelLayout layout) {
    const int count = area.right - area.left;
    if (count <= 0 || area.bottom <= area.top || scale < 1) {
        return;
    }
    const bool usual = IsUsualLayout(layout);
    for (int row = area.top; row < area.bottom; ++row) {
        const std::uint8_t* in = picture + static_cast<std::size_t>(row) * stride + 3 * area.left;
        std::uint32_t* out =
            target + static_cast<std::ptrdiff_t>(row) * scale * targetPitch + area.left * scale;
        if (usual) {
            ConvertRowUsual(in, out, count);
        } else {
            ConvertRowAnyLayout(in, out, count, layout);
        }
        if (scale > 1) {
            WidenRow(out, count, scale);
            // Fills the other scale minus one target rows with the widened row, so at scale 2
            // three pixels become a 6 by 2 block.
            for (int copy = 1; copy < scale; ++copy) {
                std::memcpy(out + static_cast<std::ptrdiff_t>(copy) * targetPitch, out,
                            sizeof(std::uint32_t) * count * scale);
            }
        }
    }
}

void ConvertAnyScale(const std::uint8_t* picture, int stride, int pictureHeight,
                     const PixelRect& area, std::uint32_t* target, int targetPitch, double scale,
                     const std::vector<int>& columns, int shownWidth, int shownHeight,
                     PixelLayout layout) {
    // Bounds round outwards so partly covered target pixels are redrawn. At scale 1.5, area rows 1
    // to 3 give target rows 1 to 4 (1.5 floored, 4.5 ceiled), clipped to the shown size.
    const int destLeft = static_cast<int>(area.left * scale);
    const int destRight = std::min(shownWidth, static_cast<int>(std::ceil(area.right * scale)));
    const int destTop = static_cast<int>(area.top * scale);
    const int destBottom = std::min(shownHeight, static_cast<int>(std::ceil(area.bottom * scale)));
    for (int row = destTop; row < destBottom; ++row) {
        // Takes the nearest picture row by truncation, clamped so that the last target rows never
        // read below the picture.
        const int sourceRow = std::min(pictureHeight - 1, static_cast<int>(row / scale));
        const std::uint8_t* in = picture + static_cast<std::size_t>(sourceRow) * stride;
        std::uint32_t* out = target + static_cast<std::ptrdiff_t>(row) * targetPitch;
        for (int column = destLeft; column < destRight; ++column) {
            // columns needs an entry for every target column below destRight, each a picture
            // column within the row.
            const std::uint8_t* p = in + columns[column] * 3;
            out[column] = static_cast<std::uint32_t>(p[2]) << layout.redShift |
                          static_cast<std::uint32_t>(p[1]) << layout.greenShift |
                          static_cast<std::uint32_t>(p[0]) << layout.blueShift;
        }
    }
}

} // namespace pelloria
