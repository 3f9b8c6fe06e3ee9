#pragma once

#include "game/ComputerPlayer.h"
#include "game/VersusState.h"

#include <cstdint>
#include <optional>

// Where a computer strength aims on a board as the server last sent it: the
// headless client and the load benchmark both play with it.

namespace pelloria {

// Nothing when the sent board does not fit the match's rules.
std::optional<CellPoint> ComputerAim(ComputerPlayer& player, const VersusSideState& state,
                                     std::uint32_t matchSeed);

// The computer player's own seed for a side of a match.
inline std::uint32_t ComputerSeed(std::uint32_t matchSeed, int side) {
    return matchSeed * 2654435761u + static_cast<unsigned>(side);
}

} // namespace pelloria
