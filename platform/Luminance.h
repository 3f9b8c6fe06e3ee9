#pragma once

#include <cstdint>
#include <vector>

namespace pelloria {

// Relative luminance (0..1) of an sRGB colour.
double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Where a pixel's channels lie within its bytes.
struct ChannelOrder {
    int bytes = 4;
    int red = 0, green = 1, blue = 2;
};

// A picture's mean relative luminance over squares of `size` pixels, row by
// row (the last column and row may cover fewer pixels): what flashes are
// measured on, and small enough to keep for every frame of a run.
struct LuminanceCells {
    int size = 8;
    int columns = 0, rows = 0;
    std::vector<float> values;
};
LuminanceCells CellLuminance(const std::uint8_t* pixels, int width, int height, int stride,
                             ChannelOrder order, int size = 8);

} // namespace pelloria
