#pragma once

#include "game/ModelReplay.h"

#include <cstdint>
#include <string>
#include <vector>

// Whether a finished game's recording counts as a result, and which: the
// recording is played on the rules alone and the result is what they give,
// never what the sender claims. Shared by the result server and the tests.

namespace pelloria {

// Where the game's seed came from (the numbers of the recording's header).
enum class CheckedSeed { kOffline = 0, kServer = 1, kDaily = 2, kDailyPractice = 3 };

struct CheckedGame {
    // Why the recording does not count, in a few plain words; empty when it does.
    std::string refusal;
    int mode = 0;
    int level = 0;
    int category = 0;       // the result server's category of the mode and level (a puzzle
                            // level's: PuzzleCategory)
    std::int64_t value = 0; // the total score, or the shots of a cleared Sniper board
    std::uint32_t seed = 0;
    CheckedSeed seedOrigin = CheckedSeed::kOffline;
    std::int32_t seedValue = 0; // the server's ticket, or the daily day as YYYYMMDD
    std::string puzzlePack;     // a puzzle level's pack, by name
    int puzzleIndex = 0;        // and its place in it, from 0
};

// The refusal of a recording larger than any game's.
inline constexpr const char* kTooLargeRefusal = "it is too large for a game";

// Plays `bytes` within `budget` and says what result, if any, they hold.
CheckedGame CheckRecording(std::vector<std::uint8_t> bytes, const ModelReplayBudget& budget);

} // namespace pelloria
