/*
 * Computes relative luminance from sRGB bytes with lookup tables built once, and averages it over
 * square cells of a picture with any pixel byte layout.
 */
#include "platform/Luminance.h"

#include <array>
#include <cmath>

namespace pelloria {

namespace {

// Each channel's share of the luminance, from its linear light.
struct ChannelTables {
    std::array<double, 256> red{}, green{}, blue{};
};

const ChannelTables& Tables() {
    static const ChannelTables tables = [] {
        ChannelTables t;
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            // Undoes the sRGB transfer curve: linear below 0.04045, the 2.4 power above. The three
            // weights sum to 1, so white (255, 255, 255) gives 1.0.
            const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            t.red[v] = 0.2126 * linear;
            t.green[v] = 0.7152 * linear;
            t.blue[v] = 0.0722 * linear;
        }
        return t;
    }();
    return tables;
}

} // namespace

double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const ChannelTables& t = Tables();
    return t.red[r] + t.green[g] + t.blue[b];
}

LuminanceCells CellLuminance(const std::uint8_t* pixels, int width, int height, int stride,
                             ChannelOrder order, int size) {
    const ChannelTables& t = Tables();
    // Ceiling division. A picture 20 pixels wide with size 8 gets 3 columns, the last covering 4
    // pixels.
    LuminanceCells cells{size, (width + size - 1) / size, (height + size - 1) / size, {}};
    const auto count = static_cast<std::size_t>(cells.columns) * cells.rows;
    std::vector<double> sum(count, 0.0);
    std::vector<int> pixelsIn(count, 0);
    for (int y = 0; y < height; ++y) {
        // stride lets rows carry padding. Only width pixels of each row are read.
        const std::uint8_t* pixel = pixels + static_cast<std::size_t>(y) * stride;
        const std::size_t row = static_cast<std::size_t>(y / size) * cells.columns;
        for (int x = 0; x < width; ++x, pixel += order.bytes) {
            sum[row + x / size] +=
                t.red[pixel[order.red]] + t.green[pixel[order.green]] + t.blue[pixel[order.blue]];
            ++pixelsIn[row + x / size];
        }
    }
    cells.values.resize(count);
    for (std::size_t at = 0; at < count; ++at) {
        // Divides by each cell's own pixel count, so the partial cells at the right and bottom
        // edges still hold true means.
        cells.values[at] = pixelsIn[at] ? static_cast<float>(sum[at] / pixelsIn[at]) : 0.0f;
    }
    return cells;
}

} // namespace pelloria
