#pragma once

#include "persist/ModeTable.h"

#include <array>
#include <string>

namespace pelloria {

// How a Versus match ended, for its result window: both sides' shots and
// the balls each sent, the player's first, and the player's record.
struct VersusResult {
    bool won = false;
    std::string why;  // which board ended the match, and how
    int strength = 0; // the computer's, as the skill level
    std::array<int, 2> shots{};
    std::array<int, 2> sent{};
    std::array<int, kSkillLevels> wins{}; // the player's record against each strength
    std::array<int, kSkillLevels> losses{};
};

} // namespace pelloria
