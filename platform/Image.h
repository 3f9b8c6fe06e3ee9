#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelloria {

// The largest picture any reader accepts; sizes are checked before anything
// is allocated.
inline constexpr int kMaxImageSide = 8192;

inline bool IsAcceptableImageSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// A decoded picture: rows from the top, three bytes per pixel in the order
// blue, green, red, no padding.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * 3; }
    const std::uint8_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width * 3;
    }
};

// Why a decoder refused its input, for tools and logs.
struct DecodeError {
    std::string message;
};

} // namespace pelloria
