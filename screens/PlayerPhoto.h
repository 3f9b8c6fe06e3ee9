#pragma once

#include "engine/OBitmap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The players' photographs: files in PHOTO/, named by their file name alone.

namespace pelloria {

inline constexpr int kPhotoBorderColour = 0xCFCDFE;
inline constexpr int kListPhotoWidth = 32;
inline constexpr int kListPhotoHeight = 32;
inline constexpr int kLargePhotoWidth = 108;
inline constexpr int kLargePhotoHeight = 124;

// The photo scaled to width x height inside a one-pixel frame, or null when
// the name is no plain file name or the file is no picture we can read.
// JPEG when the name says so (".JPG", ".JPEG" in any case), else a bitmap.
std::unique_ptr<OBitmap> LoadPlayerPhoto(std::string_view name, int width, int height);

// The file names in PHOTO/ that load, in name order.
std::vector<std::string> ListPlayerPhotos();

} // namespace pelloria
