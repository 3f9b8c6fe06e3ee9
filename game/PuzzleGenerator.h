#pragma once

#include "game/LevelPack.h"

#include <cstdint>
#include <functional>

// Makes puzzle levels that the computer player clears: boards of several
// shapes, a solution found by the strongest player, a budget a little above
// it, and a difficulty rated from how often each strength clears it. The
// same count and seed make the same pack.

namespace pelloria {

struct GeneratorOptions {
    int count = 10;
    std::uint32_t seed = 1;
    int trials = 3; // games per strength with aiming error, for the rating
    std::string packName = "Pelloria";
    // Told of each level made (its number from 1) and of each board tried.
    std::function<void(int made, int tried)> progress;
};

// `count` levels, no two alike, the easiest first (fewer only when 200
// boards a level did not give them).
LevelPack GenerateLevels(const GeneratorOptions& options);

// Gives a designed board its solution (the strongest player's game), a budget
// `margin` shots above it, and its rating; false when that player does not
// clear it in a reasonable number of shots.
bool ProveLevel(Level& level, int margin, int trials, std::uint32_t seed);

} // namespace pelloria
