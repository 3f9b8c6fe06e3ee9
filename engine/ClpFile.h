#pragma once

#include "platform/Image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The sprite file format: a header, images (raw 24-bit or enciphered JPEG,
// each with an optional 8-bit mask) and sequences of frame records.

namespace pelloria {

inline constexpr char kClpMagic[12] = {'k', 'e', 'l', 'm', 'o', 'r', 'i', 'n', ' ', 'c', 'l', 'p'};
inline constexpr int kClpHeaderSize = 28;
inline constexpr int kClpMaxImages = 1000;
inline constexpr int kClpFrameRecordSize = 28;
inline constexpr const char* kClpKey = "LumaSeal";
inline constexpr int kClpJpegQuality = 92;
// The decoded pixels one file may ask for, its shared sheet included: the
// game's largest file needs a fraction of this, while a few megabytes of
// JPEG records could otherwise unpack into gigabytes.
inline constexpr std::int64_t kClpMaxPixels = 16 * 800 * 600;
// A frame key above 0xFFFFFF takes the colour of the image's top-left pixel.
inline constexpr std::uint32_t kClpKeyFromCorner = 0xFFFFFFFF;

enum ClpImageType : std::int32_t {
    kClpRaw = 0,
    kClpRawMasked = 4,
    kClpJpeg = 10,
    kClpJpegMasked = 26,
};
bool ClpTypeHasMask(std::int32_t type);
bool ClpTypeIsJpeg(std::int32_t type);

struct ClpImage {
    int recordWidth = 0; // the size the record gives; a JPEG may differ
    int recordHeight = 0;
    std::int32_t type = kClpRaw;
    RgbImage pixels;                // as decoded
    std::vector<std::uint8_t> mask; // recordWidth x recordHeight from the top, or empty
};

struct ClpFrame {
    int x = 0;
    int y = 0;
    int image = 0;
    std::uint32_t key = kClpKeyFromCorner;
    int action = 0;
    int arg1 = 0;
    int arg2 = 0;
};

struct ClpFile {
    int sheetWidth = 0; // 0: every image a picture of its own
    int sheetHeight = 0;
    std::vector<ClpImage> images;
    std::vector<std::vector<ClpFrame>> sequences;
};

// Reads and checks a whole file; every size is checked against what the file
// can hold before anything is allocated. False with a reason otherwise.
bool ReadClp(std::span<const std::uint8_t> bytes, ClpFile& file, std::string* error = nullptr);
bool ReadClpFile(const std::filesystem::path& path, ClpFile& file, std::string* error = nullptr);

// Writes the file; a shared sheet is laid out when `shareSheet` and the images
// fit side by side within the size limit. JPEG images are compressed at
// `jpegQuality` and enciphered.
std::vector<std::uint8_t> WriteClp(const ClpFile& file, bool shareSheet = true,
                                   int jpegQuality = kClpJpegQuality);
bool WriteClpFile(const std::filesystem::path& path, const ClpFile& file, bool shareSheet = true,
                  int jpegQuality = kClpJpegQuality);

} // namespace pelloria
