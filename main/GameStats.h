#pragma once

#include "main/StatDump.h"

#include <filesystem>

namespace pelloria {

class GameScreen;
struct GameReport;

// The summary of a game object as it is now.
GameSummary SummariseGame(const GameReport& game, GameEnd result, long long frames,
                          long long gameMs);

// `--statdump` when the game runs in its window: one line for every game
// the player plays that ends.
void WriteStatsFromWindow(GameScreen& screen, const std::filesystem::path& statdump);

} // namespace pelloria
