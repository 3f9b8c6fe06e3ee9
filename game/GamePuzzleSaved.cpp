/*
 * Replays a recorded Puzzle game. Each start reopens the recording and takes the level from its
 * header; at a pace set by the speed, the next recorded click is shot whenever the turn is ready
 * and the board is idle.
 */
#include "game/GamePuzzleSaved.h"

#include "game/PuzzleModel.h"

namespace pelloria {

GamePuzzleSaved::GamePuzzleSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay)
    : GamePuzzle(host), playback_(std::move(replay)) {}

void GamePuzzleSaved::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    playback_.Open(false);
    GamePuzzle::Start(restoring, score, oldBonus, levelNumber);
}

std::optional<PuzzleTag> GamePuzzleSaved::ChooseLevel() {
    const std::optional<RecordingHeader> header = playback_.Header();
    // No header, no puzzle in it, or a level that BoardFault objects to gives no level, and
    // nothing is played.
    if (!header || !header->puzzle || !BoardFault(header->puzzle->level).empty()) {
        return std::nullopt;
    }
    return header->puzzle;
}

void GamePuzzleSaved::OnFrame(int elapsedMs) {
    if (playback_.RestartDue()) {
        Start(false, 0, 0, 0);
    }
    GamePuzzle::OnFrame(elapsedMs);
    if (State() != TurnState::kReady || Paused() || Board().View().State() != ViewState::kIdle ||
        !playback_.Due(elapsedMs, SpeedIndex())) {
        return;
    }
    if (const auto click = playback_.NextClick()) {
        Shoot(click->x, click->y);
    }
}

} // namespace pelloria
