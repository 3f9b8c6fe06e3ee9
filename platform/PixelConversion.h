#pragma once

#include "platform/PixelRect.h"

#include <cstdint>
#include <vector>

namespace pelloria {

// Where red, green and blue sit in a 32-bit pixel of the window's surface.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
};

// Turns part of a 24-bit picture (rows from the top, blue-green-red, `stride`
// bytes apart) into 32-bit pixels, each picture pixel becoming a `scale` x
// `scale` block. `target` is the 32-bit pixel where the picture's (0, 0) goes;
// `targetPitch` is in pixels. The usual layout at whole scales takes a
// straight loop, which is what a window shows nearly always.
void ConvertWholeScale(const std::uint8_t* picture, int stride, const PixelRect& area,
                       std::uint32_t* target, int targetPitch, int scale, PixelLayout layout);

// The same at any scale (letterboxed full screen): `columns` maps each target
// column to its picture column, `scale` maps rows. Shown width and height
// bound the target rectangle.
void ConvertAnyScale(const std::uint8_t* picture, int stride, int pictureHeight,
                     const PixelRect& area, std::uint32_t* target, int targetPitch, double scale,
                     const std::vector<int>& columns, int shownWidth, int shownHeight,
                     PixelLayout layout);

} // namespace pelloria
