/*
 * Rebuilds one Versus side from the board the server sent, under the match's level and seeds, then
 * lets the computer player choose a cell on it.
 */
#include "main/ComputerAim.h"

#include "game/VersusContest.h"

namespace pelloria {

std::optional<CellPoint> ComputerAim(ComputerPlayer& player, const VersusSideState& state,
                                     std::uint32_t matchSeed) {
    VersusSide side(state.cells, kVersusBoardLevel, MatchSeeds(matchSeed));
    // A sent state that Restore rejects yields no aim, so the player never chooses on a board the
    // rules don't allow.
    if (!side.Restore(state)) {
        return std::nullopt;
    }
    return player.Choose(side);
}

} // namespace pelloria
