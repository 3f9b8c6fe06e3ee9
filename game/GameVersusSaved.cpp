/*
 * Replays a recorded Versus match through GameVersus's own turn flow. Colours, waiting-ball moves,
 * the computer's events and the player's clicks all come from the playback, and every start
 * reopens it and clears the edit indicator.
 */
#include "game/GameVersusSaved.h"

namespace pelloria {

GameVersusSaved::GameVersusSaved(GameHost& host, std::unique_ptr<ReplayRecorder> replay)
    : GameVersus(host), playback_(std::move(replay)) {}

void GameVersusSaved::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    playback_.Open(false);
    GameVersus::Start(restoring, score, oldBonus, levelNumber);
    EditIndicator().Clear();
}

void GameVersusSaved::OnFrame(int elapsedMs) {
    // The restart comes before the frame's play, so the frame runs on the newly started match.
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
        // An event the match cannot take yet stays at the head of the playback and is tried again
        // on a later call, so events keep their recorded order.
        if (!PlayVersusEvent(*event)) {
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

} // namespace pelloria
