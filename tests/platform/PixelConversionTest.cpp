/*
 * Checks the two converters that turn packed three-byte pixels into 32-bit words.
 * ConvertWholeScale, for whole-number scales, must give exactly what ConvertAnyScale gives when
 * driven by a column table, for each layout, scale and area. A second case pins the byte order of
 * the default layout.
 */
#include "platform/PixelConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pelloria {
namespace {

// A picture whose every pixel differs from its neighbours, sized exactly so
// that a read past its last pixel leaves the buffer (the sanitiser sees it).
std::vector<std::uint8_t> Picture(int width, int height) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 3);
    }
    return bytes;
}

TEST(PixelConversion, WholeScalesMatchTheColumnTableWhateverTheLayout) {
    constexpr int kWidth = 7, kHeight = 5;
    const std::vector<std::uint8_t> picture = Picture(kWidth, kHeight);
    const PixelLayout layouts[] = {{16, 8, 0}, {0, 8, 16}, {24, 16, 8}};
    // Areas are left, top, right, bottom with right and bottom exclusive: the whole picture, an
    // inner block, and only the last pixel (6,4), the one most likely to expose a read past the
    // buffer.
    const PixelRect areas[] = {{0, 0, kWidth, kHeight}, {2, 1, 5, 4}, {6, 4, 7, 5}};
    for (const PixelLayout& layout : layouts) {
        for (int scale = 1; scale <= 3; ++scale) {
            for (const PixelRect& area : areas) {
                SCOPED_TRACE(testing::Message()
                             << "red at " << layout.redShift << ", scale " << scale << ", from "
                             << area.left << "," << area.top);
                // Rows three words wider than the scaled picture catch a converter that mixes up
                // pitch and width; both outputs start zeroed, so words outside the area are
                // compared too.
                const int pitch = kWidth * scale + 3; // rows wider than the picture
                std::vector<std::uint32_t> fast(static_cast<std::size_t>(pitch) * kHeight * scale);
                std::vector<std::uint32_t> slow = fast;
                ConvertWholeScale(picture.data(), kWidth * 3, area, fast.data(), pitch, scale,
                                  layout);
                std::vector<int> columns(static_cast<std::size_t>(kWidth * scale));
                for (int column = 0; column < kWidth * scale; ++column) {
                    // For a whole scale the table maps each output column to column / scale: at
                    // scale 3, columns 0 to 2 read source column 0 and columns 3 to 5 read column
                    // 1.
                    columns[column] = column / scale;
                }
                ConvertAnyScale(picture.data(), kWidth * 3, kHeight, area, slow.data(), pitch,
                                scale, columns, kWidth * scale, kHeight * scale, layout);
                EXPECT_EQ(fast, slow);
            }
        }
    }
}

TEST(PixelConversion, BlueGreenRedBecomesTheUsualWord) {
    const std::vector<std::uint8_t> picture{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    std::vector<std::uint32_t> out(2);
    // Source bytes are blue, green, red per pixel, so with the default layout 11 22 33 becomes
    // 0x332211.
    ConvertWholeScale(picture.data(), 6, PixelRect{0, 0, 2, 1}, out.data(), 2, 1, PixelLayout{});
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0x332211, 0x665544}));
}

} // namespace
} // namespace pelloria
