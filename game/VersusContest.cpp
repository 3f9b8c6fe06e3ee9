#include "game/VersusContest.h"

#include "platform/GameRandom.h"

namespace pelloria {

namespace {

constexpr int kFrameMs = 10;
constexpr int kFlightMs = 350; // up the field at the default speed
constexpr int kPerBallMs = 45; // each burst or falling ball shown
constexpr int kRowMs = 400;    // rows moving down and appearing
constexpr int kMaxShots = 600; // a match that long has stalled

std::uint32_t PlayerSeed(std::uint32_t seed, int side) {
    return seed * 69069u + 12345u + static_cast<std::uint32_t>(side) * 1013904223u;
}

} // namespace

int SettleMs(const VersusShot& shot) {
    return kFlightMs + kPerBallMs * (shot.trial.burst + shot.trial.fallen) +
           (shot.rowsAdded > 0 ? kRowMs : 0);
}

MatchResult PlayMatch(Contestant a, Contestant b, std::uint32_t seed, int level) {
    // The demonstration's search draws from the thread's generator.
    GameSrand(seed);
    VersusMatch match(seed, level);
    std::array<ComputerPlayer, 2> players = {ComputerPlayer(a, PlayerSeed(seed, 0)),
                                             ComputerPlayer(b, PlayerSeed(seed, 1))};
    std::array<long long, 2> nextShot = {players[0].ThinkMs(), players[1].ThinkMs()};
    MatchResult result;
    long long now = 0;
    while (!match.Over() && match.Side(0).Shots() + match.Side(1).Shots() < 2 * kMaxShots) {
        // Equal times go to the side that has shot less, then to side 0.
        int side = nextShot[0] < nextShot[1] ? 0 : (nextShot[1] < nextShot[0] ? 1 : -1);
        if (side < 0) {
            side = match.Side(1).Shots() < match.Side(0).Shots() ? 1 : 0;
        }
        now = nextShot[side];
        match.Arrive(side);
        if (match.Over()) {
            break;
        }
        const CellPoint aim = players[side].Choose(match.Side(side));
        const VersusShot shot = match.Shoot(side, aim.x, aim.y);
        nextShot[side] = now + SettleMs(shot) + players[side].ThinkMs();
    }
    result.winner = match.Winner();
    for (int side = 0; side < 2; ++side) {
        result.shots[side] = match.Side(side).Shots();
        result.sent[side] = match.Side(side).BallsSent();
    }
    result.frames = now / kFrameMs;
    return result;
}

SoloResult PlaySolo(Contestant who, std::uint32_t seed, int level) {
    GameSrand(seed);
    VersusMatch match(seed, level);
    ComputerPlayer player(who, PlayerSeed(seed, 0));
    VersusSide& side = match.Side(0);
    while (side.State() == SideState::kPlaying && side.Shots() < kMaxShots) {
        const CellPoint aim = player.Choose(side);
        side.Shoot(aim.x, aim.y); // alone: nothing is sent anywhere
    }
    return {side.State() == SideState::kWon, side.Shots()};
}

} // namespace pelloria
