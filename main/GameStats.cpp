#include "main/GameStats.h"

#include "game/GameScreen.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pelloria {

GameSummary SummariseGame(const GameReport& game, GameEnd result, long long frames,
                          long long gameMs) {
    GameSummary summary;
    summary.result = result;
    summary.mode = game.mode;
    summary.level = game.level;
    summary.levelNumber = game.levelNumber;
    summary.score = game.score;
    summary.bonus = game.bonus;
    summary.shots = game.shots;
    summary.left = game.missesLeft;
    summary.maxLeft = game.missesAllowed;
    summary.colours = game.colours;
    summary.coloursRemoved = game.coloursRemoved;
    summary.bursts = game.bursts;
    summary.falls = game.falls;
    summary.rowsPushed = game.rowsPushed;
    summary.frames = frames;
    summary.gameMs = gameMs;
    std::copy_n(game.board.begin(), std::min(game.board.size(), summary.board.size()),
                summary.board.begin());
    if (game.versus && game.versus->computer) {
        const VersusReport& versus = *game.versus;
        VersusSummary& match = summary.versus.emplace();
        match.winner = versus.outcome > 0 ? "player" : (versus.outcome < 0 ? "computer" : "");
        match.computerShots = versus.computerShots;
        match.sent = versus.sent;
        match.received = versus.received;
        const auto& theirs = versus.computerBoard;
        std::copy_n(theirs.begin(), std::min(theirs.size(), match.computerBoard.size()),
                    match.computerBoard.begin());
    }
    return summary;
}

void WriteStatsFromWindow(GameScreen& screen, const std::filesystem::path& statdump) {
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
