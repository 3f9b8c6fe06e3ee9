#pragma once

#include "game/GameEnd.h"

#include <array>
#include <optional>
#include <string>

namespace pelloria {

// A Versus match: both sides, the player's first.
struct VersusSummary {
    std::string winner; // "player", "computer", or empty while it goes on
    int computerShots = 0;
    std::array<int, 2> sent{};
    std::array<int, 2> received{};
    std::array<int, 272> computerBoard{};
};

// How one game object ended, for regression runs.
struct GameSummary {
    GameEnd result = GameEnd::kQuit;
    int mode = 0;
    int level = 0;
    int levelNumber = 0;
    int score = 0;
    int bonus = 0;
    int shots = 0;
    int left = 0;
    int maxLeft = 0;
    int colours = 0;
    int coloursRemoved = 0;
    int bursts = 0; // balls burst
    int falls = 0;  // balls fallen
    int rowsPushed = 0;
    long long frames = 0;
    long long gameMs = 0;
    std::array<int, 272> board{}; // colour ids, -1 empty
    std::optional<VersusSummary> versus;
};

} // namespace pelloria
