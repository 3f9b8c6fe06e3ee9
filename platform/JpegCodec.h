#pragma once

#include "platform/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelloria {

// JPEG streams through libjpeg. A stream that does not decode, whose size is
// over the limit or whose pixels exceed `maxPixels`, is refused before its
// pixels are allocated.
bool DecodeJpeg(std::span<const std::uint8_t> stream, RgbImage& image, std::string* error = nullptr,
                std::int64_t maxPixels = std::int64_t{kMaxImageSide} * kMaxImageSide);

// A baseline JPEG stream of `image` at `quality` (1..100).
std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality);

} // namespace pelloria
