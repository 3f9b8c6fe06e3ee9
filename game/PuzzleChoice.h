#pragma once

#include "game/PuzzleProgress.h"
#include "game/RecordingFormat.h"
#include "persist/PuzzleChoice.h"

#include <optional>
#include <string>
#include <vector>

// The puzzle level to play among the packs found.

namespace pelloria {

struct ChosenPuzzle {
    PuzzleChoice choice; // as found: the pack's file and the level's place
    PuzzleTag tag;
    const LevelPack* pack = nullptr; // within the packs it was chosen from
};

// The chosen level among `packs`: the pack of that file name, else the first
// one that could be read; the level at that place, else its first. None when
// no pack could be read.
std::optional<ChosenPuzzle> ChosenLevel(const std::vector<FoundPack>& packs,
                                        const PuzzleChoice& choice);

} // namespace pelloria
