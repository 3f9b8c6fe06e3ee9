#include "game/LevelProof.h"

#include "game/PuzzleModel.h"
#include "game/PuzzleSolver.h"

namespace pelloria {

LevelProof ProveLevel(Level& level, const std::vector<CellPoint>& playersAims) {
    if (std::string fault = BoardFault(level); !fault.empty()) {
        return {ProofSource::kNone, fault};
    }
    if (!playersAims.empty() && PlayAims(level, playersAims).state == PuzzleState::kCleared) {
        level.solution = playersAims;
        return {ProofSource::kPlayersAims, {}};
    }
    // Its aims never err, so one game says all the computer player can do.
    const PuzzleAttempt attempt = AttemptLevel(level, Contestant::kMaster, 1);
    if (attempt.cleared) {
        level.solution = attempt.aims;
        return {ProofSource::kComputerPlayer, {}};
    }
    return {};
}

} // namespace pelloria
