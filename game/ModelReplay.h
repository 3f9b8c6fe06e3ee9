#pragma once

#include "game/GameSummary.h"
#include "game/RecordingFormat.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelloria {

struct ModelReplayResult {
    std::string refusal; // empty when the recording was played
    // One per board that ended, as the statistics line of its replay holds
    // it; the rules have no frames, so frames and game time stay 0.
    std::vector<GameSummary> lines;
    RecordingHeader header;    // when it was played
    bool coloursStray = false; // a seeded recording holds a colour its seed does not give
    bool overBudget = false;   // the check ran out of time before the records did
    bool recordsLeft = false;  // records follow the game's end
    bool tooLarge = false;     // more records than any game needs
};

struct ModelReplayBudget {
    // The check stops when this has passed; nothing for no limit.
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// The most records a recording may hold to be checked. The longest games
// played hold a few thousand; a hundred Marathon levels of a hundred shots
// each would stay below 300 000. Every record costs at most one turn, so the
// cap also bounds how long a hostile recording can keep the check busy.
inline constexpr std::size_t kMaxCheckedRecords = 500'000;
// The bytes of the largest recording that is checked, counting every record at its smallest.
inline constexpr std::size_t kMostCheckedBytes =
    kRecordingHeaderSize + kMaxCheckedRecords * kColourRecordSize;

// Plays the recording `file` on the rules alone (no sprites, frames or
// windows), as a replay of it plays: one line per board that ended (a
// Marathon level won, the game won or lost) or, when the records run out
// first, one for where they ran out.
ModelReplayResult ReplayOnModel(const std::filesystem::path& file);
// The same for a recording held in memory, within `budget`.
ModelReplayResult ReplayOnModel(std::vector<std::uint8_t> bytes, const ModelReplayBudget& budget);

} // namespace pelloria
