// Reads X window dumps (xwd) of the screen and checks the game's window in them.
//   CheckScreenshot FILE WINDOW_X WINDOW_Y [X Y RRGGBB]...
//     exit status 0 when every point has its colour (within a small tolerance);
//   CheckScreenshot --differ BEFORE AFTER WINDOW_X WINDOW_Y X Y W H MIN MAX
//     exit status 0 when the share of pixels of the rectangle that differ
//     between the two dumps lies between MIN and MAX per cent.
//   CheckScreenshot --framed FILE WINDOW_X WINDOW_Y X Y
//     exit status 0 when the keyboard's focus frame surrounds the point
//     (on three sides at least).

#include "platform/PngCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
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

// One screen dump in 24 or 32 bits per pixel.
class Dump {
public:
    static std::optional<Dump> Load(const char* path) {
        Dump dump;
        // In one read: the tests poll the screen ten times a second, and a
        // dump of it is 3 MB, which a byte at a time took most of a check.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        dump.file_.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(dump.file_.data()), size)) {
            dump.file_.clear();
        }
        if (dump.file_.size() < 100) {
            std::fprintf(stderr, "%s: not a window dump\n", path);
            return std::nullopt;
        }
        // The 25 header fields, big-endian.
        const auto& f = dump.file_;
        const std::uint32_t headerSize = BigEndian(f, 0);
        dump.width_ = BigEndian(f, 16);
        dump.height_ = BigEndian(f, 20);
        dump.byteOrder_ = BigEndian(f, 28);
        const std::uint32_t bitsPerPixel = BigEndian(f, 44);
        dump.bytesPerLine_ = BigEndian(f, 48);
        dump.redMask_ = BigEndian(f, 56);
        dump.greenMask_ = BigEndian(f, 60);
        dump.blueMask_ = BigEndian(f, 64);
        dump.redShift_ = Shift(dump.redMask_);
        dump.greenShift_ = Shift(dump.greenMask_);
        dump.blueShift_ = Shift(dump.blueMask_);
        const std::uint32_t colours = BigEndian(f, 76);
        dump.pixelsAt_ = headerSize + colours * 12;
        dump.bytesPerPixel_ = bitsPerPixel / 8;
        if ((bitsPerPixel != 32 && bitsPerPixel != 24) ||
            dump.pixelsAt_ + static_cast<std::size_t>(dump.bytesPerLine_) * dump.height_ >
                f.size()) {
            std::fprintf(stderr, "%s: unexpected dump, %u bits per pixel\n", path, bitsPerPixel);
            return std::nullopt;
        }
        return dump;
    }

    int Width() const { return static_cast<int>(width_); }
    int Height() const { return static_cast<int>(height_); }
    bool Contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < static_cast<int>(width_) && y < static_cast<int>(height_);
    }

    // 0xRRGGBB of a pixel inside the dump.
    std::uint32_t Pixel(int x, int y) const {
        const std::uint8_t* p = file_.data() + pixelsAt_ +
                                static_cast<std::size_t>(y) * bytesPerLine_ +
                                static_cast<std::size_t>(x) * bytesPerPixel_;
        std::uint32_t pixel = 0;
        for (std::uint32_t k = 0; k < bytesPerPixel_; ++k) {
            const std::uint32_t byte = p[byteOrder_ == 0 ? bytesPerPixel_ - 1 - k : k];
            pixel = pixel << 8 | byte; // least significant byte first when the order is 0
        }
        const std::uint32_t r = (pixel & redMask_) >> redShift_;
        const std::uint32_t g = (pixel & greenMask_) >> greenShift_;
        const std::uint32_t b = (pixel & blueMask_) >> blueShift_;
        return r << 16 | g << 8 | b;
    }

private:
    std::vector<std::uint8_t> file_;
    std::uint32_t width_ = 0, height_ = 0, byteOrder_ = 0, bytesPerLine_ = 0, bytesPerPixel_ = 0;
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
    int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
    std::size_t pixelsAt_ = 0;
};

bool Close(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) >
            4) {
            return false;
        }
    }
    return true;
}

int CheckColours(int argc, char** argv) {
    const auto dump = Dump::Load(argv[1]);
    if (!dump) {
        return 2;
    }
    const int windowX = std::atoi(argv[2]);
    const int windowY = std::atoi(argv[3]);
    int failures = 0;
    for (int i = 4; i + 2 < argc; i += 3) {
        const int x = windowX + std::atoi(argv[i]);
        const int y = windowY + std::atoi(argv[i + 1]);
        const auto want = static_cast<std::uint32_t>(std::strtoul(argv[i + 2], nullptr, 16));
        if (!dump->Contains(x, y)) {
            std::fprintf(stderr, "(%d, %d) is off the screen\n", x, y);
            ++failures;
            continue;
        }
        const std::uint32_t got = dump->Pixel(x, y);
        const bool close = Close(got, want);
        std::printf("(%s, %s): %06X, wanted %06X %s\n", argv[i], argv[i + 1], got, want,
                    close ? "ok" : "WRONG");
        failures += close ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

int CheckDifference(char** argv) {
    const auto before = Dump::Load(argv[2]);
    const auto after = Dump::Load(argv[3]);
    if (!before || !after) {
        return 2;
    }
    const int windowX = std::atoi(argv[4]), windowY = std::atoi(argv[5]);
    const int left = windowX + std::atoi(argv[6]), top = windowY + std::atoi(argv[7]);
    const int width = std::atoi(argv[8]), height = std::atoi(argv[9]);
    const double low = std::atof(argv[10]), high = std::atof(argv[11]);
    if (width <= 0 || height <= 0 || !before->Contains(left, top) ||
        !before->Contains(left + width - 1, top + height - 1) || !after->Contains(left, top) ||
        !after->Contains(left + width - 1, top + height - 1)) {
        std::fprintf(stderr, "the rectangle is off the screen\n");
        return 2;
    }
    long differing = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            differing += Close(before->Pixel(x, y), after->Pixel(x, y)) ? 0 : 1;
        }
    }
    const double share = 100.0 * static_cast<double>(differing) / (width * height);
    const bool inside = share >= low && share <= high;
    std::printf("%s %s (%s, %s, %s x %s): %.2f%% differ, wanted %s..%s%% %s\n", argv[2], argv[3],
                argv[6], argv[7], argv[8], argv[9], share, argv[10], argv[11],
                inside ? "ok" : "WRONG");
    return inside ? 0 : 1;
}

// Whether the keyboard's focus frame (its colour, unlike any in the art)
// encloses the point: met going left, right, up and down from it within
// 150 pixels, at least 3 pixels thick, on three sides at least (a window's
// edge cuts the frame of a control that stands close to it).
int CheckFramed(char** argv) {
    const auto dump = Dump::Load(argv[2]);
    if (!dump) {
        return 2;
    }
    constexpr std::uint32_t kFrame = 0xFFE14D;
    constexpr int kReach = 150, kThickness = 3;
    const int x = std::atoi(argv[3]) + std::atoi(argv[5]);
    const int y = std::atoi(argv[4]) + std::atoi(argv[6]);
    int found = 0;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        int run = 0;
        for (int step = 0; step < kReach && run < kThickness; ++step) {
            const int px = x + dx * step, py = y + dy * step;
            const bool frame = dump->Contains(px, py) && Close(dump->Pixel(px, py), kFrame);
            run = frame ? run + 1 : 0;
        }
        found += run >= kThickness ? 1 : 0;
    }
    std::printf("(%s, %s): the focus frame on %d sides of 4\n", argv[5], argv[6], found);
    return found >= 3 ? 0 : 1;
}

// A dump as a PNG file, to look at.
int ToPng(const char* in, const char* out) {
    const auto dump = Dump::Load(in);
    if (!dump) {
        return 2;
    }
    pelloria::RgbaImage image;
    image.width = dump->Width();
    image.height = dump->Height();
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = dump->Pixel(x, y);
            for (const int shift : {16, 8, 0}) {
                image.pixels.push_back(static_cast<std::uint8_t>(pixel >> shift));
            }
            image.pixels.push_back(255);
        }
    }
    return pelloria::WritePng(out, image) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--png") {
        return ToPng(argv[2], argv[3]);
    }
    if (argc == 7 && std::string(argv[1]) == "--framed") {
        return CheckFramed(argv);
    }
    if (argc == 12 && std::string(argv[1]) == "--differ") {
        return CheckDifference(argv);
    }
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr,
                     "usage: %s FILE WINDOW_X WINDOW_Y [X Y RRGGBB]...\n"
                     "       %s --differ BEFORE AFTER WINDOW_X WINDOW_Y X Y W H MIN MAX\n"
                     "       %s --png DUMP OUT.png\n"
                     "       %s --framed DUMP WINDOW_X WINDOW_Y X Y\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    return CheckColours(argc, argv);
}
