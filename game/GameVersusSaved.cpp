#include "game/GameVersusSaved.h"

#include "field/FieldGeometry.h"

#include <algorithm>

namespace pelloria {

GameVersusSaved::GameVersusSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay)
    : GameVersus(host), playback_(std::move(replay)) {}

void GameVersusSaved::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    playback_.Open(false);
    GameVersus::Start(restoring, score, oldBonus, levelNumber);
    EditIndicator().Clear();
}

void GameVersusSaved::OnFrame(int elapsedMs) {
    if (playback_.RestartDue()) {
        Start(false, 0, 0, 0);
    }
    GameVersus::OnFrame(elapsedMs);
}

int GameVersusSaved::RandomColour(int n) { return playback_.Colour(n); }

void GameVersusSaved::AtWaitingCheck(WaitingCheck check) {
    if (playback_.TakePauseEvent(check)) {
        LoseWaitingBall();
    }
}

void GameVersusSaved::PlayRecorded() {
    if (Paused()) {
        return;
    }
    while (const VersusEvent* event = playback_.PeekEvent()) {
        if (!PlayEvent(*event)) {
            return;
        }
        playback_.PopEvent();
    }
}

void GameVersusSaved::PlaySides(int elapsedMs) {
    // The player's next click comes once everything before it has happened.
    if (playback_.PeekEvent() || State() != TurnState::kReady ||
        Board().View().State() != ViewState::kIdle || !playback_.Due(elapsedMs, SpeedIndex())) {
        return;
    }
    if (const auto click = playback_.NextClick()) {
        Shoot(click->x, click->y);
    }
}

bool GameVersusSaved::PlayEvent(const VersusEvent& event) {
    // The player's shots land, and so send their balls, before the next
    // ready turn: there every ball the recording counted has been sent.
    const bool ready = State() == TurnState::kReady;
    switch (event.kind) {
    case VersusEventKind::kComputerTakes:
        if (ComputerSide().Pending() < event.a && !ready) {
            return false;
        }
        ComputerTakes(std::min(event.a, ComputerSide().Pending()));
        return true;
    case VersusEventKind::kComputerShoots:
        // Inside the field, as every shot the computer chooses is.
        ComputerShoots({std::clamp(event.a, kFieldLeft + 1, kFieldRight - 1),
                        std::clamp(event.b, kFieldTop + 1, kFieldBottom - 1)});
        return true;
    case VersusEventKind::kPlayerTakes:
        if (!ready) {
            return false;
        }
        LetBallsArrive(event.a);
        return true;
    }
    return true;
}

} // namespace pelloria
