#pragma once

#include "game/GamePuzzle.h"
#include "game/ReplayPlayback.h"

namespace pelloria {

// Watches a recorded Puzzle game: the level its recording holds, the
// recorded clicks shot at a steady pace. It starts over when they run out.
class GamePuzzleSaved : public GamePuzzle {
public:
    GamePuzzleSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay);

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int, int) override {}
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override { return true; } // paced by its own timer
    void Resume() override { Start(false, 0, 0, 0); }
    void OnGameFinished() override { Start(false, 0, 0, 0); }

    const ReplayPlayback& Playback() const { return playback_; }

protected:
    std::optional<PuzzleTag> ChooseLevel() override;

private:
    ReplayPlayback playback_;
};

} // namespace pelloria
