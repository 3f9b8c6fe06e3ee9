#pragma once

#include "game/VersusSide.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Two sides racing on equal boards with the same balls: each shot's extra
// fallen balls are sent to the other side, and the first board to be
// cleared wins, the first to reach the bottom loses.

namespace pelloria {

// Strategy's rules at this level govern both boards unless a match says otherwise.
inline constexpr int kVersusBoardLevel = 2; // "Expert"

class VersusMatch {
public:
    explicit VersusMatch(std::uint32_t seed, int level = kVersusBoardLevel);
    // Both sides start on `board` (272 cells) with the balls of `seed`.
    VersusMatch(const std::vector<int>& board, std::uint32_t seed, int level = kVersusBoardLevel);

    VersusSide& Side(int side) { return *sides_[side]; }
    const VersusSide& Side(int side) const { return *sides_[side]; }
    // Lets the balls sent to `side` arrive; call before its next shot.
    std::vector<ArrivedBall> Arrive(int side);
    // Plays the launcher ball of `side` at (x, y) and sends its attack.
    VersusShot Shoot(int side, int x, int y);
    bool Over() const { return winner_ >= 0; }
    // 0 or 1 once the match is over, else -1.
    int Winner() const { return winner_; }
    std::uint32_t Seed() const { return seed_; }

private:
    void Judge(int side);

    std::uint32_t seed_;
    std::array<std::unique_ptr<VersusSide>, 2> sides_;
    int winner_ = -1;
};

// The seeds of a match: one board and one ball sequence for both sides.
VersusSeeds MatchSeeds(std::uint32_t seed);

} // namespace pelloria
