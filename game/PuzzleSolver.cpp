/*
 * Lets a ComputerPlayer play a puzzle by showing it the PuzzleModel as a freshly restored
 * VersusSide before each shot. The clear rate per strength and the check of a stored solution are
 * built on that. The check replays the solution through PlayAims.
 */
#include "game/PuzzleSolver.h"

#include "game/VersusSide.h"
#include "persist/GameMode.h"

namespace pelloria {

namespace {

// Misses cost a puzzle shots, not rows: the player judges them as a side
// with misses to spare.
constexpr int kJudgedMisses = 5;

// The side a computer player judges: the puzzle's board and balls.
VersusSide SideOf(const PuzzleModel& model) {
    VersusSideState state;
    state.cells = model.Board().Cells();
    state.colours = model.ColoursOnBoard();
    state.launcher = model.Launcher();
    // With no waiting ball, the launcher's colour stands in for it.
    state.waiting = model.Waiting() == kEmpty ? model.Launcher() : model.Waiting();
    state.missesLeft = state.missesAllowed = kJudgedMisses;
    // Restore then overwrites the side made from the cells with the full state, misses included.
    VersusSide side(state.cells, kEasyRide, {});
    side.Restore(state);
    return side;
}

} // namespace

PuzzleAttempt AttemptLevel(const Level& level, Contestant contestant, std::uint32_t seed) {
    PuzzleModel model(level);
    ComputerPlayer player(contestant, seed);
    PuzzleAttempt attempt;
    while (model.State() == PuzzleState::kPlaying) {
        const CellPoint aim = player.Choose(SideOf(model));
        // A shot the model refuses ends the attempt, and that aim is not kept.
        if (!model.Shoot(aim.x, aim.y)) {
            break;
        }
        attempt.aims.push_back(aim);
    }
    attempt.cleared = model.State() == PuzzleState::kCleared;
    return attempt;
}

PuzzleRating RateLevel(const Level& level, int trials, std::uint32_t seed) {
    PuzzleRating rating;
    double sum = 0;
    for (int strength = 0; strength < 4; ++strength) {
        const auto contestant = static_cast<Contestant>(strength);
        // A strength with no aiming error plays every game alike, so one game gives its share.
        const int games = StrengthOf(contestant).aimError > 0 ? trials : 1;
        int cleared = 0;
        for (int game = 0; game < games; ++game) {
            cleared +=
                AttemptLevel(level, contestant, seed + static_cast<std::uint32_t>(game)).cleared;
        }
        rating.cleared[static_cast<std::size_t>(strength)] = cleared / double(games);
        sum += rating.cleared[static_cast<std::size_t>(strength)];
    }
    // Shares 1, 1, 0.5 and 0 have mean 0.625, so the difficulty is 0.375.
    rating.difficulty = 1.0 - sum / 4.0;
    return rating;
}

std::string CheckLevel(const Level& level) {
    if (std::string fault = LevelFault(level); !fault.empty()) {
        return fault;
    }
    const PuzzleOutcome outcome = PlayAims(level, level.solution);
    if (outcome.state == PuzzleState::kCleared) {
        return {};
    }
    if (outcome.state == PuzzleState::kLost) {
        return "the solution loses after " + std::to_string(outcome.shots) + " shots";
    }
    // Neither cleared nor lost: the stored aims ran out with the level still in play.
    return "the solution's " + std::to_string(outcome.shots) + " shots leave balls on the board";
}

} // namespace pelloria
