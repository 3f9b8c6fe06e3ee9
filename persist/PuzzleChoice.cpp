/*
 * Converts the stored level, counted from 1, to an index from 0 and back.
 */
#include "persist/PuzzleChoice.h"

#include "persist/ConfigTree.h"

#include <algorithm>

namespace pelloria {

PuzzleChoice ReadPuzzleChoice(ConfigTree& tree) {
    PuzzleChoice choice;
    choice.packFile = tree.GetString("Game.Puzzle.Pack", kShippedPackFile);
    // Values below 1 are raised to 1 first, so a stored 0 or -5 gives index 0.
    choice.index = std::max(tree.GetInt("Game.Puzzle.Level", 1), 1) - 1;
    return choice;
}

void WritePuzzleChoice(ConfigTree& tree, const PuzzleChoice& choice) {
    tree.SetString("Game.Puzzle.Pack", choice.packFile);
    tree.SetInt("Game.Puzzle.Level", choice.index + 1);
}

} // namespace pelloria
