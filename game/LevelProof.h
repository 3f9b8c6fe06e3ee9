#pragma once

#include "game/LevelPack.h"

#include <string>
#include <vector>

// The proof a level made in the editor needs before it may be kept: a
// solution the rules alone play to an empty board within its budget.

namespace pelloria {

enum class ProofSource {
    kNone,          // not proven: `fault` says why
    kPlayersAims,   // the aims of the player's own cleared test game
    kComputerPlayer // the strongest computer player found a way
};

struct LevelProof {
    ProofSource source = ProofSource::kNone;
    std::string fault; // the board cannot be played, or empty
    bool Proven() const { return source != ProofSource::kNone; }
};

// Gives `level` a solution: `playersAims` when they clear it, else the
// strongest computer player's game when that clears it. The level is left as
// it was when neither does.
LevelProof ProveLevel(Level& level, const std::vector<CellPoint>& playersAims);

} // namespace pelloria
