#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// DES (FIPS 46) in CBC mode with a zero initialisation vector, and the
// padding the game's enciphered files use: the last block always carries the
// count of plain bytes it holds in its final byte.

namespace pelloria {

// Enciphers n plain bytes into m = n - n % 8 + 8 bytes and returns m. When
// capacity < m nothing is written, so callers can ask for the size first.
// The key is the first 8 bytes of `key` (zero-padded when shorter). The
// filler of the last block is random, or zeros with `zeroFiller` (for files
// that must come out the same on every build).
int DesCbcEncrypt(const std::uint8_t* plain, int n, std::uint8_t* out, int capacity,
                  std::string_view key, bool zeroFiller = false);

// Deciphers the whole blocks of `length` bytes. Returns 0 when there is no
// whole block; m, without deciphering, when capacity < m or capacity <= 0;
// otherwise the plain length m - 8 + (last byte of the last block). All m
// deciphered bytes, padding included, are written. The result is not
// checked against m: a damaged last block can claim more than was written.
int DesCbcDecrypt(const std::uint8_t* cipher, int length, std::uint8_t* out, int capacity,
                  std::string_view key);

// One DES block cipher with its key schedule prepared once.
class DesKey {
public:
    explicit DesKey(std::string_view key);
    std::uint64_t Encipher(std::uint64_t block) const;
    std::uint64_t Decipher(std::uint64_t block) const;

private:
    std::uint64_t Rounds(std::uint64_t block, bool decipher) const;
    std::uint8_t subkeys_[16][8]; // 6-bit pieces of each 48-bit round key
};

} // namespace pelloria
