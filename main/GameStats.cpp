/*
 * Turns game reports into stat summaries and, for the windowed game, hooks the screen so that each
 * game the player plays writes one line. The two hooks share the id of the game already written,
 * so a game is written only once. This happens whether it ends through its result window or some
 * other way.
 */
#include "main/GameStats.h"

#include "game/GameScreen.h"

#include <cstdio>
#include <memory>

namespace pelloria {

GameSummary SummariseGame(const GameReport& game, GameEnd result, long long frames,
                          long long gameMs) {
    GameSummary summary;
    // This copies the counter fields of the report into the summary.
    static_cast<GameCounters&>(summary) = game;
    summary.result = result;
    summary.frames = frames;
    summary.gameMs = gameMs;
    if (game.versus && game.versus->computer) {
        summary.versus = *game.versus; // the counters, without the report's own
    }
    return summary;
}

void WriteStatsFromWindow(GameScreen& screen, const std::filesystem::path& statdump) {
    // The window counts no frames or game time, so both are written as 0.
    auto write = [statdump](const GameReport& game, GameEnd result) {
        if (!AppendStatLine(statdump, SummariseGame(game, result, 0, 0))) {
            std::fprintf(stderr, "pelloria: cannot write %s\n", statdump.string().c_str());
        }
    };
    // A game that reaches its result window is written there, once.
    auto written = std::make_shared<const void*>(nullptr);
    screen.onGameEnded = [&screen, write, written](const GameReport& game, GameEnd how) {
        if (!screen.Watching() && *written != game.id) {
            write(game, how);
        }
        *written = nullptr;
    };
    // This wraps the results hook already in place, so it must be called after the dialogs are
    // connected. Watched demonstrations are never written.
    screen.dialogs.results = [&screen, write, written, open = screen.dialogs.results](bool sniper) {
        if (const auto game = screen.Report(); game && !screen.Watching() && *written != game->id) {
            write(*game, PlayerWon(*game) ? GameEnd::kWon : GameEnd::kLost);
            *written = game->id;
        }
        if (open) {
            open(sniper);
        }
    };
}

} // namespace pelloria
