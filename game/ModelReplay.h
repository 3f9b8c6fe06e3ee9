#pragma once

#include "game/GameSummary.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace pelloria {

struct ModelReplayResult {
    std::string refusal; // empty when the recording was played
    // One per board that ended, as the statistics line of its replay holds
    // it; the rules have no frames, so frames and game time stay 0.
    std::vector<GameSummary> lines;
};

// The most records a recording may hold to be checked. The longest games
// played hold a few thousand; a hundred Marathon levels of a hundred shots
// each would stay below 300 000. Every record costs at most one turn, so the
// cap also bounds how long a hostile recording can keep the check busy.
inline constexpr std::size_t kMaxCheckedRecords = 500'000;

// Plays the recording `file` on the rules alone (no sprites, frames or
// windows), as a replay of it plays: one line per board that ended (a
// Marathon level won, the game won or lost) or, when the records run out
// first, one for where they ran out.
ModelReplayResult ReplayOnModel(const std::filesystem::path& file);

} // namespace pelloria
