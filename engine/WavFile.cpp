/*
 * Reads a canonical 44-byte wave header from a byte span. It checks four tags at fixed offsets,
 * reads the format fields little-endian, and rejects a header whose data would run past the file
 * or that declares no channels.
 */
#include "engine/WavFile.h"

#include <cstring>

namespace pelloria {

namespace {
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    // The byte at `at` is the lowest. Example: bytes 44 AC 00 00 give 0xAC44 = 44100.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
} // namespace

std::optional<WavFormat> ReadCanonicalWav(std::span<const std::uint8_t> file) {
    if (file.size() < kWavHeaderSize || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0 ||
        std::memcmp(file.data() + 12, "fmt ", 4) != 0 ||
        std::memcmp(file.data() + 36, "data", 4) != 0) {
        return std::nullopt;
    }
    WavFormat format;
    format.formatTag = U16(file, 20);
    format.channels = U16(file, 22);
    format.samplesPerSecond = U32(file, 24);
    format.bitsPerSample = U16(file, 34);
    format.dataSize = U32(file, 40);
    // The samples must lie within the file, not merely be smaller than it.
    if (format.dataSize > file.size() - kWavHeaderSize || format.channels == 0) {
        return std::nullopt;
    }
    return format;
}

} // namespace pelloria
