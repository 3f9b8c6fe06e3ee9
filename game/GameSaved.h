#pragma once

#include "game/GameOrig.h"
#include "game/ReplayPlayback.h"

namespace pelloria {

// Watches a recorded Strategy, Sniper or Marathon game: the board and every
// ball take the recorded colours, the recorded clicks are shot at a steady
// pace, and the misses follow the Strategy rule as they did when it was
// played. It starts over when the recording has run out.
class GameSaved : public GameOrig {
public:
    GameSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay);

    // A level number above 0 goes on reading where the level before stopped.
    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int, int) override {}
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override { return true; } // paced by its own timer
    void Resume() override;
    void SaveState() override {}
    int RandomColour(int n) override;
    void OnGameFinished() override;

    const ReplayPlayback& Playback() const { return playback_; }
    // For the next Marathon level: the replay, read up to this level's end.
    std::unique_ptr<ReplayRecorder> HandOverReplay() { return playback_.HandOver(); }

private:
    ReplayPlayback playback_;
};

} // namespace pelloria
