#pragma once

#include "game/VersusPlace.h"
#include "persist/ModeTable.h"

#include <array>
#include <string>
#include <vector>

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
    // A match of more than two: every player by place, the player's own side, and the
    // player's online record as said (also of an online match of two).
    std::vector<VersusPlace> table;
    int ownSide = -1;
    std::string record;
    // An online match of two: the other player's name; empty against the computer.
    std::string opponent;
};

} // namespace pelloria
