#pragma once

#include "game/LevelPack.h"

#include <string>
#include <string_view>
#include <vector>

// Plain-text level files in the narrow layout many bubble shooters share:
// rows of 8 and 7 cells in turn (the short rows half a ball in), one level
// a block of rows, blocks apart by blank lines. A cell is a digit or letter
// for a colour (the same symbol the same colour throughout the file) and
// '-', '.' or '_' for none. The narrow board is placed in the middle of ours.

namespace pelloria {

struct LevelImport {
    std::vector<Level> levels;      // boards only: no budget, rule or solution yet
    std::vector<std::string> notes; // "level N: why it was left out"
    std::string error;              // the whole file refused; empty otherwise
};

inline constexpr int kImportWideRow = 8;
// The column of our board the narrow board's first cell goes to.
inline constexpr int kImportFirstColumn = (kColumns - kImportWideRow) / 2;

LevelImport ImportRowLevels(std::string_view text);

} // namespace pelloria
