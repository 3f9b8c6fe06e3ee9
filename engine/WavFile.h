#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pelloria {

// The wave format of a file with the canonical 44-byte header: "RIFF",
// "WAVE", the format block at byte 20, the data size at byte 40 and the
// samples from byte 44.
struct WavFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
};

inline constexpr std::size_t kWavHeaderSize = 44;

// Nothing when the header is not canonical or the samples run past the file.
std::optional<WavFormat> ReadCanonicalWav(std::span<const std::uint8_t> file);

} // namespace pelloria
