#pragma once

#include "platform/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelloria {

// JPEG streams through libjpeg. A stream that does not decode, or whose size
// is over the limit, is refused before its pixels are allocated.
bool DecodeJpeg(std::span<const std::uint8_t> stream, RgbImage& image,
                std::string* error = nullptr);

// A baseline JPEG stream of `image` at `quality` (1..100).
std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality);

} // namespace pelloria
