/*
 * Runs a two-sided race in which both VersusSide objects start from the same board and the same
 * MatchSeeds, so both sides get the same balls. Shoot lets the shooter's pending arrivals land
 * first. It then plays the shot, hands the shot's sent count to the other side and records a
 * winner from the shooter's state. Once winner_ is set, Arrive and Shoot return empty results.
 */
#include "game/VersusMatch.h"

namespace pelloria {

VersusSeeds MatchSeeds(std::uint32_t seed) {
    return {seed * 2654435761u + 1u, (seed ^ 0x9E3779B9u) * 40503u + 7u};
}

VersusMatch::VersusMatch(std::uint32_t seed, int level)
    : VersusMatch(VersusStartBoard(seed, StartColours(level)), seed, level) {}

VersusMatch::VersusMatch(const std::vector<int>& board, std::uint32_t seed, int level)
    : seed_(seed) {
    for (auto& side : sides_) {
        side = std::make_unique<VersusSide>(board, level, MatchSeeds(seed));
    }
}

std::vector<ArrivedBall> VersusMatch::Arrive(int side) {
    if (Over()) {
        return {};
    }
    std::vector<ArrivedBall> arrived = sides_[side]->TakeArrivals();
    Judge(side);
    return arrived;
}

VersusShot VersusMatch::Shoot(int side, int x, int y) {
    if (Over()) {
        return {};
    }
    // Arrivals land before the shot and can end the match themselves, which is why Over is checked
    // again.
    Arrive(side);
    if (Over()) {
        return {};
    }
    VersusShot shot = sides_[side]->Shoot(x, y);
    sides_[1 - side]->Receive(shot.sent);
    Judge(side);
    return shot;
}

void VersusMatch::Judge(int side) {
    switch (sides_[side]->State()) {
    case SideState::kWon: winner_ = side; break;
    case SideState::kLost: winner_ = 1 - side; break;
    case SideState::kPlaying: break;
    }
}

} // namespace pelloria
