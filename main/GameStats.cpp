#include "main/GameStats.h"

#include "game/AMainWindow.h"
#include "game/GameVersus.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pelloria {

GameSummary SummariseGame(Game& game, GameEnd result, long long frames, long long gameMs) {
    GameSummary summary;
    summary.result = result;
    summary.mode = game.Mode();
    summary.level = game.Level();
    summary.levelNumber = game.LevelNumber();
    summary.score = game.Score();
    summary.bonus = game.Bonus();
    summary.shots = game.ShotsFired();
    summary.left = game.MissesLeft();
    summary.maxLeft = game.MissesAllowed();
    summary.colours = game.NumberOfColours();
    summary.coloursRemoved = game.ColoursRemoved();
    summary.bursts = game.BallsBurst();
    summary.falls = game.BallsFallen();
    summary.rowsPushed = game.RowsPushed();
    summary.frames = frames;
    summary.gameMs = gameMs;
    const auto& cells = game.Board().Cells();
    std::copy_n(cells.begin(), std::min(cells.size(), summary.board.size()), summary.board.begin());
    if (const auto* versus = dynamic_cast<const GameVersus*>(&game); versus && versus->Computer()) {
        const VersusSide& computer = *versus->Computer();
        VersusSummary& match = summary.versus.emplace();
        match.winner = versus->Outcome() > 0 ? "player" : (versus->Outcome() < 0 ? "computer" : "");
        match.computerShots = computer.Shots();
        match.sent = {versus->PlayerSent(), computer.BallsSent()};
        match.received = {versus->PlayerReceived(), computer.BallsReceived()};
        const auto& theirs = computer.Board().Cells();
        std::copy_n(theirs.begin(), std::min(theirs.size(), match.computerBoard.size()),
                    match.computerBoard.begin());
    }
    return summary;
}

namespace {

// No coloured ball is left on the board.
bool BoardCleared(const Game& game) {
    const auto& cells = game.Board().Cells();
    return std::none_of(cells.begin(), cells.end(), [](int cell) { return cell >= 0 && cell < 6; });
}

} // namespace

bool PlayerWon(const Game& game) {
    if (const auto* versus = dynamic_cast<const GameVersus*>(&game)) {
        return versus->Outcome() > 0; // also when the computer's board filled up first
    }
    return BoardCleared(game);
}

void WriteStatsFromWindow(AMainWindow& screen, const std::filesystem::path& statdump) {
    auto write = [statdump](Game& game, GameEnd result) {
        if (!AppendStatLine(statdump, SummariseGame(game, result, 0, 0))) {
            std::fprintf(stderr, "pelloria: cannot write %s\n", statdump.string().c_str());
        }
    };
    // A game that reaches its result window is written there, once.
    auto written = std::make_shared<const Game*>(nullptr);
    screen.onGameEnded = [&screen, write, written](Game& game, GameEnd how) {
        if (!screen.Watching() && *written != &game) {
            write(game, how);
        }
        *written = nullptr;
    };
    screen.dialogs.results = [&screen, write, written, open = screen.dialogs.results](bool sniper) {
        if (Game* game = screen.CurrentGame(); game && !screen.Watching() && *written != game) {
            write(*game, PlayerWon(*game) ? GameEnd::kWon : GameEnd::kLost);
            *written = game;
        }
        if (open) {
            open(sniper);
        }
    };
}

} // namespace pelloria
