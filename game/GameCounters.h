#pragma once

#include <array>
#include <vector>

namespace pelloria {

// What a game's counters and board say, whoever reads them: the program
// around the game screen, the replay of a recording on the model alone, a
// line of statistics.
struct GameCounters {
    int mode = 0;
    int level = 0;
    int levelNumber = 0;
    int score = 0;
    int bonus = 0;
    int shots = 0;
    int missesLeft = 0;
    int missesAllowed = 0;
    int colours = 0;
    int coloursRemoved = 0;
    int bursts = 0; // balls burst
    int falls = 0;  // balls fallen
    int rowsPushed = 0;
    std::vector<int> board; // colour ids, row by row, -1 empty
};

// The other side of a Versus match, and what went each way.
struct VersusCounters {
    int outcome = 0; // > 0 the player won, < 0 the other side, 0 still on
    int computerShots = 0;
    std::array<int, 2> sent{};     // the player's first
    std::array<int, 2> received{}; // the player's first
    std::vector<int> computerBoard;
};

} // namespace pelloria
