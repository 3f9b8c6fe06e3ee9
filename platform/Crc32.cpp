/*
 * Computes an MSB-first CRC-32 by table lookup, one byte per step. The standard polynomial's table
 * is built once and kept; any other polynomial gets a table built on each call.
 */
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
            // Each entry is its byte pushed through eight polynomial steps: byte 1 reaches
            // 0x80000000 after seven shifts, and the eighth gives the polynomial itself.
            value = (value & 0x80000000u) ? (value << 1) ^ polynomial : value << 1;
        }
        table[byte] = value;
    }
    return table;
}

const CrcTable& StandardTable() {
    static const CrcTable standard = MakeTable(kCrc32Polynomial);
    return standard;
}

std::uint32_t Run(std::uint32_t crc, const CrcTable& table, const std::uint8_t* bytes,
                  std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    }
    return crc;
}

} // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length, std::uint32_t polynomial) {
    if (polynomial != kCrc32Polynomial) {
        return Run(0xFFFFFFFFu, MakeTable(polynomial), bytes, length) ^ 0xFFFFFFFFu;
    }
    return Crc32Continue(0, bytes, length);
}

std::uint32_t Crc32Continue(std::uint32_t previous, const std::uint8_t* bytes, std::size_t length) {
    // Undoing the final exclusive-or of `previous` restores the running register, so a previous of
    // 0 starts from 0xFFFFFFFF.
    return Run(previous ^ 0xFFFFFFFFu, StandardTable(), bytes, length) ^ 0xFFFFFFFFu;
}

} // namespace pelloria
