#pragma once

#include <string>

// The puzzle level a player goes on with, kept in their options tree by the
// pack's file name and the level's place in it.

namespace pelloria {

class ConfigTree;

struct PuzzleChoice {
    std::string packFile; // the file's name, without its folder
    int index = 0;        // from 0
};

// The shipped pack, played when no other was chosen.
inline constexpr const char* kShippedPackFile = "pelloria.levels";

// "Game.Puzzle.Pack" and "Game.Puzzle.Level" (counted from 1, as shown).
PuzzleChoice ReadPuzzleChoice(ConfigTree& tree);
void WritePuzzleChoice(ConfigTree& tree, const PuzzleChoice& choice);

} // namespace pelloria
