/*
 * Tests the Des block cipher on 64-bit values, a CBC mode over byte buffers that starts from a
 * zero vector and always pads, and a CRC-32 checksum. Known answers pin down single blocks, and a
 * reference byte table pins down the chaining. The size cases fix what each call returns when the
 * input or the output room falls short.
 */
#include "platform/Des.h"
#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelloria {
namespace {

// Turns a 64-bit value into an 8-byte key with the most significant byte first, so 0x0123... puts
// 0x01 in key[0].
std::string KeyFromHex(std::uint64_t value) {
    std::string key(8, '\0');
    for (int i = 7; i >= 0; --i) {
        key[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return key;
}

TEST(Des, KnownAnswers) {
    struct Case {
        std::uint64_t key, plain, cipher;
    };
    const Case cases[] = {
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        {0x0000000000000000, 0x0000000000000000, 0x8CA64DE9C1B123A7},
        {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
        {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x7359B2163E4EDC58},
        {0x0E329232EA6D0D73, 0x8787878787878787, 0x0000000000000000},
    };
    for (const Case& c : cases) {
        DesKey des(KeyFromHex(c.key));
        // Each case must hold both ways, from plain to cipher and back.
        EXPECT_EQ(des.Encipher(c.plain), c.cipher) << std::hex << c.key;
        EXPECT_EQ(des.Decipher(c.cipher), c.plain) << std::hex << c.key;
    }
    // The lowest bit of each key byte is parity and plays no part.
    EXPECT_EQ(DesKey(KeyFromHex(0x0101010101010101)).Encipher(0),
              DesKey(KeyFromHex(0)).Encipher(0));
}

TEST(Des, CbcChainsBlocksFromAZeroVectorAndPadsTheLastBlock) {
    const std::string plain = "Game = {\n\tA=1\n}\nmore text here!!"; // 32 bytes
    // Whole blocks as a reference implementation enciphers them.
    const std::vector<std::uint8_t> reference = {0x82, 0x14, 0xbc, 0xc7, 0x4c, 0x2c, 0x51, 0x84,
                                                 0x0e, 0x2e, 0x9a, 0x1a, 0x92, 0xc6, 0x14, 0xd3,
                                                 0x70, 0x3a, 0x18, 0x11, 0x07, 0xed, 0x5a, 0x00,
                                                 0x47, 0x33, 0x93, 0xb3, 0xa2, 0x65, 0xb8, 0x14};
    std::vector<std::uint8_t> out(40);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.data());
    // Thirty-two bytes fill four whole blocks yet still grow to 40, since padding always adds at
    // least one byte and here needs a whole block.
    ASSERT_EQ(DesCbcEncrypt(bytes, 32, out.data(), 40, "OptStore"), 40);
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin()));

    std::vector<std::uint8_t> back(40);
    ASSERT_EQ(DesCbcDecrypt(out.data(), 40, back.data(), 40, "OptStore"), 32);
    EXPECT_EQ(std::string(back.begin(), back.begin() + 32), plain);
    EXPECT_EQ(back[39], 0); // the extra block's count
}

TEST(Des, SizesAndCapacityRules) {
    std::vector<std::uint8_t> plain(20, 'x');
    std::vector<std::uint8_t> out(32, 0xAA);
    // Lengths 0..9 give 8, 8.., 16, 16: always at least one byte of padding.
    for (int n : {0, 1, 7, 8, 9, 15, 16}) {
        // For example, n = 9 gives 9 - 1 + 8 = 16, and n = 8 gives 16 because it takes a whole
        // padding block.
        EXPECT_EQ(DesCbcEncrypt(plain.data(), n, out.data(), 32, "k"), n - n % 8 + 8) << n;
    }
    // Too small a buffer: the size is answered and nothing written.
    std::vector<std::uint8_t> small(8, 0xAA);
    EXPECT_EQ(DesCbcEncrypt(plain.data(), 9, small.data(), 8, "OptStore"), 16);
    EXPECT_EQ(small, std::vector<std::uint8_t>(8, 0xAA));

    ASSERT_EQ(DesCbcEncrypt(plain.data(), 13, out.data(), 32, "OptStore"), 16);
    // With too little room the answer is the whole-block length of the input, 16, even at capacity
    // 0; with no whole block it is 0.
    EXPECT_EQ(DesCbcDecrypt(out.data(), 7, small.data(), 8, "OptStore"), 0);   // no whole block
    EXPECT_EQ(DesCbcDecrypt(out.data(), 16, small.data(), 8, "OptStore"), 16); // capacity below m
    EXPECT_EQ(DesCbcDecrypt(out.data(), 16, small.data(), 0, "OptStore"), 16);
    std::vector<std::uint8_t> back(16);
    // Stray bytes past the last whole block are ignored.
    EXPECT_EQ(DesCbcDecrypt(out.data(), 19, back.data(), 16, "OptStore"), 13);
    // The last byte of the final block counts the plaintext bytes it carries: 13 bytes leave 5 in
    // the second block, while 32 bytes fill four blocks and leave 0 in the fifth.
    EXPECT_EQ(back[15], 5);
}

TEST(Crc32, Bzip2Checksum) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()),
              0xFC891918u);
    // No bytes, even from a null pointer, give a checksum of 0.
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    const std::uint8_t zero = 0;
    EXPECT_EQ(Crc32(&zero, 1), 0xB1F7404Bu);
}

} // namespace
} // namespace pelloria
