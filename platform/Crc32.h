#pragma once

#include <cstddef>
#include <cstdint>

namespace pelloria {

inline constexpr std::uint32_t kCrc32Polynomial = 0x04C11DB7;

// CRC-32/BZIP2 (most significant bit first, initial value and final
// exclusive-or 0xFFFFFFFF), the checksum of the enciphered files.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length,
                    std::uint32_t polynomial = kCrc32Polynomial);
// The same checksum taken piece by piece: Crc32Continue(Crc32(a), b) is the
// checksum of a followed by b (and the checksum of nothing is 0).
std::uint32_t Crc32Continue(std::uint32_t previous, const std::uint8_t* bytes, std::size_t length);

} // namespace pelloria
