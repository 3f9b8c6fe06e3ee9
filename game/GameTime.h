#pragma once

#include "game/Game.h"
#include "game/MissIndicator.h"

namespace pelloria {

// Arcade: rows come with time. A row timer runs while the player may shoot;
// each expiry uses up one of the misses left, and when none is left rows
// come down. Misses themselves cost nothing.
class GameTime : public Game {
public:
    explicit GameTime(GameHost& host);
    ~GameTime() override;

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int x, int y) override;
    void OnFrame(int elapsedMs) override;
    // The row timer counts while the player may shoot; only its expiry
    // changes the screen.
    int NextDeadlineMs() const override;
    void Resume() override;
    int RandomColour(int n) override;
    void OnGameFinished() override;

    // Milliseconds between expiries on a skill level.
    static int RowTimeFor(int level);
    int RowTime() const { return rowTime_; }
    int TimeLeft() const { return timeLeft_; }
    bool TimerRunning() const { return timerRunning_; }
    const MissIndicator& Indicator() const { return indicator_; }

protected:
    // Start without touching the recording: the clock at the full row time.
    void StartClock(bool restoring, int score, int oldBonus, int levelNumber);
    // Rows from the clock; the end test follows once the view has shown them.
    void PushTimedRows(int rows);
    // The rows of an expiry that found no miss left, and the next cycle of
    // misses: the game's clock and a replay's rows record both end so.
    void RowsFromClock(int rows);
    MissIndicator& EditIndicator() { return indicator_; }
    // A waiting ball the pause exploded is recorded at the first check of it.
    void AtWaitingCheck(WaitingCheck check) override;

private:
    bool TimerCounts() const;
    void RunRowTimer(int elapsedMs);
    void Expire();

    MissIndicator indicator_;
    OClip* title_ = nullptr;
    int rowTime_ = 0;
    int timeLeft_ = 0;
    bool timerRunning_ = false;
};

} // namespace pelloria
