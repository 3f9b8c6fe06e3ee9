#pragma once

#include "game/GameVersus.h"
#include "game/ReplayPlayback.h"

namespace pelloria {

// Watches a recorded Versus match: the player's side as a recorded Strategy
// game (its colours, its clicks at a steady pace), the computer's side from
// what the recording says it did, each step in its recorded place among the
// player's: the balls each side took and where the computer shot. Nothing
// thinks, so the match plays as it was played whatever the computer players
// have become since.
class GameVersusSaved : public GameVersus {
public:
    GameVersusSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay);

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int, int) override {}
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override { return true; } // paced by its own timer
    void Resume() override { Start(false, 0, 0, 0); }
    void SaveState() override {}
    int RandomColour(int n) override;
    void OnGameFinished() override { Start(false, 0, 0, 0); }
    // The waiting ball goes where the recorded game's pause took it.
    void AtWaitingCheck(WaitingCheck check) override;

    const ReplayPlayback& Playback() const { return playback_; }

protected:
    void PlayRecorded() override;
    void PlaySides(int elapsedMs) override;

private:
    ReplayPlayback playback_;
};

} // namespace pelloria
