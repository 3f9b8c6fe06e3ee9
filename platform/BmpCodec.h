#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pelloria {

// Windows bitmap files: 24- and 32-bit, 8- and 4-bit palettes, rows bottom-up
// or top-down. Anything else, or anything damaged, is refused with a reason.
bool DecodeBmp(std::span<const std::uint8_t> file, RgbImage& image, std::string* error = nullptr);

// A 24-bit bottom-up bitmap file of `image` (for tests and tools).
std::vector<std::uint8_t> EncodeBmp24(const RgbImage& image);

} // namespace pelloria
