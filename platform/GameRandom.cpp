#include "platform/GameRandom.h"

#include <cstdint>

namespace pelloria {

namespace {
thread_local GameRandomState state;
}

int GameRand() { return state.Next(); }

void GameSrand(unsigned seed) { state.Seed(seed); }

} // namespace pelloria
