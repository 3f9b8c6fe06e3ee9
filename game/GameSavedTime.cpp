#include "game/GameSavedTime.h"

namespace pelloria {

GameSavedTime::GameSavedTime(GameHost& host, std::unique_ptr<ReplayRecorder> replay)
    : GameTime(host), playback_(std::move(replay)) {}

void GameSavedTime::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    playback_.Open(false);
    StartClock(restoring, score, oldBonus, levelNumber);
}

void GameSavedTime::OnFrame(int elapsedMs) {
    if (playback_.RestartDue()) {
        Start(false, 0, 0, 0);
    }
    // No row timer here: a replay cannot repeat the recorded game's timing,
    // so the rows and the misses counters come from the records instead.
    Game::OnFrame(elapsedMs);
    if (!TimerRunning() || State() != TurnState::kReady || Paused() ||
        Board().View().State() != ViewState::kIdle || !playback_.Due(elapsedMs, SpeedIndex())) {
        return;
    }
    if (const auto record = playback_.NextTimed()) {
        Play(*record);
    }
}

void GameSavedTime::Play(const TimedRecord& record) {
    missesLeft_ = record.left;
    missesAllowed_ = record.allowed;
    if (record.IsRowsEvent()) {
        RowsFromClock(record.y);         // the record holds the counters before the next cycle
    } else if (!record.IsPauseEvent()) { // one met here was for no check: nothing to play
        Shoot(record.x, record.y);
    }
    EditIndicator().Show(missesLeft_, missesAllowed_);
}

void GameSavedTime::AtWaitingCheck(WaitingCheck check) {
    if (playback_.TakePauseEvent(check)) {
        LoseWaitingBall();
    }
}

void GameSavedTime::Resume() { Start(false, 0, 0, 0); }

int GameSavedTime::RandomColour(int n) { return playback_.Colour(n); }

void GameSavedTime::OnGameFinished() { Start(false, 0, 0, 0); }

} // namespace pelloria
