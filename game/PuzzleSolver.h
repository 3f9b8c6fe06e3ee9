#pragma once

#include "game/ComputerPlayer.h"
#include "game/LevelPack.h"
#include "game/PuzzleModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The computer players at a puzzle level: one attempt, a difficulty rating
// from how often each strength clears it, and the proof that a stored
// solution clears it.

namespace pelloria {

struct PuzzleAttempt {
    bool cleared = false;
    std::vector<CellPoint> aims;
};

// One game of `level` by `contestant`; `seed` draws its aiming error.
PuzzleAttempt AttemptLevel(const Level& level, Contestant contestant, std::uint32_t seed);

// The share of games the four strengths clear, `trials` each (only one for a
// player without aiming error, whose games are all alike), and the
// difficulty 1 - their mean.
struct PuzzleRating {
    std::array<double, 4> cleared{};
    double difficulty = 0;
};
PuzzleRating RateLevel(const Level& level, int trials, std::uint32_t seed);

// Empty when the level can be played and its stored solution clears it
// within its budget; else why not.
std::string CheckLevel(const Level& level);

} // namespace pelloria
