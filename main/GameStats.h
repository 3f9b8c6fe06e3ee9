#pragma once

#include "main/StatDump.h"

#include <filesystem>

namespace pelloria {

class AMainWindow;
class Game;

// The summary of a game object as it is now.
GameSummary SummariseGame(Game& game, GameEnd result, long long frames, long long gameMs);
// The player won the game that ended: the board was cleared, or in Versus
// the match went to the player.
bool PlayerWon(const Game& game);

// `--statdump` when the game runs in its window: one line for every game
// the player plays that ends.
void WriteStatsFromWindow(AMainWindow& screen, const std::filesystem::path& statdump);

} // namespace pelloria
