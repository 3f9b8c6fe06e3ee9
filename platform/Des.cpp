/*
 * Implements DES with a key schedule built per DesKey and lookup tables shared by all keys, plus
 * CBC encryption and decryption on top of it. SharedTables builds, on first use, byte-wise forms
 * of the initial permutation and its inverse, and the S-boxes merged with the round permutation,
 * so that each round is eight lookups. DesCbcEncrypt and DesCbcDecrypt build a DesKey per call and
 * chain blocks from a zero vector. Both agree on a last block whose final byte counts its plain
 * bytes.
 */
#include "platform/Des.h"

#include <array>
#include <random>

namespace pelloria {

namespace {

// The FIPS 46 tables. Bit numbers count from 1 at the most significant bit.
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                                26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                                3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, so each 28-bit key half is back where it started after round 16.
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks bits of `in` (inWidth bits wide) into an outWidth-bit result.
std::uint64_t Permute(std::uint64_t in, int inWidth, const std::uint8_t* table, int outWidth) {
    std::uint64_t out = 0;
    for (int i = 0; i < outWidth; ++i) {
        // Output bits fill from the top: entry t selects input bit t, counted from 1 at the top,
        // by shifting inWidth - t. With inWidth 64, entry 58 takes bit 6 counted from the bottom.
        out = (out << 1) | ((in >> (inWidth - table[i])) & 1);
    }
    return out;
}

// Whole-block permutations applied a byte at a time: out = OR of
// table[byte index][byte value].
using BytePermutation = std::array<std::array<std::uint64_t, 256>, 8>;

BytePermutation MakeBytePermutation(const std::uint8_t (&table)[64]) {
    BytePermutation result{};
    for (int index = 0; index < 8; ++index) {
        for (int value = 0; value < 256; ++value) {
            // A permutation moves each bit on its own, so a whole block's result is the OR of its
            // eight bytes' results taken alone; index 0 is the top byte.
            std::uint64_t in = static_cast<std::uint64_t>(value) << (56 - 8 * index);
            result[index][value] = Permute(in, 64, table, 64);
        }
    }
    return result;
}

struct Tables {
    BytePermutation initial;
    BytePermutation inverse;
    // S-box j followed by the round permutation, for every 6-bit input.
    std::uint32_t substitution[8][64];

    Tables() {
        std::uint8_t inverseTable[64];
        for (int i = 0; i < 64; ++i) {
            // Where the permutation puts input bit t at output i + 1, the inverse puts input i + 1
            // at output t. IP's first entry is 58, so the inverse's entry 58 is 1.
            inverseTable[kInitialPermutation[i] - 1] = static_cast<std::uint8_t>(i + 1);
        }
        initial = MakeBytePermutation(kInitialPermutation);
        this->inverse = MakeBytePermutation(inverseTable);
        for (int box = 0; box < 8; ++box) {
            for (int input = 0; input < 64; ++input) {
                // The outer two of the six bits choose the S-box row and the middle four the
                // column: input 33 (100001) gives row 3, column 0.
                int row = ((input >> 4) & 2) | (input & 1);
                int column = (input >> 1) & 15;
                std::uint64_t nibble = kSBoxes[box][row * 16 + column];
                // Box j's four output bits are placed j nibbles from the top before the round
                // permutation. Since that permutation works bit by bit, OR-ing the eight looked-up
                // words gives the permuted whole.
                substitution[box][input] = static_cast<std::uint32_t>(
                    Permute(nibble << (28 - 4 * box), 32, kRoundPermutation, 32));
            }
        }
    }
};

const Tables& SharedTables() {
    static const Tables tables;
    return tables;
}

std::uint64_t ApplyBytes(const BytePermutation& permutation, std::uint64_t block) {
    std::uint64_t out = 0;
    for (int index = 0; index < 8; ++index) {
        out |= permutation[index][(block >> (56 - 8 * index)) & 0xFF];
    }
    return out;
}

std::uint32_t RotateRight(std::uint32_t value, int count) {
    // Masking lets a caller pass -1 for a rotation by 31. The zero case is kept apart because
    // shifting a 32-bit value by 32 is undefined.
    count &= 31;
    return count == 0 ? value : (value >> count) | (value << (32 - count));
}

std::uint64_t LoadBigEndian(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

void StoreBigEndian(std::uint64_t value, std::uint8_t* bytes) {
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

// Filler for the padding block: any bytes will do, but they must not come
// from the game's own generator, whose sequence belongs to the replays.
std::uint8_t FillerByte() {
    // The generator is thread_local, so each thread keeps its own, seeded from std::random_device,
    // and none needs a lock.
    thread_local std::minstd_rand generator{std::random_device{}()};
    return static_cast<std::uint8_t>(generator());
}

} // namespace

DesKey::DesKey(std::string_view key) {
    std::uint8_t keyBytes[8] = {};
    // Only the first eight bytes count, and a shorter key stays zero-filled. Permuted choice 1
    // leaves out every eighth bit, so the low bit of each key byte has no effect.
    for (std::size_t i = 0; i < 8 && i < key.size(); ++i) {
        keyBytes[i] = static_cast<std::uint8_t>(key[i]);
    }
    std::uint64_t permuted = Permute(LoadBigEndian(keyBytes), 64, kPermutedChoice1, 56);
    std::uint32_t c = static_cast<std::uint32_t>(permuted >> 28) & 0x0FFFFFFF;
    std::uint32_t d = static_cast<std::uint32_t>(permuted) & 0x0FFFFFFF;
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        std::uint64_t joined = (static_cast<std::uint64_t>(c) << 28) | d;
        std::uint64_t roundKey = Permute(joined, 56, kPermutedChoice2, 48);
        for (int piece = 0; piece < 8; ++piece) {
            // The 48-bit round key is cut into eight 6-bit pieces, the first from its top bits,
            // matching the eight S-box inputs.
            subkeys_[round][piece] =
                static_cast<std::uint8_t>((roundKey >> (42 - 6 * piece)) & 0x3F);
        }
    }
}

std::uint64_t DesKey::Rounds(std::uint64_t block, bool decipher) const {
    const Tables& tables = SharedTables();
    block = ApplyBytes(tables.initial, block);
    std::uint32_t left = static_cast<std::uint32_t>(block >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(block);
    for (int round = 0; round < 16; ++round) {
        // Deciphering runs the same rounds with the subkeys in reverse order.
        const std::uint8_t* key = subkeys_[decipher ? 15 - round : round];
        std::uint32_t mixed = 0;
        // Piece j of the expansion is bits 4j..4j+5 of `right`, taken cyclically.
        for (int piece = 0; piece < 8; ++piece) {
            // The rotation leaves piece j's six bits at the bottom. Piece 0 rotates left 5 and
            // gets bits 32, 1, 2, 3, 4, 5; piece 7 passes -1, masked to 31, and gets bits 28 to 32
            // and then 1.
            std::uint32_t expanded = RotateRight(right, 27 - 4 * piece) & 0x3F;
            mixed |= tables.substitution[piece][expanded ^ key[piece]];
        }
        std::uint32_t next = left ^ mixed;
        left = right;
        right = next;
    }
    // Joining right before left undoes the swap of the last round before the inverse permutation.
    std::uint64_t preOutput = (static_cast<std::uint64_t>(right) << 32) | left;
    return ApplyBytes(tables.inverse, preOutput);
}

std::uint64_t DesKey::Encipher(std::uint64_t block) const { return Rounds(block, false); }

std::uint64_t DesKey::Decipher(std::uint64_t block) const { return Rounds(block, true); }

int DesCbcEncrypt(const std::uint8_t* plain, int n, std::uint8_t* out, int capacity,
                  std::string_view key, bool zeroFiller) {
    if (n < 0) {
        n = 0;
    }
    // The output is always one block more than the whole blocks of plain. 13 bytes give 16, 16
    // bytes give 24 (a last block of filler with a count of 0), and a negative n counts as 0 and
    // gives 8.
    const int m = n - n % 8 + 8;
    if (capacity < m) {
        return m;
    }
    const DesKey des(key);
    // The zero initialisation vector means the first block is enciphered on its own.
    std::uint64_t previous = 0;
    int offset = 0;
    for (; offset + 8 <= n; offset += 8) {
        previous = des.Encipher(LoadBigEndian(plain + offset) ^ previous);
        StoreBigEndian(previous, out + offset);
    }
    const int rest = n - offset;
    std::uint8_t last[8];
    for (int i = 0; i < 7; ++i) {
        // For 13 bytes, rest is 5: plain bytes 8 to 12 fill last[0..4], last[5] and last[6] are
        // filler, and last[7] is 5.
        last[i] = i < rest ? plain[offset + i] : (zeroFiller ? 0 : FillerByte());
    }
    last[7] = static_cast<std::uint8_t>(rest);
    previous = des.Encipher(LoadBigEndian(last) ^ previous);
    StoreBigEndian(previous, out + offset);
    return m;
}

int DesCbcDecrypt(const std::uint8_t* cipher, int length, std::uint8_t* out, int capacity,
                  std::string_view key) {
    // Bytes past the last whole block are ignored, so a length of 20 gives m = 16.
    const int m = length < 0 ? 0 : length - length % 8;
    if (m < 8) {
        return 0;
    }
    if (capacity <= 0 || capacity < m) {
        return m;
    }
    const DesKey des(key);
    std::uint64_t previous = 0;
    for (int offset = 0; offset < m; offset += 8) {
        std::uint64_t block = LoadBigEndian(cipher + offset);
        StoreBigEndian(des.Decipher(block) ^ previous, out + offset);
        // Each plain block is its deciphered block XOR the previous cipher block, so `previous`
        // must hold cipher, not plain.
        previous = block;
    }
    // With m = 16 and a count of 5 in the last byte, the result is 13.
    return m - 8 + out[m - 1];
}

} // namespace pelloria
