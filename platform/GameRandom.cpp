/*
 * Holds two thread-local generator states, the game's and the colours', so draws from one never
 * shift the other's sequence.
 */
#include "platform/GameRandom.h"

#include <cstdint>

namespace pelloria {

namespace {
thread_local GameRandomState state;
thread_local GameRandomState colours;
} // namespace

int GameRand() { return state.Next(); }

void GameSrand(unsigned seed) { state.Seed(seed); }

int ColourRand() { return colours.Next(); }

void ColourSrand(std::uint32_t seed) { colours.Seed(seed); }

std::uint32_t ColourRandState() { return colours.State(); }

} // namespace pelloria
