/*
 * Checks the game's random generator, a linear congruential step on a 32-bit state kept per
 * thread, whose results are bits 16 to 30 of each new state, against fixed sequences.
 */
#include "platform/GameRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pelloria {
namespace {

std::vector<int> Draw(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(GameRand());
    }
    return values;
}

// From state 1 the first draw is (1 * 214013 + 2531011) >> 16 = 2745024 >> 16 = 41, the list's
// first value.
TEST(GameRandom, FirstValuesFromTheStartStateAndAfterReseeding) {
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    // A fresh thread starts at state 1, whatever this thread has drawn.
    GameSrand(12345);
    std::vector<int> fromNewThread;
    std::thread([&] { fromNewThread = Draw(8); }).join();
    EXPECT_EQ(fromNewThread, expected);

    GameSrand(1);
    // Seeding with 1 on this thread must replay the fresh thread's values, so a seed sets the
    // state itself.
    EXPECT_EQ(Draw(8), expected);
    GameSrand(0);
    EXPECT_EQ(GameRand(), 38); // (2531011 >> 16) & 0x7FFF
}

TEST(GameRandom, StateWrapsModulo32BitsAndStaysInRange) {
    GameSrand(0xFFFFFFFFu);
    // (0xFFFFFFFF * 214013 + 2531011) mod 2^32 = 2316998, >> 16 = 35.
    EXPECT_EQ(GameRand(), 35);
    for (int value : Draw(10000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kGameRandMax);
    }
}

} // namespace
} // namespace pelloria
