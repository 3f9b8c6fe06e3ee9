#include "platform/GameRandom.h"

#include <cstdint>

namespace pelloria {

namespace {
thread_local std::uint32_t state = 1;
}

int GameRand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & kGameRandMax);
}

void GameSrand(unsigned seed) { state = seed; }

} // namespace pelloria
