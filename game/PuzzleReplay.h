#pragma once

#include "game/GameSummary.h"
#include "game/ModelReplay.h"
#include "game/ReplayPlayback.h"

#include <vector>

// A Puzzle recording played on the level's rules alone, as its replay plays
// it: the level its header holds, every recorded click a shot.

namespace pelloria {

struct PuzzleReplayed {
    std::vector<GameSummary> lines; // one: the level cleared, lost, or where the clicks ran out
    bool overBudget = false;
    bool recordsLeft = false; // clicks follow the level's end
    std::string refusal;      // the header's level cannot be played
};

// `playback` must be open on a recording whose header holds a level.
PuzzleReplayed ReplayPuzzle(ReplayPlayback& playback, const RecordingHeader& header,
                            const ModelReplayBudget& budget);

} // namespace pelloria
