#pragma once

#include "game/GameTime.h"
#include "game/ReplayPlayback.h"

namespace pelloria {

// Watches a recorded Arcade game: the recorded colours, and the clicks and
// row-timer rows in their order at a steady pace, each with the misses
// counters it was recorded with. Its own clock adds no rows.
class GameSavedTime : public GameTime {
public:
    GameSavedTime(GameHost& host, std::unique_ptr<ReplayRecorder> replay);

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int, int) override {}
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override { return true; } // paced by its own timer
    void Resume() override;
    void SaveState() override {}
    int RandomColour(int n) override;
    void OnGameFinished() override;

    const ReplayPlayback& Playback() const { return playback_; }

protected:
    // Where the recorded game's pause took its waiting ball, this one's goes.
    void AtWaitingCheck(WaitingCheck check) override;

private:
    void Play(const TimedRecord& record);

    ReplayPlayback playback_;
};

} // namespace pelloria
