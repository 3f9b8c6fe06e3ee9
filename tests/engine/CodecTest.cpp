/*
 * Tests the BMP and JPEG decoders. BMP is checked on a 24-bit round trip, hand-built palette files
 * at 4 and 8 bits in both row orders, a 32-bit file, and files that are truncated or have patched
 * header fields. JPEG is checked by round-tripping a gradient within a lossy tolerance and by
 * refusing short, empty and oversized streams.
 */
#include "platform/BmpCodec.h"
#include "platform/JpegCodec.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

RgbImage Gradient(int width, int height) {
    // Three bytes per pixel, x * 8, y * 8 and x + y, so neighbouring pixels differ.
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8),
                                 static_cast<std::uint8_t>(x + y)});
        }
    }
    return image;
}

// Writes value little-endian into four existing bytes.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A bitmap file with a palette: bits 4 or 8, rows of `indices` bottom-up
// unless `topDown`.
std::vector<std::uint8_t> PaletteBmp(int bits, int width, const std::vector<std::vector<int>>& rows,
                                     bool topDown) {
    const int colours = 1 << bits;
    // Rows are padded to whole 4-byte words. 3 pixels at 4 bits is 12 bits, and (12 + 31) / 32 * 4
    // = 4 bytes; 24 bits at 8 bits per pixel also gives 4.
    const int stride = ((width * bits + 31) / 32) * 4;
    const int height = static_cast<int>(rows.size());
    // The layout is 54 bytes of headers, a palette of 4 bytes per colour, then the rows.
    std::vector<std::uint8_t> file(54 + 4 * colours + stride * height, 0);
    file[0] = 'B', file[1] = 'M';
    Put32(file, 10, 54 + 4 * colours);
    Put32(file, 14, 40);
    Put32(file, 18, width);
    // A negative height marks the rows as top-down.
    Put32(file, 22, topDown ? -height : height);
    // Planes = 1 goes in the low half and the bit count in the high half of the word at offset 26.
    Put32(file, 26, 1 | bits << 16);
    for (int i = 0; i < colours; ++i) {
        // Palette entries are blue, green, red and a fourth byte, and green stays 0.
        file[54 + 4 * i] = static_cast<std::uint8_t>(i * 10);      // blue
        file[54 + 4 * i + 2] = static_cast<std::uint8_t>(255 - i); // red
    }
    for (int r = 0; r < height; ++r) {
        // Bottom-up files store the last row first.
        const int fileRow = topDown ? r : height - 1 - r;
        std::uint8_t* row = file.data() + 54 + 4 * colours + fileRow * stride;
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                row[x] = static_cast<std::uint8_t>(rows[r][x]);
            } else {
                // At 4 bits, the even pixel takes the high nibble.
                row[x / 2] |= static_cast<std::uint8_t>(rows[r][x] << (x % 2 == 0 ? 4 : 0));
            }
        }
    }
    return file;
}

TEST(Bmp, ReadsEveryDepthAndRowOrder) {
    const RgbImage gradient = Gradient(5, 3);
    RgbImage read;
    ASSERT_TRUE(DecodeBmp(EncodeBmp24(gradient), read));
    EXPECT_EQ(read.pixels, gradient.pixels);

    for (int bits : {4, 8}) {
        for (bool topDown : {false, true}) {
            const std::vector<std::vector<int>> rows = {{1, 2, 3}, {15, 0, 7}};
            ASSERT_TRUE(DecodeBmp(PaletteBmp(bits, 3, rows, topDown), read)) << bits;
            ASSERT_EQ(read.width, 3);
            ASSERT_EQ(read.height, 2);
            // Decoded bytes come blue first. Index 15 has blue 15 * 10 = 150 and red 255 - 15 =
            // 240, and index 3 has red 252.
            EXPECT_EQ(read.Row(1)[0], 150) << bits << topDown; // index 15's blue
            EXPECT_EQ(read.Row(1)[2], 240);
            EXPECT_EQ(read.Row(0)[3 * 2 + 2], 252); // index 3's red
        }
    }

    // 32-bit: the fourth byte of each pixel is ignored.
    std::vector<std::uint8_t> file = EncodeBmp24(Gradient(1, 1));
    // The 54 header bytes of a 24-bit file are reused, set to 32 bits, and given one four-byte
    // pixel. Offset 2 then gets the new file size.
    std::vector<std::uint8_t> wide(file.begin(), file.begin() + 54);
    Put32(wide, 26, 1 | 32 << 16);
    wide.insert(wide.end(), {1, 2, 3, 99});
    Put32(wide, 2, static_cast<std::uint32_t>(wide.size()));
    ASSERT_TRUE(DecodeBmp(wide, read));
    EXPECT_EQ(read.pixels, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(Bmp, RefusesDamagedAndOversizedFiles) {
    const std::vector<std::uint8_t> good = EncodeBmp24(Gradient(4, 4));
    std::string why;
    // The cuts cover empty, mid-header, one byte short of the headers, and one byte short of the
    // pixels.
    for (std::size_t cut : {0ul, 10ul, 53ul, good.size() - 1}) {
        RgbImage read;
        EXPECT_FALSE(DecodeBmp(std::span(good.data(), cut), read, &why)) << cut;
    }
    struct Patch {
        std::size_t at;
        std::uint32_t value;
        const char* name;
    };
    for (Patch patch :
         {Patch{18, 9000, "wide"}, Patch{22, 0x80000000u, "tall"}, Patch{18, 0, "empty"},
          Patch{30, 1, "compressed"}, Patch{26, 1 | 16 << 16, "16-bit"},
          Patch{10, 0xFFFFFFF0u, "offset"}, Patch{14, 0xFFFFFF, "header"}}) {
        // The patches set width 9000, height 0x80000000, width 0, compression 1, 16 bits, a pixel
        // offset past the file, and header size 0xFFFFFF.
        std::vector<std::uint8_t> bad = good;
        Put32(bad, patch.at, patch.value);
        RgbImage read;
        EXPECT_FALSE(DecodeBmp(bad, read, &why)) << patch.name;
    }
    // A pixel naming a colour past the palette.
    std::vector<std::uint8_t> palette = PaletteBmp(8, 2, {{1, 2}}, false);
    // Offset 46 holds the palette's colour count. With only two colours, the pixel index 2 falls
    // past the palette.
    Put32(palette, 46, 2); // only two colours
    RgbImage read;
    EXPECT_FALSE(DecodeBmp(palette, read, &why));
}

TEST(Jpeg, RoundTripsAndRefusesBadStreams) {
    const RgbImage gradient = Gradient(24, 16);
    const std::vector<std::uint8_t> stream = EncodeJpeg(gradient, 92);
    RgbImage read;
    ASSERT_TRUE(DecodeJpeg(stream, read));
    EXPECT_EQ(read.width, 24);
    EXPECT_EQ(read.height, 16);
    int worst = 0;
    for (std::size_t i = 0; i < read.pixels.size(); ++i) {
        worst = std::max(worst, std::abs(read.pixels[i] - gradient.pixels[i]));
    }
    EXPECT_LT(worst, 24); // lossy, but the channels stay in their order

    std::string why;
    // Only the first 20 bytes of the stream are given.
    EXPECT_FALSE(DecodeJpeg(std::span(stream.data(), 20), read, &why));
    EXPECT_FALSE(DecodeJpeg({}, read, &why));
    // A frame header claiming 9000 x 9000 is refused before decoding.
    std::vector<std::uint8_t> huge = stream;
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // 9000 is written big-endian as height and then width.
            huge[i + 5] = 9000 >> 8, huge[i + 6] = 9000 & 0xFF;
            huge[i + 7] = 9000 >> 8, huge[i + 8] = 9000 & 0xFF;
            break;
        }
    }
    EXPECT_FALSE(DecodeJpeg(huge, read, &why));
    EXPECT_NE(why.find("size"), std::string::npos) << why;
}

} // namespace
} // namespace pelloria
