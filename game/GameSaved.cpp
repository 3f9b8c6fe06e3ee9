#include "game/GameSaved.h"

namespace pelloria {

GameSaved::GameSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay)
    : GameOrig(host), playback_(std::move(replay)) {}

void GameSaved::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    playback_.Open(levelNumber > 0);
    Game::Start(restoring, score, oldBonus, levelNumber);
    EditIndicator().Clear();
}

void GameSaved::OnFrame(int elapsedMs) {
    if (playback_.RestartDue()) {
        Start(false, 0, 0, 0);
    }
    // The frame that ends the next-level wait hands this game over to the
    // next level; after it nothing here may be touched.
    const bool mayHandOver = State() == TurnState::kNextLevel;
    Game::OnFrame(elapsedMs);
    if (mayHandOver || State() != TurnState::kReady || Paused() ||
        Board().View().State() != ViewState::kIdle || !playback_.Due(elapsedMs, SpeedIndex())) {
        return;
    }
    if (const auto click = playback_.NextClick()) {
        Shoot(click->x, click->y);
    }
}

void GameSaved::Resume() { Start(false, 0, 0, 0); }

int GameSaved::RandomColour(int n) { return playback_.Colour(n); }

void GameSaved::OnGameFinished() { Start(false, 0, 0, 0); }

} // namespace pelloria
