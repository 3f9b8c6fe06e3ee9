#include "game/GameTime.h"

#include "engine/OClip.h"
#include "game/ColourSlots.h"
#include "game/GameHost.h"
#include "game/MissRule.h"
#include "game/RecordingFormat.h"

#include <algorithm>
#include <array>

namespace pelloria {

namespace {
// Master shares Expert's pace: it is harder by its fewer misses.
constexpr std::array<int, 4> kRowTimes{6500, 5500, 4000, 4000};
} // namespace

GameTime::GameTime(GameHost& host) : Game(host), indicator_(host), rowTime_(RowTimeFor(Level())) {
    title_ = AddModeTitle(-1);
    NameRecordings();
}

GameTime::~GameTime() {
    recorder_.CloseRecording();
    host_.RemoveSprite(title_);
}

int GameTime::RowTimeFor(int level) { return kRowTimes[std::clamp(level, 0, 3)]; }

void GameTime::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    if (!restoring) {
        recorder_.CloseRecording();
        StartSeededRecording();
    }
    StartClock(restoring, score, oldBonus, levelNumber);
}

void GameTime::StartClock(bool restoring, int score, int oldBonus, int levelNumber) {
    rowTime_ = RowTimeFor(Level());
    Game::Start(restoring, score, oldBonus, levelNumber);
    timeLeft_ = rowTime_;
    indicator_.Clear();
    indicator_.Show(missesLeft_, missesAllowed_);
    timerRunning_ = true;
}

void GameTime::OnClick(int x, int y) {
    if (state_ == TurnState::kReady && Board().View().State() == ViewState::kIdle &&
        InField(x, y)) {
        recorder_.RecordTimed(x, y, missesLeft_, missesAllowed_);
    }
    Shoot(x, y);
}

void GameTime::Resume() {
    Game::Resume();
    indicator_.Clear();
    indicator_.Show(missesLeft_, missesAllowed_);
}

int GameTime::RandomColour(int n) {
    const int value = Game::RandomColour(n);
    recorder_.RecordColour(static_cast<std::uint16_t>(value));
    return value;
}

void GameTime::AtWaitingCheck(WaitingCheck check) {
    if (TakeWaitingLost()) {
        recorder_.RecordTimed(kPauseEventX, static_cast<std::int32_t>(check), missesLeft_,
                              missesAllowed_);
    }
}

void GameTime::OnGameFinished() {
    recorder_.FinishRecording();
    Game::OnGameFinished();
}

void GameTime::OnFrame(int elapsedMs) {
    Game::OnFrame(elapsedMs);
    RunRowTimer(elapsedMs);
}

// Only shooting time counts: not while balls fly, the board settles or the
// game is paused.
bool GameTime::TimerCounts() const {
    return timerRunning_ && state_ == TurnState::kReady &&
           Board().View().State() == ViewState::kIdle && !Paused();
}

int GameTime::NextDeadlineMs() const {
    const int own = TimerCounts() ? std::max(1, timeLeft_) : kNoDeadline;
    return std::min(own, Game::NextDeadlineMs());
}

void GameTime::RunRowTimer(int elapsedMs) {
    if (!TimerCounts()) {
        return;
    }
    timeLeft_ -= elapsedMs;
    // Every counted frame, so that the saved state and the recording agree
    // whenever the player leaves. The time left is not saved, so the text
    // rarely changes, and the store writes only a text that changed.
    SaveState();
    recorder_.Flush();
    if (timeLeft_ >= 1) {
        return;
    }
    timeLeft_ = rowTime_;
    Expire();
    indicator_.Show(missesLeft_, missesAllowed_);
}

void GameTime::Expire() {
    if (--missesLeft_ > 0) {
        return;
    }
    const int rows = RowsForColours(Level(), NumberOfColours());
    // Recorded before the rows come: a replay cannot repeat the clock, so it
    // brings them down where this record stands among the clicks.
    recorder_.RecordTimed(kRowsEventX, rows, missesLeft_, missesAllowed_);
    RowsFromClock(rows);
}

void GameTime::RowsFromClock(int rows) {
    PushTimedRows(rows);
    EndArcadeCycle(missesLeft_, missesAllowed_, Level(), NumberOfColours());
}

void GameTime::PushTimedRows(int rows) {
    PushRows(rows);
    Board().FillPushedRows();
    if (Board().View().State() != ViewState::kIdle) {
        state_ = TurnState::kCheck;
    }
}

} // namespace pelloria
