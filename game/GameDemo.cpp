#include "game/GameDemo.h"

#include "field/ABall.h"
#include "field/ShotEvaluation.h"
#include "game/GameHost.h"

namespace pelloria {

namespace {
constexpr int kShotPaceMs = 3000;
} // namespace

GameDemo::GameDemo(GameHost& host, MillisecondClock clock)
    : GameOrig(host), clock_(clock ? std::move(clock) : MillisecondClock(TimeMs)) {
    NameRecordings();
}

void GameDemo::PrepareSettings(Options& options) {
    options.level = kNovice;
    if (!ModeOf(options.gameType).demonstrated) {
        options.gameType = kStrategy;
    }
}

void GameDemo::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    Game::Start(restoring, score, oldBonus, levelNumber);
    EditIndicator().Clear();
}

void GameDemo::Resume() { Start(false, 0, 0, 0); }

void GameDemo::OnFrame(int elapsedMs) {
    // The frame that ends the next-level wait hands this game over to the
    // next level; after it nothing here may be touched.
    const bool mayHandOver = State() == TurnState::kNextLevel;
    Game::OnFrame(elapsedMs);
    if (mayHandOver || State() != TurnState::kReady || Paused() ||
        Board().View().State() != ViewState::kIdle) {
        return;
    }
    shotTimerMs_ += elapsedMs;
    if (shotTimerMs_ > kShotPaceMs / (SpeedIndex() + 1)) {
        shotTimerMs_ = 0;
        TakeShot();
    }
}

void GameDemo::TakeShot() {
    const CellPoint aim = FindShot(Board(), searchLink_, clock_);
    Shoot(aim.x, aim.y);
}

int GameDemo::SearchLink::LauncherColourId() const {
    const ABall* ball = demo_.LauncherBall();
    return ball ? ball->colour : 0;
}

void GameDemo::SearchLink::KeepAliveFrame(int elapsedMs) {
    // The base frame only: the demonstration's own would search again.
    demo_.Game::OnFrame(elapsedMs);
    if (demo_.screenTick_) {
        demo_.screenTick_(elapsedMs);
    }
}

} // namespace pelloria
