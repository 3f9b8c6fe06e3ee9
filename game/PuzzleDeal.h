#pragma once

#include "game/LevelPack.h"
#include "platform/GameRandom.h"

#include <vector>

// The balls a puzzle level deals to its launcher, the same for the rules alone
// and for the game on the screen, so that a stored solution clears the level
// in both.

namespace pelloria {

class PuzzleDeal {
public:
    explicit PuzzleDeal(const BallRule& rule) : rule_(rule), random_(rule.seed) {}

    // The next ball for a board that holds `colours` (lowest first); kEmpty
    // when the rule has none to give. A random rule draws among the colours
    // still on the board, so that no ball is of a colour the level no longer needs.
    int Draw(const std::vector<int>& colours);
    // The launcher's ball after a shot: the one that waited, unless a random
    // rule finds its colour gone from the board and draws another.
    int NextLauncher(int waiting, const std::vector<int>& colours);

private:
    BallRule rule_;
    GameRandomState random_;
    std::size_t listed_ = 0;
};

// The colour ids among `cells`, lowest first.
std::vector<int> ColoursAmong(const std::vector<int>& cells);

} // namespace pelloria
