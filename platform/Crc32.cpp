#include "platform/Crc32.h"

#include <array>

namespace pelloria {

namespace {

using CrcTable = std::array<std::uint32_t, 256>;

CrcTable MakeTable(std::uint32_t polynomial) {
    CrcTable table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte << 24;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 0x80000000u) ? (value << 1) ^ polynomial : value << 1;
        }
        table[byte] = value;
    }
    return table;
}

} // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length, std::uint32_t polynomial) {
    static const CrcTable standard = MakeTable(kCrc32Polynomial);
    CrcTable other;
    const CrcTable* table = &standard;
    if (polynomial != kCrc32Polynomial) {
        other = MakeTable(polynomial);
        table = &other;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc = (crc << 8) ^ (*table)[((crc >> 24) ^ bytes[i]) & 0xFF];
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace pelloria
