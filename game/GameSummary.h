#pragma once

#include "game/GameCounters.h"
#include "game/GameEnd.h"

#include <optional>

namespace pelloria {

// How one game object ended, for regression runs: its counters and board
// when it ended, and, of a Versus match, the other side.
struct GameSummary : GameCounters {
    GameEnd result = GameEnd::kQuit;
    long long frames = 0;
    long long gameMs = 0;
    std::optional<VersusCounters> versus;
};

} // namespace pelloria
