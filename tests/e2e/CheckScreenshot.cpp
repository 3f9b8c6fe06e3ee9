// Reads an X window dump (xwd) of the screen and checks colours at points of
// the game's window: CheckScreenshot FILE WINDOW_X WINDOW_Y [X Y RRGGBB]...
// Exit status 0 when every point has its colour (within a small tolerance).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

int Shift(std::uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr, "usage: %s FILE WINDOW_X WINDOW_Y [X Y RRGGBB]...\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (file.size() < 100) {
        std::fprintf(stderr, "not a window dump\n");
        return 2;
    }
    // The 25 header fields, big-endian.
    const std::uint32_t headerSize = BigEndian(file, 0);
    const std::uint32_t width = BigEndian(file, 16);
    const std::uint32_t height = BigEndian(file, 20);
    const std::uint32_t byteOrder = BigEndian(file, 28);
    const std::uint32_t bitsPerPixel = BigEndian(file, 44);
    const std::uint32_t bytesPerLine = BigEndian(file, 48);
    const std::uint32_t redMask = BigEndian(file, 56), greenMask = BigEndian(file, 60),
                        blueMask = BigEndian(file, 64);
    const std::uint32_t colours = BigEndian(file, 76);
    const std::size_t pixelsAt = headerSize + colours * 12;
    const std::uint32_t bytesPerPixel = bitsPerPixel / 8;
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) ||
        pixelsAt + static_cast<std::size_t>(bytesPerLine) * height > file.size()) {
        std::fprintf(stderr, "unexpected dump: %u bits per pixel\n", bitsPerPixel);
        return 2;
    }
    const int windowX = std::atoi(argv[2]);
    const int windowY = std::atoi(argv[3]);
    int failures = 0;
    for (int i = 4; i + 2 < argc; i += 3) {
        const int x = windowX + std::atoi(argv[i]);
        const int y = windowY + std::atoi(argv[i + 1]);
        const auto want = static_cast<std::uint32_t>(std::strtoul(argv[i + 2], nullptr, 16));
        if (x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height)) {
            std::fprintf(stderr, "(%d, %d) is off the screen\n", x, y);
            ++failures;
            continue;
        }
        const std::uint8_t* p =
            file.data() + pixelsAt + static_cast<std::size_t>(y) * bytesPerLine + x * bytesPerPixel;
        std::uint32_t pixel = 0;
        for (std::uint32_t k = 0; k < bytesPerPixel; ++k) {
            const std::uint32_t byte = p[byteOrder == 0 ? bytesPerPixel - 1 - k : k];
            pixel = pixel << 8 | byte; // least significant byte first when the order is 0
        }
        const int r = static_cast<int>((pixel & redMask) >> Shift(redMask));
        const int g = static_cast<int>((pixel & greenMask) >> Shift(greenMask));
        const int b = static_cast<int>((pixel & blueMask) >> Shift(blueMask));
        const int wr = want >> 16 & 0xFF, wg = want >> 8 & 0xFF, wb = want & 0xFF;
        const bool close = std::abs(r - wr) <= 4 && std::abs(g - wg) <= 4 && std::abs(b - wb) <= 4;
        std::printf("(%s, %s): %02X%02X%02X, wanted %06X %s\n", argv[i], argv[i + 1], r, g, b, want,
                    close ? "ok" : "WRONG");
        failures += close ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
