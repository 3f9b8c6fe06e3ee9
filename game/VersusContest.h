#pragma once

#include "game/ComputerPlayer.h"
#include "game/VersusMatch.h"

#include <array>
#include <cstdint>

// A whole Versus match between two computer players on a virtual clock:
// each side shoots when its thinking time has passed after its last shot
// has come to rest, so a quicker player also shoots more often.

namespace pelloria {

struct MatchResult {
    int winner = -1; // 0 or 1; -1 when neither side finished within the limit
    std::array<int, 2> shots{};
    std::array<int, 2> sent{};
    long long frames = 0; // 10 ms frames of play
};

// How long a shot takes to fly and settle before the next ball is ready.
int SettleMs(const VersusShot& shot);

MatchResult PlayMatch(Contestant a, Contestant b, std::uint32_t seed,
                      int level = kVersusBoardLevel);

// One side of a match between one strength and a board alone: the shots
// it needed and whether it cleared the board.
struct SoloResult {
    bool cleared = false;
    int shots = 0;
};
SoloResult PlaySolo(Contestant who, std::uint32_t seed, int level);

} // namespace pelloria
